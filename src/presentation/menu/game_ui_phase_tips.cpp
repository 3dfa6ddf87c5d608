// The phase-tip reader: a map's tip cards over the briefing or the pause, in a small carousel,
// each with a still picture of the piece it explains; and the sheet, content row, piece preview
// and catalogue icons the atelier's tip authoring builds from.
#include "presentation/menu/game_ui_phase_tips.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "domain/city_kit.h"
#include "domain/phase_tip_prefs.h"
#include "domain/phase_tips.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/check_box.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/texture_cache.h"
#include "engine/ui/texture_rect.h"
#include "presentation/atelier/editor_catalog_atlas.h"
#include "presentation/menu/phase_tip_asset.h"
#include "presentation/menu/phase_tip_carousel.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// Shows a level's tip cards in an overlay on the root, keeping one overlay at a time: opening a
// reader or a sheet first closes the last one. _open_phase_tip_cards chooses the cards, has
// _phase_tip_reader build the shade and panel, then adds the carousel and the buttons. The buttons
// share one PhaseTipChoices object, whose outcome says which message to show and whether to close.
// Callbacks reach other controls through NodeRef and check it first, since a control may be gone
// by the time they run.
constexpr Color READER_SHADE{0.02f, 0.09f, 0.1f, 0.56f};
constexpr Color SHEET_SHADE{0.02f, 0.07f, 0.08f, 0.78f};
const Color CARD_FILL = Toy::WARM_WHITE.with_alpha(0.92f);
constexpr Color PICTURE_FRAME = Toy::PAPER_EDGE;

// Holds overlays taken off the root until the end of the frame: the button that closes one may
// still be running its press.
std::vector<std::unique_ptr<Node>>& closing_overlays() {
  // One list for the whole program, so removed overlays do not depend on the life of the part that
  // closed them.
  static std::vector<std::unique_ptr<Node>> held;
  return held;
}

Label* add_label(Control& parent, const std::string& text, float size, Color color, bool bold) {
  // The last argument turns on wrapping, so labels made here break their lines.
  return parent.add_child(Toy::label(text, size, color, bold, true));
}

// The piece picture in a thin paper frame.
std::unique_ptr<PanelContainer> framed_picture(std::unique_ptr<Control> picture) {
  auto frame = std::make_unique<PanelContainer>("PhaseTipPictureFrame");
  auto box = std::make_shared<StyleBoxFlat>();
  box->bg_color = TipAsset::BACKGROUND;
  box->border_color = PICTURE_FRAME;
  box->set_border_width_all(3);
  box->set_corner_radius_all(8);
  // As wide as the border, so the picture starts inside the frame's edge and does not cover it.
  box->set_content_margin_all(3);
  frame->add_theme_stylebox_override("panel", box);
  frame->set_mouse_filter(MouseFilter::IGNORE);
  frame->add_child(std::move(picture));
  return frame;
}

}  // namespace

GameUiPhaseTips::GameUiPhaseTips(GameUiContext& context) : _ctx(context) {}

GameUiPhaseTips::~GameUiPhaseTips() = default;

// The overlay is one of the root's controls: the switch takes it with the rest.
void GameUiPhaseTips::screen_switching(std::vector<Control*>& /*kept*/) {}

// Nothing is rebuilt for a new size. An open reader refits its panel through the shade's resized
// signal, while choices such as stacked buttons stay as they were on opening.
bool GameUiPhaseTips::relayout() { return false; }

// ---------------------------------------------------------------- the overlay slot

bool GameUiPhaseTips::phase_tip_overlay_open() const {
  Control* overlay = _phase_tip_overlay.get();
  // A live reference is not enough: an overlay already taken off the root may still exist until
  // the end of the frame, and must count as closed.
  return overlay && _ctx.root && overlay->parent() == _ctx.root;
}

// Takes the overlay off the root at once but destroys it later. With no overlay, or one already
// detached, it only clears the reference, so calling it twice does no harm.
void GameUiPhaseTips::_close_phase_tip_overlay() {
  Control* overlay = _phase_tip_overlay.get();
  // Cleared before the removal, so the slot is already empty while the old overlay is being
  // detached.
  _phase_tip_overlay.reset();
  if (!overlay || !overlay->parent()) return;
  overlay->hide();
  auto& held = closing_overlays();
  // remove_child hands over ownership, and the list keeps the controls alive while their handlers
  // finish.
  held.push_back(overlay->parent()->remove_child(overlay));
  // Only the first entry schedules the clearing. If two overlays close in one frame, the first
  // makes the size 1 and defers the call, the second makes it 2 and adds none, and the one call
  // frees both.
  if (held.size() == 1) _ctx.layer().call_deferred([] { closing_overlays().clear(); });
}

// Builds the centred reader and returns its empty column for the caller to fill. The root must
// exist, and a reader already open is replaced.
VBoxContainer* GameUiPhaseTips::_phase_tip_reader() {
  _close_phase_tip_overlay();
  auto* shade = _ctx.root->make_child<ColorRect>(READER_SHADE, OVERLAY_NAME);
  shade->set_anchors_preset(LayoutPreset::FULL_RECT);
  // The shade takes the pointer itself, so the screen behind it cannot be pressed while the tips
  // are open.
  shade->set_mouse_filter(MouseFilter::STOP);
  _phase_tip_overlay = shade;

  auto* center = shade->make_child<CenterContainer>("PhaseTipCenter");
  center->set_anchors_preset(LayoutPreset::FULL_RECT);
  center->set_mouse_filter(MouseFilter::IGNORE);
  auto* panel = center->make_child<PanelContainer>("PhaseTipReader");
  auto box = Toy::card_box(30, _ctx._layout_viewport_size().x < 420 ? 14 : 20);
  // Opaque: the tips open over the pause card, whose words would read through.
  box->bg_color = Toy::CREAM;
  panel->add_theme_stylebox_override("panel", box);
  NodeRef<PanelContainer> panel_ref(panel);
  auto fit = [this, panel_ref] {
    if (PanelContainer* p = panel_ref.get()) {
      p->set_custom_minimum_size(PhaseTipReader::reader_size(_ctx._layout_viewport_size()));
    }
  };
  // Gives the panel its size right away; the signal covers later changes.
  fit();
  shade->resized.connect_forever(fit);
  auto* column = panel->make_child<VBoxContainer>("PhaseTipColumn");
  column->add_theme_constant_override("separation", 12);
  return column;
}

// Like the reader, but the panel fills the screen up to its margins instead of being centred at a
// computed size. The margins are worked out once, on opening.
VBoxContainer* GameUiPhaseTips::_phase_tip_sheet() {
  _close_phase_tip_overlay();
  auto* shade = _ctx.root->make_child<ColorRect>(SHEET_SHADE, OVERLAY_NAME);
  shade->set_anchors_preset(LayoutPreset::FULL_RECT);
  shade->set_mouse_filter(MouseFilter::STOP);
  _phase_tip_overlay = shade;
  glm::vec2 margins = PhaseTipReader::sheet_margins(_ctx._layout_viewport_size());
  auto* frame = shade->make_child<MarginContainer>("PhaseTipSheetFrame");
  frame->set_anchors_preset(LayoutPreset::FULL_RECT);
  frame->set_mouse_filter(MouseFilter::IGNORE);
  frame->set_margins(margins.x, margins.y, margins.x, margins.y);
  auto* panel = frame->make_child<PanelContainer>("PhaseTipSheet");
  panel->add_theme_stylebox_override("panel", Toy::card_box(30, 22));
  auto* column = panel->make_child<VBoxContainer>("PhaseTipSheetColumn");
  column->add_theme_constant_override("separation", 12);
  return column;
}

// The direction is fixed from the viewport width at the time of the call; a later resize does not
// turn the row.
BoxContainer* GameUiPhaseTips::_tip_content_row(Control& parent) {
  bool vertical = _ctx._layout_viewport_size().x < PhaseTipReader::CONTENT_ROW_VERTICAL_BELOW;
  auto* row = parent.make_child<BoxContainer>(vertical, "PhaseTipContent");
  row->add_theme_constant_override("separation", 12);
  row->set_h_size_flags(SIZE_EXPAND_FILL);
  return row;
}

// ---------------------------------------------------------------- opening the reader

bool GameUiPhaseTips::phase_tips_need_intro(const Json& level) const {
  Json cards = PhaseTips::cards(level);
  // A level without cards needs no look at the stored preferences.
  if (cards.empty()) return false;
  std::string profile = _ctx.tip_profile();
  // The optional path replaces the default place of the preferences; the profile decides whose
  // hidden cards are left out.
  Json visible = phase_tip_prefs_path
                     ? PhaseTipPrefs::visible_cards(cards, profile, *phase_tip_prefs_path)
                     : PhaseTipPrefs::visible_cards(cards, profile);
  return !visible.empty();
}

void GameUiPhaseTips::_open_phase_tip_cards(const Json& level, bool intro_only) {
  Json all = PhaseTips::cards(level);
  std::string profile = _ctx.tip_profile();
  Json cards = all;
  // The intro shows only cards this profile has not hidden; opened any other way, the reader shows
  // the full set.
  if (intro_only) {
    cards = phase_tip_prefs_path ? PhaseTipPrefs::visible_cards(all, profile, *phase_tip_prefs_path)
                                 : PhaseTipPrefs::visible_cards(all, profile);
  }
  if (cards.empty()) {
    // With nothing to show, an overlay still open from before is closed too, so old tips do not
    // linger.
    _close_phase_tip_overlay();
    return;
  }
  // Has to be read before _phase_tip_reader, which closes the old overlay. The sound then plays on
  // a fresh opening and not when one reader replaces another.
  bool was_open = phase_tip_overlay_open();
  VBoxContainer* column = _phase_tip_reader();
  if (!was_open) _ctx._play_audio_cue("stage_tip");

  Label* heading = add_label(*column, "Dicas da fase", Toy::T_HEADING, Toy::INK, true);
  heading->set_horizontal_alignment(HAlign::CENTER);
  heading->set_name("PhaseTipHeading");
  Control* carousel = add_carousel(*column, cards);
  carousel->set_v_size_flags(SIZE_EXPAND_FILL);
  Label* message = add_label(*column, "", Toy::T_CAPTION, Toy::TERRACOTTA_DARK, true);
  message->set_name("PhaseTipMessage");
  message->set_horizontal_alignment(HAlign::CENTER);
  // Hidden until say() gets a text; an empty key hides it again.
  message->hide();

  // The hide box on a line of its own, the buttons below it (one below the other when narrow).
  auto* actions = column->make_child<VBoxContainer>("PhaseTipActions");
  actions->set_alignment(BoxAlignment::CENTER);
  actions->add_theme_constant_override("separation", 10);
  bool narrow = _ctx._layout_viewport_size().x < 420;
  // Shared between the button handlers, which keep it alive after this function returns.
  auto choices = std::make_shared<PhaseTipChoices>(cards, profile, phase_tip_prefs_path);
  NodeRef<Label> message_ref(message);
  auto say = [message_ref](const std::string& key) {
    if (Label* m = message_ref.get()) {
      m->set_text(key);
      m->set_visible(!key.empty());
    }
  };

  // Stays empty outside the intro, and the close handler then reads it as not ticked.
  NodeRef<CheckBox> hide_box;
  if (intro_only) {
    // The box and its sentence, which wraps on narrow screens; a press on either ticks it.
    auto* line = actions->make_child<PanelContainer>("PhaseTipsHideLine");
    line->add_theme_stylebox_override("panel", Toy::inset_box(16, 8, Toy::CREAM_DEEP));
    line->set_h_size_flags(narrow ? SIZE_FILL : SIZE_SHRINK_CENTER);
    auto* pair = line->make_child<HBoxContainer>("PhaseTipsHidePair");
    pair->add_theme_constant_override("separation", 8);
    auto* box = pair->make_child<CheckBox>("", "PhaseTipsHideOptIn");
    box->set_tooltip_text("PHASE_TIPS_HIDE_THIS");
    box->set_accessibility_name("PHASE_TIPS_HIDE_THIS");
    Toy::style_toggle(*box, 32, 15);
    // Clears the box's own background in the listed states, leaving the line's panel as the
    // visible frame.
    for (const char* state : {"normal", "pressed", "hover", "hover_pressed", "disabled"}) {
      box->add_theme_stylebox_override(state, Toy::inset_box(8, 0, Color(0, 0, 0, 0)));
    }
    box->set_v_size_flags(SIZE_SHRINK_CENTER);
    Label* sentence =
        pair->add_child(Toy::label("PHASE_TIPS_HIDE_THIS", 15, Toy::INK, true, narrow));
    sentence->set_name("PhaseTipsHideText");
    sentence->set_h_size_flags(SIZE_EXPAND_FILL);
    sentence->set_v_size_flags(SIZE_SHRINK_CENTER);
    // A label has to accept the pointer here to receive the click that toggles the box.
    sentence->set_mouse_filter(MouseFilter::STOP);
    NodeRef<CheckBox> box_ref(box);
    sentence->gui_input_signal.connect_forever([box_ref](const InputEvent& e) {
      CheckBox* b = box_ref.get();
      // Acts on the release of the left button only, so one click toggles the box once and not on
      // both press and release.
      if (!b || e.type != InputEventType::MOUSE_BUTTON || e.button != MouseButton::LEFT ||
          e.pressed) {
        return;
      }
      b->set_pressed(!b->button_pressed());
    });
    hide_box = box;
  }
  auto* buttons = actions->add_child(std::make_unique<BoxContainer>(narrow, "PhaseTipButtons"));
  buttons->set_alignment(BoxAlignment::CENTER);
  buttons->add_theme_constant_override("separation", narrow ? 8 : 14);
  if (intro_only) {
    Button* off = _ctx._toy_button(
        *buttons, "PHASE_TIPS_DISABLE_AUTOMATIC", "soft",
        [this, choices, say] {
          PhaseTipChoices::Outcome out = choices->disable_automatic();
          say(out.message);
          // This closes the overlay that holds the running button, which works because closing
          // delays the destruction.
          if (out.close) _close_phase_tip_overlay();
        },
        narrow ? 14 : 16, 48, narrow ? 12 : 18);
    off->set_name("PhaseTipsDisableAutomatic");
    off->set_h_size_flags(narrow ? SIZE_FILL : SIZE_SHRINK_CENTER);
    // On a phone the longest languages would push the reader past the screen's edge.
    off->set_clip_text(narrow);
  }
  Button* close = _ctx._toy_button(
      *buttons, "Fechar", "primary",
      [this, choices, say, hide_box] {
        CheckBox* box = hide_box.get();
        PhaseTipChoices::Outcome out = choices->close(box && box->button_pressed());
        // Unticks without a signal, so the change is not reported as a press by the player.
        if (out.untick_hide && box) box->set_pressed_no_signal(false);
        // The message is set before the close, while its label is still in the open reader.
        say(out.message);
        if (out.close) _close_phase_tip_overlay();
      },
      18, 48, 26);
  close->set_name("PhaseTipClose");
  close->set_custom_minimum_size(Vec2(PhaseTipReader::CLOSE_MIN_WIDTH, 0));
  close->set_h_size_flags(narrow ? SIZE_FILL : SIZE_SHRINK_CENTER);
  close->set_focus_mode(FocusMode::ALL);
  // Focus goes to the close button last, once it is in place, so the keyboard can dismiss the
  // reader straight away.
  close->grab_focus();
}

// ---------------------------------------------------------------- carousel and cards

Control* GameUiPhaseTips::add_carousel(Control& parent, const Json& cards) {
  const int count = static_cast<int>(cards.size());
  auto* row = parent.make_child<HBoxContainer>("PhaseTipCarouselRow");
  row->add_theme_constant_override("separation", 4);
  // Both rails are always created so the row keeps its shape, but they get a width only when the
  // card count calls for arrows.
  auto rail = [&](const char* name) {
    auto* r = row->make_child<VBoxContainer>(name);
    r->set_alignment(BoxAlignment::CENTER);
    r->set_mouse_filter(MouseFilter::IGNORE);
    if (PhaseTipReader::has_rails(count)) {
      r->set_custom_minimum_size(Vec2(PhaseTipReader::RAIL_WIDTH, 0));
    }
    return r;
  };
  VBoxContainer* left = rail("PhaseTipRailLeft");
  auto* scroll = row->add_child(std::make_unique<PhaseTipCarousel>(count));
  scroll->set_h_size_flags(SIZE_EXPAND_FILL);
  scroll->set_v_size_flags(SIZE_EXPAND_FILL);
  // Half the viewport height: 400 on a screen 800 high, leaving room for the heading and buttons.
  scroll->set_height_limit(0.5f * _ctx._layout_viewport_size().y);
  VBoxContainer* right = rail("PhaseTipRailRight");

  auto* content = scroll->make_child<HBoxContainer>("PhaseTipContent");
  content->set_alignment(BoxAlignment::CENTER);
  content->add_theme_constant_override("separation", PhaseTipReader::CARD_GAP);
  for (int i = 0; i < count; ++i) add_tip_card(*content, cards[static_cast<size_t>(i)], i);

  if (PhaseTipReader::has_rails(count)) {
    NodeRef<PhaseTipCarousel> ref(scroll);
    auto arrow = [&](VBoxContainer& rail_box, const char* symbol, const char* name,
                     const char* label, int direction) {
      Button* b = _ctx._toy_button(
          rail_box, symbol, "soft",
          [ref, direction] {
            if (PhaseTipCarousel* s = ref.get()) s->step_by(direction);
          },
          28, 48, 0);
      b->set_name(name);
      // The symbol is shown as it stands; the spoken name and tooltip carry the words.
      b->set_auto_translate(false);
      b->set_accessibility_name(label);
      b->set_tooltip_text(label);
      b->set_custom_minimum_size(Vec2(PhaseTipReader::RAIL_WIDTH, 48));
      // Starts hidden; the finished pair is handed to the carousel through set_arrows.
      b->hide();
      return b;
    };
    // The order in which the two calls run does not matter, as each button goes into its own rail.
    scroll->set_arrows(arrow(*left, "‹", "PhaseTipPrevious", "COMP_PREV", -1),
                       arrow(*right, "›", "PhaseTipNext", "COMP_NEXT", 1));
  }
  return row;
}

// The position only makes the node name distinct, such as PhaseTipCard0 for the first card.
Control* GameUiPhaseTips::add_tip_card(Control& parent, const Json& card, int position) {
  auto* panel = parent.make_child<PanelContainer>("PhaseTipCard" + std::to_string(position));
  panel->add_theme_stylebox_override("panel", Toy::inset_box(20, 12, CARD_FILL));
  panel->set_mouse_filter(MouseFilter::IGNORE);
  auto* stack = panel->make_child<VBoxContainer>("PhaseTipCardStack");
  stack->add_theme_constant_override("separation", 6);
  stack->set_mouse_filter(MouseFilter::IGNORE);

  auto preview = _tip_asset_card(json::get_text(card, "asset"));
  // Replaces the general minimum size that _tip_asset_card has just set.
  preview->set_custom_minimum_size(PhaseTipReader::CARD_PREVIEW_SIZE);
  auto* frame = stack->add_child(framed_picture(std::move(preview)));
  frame->set_h_size_flags(SIZE_SHRINK_CENTER);

  // Tip texts are the map author's; they are shown through the tables like any source text.
  Label* title = add_label(*stack, json::get_text(card, "title"), Toy::T_LABEL + 1, Toy::INK, true);
  title->set_horizontal_alignment(HAlign::CENTER);
  title->set_name("PhaseTipTitle");
  Label* text = add_label(*stack, json::get_text(card, "text"), 15, Toy::INK_SOFT, false);
  text->set_horizontal_alignment(HAlign::CENTER);
  text->set_name("PhaseTipText");
  return panel;
}

// ---------------------------------------------------------------- previews and icons

std::unique_ptr<Control> GameUiPhaseTips::_tip_asset_card(const std::string& asset_id) {
  // Tries three sources in turn: a picture of the model, the catalogue icon, then a text
  // placeholder. The result is therefore never null, and the caller owns it.
  std::unique_ptr<Control> out;
  std::string model = PhaseTipReader::tip_asset_path(asset_id);
  if (auto picture = TipAsset::create(model, PhaseTipReader::material_for(model))) {
    out = std::move(picture);
  } else if (TextureRef icon = _catalog_icon(asset_id)) {
    auto rect = std::make_unique<TextureRect>(icon, "PhaseTipIcon");
    rect->set_ignore_texture_size(true);
    rect->set_stretch_mode(StretchMode::FIT_CENTERED);
    out = std::move(rect);
  } else {
    auto placeholder = std::make_unique<PanelContainer>("PhaseTipPlaceholder");
    placeholder->add_theme_stylebox_override("panel", Toy::inset_box(10, 6, Toy::CREAM_DEEP));
    Label* l = placeholder->add_child(
        Toy::label("Prévia indisponível", Toy::T_CAPTION, Toy::INK_SOFT, true, true));
    l->set_horizontal_alignment(HAlign::CENTER);
    l->set_vertical_alignment(VAlign::CENTER);
    l->set_mouse_filter(MouseFilter::IGNORE);
    out = std::move(placeholder);
  }
  // Applied to whichever source won, so callers can treat the three alike.
  out->set_mouse_filter(MouseFilter::IGNORE);
  out->set_h_size_flags(SIZE_EXPAND_FILL);
  out->set_custom_minimum_size(PhaseTipReader::PREVIEW_MIN_SIZE);
  return out;
}

TextureRef GameUiPhaseTips::_catalog_icon(const std::string& tool_id) {
  // Only icons that were cut successfully are cached; an id that failed goes through the checks
  // again on the next call.
  if (auto it = _catalog_icons.find(tool_id); it != _catalog_icons.end()) return it->second;
  if (!_catalog_tried) {
    // Set before loading, so a sheet that fails to load is not tried again for each icon.
    _catalog_tried = true;
    _catalog_texture = load_texture(CATALOG_IMAGE);
  }
  std::optional<int> cell = CatalogAtlas::index_of(tool_id);
  if (!_catalog_texture || !cell) return nullptr;
  const int index = *cell;
  const int side = CityKit::CATALOG_ICON_SIZE;
  // Cells run left to right, then down. With 8 columns of 64-pixel cells, index 10 is column 2 of
  // row 1 and starts at (128, 64).
  const int x0 = (index % CityKit::CATALOG_COLUMNS) * side;
  const int y0 = (index / CityKit::CATALOG_COLUMNS) * side;
  const Texture& sheet = *_catalog_texture;
  // A cell reaching past the right or bottom edge gives no icon, which keeps the copy below from
  // reading beyond the sheet.
  if (x0 + side > sheet.width || y0 + side > sheet.height) return nullptr;
  auto icon = std::make_shared<Texture>(side, side);
  for (int y = 0; y < side; ++y) {
    // Copied row by row because a sheet row is longer than an icon row. Each pixel takes four
    // bytes, so a 64-pixel row is 256 bytes.
    std::memcpy(icon->pixel(0, y), sheet.pixel(x0, y0 + y), static_cast<size_t>(side) * 4);
  }
  // The tool id after the sheet's path gives each cut icon a source name of its own.
  icon->source = std::string(CATALOG_IMAGE) + "#" + tool_id;
  _catalog_icons.emplace(tool_id, icon);
  return icon;
}

}  // namespace velmor
