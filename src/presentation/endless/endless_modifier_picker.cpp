/*
 * An overlay that offers up to three modifiers as buttons on a scrolling card and emits the chosen
 * id. The constructor builds all buttons once; offer() then only refills, shows or hides them, so
 * it can be called again for each choice. The ids from the last offer() decide what select_index()
 * may emit. Layout follows the overlay's width, while each button's height follows its wrapped
 * text.
 */
#include "presentation/endless/endless_modifier_picker.h"

#include <algorithm>

#include "engine/core/text_util.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "presentation/endless/endless_texts.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/touch_scroll.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// Both the number of buttons built and the number of grid columns when the cards stand in a row.
constexpr int CHOICES = 3;
constexpr float SIDE_INSET = 10;
constexpr float TOP_INSET = 8;

// Translation is off because callers set text that is already localized, and the mouse is ignored
// so that a press on the words reaches the button beneath.
Label* add_label(Control& parent, const std::string& name, float size, Color colour, bool bold) {
  auto* l = parent.add_child(VelmorUI::label("", size, colour, bold, true));
  l->set_name(name);
  l->set_auto_translate(false);
  l->set_mouse_filter(MouseFilter::IGNORE);
  return l;
}

}  // namespace

ModifierPicker::ModifierPicker() : EndlessRewardPicker(std::string(NODE_NAME)) {
  set_anchors_preset(LayoutPreset::FULL_RECT);
  // Nothing behind the overlay can be touched while it shows.
  set_mouse_filter(MouseFilter::STOP);
  set_theme(VelmorUI::make_theme());
  build();
}

ModifierPicker::~ModifierPicker() = default;

std::string ModifierPicker::title(const std::string& id) {
  return EndlessTexts::modifier_title(id);
}

// Leaves 20 units of the overlay's width free, but not below MIN_CARD, and then caps the result by
// layout. An overlay 320 wide asks for 300 before the cap, if MIN_CARD is no larger.
float ModifierPicker::card_width(float overlay_width) {
  return std::min(std::max(MIN_CARD, overlay_width - 20),
                  in_row(overlay_width) ? ROW_CARD : COLUMN_CARD);
}

void ModifierPicker::build() {
  auto* backdrop = make_child<ColorRect>(BACKDROP, "Backdrop");
  backdrop->set_anchors_preset(LayoutPreset::FULL_RECT);
  backdrop->set_mouse_filter(MouseFilter::IGNORE);

  _scroll = make_child<TouchScroll>("ModifierScroll");
  _scroll->set_anchors_preset(LayoutPreset::FULL_RECT);
  _scroll->set_horizontal_scroll_mode(ScrollMode::DISABLED);
  _scroll->set_vertical_scroll_mode(ScrollMode::AUTO);
  // Moving the focus with the keyboard scrolls the focused choice into view when the card is
  // taller than the overlay.
  _scroll->set_follow_focus(true);
  auto* centre = _scroll->make_child<CenterContainer>("ModifierCentre");
  centre->set_h_size_flags(SIZE_EXPAND_FILL);
  centre->set_v_size_flags(SIZE_EXPAND_FILL);

  _card = centre->make_child<PanelContainer>("ModifierCard");
  _card->add_theme_stylebox_override("panel", VelmorUI::card_box(17, 12));
  auto* column = _card->make_child<VBoxContainer>("ModifierColumn");
  column->add_theme_constant_override("separation", 10);
  _title = add_label(*column, "ModifierTitle", 19, VelmorUI::INK, true);
  Label* intro = add_label(*column, "ModifierIntro", 14, VelmorUI::INK_SOFT, false);
  intro->set_text(Localization::text("ENDLESS_MOD_INTRO"));

  _choices = column->make_child<GridContainer>("ModifierChoices");
  _choices->add_theme_constant_override("h_separation", 8);
  _choices->add_theme_constant_override("v_separation", 8);
  _choices->set_h_size_flags(SIZE_EXPAND_FILL);
  for (int i = 0; i < CHOICES; ++i) {
    Choice c;
    // The button's own text stays empty; the headline and detail labels laid inside it carry the
    // words, since they need two sizes and wrapping.
    c.button = _choices->add_child(VelmorUI::button("", "soft", 16, CHOICE_HEIGHT, 8));
    c.button->set_name("EndlessReinforcement" + std::to_string(i + 1));
    c.button->set_auto_translate(false);
    c.button->set_focus_mode(FocusMode::ALL);
    c.button->set_h_size_flags(SIZE_EXPAND_FILL);
    c.button->set_custom_minimum_size({0, CHOICE_HEIGHT});
    // The index is captured by value, so each button keeps its own number after the loop ends.
    c.button->pressed.connect_forever([this, i] { select_index(i); });
    auto* inset = c.button->make_child<MarginContainer>("ChoiceInset");
    inset->set_anchors_preset(LayoutPreset::FULL_RECT);
    inset->set_margins(SIDE_INSET, TOP_INSET, SIDE_INSET, TOP_INSET);
    inset->set_mouse_filter(MouseFilter::IGNORE);
    auto* text = inset->make_child<VBoxContainer>("ChoiceText");
    text->set_mouse_filter(MouseFilter::IGNORE);
    text->set_alignment(BoxAlignment::CENTER);
    text->add_theme_constant_override("separation", 2);
    c.content = text;
    c.headline = add_label(*text, "ChoiceHeadline", 16, VelmorUI::INK, true);
    c.detail = add_label(*text, "ChoiceDetail", 14, VelmorUI::INK_SOFT, false);
    for (Label* l : {c.headline, c.detail}) l->set_horizontal_alignment(HAlign::CENTER);
    _buttons.push_back(c);
  }
  // A long description makes its button taller instead of being cut.
  // A wrapped label tells only itself when its line count follows a new width, so each label
  // is listened to as well as their column.
  for (size_t i = 0; i < _buttons.size(); ++i) {
    // The handlers are connected once the vector is full and look the choice up by index, so no
    // reference into a growing vector is kept.
    Choice& c = _buttons[i];
    for (Control* part :
         {c.content, static_cast<Control*>(c.headline), static_cast<Control*>(c.detail)})
      part->minimum_size_changed.connect_forever([this, i] { fit_choice(_buttons[i]); });
  }
  // Needs _choices and _card, so it comes last; resized_hook() repeats it whenever the width
  // changes.
  apply_layout();
}

// The button does not grow with its children by itself, so the height is taken from the text
// column plus the inset above and below: 90 units of text ask for 106. CHOICE_HEIGHT remains the
// floor, which lets a button shrink back after a shorter text.
void ModifierPicker::fit_choice(Choice& c) {
  const float needed = c.content->combined_minimum_size().y + 2 * TOP_INSET;
  c.button->set_custom_minimum_size({0, std::max(CHOICE_HEIGHT, needed)});
}

void ModifierPicker::resized_hook() { apply_layout(); }

void ModifierPicker::apply_layout() {
  const float width = size().x;
  // Uses the same in_row() test as card_width(), so the column count and the card's width cap
  // switch together.
  _choices->set_columns(in_row(width) ? CHOICES : 1);
  _card->set_custom_minimum_size({card_width(width), 0});
}

// Fewer ids than buttons hide the rest: with two ids the third button disappears and
// select_index(2) does nothing. Ids beyond the third get no button.
void ModifierPicker::offer(const std::vector<std::string>& ids, int district, bool continuous) {
  _ids = ids;
  _title->set_text(text::fill(Localization::text("ENDLESS_MOD_CHOOSE"), {int64_t{district}}));
  // A scroll position left from an earlier offer would otherwise hide the title.
  _scroll->set_scroll({0, 0});
  for (size_t i = 0; i < _buttons.size(); ++i) {
    Choice& c = _buttons[i];
    const bool shown = i < ids.size();
    c.button->set_visible(shown);
    if (!shown) continue;
    // Numbers shown start at 1 while indices start at 0, so the choice marked 2 is
    // select_index(1).
    const std::string headline =
        text::fill("%d · %s", {static_cast<int64_t>(i + 1), Localization::text(title(ids[i]))});
    const std::string detail =
        Localization::text(EndlessTexts::modifier_description(ids[i], continuous));
    c.headline->set_text(headline);
    c.detail->set_text(detail);
    c.button->set_tooltip_text(headline + "\n" + detail);
    // Fitted directly as well, so the height is right for the new text without waiting for a size
    // signal.
    fit_choice(c);
  }
}

// A choice counts only while the overlay is in the tree and visible, so a call that arrives after
// it was hidden emits nothing. The range test uses the offered ids, not the buttons, and also
// turns away the -1 that EndlessControls::reward_index gives for other keys.
void ModifierPicker::select_index(int index) {
  if (!is_inside_tree() || !is_visible_in_tree() || index < 0 ||
      index >= static_cast<int>(_ids.size()))
    return;
  selected.emit(_ids[static_cast<size_t>(index)]);
}

// Returns null outside the built buttons; a button hidden by a short offer is still returned, so
// callers must check its visibility themselves.
Button* ModifierPicker::choice(int index) const {
  return index >= 0 && index < static_cast<int>(_buttons.size())
             ? _buttons[static_cast<size_t>(index)].button
             : nullptr;
}

Label* ModifierPicker::headline(int index) const {
  return index >= 0 && index < static_cast<int>(_buttons.size())
             ? _buttons[static_cast<size_t>(index)].headline
             : nullptr;
}

Label* ModifierPicker::detail(int index) const {
  return index >= 0 && index < static_cast<int>(_buttons.size())
             ? _buttons[static_cast<size_t>(index)].detail
             : nullptr;
}

ScrollContainer* ModifierPicker::scroll() const { return _scroll; }

}  // namespace velmor
