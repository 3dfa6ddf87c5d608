/*
 * Offers the seed of a local run through a drop-down whose selected item decides where the seed is
 * read from: a preset number, the stored random or shared seed, or the typed field. item_value()
 * maps an item's index to a preset or a negative marker, and value() resolves that marker to a
 * seed or 0. Player actions and setters change the state first and then call sync(), which fits
 * the controls to the selection and emits seed_changed. The item order in fill_items() has to
 * match the index constants, since lookups go by position.
 */
#include "presentation/endless/endless_seed_picker.h"

#include <random>

#include "engine/core/text_util.h"
#include "engine/ui/button.h"
#include "engine/ui/choice_list.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/style_box.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

constexpr float ARROW_ROOM = 22;

std::string tr(const std::string& key, const std::vector<text::FillArg>& args = {}) {
  return text::fill(Localization::text(key), args);
}

Label* add_label(Control& parent, const std::string& name, const std::string& text, float size,
                 Color colour) {
  auto* l = parent.add_child(VelmorUI::label(text, size, colour, true, true));
  l->set_name(name);
  l->set_auto_translate(false);
  return l;
}

// The game's own generator for fresh seeds: seeded by the system, never by the game.
int64_t platform_draw(int64_t lo, int64_t hi) {
  // Created on the first draw and kept for later ones, so draws continue one sequence.
  static std::mt19937_64 generator{std::random_device{}()};
  return std::uniform_int_distribution<int64_t>(lo, hi)(generator);
}

}  // namespace

EndlessSeedPicker::EndlessSeedPicker() : VBoxContainer("EndlessSeedPicker") {
  add_theme_constant_override("separation", 5);
  _heading = add_label(*this, "EndlessSeedHeading", Localization::text("ENDLESS_CHOOSE_SEED"), 15,
                       VelmorUI::INK);

  _choice = make_child<DropDown>("EndlessSeedChoice");
  VelmorUI::style_button(*_choice, "soft", 15, 45, 8);
  _choice->set_auto_translate(false);
  _choice->menu()->set_auto_translate(false);
  _choice->set_fit_to_longest_item(false);
  _choice->set_clip_text(true);
  _choice->set_h_size_flags(SIZE_EXPAND_FILL);
  // The arrow keeps its room at the right of a text cut short.
  for (const char* state : {"normal", "hover", "pressed", "disabled", "focus"}) {
    if (!_choice->has_theme_stylebox_override(state)) continue;
    StyleBoxRef box = _choice->theme_stylebox(state);
    // The wider margin goes on a duplicate, so the box that was looked up keeps its own margin
    // wherever else it is used.
    StyleBoxRef copy = box->duplicate();
    copy->set_content_margin(SIDE_RIGHT, box->margin(SIDE_RIGHT) + ARROW_ROOM);
    _choice->add_theme_stylebox_override(state, copy);
  }
  fill_items(false);
  _choice->select(0);
  // Connected after the initial selection: choose_item() ends in sync(), which uses the field, the
  // error line and the reroll button, all still null here.
  _choice->item_selected.connect_forever([this](int index) { choose_item(index); });

  _input = make_child<LineEdit>("EndlessSeedInput");
  _input->set_max_length(MAX_DIGITS);
  _input->set_custom_minimum_size({0, 44});
  _input->set_placeholder(Localization::text("ENDLESS_SEED_RANGE"));
  _input->set_accessibility_name("ENDLESS_MANUAL_SEED");
  _input->set_virtual_keyboard(VirtualKeyboard::NUMBER);
  _input->set_h_size_flags(SIZE_EXPAND_FILL);
  auto well = VelmorUI::inset_box(12, 8, VelmorUI::WARM_WHITE);
  _input->add_theme_stylebox_override("normal", well);
  _input->add_theme_stylebox_override("focus", VelmorUI::focus_ring(12));
  _input->add_theme_font_override("font", VelmorUI::font_body());
  _input->add_theme_font_size_override("font_size", 16);
  _input->add_theme_color_override("font_color", VelmorUI::INK);
  _input->add_theme_color_override("placeholder_color", VelmorUI::INK_SOFT);
  _input->add_theme_color_override("caret_color", VelmorUI::TERRACOTTA_DARK);
  _input->text_changed.connect_forever([this](const std::string&) { sync(); });
  _input->text_submitted.connect_forever([this](const std::string&) {
    // Enter on an empty, non-numeric or zero text gives value() 0 and is swallowed.
    if (value() > 0) submitted.emit();
  });

  _reroll = add_child(VelmorUI::button("ENDLESS_REROLL", "soft", 15, 44, 8));
  _reroll->set_name("EndlessSeedReroll");
  _reroll->pressed.connect_forever([this] { press_reroll(); });

  _error = add_label(*this, "EndlessSeedError", Localization::text("ENDLESS_SEED_RANGE"), 14,
                     VelmorUI::BERRY);
  // Runs last because it needs all the controls; with the first preset selected it hides the
  // field, the error and the reroll button.
  sync();
}

EndlessSeedPicker::~EndlessSeedPicker() = default;

int64_t EndlessSeedPicker::item_value(int index) const {
  if (index >= 0 && index < static_cast<int>(PRESETS.size()))
    return PRESETS[static_cast<size_t>(index)];
  if (index == RANDOM_ITEM) return RANDOM;
  if (index == MANUAL_ITEM) return MANUAL;
  // The shared index counts only while the list holds a sixth item; an index outside the list
  // gives 0, like an invalid seed.
  if (index == SHARED_ITEM && _choice->item_count() > SHARED_ITEM) return SHARED;
  return 0;
}

int64_t EndlessSeedPicker::typed_seed(const std::string& text) {
  const std::string trimmed = text::trim(text);
  if (trimmed.empty()) return 0;
  int64_t seed = 0;
  for (char c : trimmed) {
    if (c < '0' || c > '9') return 0;
    // Capping at every digit keeps a long text from overflowing. For "1234567890" the tenth digit
    // is capped to 1000000000, and the return brings it down to 999999999.
    seed = std::min<int64_t>(MAX_SEED + 1, seed * 10 + (c - '0'));
  }
  return std::min(seed, MAX_SEED);
}

int64_t EndlessSeedPicker::value() const {
  const int64_t carried = item_value(_choice->selected());
  if (carried == SHARED) return _shared_seed;
  if (carried == RANDOM) return _random_seed;
  if (carried == MANUAL) return typed_seed(_input->text());
  return carried;
}

int64_t EndlessSeedPicker::different_random(int64_t previous, const Draw& draw) {
  int64_t seed = draw ? draw(1, MAX_SEED - 1) : platform_draw(1, MAX_SEED - 1);
  // Closes the gap at the previous seed without drawing again. With previous 5, a draw of 4 stays
  // 4, 5 becomes 6 and 999999998 becomes 999999999.
  if (previous > 0 && seed >= previous) seed += 1;
  return seed;
}

void EndlessSeedPicker::choose_item(int index) {
  if (_choice->selected() != index) _choice->select(index);
  if (item_value(_choice->selected()) == RANDOM)
    _random_seed = different_random(_random_seed, _draw);
  sync();
}

void EndlessSeedPicker::press_reroll() {
  // Leaves the selection alone, so value() follows the new seed only while the random item is
  // selected.
  _random_seed = different_random(_random_seed, _draw);
  sync();
}

bool EndlessSeedPicker::uses_shared_seed() const {
  return item_value(_choice->selected()) == SHARED;
}

// Rebuilds the whole list; the caller restores the selection and, for the shared item, sets
// _shared_seed beforehand because its text is filled from it.
void EndlessSeedPicker::fill_items(bool with_shared) {
  _choice->clear();
  for (size_t i = 0; i < PRESETS.size(); ++i) {
    const std::string key = "ENDLESS_PRESET_" + std::to_string(i + 1);
    _choice->add_item(tr(key, {PRESETS[i]}));
  }
  _choice->add_item(Localization::text("ENDLESS_RANDOM_SEED"));
  _choice->add_item(Localization::text("ENDLESS_MANUAL_SEED"));
  if (with_shared) _choice->add_item(tr("ENDLESS_SCOREBOARD_SEED", {_shared_seed}));
}

void EndlessSeedPicker::set_shared_seed(int64_t seed) {
  if (seed < 1 || seed > MAX_SEED) return;
  _shared_seed = seed;
  // One shared item, its text following the seed.
  const int selected = _choice->selected();
  fill_items(true);
  // The old index still names the same choice, because the shared item is added last and shifts no
  // other.
  _choice->select(selected);
  sync();
}

void EndlessSeedPicker::select_shared_seed(int64_t seed) {
  set_shared_seed(seed);
  // Tells whether the seed was accepted: a rejected one leaves the older shared seed in place. The
  // check above 0 is needed because _shared_seed starts at 0, which would match a rejected 0.
  if (_shared_seed == seed && seed > 0) {
    _choice->select(SHARED_ITEM);
    sync();
  }
}

void EndlessSeedPicker::set_practice_seed(int64_t seed, bool random_choice) {
  if (random_choice) {
    // Keeps the given seed; going through choose_item() would replace it with a fresh draw.
    _random_seed = seed;
    _choice->select(RANDOM_ITEM);
  } else {
    // Typed unless a preset matches: 527946 selects item 1, while 42 stays manual and is written
    // into the field.
    int item = MANUAL_ITEM;
    for (size_t i = 0; i < PRESETS.size(); ++i)
      if (PRESETS[i] == seed) item = static_cast<int>(i);
    _choice->select(item);
    if (item == MANUAL_ITEM) {
      _input->set_text(std::to_string(seed));
      _input->set_caret(_input->length());
    }
  }
  sync();
}

void EndlessSeedPicker::sync() {
  const int64_t carried = item_value(_choice->selected());
  _input->set_visible(carried == MANUAL);
  _error->set_visible(carried == MANUAL && value() == 0);
  _reroll->set_visible(carried == RANDOM);
  // Emitted last, so listeners find the controls already updated, and on every call, even when the
  // seed is the same as before.
  seed_changed.emit(value());
}

}  // namespace velmor
