/*
 * Builds the endless help overlay once and then answers its keys and size changes. The three flags
 * given to configure() choose the texts and cards, so they have to be stored before build() runs;
 * entering the tree first builds with the flags at false. build() nests backdrop, frame, card and
 * column, fills the scrolled list through add_card() and keeps raw pointers to the nodes that
 * later calls need. Those pointers stay null until then, which is why the readers and
 * apply_margins() test them. Closing is only reported through `closed`: nothing here hides or
 * frees the overlay.
 */
#include "presentation/endless/endless_tips.h"

#include <algorithm>
#include <cmath>

#include "domain/endless/endless_modifiers.h"
#include "domain/endless/endless_run.h"
#include "engine/core/scene_tree.h"
#include "engine/core/text_util.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "presentation/endless/endless_board.h"
#include "presentation/endless/endless_board_models.h"
#include "presentation/endless/endless_texts.h"
#include "presentation/menu/phase_tip_asset.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/touch_scroll.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// The key is translated first and the arguments filled in afterwards, so each language can place
// the numbers where its sentence needs them.
std::string tr(const std::string& key, const std::vector<text::FillArg>& args = {}) {
  return text::fill(Localization::text(key), args);
}

// A label that shows a text already translated and filled.
Label* add_text(Control& parent, const std::string& text, float size, Color colour, bool bold,
                const std::string& name = "Label") {
  // Auto-translation is switched off because the text is already final; looking it up again as a
  // key could change it.
  auto* l = parent.add_child(VelmorUI::label(text, size, colour, bold, true));
  l->set_name(name);
  l->set_auto_translate(false);
  l->set_mouse_filter(MouseFilter::IGNORE);
  return l;
}

// Turns a rule constant held as a double into an integer argument for the texts. It rounds rather
// than truncates, so 14.9999 shows as 15 and not 14.
int64_t whole(double value) { return static_cast<int64_t>(std::lround(value)); }

// The look of the first checkpoint pin, as a picture for the delivery card.
std::unique_ptr<Control> pin_tile() {
  auto tile = std::make_unique<PanelContainer>("ItemImage");
  tile->add_theme_stylebox_override("panel", VelmorUI::inset_box(8, 0, EndlessTips::PIN_FILL));
  auto* label = tile->add_child(VelmorUI::label("", 24, EndlessTips::PIN_TEXT, true, false));
  label->set_auto_translate(false);
  // Index 0 asks the board's own pin_text() for the first pin, so the card shows the same caption
  // as the board.
  label->set_text(EndlessBoardPieces::pin_text(0));
  label->set_horizontal_alignment(HAlign::CENTER);
  label->set_vertical_alignment(VAlign::CENTER);
  label->set_mouse_filter(MouseFilter::IGNORE);
  return tile;
}

std::unique_ptr<Control> model_picture(std::string_view model) {
  return TipAsset::create(std::string(model), std::string(EndlessBoardPieces::CITY_MATERIAL));
}

}  // namespace

EndlessTips::EndlessTips() : Control(std::string(NODE_NAME)) {
  set_anchors_preset(LayoutPreset::FULL_RECT);
  // The overlay itself stops pointer events, while the backdrop and frame that fill it ignore
  // them.
  set_mouse_filter(MouseFilter::STOP);
  set_theme(VelmorUI::make_theme());
}

EndlessTips::~EndlessTips() = default;

void EndlessTips::configure(bool continuous, bool fuel_pressure, bool practice) {
  _continuous = continuous;
  _fuel_pressure = fuel_pressure;
  _practice = practice;
  // Only the first call has an effect on the contents: once built, new flags are stored but no
  // text or card is made again.
  if (!_built) build();
}

void EndlessTips::enter_tree() {
  if (!_built) build();
  // Focus goes to the close button on entry, so the keyboard can close the overlay at once.
  // input() keeps it there by consuming Tab.
  if (_close) _close->grab_focus();
}

void EndlessTips::build() {
  _built = true;
  auto* backdrop = make_child<ColorRect>(BACKDROP, "Backdrop");
  backdrop->set_anchors_preset(LayoutPreset::FULL_RECT);
  backdrop->set_mouse_filter(MouseFilter::IGNORE);

  _frame = make_child<MarginContainer>("TipsFrame");
  _frame->set_anchors_preset(LayoutPreset::FULL_RECT);
  _frame->set_mouse_filter(MouseFilter::IGNORE);
  auto* card = _frame->make_child<PanelContainer>("TipsCard");
  card->add_theme_stylebox_override("panel", VelmorUI::card_box(18, 11));
  auto* column = card->make_child<VBoxContainer>("TipsColumn");
  column->add_theme_constant_override("separation", 7);

  add_text(*column, Localization::text("ENDLESS_TIPS"), 22, VelmorUI::INK, true, "TipsTitle");
  add_text(*column,
           Localization::text(_continuous ? "ENDLESS_MODE_CONTINUOUS" : "ENDLESS_WEEKLY_REGULAR"),
           16, VelmorUI::INK_SOFT, true, "TipsMode");

  // Only the guide, cards and closing lines go inside the scroll. The title, mode line and close
  // button are children of the column, so they stay in view while the list moves.
  _scroll = column->make_child<TouchScroll>("EndlessTipsScroll");
  _scroll->set_deadzone(TouchScroll::DEAD_ZONE);
  _scroll->set_horizontal_scroll_mode(ScrollMode::DISABLED);
  _scroll->set_vertical_scroll_mode(ScrollMode::AUTO);
  _scroll->set_v_size_flags(SIZE_EXPAND_FILL);
  _list = _scroll->make_child<VBoxContainer>("EndlessTipsList");
  _list->add_theme_constant_override("separation", 8);
  _list->set_h_size_flags(SIZE_EXPAND_FILL);

  // The continuous mode has a single decision time, while the regular one names both its starting
  // and its smallest value. The filled text is kept in _guide so that guide_text() returns exactly
  // what the label shows.
  _guide = _continuous ? tr("ENDLESS_GUIDE_CONTINUOUS", {whole(EndlessRun::CONTINUOUS_DECISION)})
                       : tr("ENDLESS_GUIDE_REGULAR",
                            {whole(EndlessRun::START_DECISION), whole(EndlessRun::MIN_DECISION)});
  add_text(*_list, _guide, 15, VelmorUI::INK, false, "TipsGuide");
  add_text(*_list, Localization::text("ENDLESS_GUIDE_RADAR"), 15, VelmorUI::INK_SOFT, false,
           "TipsRadar");

  // Under fuel pressure a checkpoint gives a limited top-up, so the text carries the top-up and
  // reserve amounts. Otherwise the refill is full and the text needs no number.
  const std::string refill =
      _fuel_pressure ? tr("ENDLESS_GUIDE_REFILL", {int64_t{EndlessRun::FUEL_CHECKPOINT_TOPUP},
                                                   int64_t{EndlessRun::FUEL_CHECKPOINT_RESERVE}})
                     : Localization::text("ENDLESS_GUIDE_FULL_REFILL");
  add_card("Delivery", "ENDLESS_GUIDE_B",
           Localization::text("ENDLESS_GUIDE_DELIVERY") + " " + refill, pin_tile());
  add_card("Parcel", "ENDLESS_GUIDE_PARCEL",
           tr("ENDLESS_GUIDE_PARCEL_DETAIL", {int64_t{EndlessRun::PARCEL_POINTS}}),
           TipAsset::create_model(EndlessBoardPieces::parcel_model()));
  add_card("Fuel", "ENDLESS_GUIDE_FUEL",
           tr("ENDLESS_GUIDE_FUEL_DETAIL", {int64_t{EndlessRun::FUEL_PICKUP}}),
           model_picture(EndlessBoardPieces::FUEL_MODEL));
  // The time gift differs by mode, so the clock card has to be filled from the same flag that
  // chose the guide text.
  const double gift = _continuous ? EndlessRun::CONTINUOUS_TIME_PICKUP : EndlessRun::TIME_PICKUP;
  add_card("Clock", "ENDLESS_GUIDE_CLOCK", tr("ENDLESS_GUIDE_CLOCK_DETAIL", {whole(gift)}),
           model_picture(EndlessBoardPieces::CLOCK_MODEL));
  add_card("Pothole", "ENDLESS_GUIDE_POTHOLE",
           tr("ENDLESS_GUIDE_POTHOLE_DETAIL", {int64_t{EndlessRun::POTHOLE_COST}}),
           model_picture(EndlessBoardPieces::POTHOLE_MODEL));
  add_card("Barricade", "ENDLESS_GUIDE_BARRICADE", Localization::text("ENDLESS_GUIDE_DAMAGE"),
           model_picture(EndlessBoardPieces::BARRICADE_MODEL));
  // Practice adds two cards and one closing line for each modifier; any other run gets a single
  // line instead. The lines are appended without clearing _closing_lines first, which relies on
  // build() running once.
  if (_practice) {
    add_card("Traffic", "ENDLESS_GUIDE_TRAFFIC", Localization::text("ENDLESS_GUIDE_DAMAGE"),
             model_picture(EndlessBoardPieces::PATROL_MODEL));
    add_card("Reinforcements", "ENDLESS_GUIDE_MODIFIERS",
             Localization::text("ENDLESS_GUIDE_MODIFIERS_DETAIL"),
             model_picture(EndlessBoardPieces::SHIELD_MODEL));
    for (const std::string& id : EndlessModifiers::ALL) {
      _closing_lines.push_back(text::fill(
          "%s: %s", {Localization::text(EndlessTexts::modifier_title(id)),
                     Localization::text(EndlessTexts::modifier_description(id, _continuous))}));
    }
  } else {
    _closing_lines.push_back(Localization::text("ENDLESS_GUIDE_PRACTICE"));
  }
  for (const std::string& line : _closing_lines)
    add_text(*_list, line, 14, VelmorUI::INK_SOFT, false, "TipsLine");

  auto close = VelmorUI::button("Fechar", "primary", 15, 44, 10);
  close->set_name("EndlessTipsClose");
  close->pressed.connect_forever([this] { closed.emit(); });
  _close = column->add_child(std::move(close));
  // A resize that came before the frame existed was skipped by apply_margins(), so the margins are
  // set here from the present size.
  apply_margins();
}

// Appends one card to the list. `title` is a translation key, but `detail` must arrive translated
// and filled. `name` becomes the node name by which card_detail() finds the card and which
// card_names() reports, so it has to be unique in the list. A null picture leaves a card with
// texts only.
void EndlessTips::add_card(const std::string& name, const std::string& title,
                           const std::string& detail, std::unique_ptr<Control> picture) {
  auto* card = _list->make_child<PanelContainer>(name);
  card->add_theme_stylebox_override("panel", VelmorUI::inset_box(12, 7, CARD_FILL));
  card->set_mouse_filter(MouseFilter::PASS);
  auto* row = card->make_child<HBoxContainer>("CardRow");
  row->add_theme_constant_override("separation", 8);
  row->set_mouse_filter(MouseFilter::PASS);
  if (picture) {
    picture->set_name("ItemImage");
    // The fixed minimum gives pictures of different kinds the same space, so the text columns of
    // the cards line up.
    picture->set_custom_minimum_size({74, 62});
    picture->set_v_size_flags(SIZE_SHRINK_CENTER);
    picture->set_mouse_filter(MouseFilter::IGNORE);
    row->add_child(std::move(picture));
  }
  auto* texts = row->make_child<VBoxContainer>("CardTexts");
  texts->set_h_size_flags(SIZE_EXPAND_FILL);
  texts->set_v_size_flags(SIZE_SHRINK_CENTER);
  texts->set_mouse_filter(MouseFilter::PASS);
  add_text(*texts, Localization::text(title), 16, VelmorUI::INK, true, "CardTitle");
  add_text(*texts, detail, 14, VelmorUI::INK_SOFT, false, "CardDetail");
}

std::vector<std::string> EndlessTips::card_names() const {
  std::vector<std::string> out;
  if (!_list) return out;
  // The list also holds plain labels for the guide and closing lines; the cast keeps only the
  // panels, which are the cards.
  for (Node* child : _list->children())
    if (dynamic_cast<PanelContainer*>(child)) out.push_back(child->name());
  return out;
}

std::vector<std::string> EndlessTips::closing_lines() const { return _closing_lines; }
std::string EndlessTips::guide_text() const { return _guide; }

std::string EndlessTips::card_detail(const std::string& card) const {
  if (!_list) return "";
  Node* node = _list->find_child(card);
  // The search starts at the card's own node because every card has a label named "CardDetail". An
  // unknown card, or a list entry without such a label, gives "".
  auto* detail = node ? dynamic_cast<Label*>(node->find_descendant("CardDetail")) : nullptr;
  return detail ? detail->text() : "";
}

float EndlessTips::side_margin() const {
  // Centres a card of CARD_WIDTH, with at least 4 on each side. A width of 1000 gives (1000 - 660)
  // / 2 = 170; a width of 360 gives -150, raised to 4, so the card shrinks to 352.
  return std::max(4.0f, std::round((size().x - CARD_WIDTH) / 2.0f));
}

void EndlessTips::resized_hook() { apply_margins(); }

void EndlessTips::apply_margins() {
  // A size change can arrive before build() has made the frame.
  if (!_frame) return;
  const float side = side_margin();
  _frame->set_margins(side, 4, side, 4);
}

void EndlessTips::input(const InputEvent& event) {
  if (event.type != InputEventType::KEY || !event.pressed || !is_visible_in_tree()) return;
  SceneTree* t = tree();
  auto take = [&] {
    if (t) t->set_input_as_handled();
  };
  float step = 0;
  switch (event.key) {
    case Key::ESCAPE:
      take();
      // A held Escape reports the close once. Its repeats are still consumed above, so they don't
      // reach whatever lies behind the overlay.
      if (!event.echo) closed.emit();
      return;
    case Key::TAB:
      // Focus stays on the close button.
      take();
      return;
    case Key::UP:
      step = -LINE_SCROLL;
      break;
    case Key::DOWN:
      step = LINE_SCROLL;
      break;
    case Key::PAGE_UP:
      // A page is the visible height less 35, so a strip of the old view stays on screen: a height
      // of 400 moves 365. The floor of 50 keeps the step positive in a very low view, where 60 -
      // 35 would give only 25.
      step = -std::max(50.0f, (_scroll ? _scroll->size().y : 0.0f) - 35.0f);
      break;
    case Key::PAGE_DOWN:
      step = std::max(50.0f, (_scroll ? _scroll->size().y : 0.0f) - 35.0f);
      break;
    default:
      // Other keys leave unconsumed, so the focused close button can still receive the ones that
      // press it.
      return;
  }
  take();
  if (_scroll) _scroll->set_scroll(_scroll->scroll() + Vec2(0.0f, step));
}

}  // namespace velmor
