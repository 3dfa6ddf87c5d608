/*
 * Joins a minus button, a text field and a plus button into one whole number with a range and a
 * step. Every new value passes through kept() before it is stored. Typing updates the value but
 * not the text, so the two may differ until Enter or loss of focus calls show_value().
 */
#include "presentation/atelier/editor_spin_field.h"

#include <algorithm>
#include <cstdlib>

#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// A number needs far less room than a line of text: the field asks for four digits' width.
class NumberField : public LineEdit {
 public:
  explicit NumberField(std::string name) : LineEdit(std::move(name)) {}
  Vec2 minimum_size() const override {
    Vec2 m = LineEdit::minimum_size();
    return Vec2(std::min(m.x, 48.0f), m.y);
  }
};

}  // namespace

// `min` must not exceed `max`, as std::clamp requires. A step below 1 is raised to 1, since kept()
// divides by it.
EditorSpinField::EditorSpinField(std::string name, int min, int max, int step, int value,
                                 bool touch)
    : HBoxContainer(std::move(name)), _min(min), _max(max), _step(std::max(1, step)) {
  _value = kept(value);
  add_theme_constant_override("separation", 4);
  const float side = touch ? 44 : 38;
  _minus = add_child(Toy::button("−", "soft", 18, side, 6));
  // this->name() is used because the `name` parameter has already been moved from.
  _minus->set_name(this->name() + "Minus");
  _minus->set_auto_translate(false);
  _minus->set_custom_minimum_size(Vec2(side, side));
  _field = add_child(std::make_unique<NumberField>(this->name() + "Value"));
  _field->set_h_size_flags(SIZE_EXPAND_FILL);
  _field->set_custom_minimum_size(Vec2(48, side));
  _field->add_theme_font_size_override("font_size", touch ? 17 : 15);
  _field->set_max_length(5);
  _field->set_virtual_keyboard(VirtualKeyboard::NUMBER);
  _plus = add_child(Toy::button("+", "soft", 18, side, 6));
  _plus->set_name(this->name() + "Plus");
  _plus->set_auto_translate(false);
  _plus->set_custom_minimum_size(Vec2(side, side));
  // Runs before the handlers are connected, so the first text cannot count as typing.
  show_value();

  _minus->pressed.connect_forever([this] { set_value(_value - _step); });
  _plus->pressed.connect_forever([this] { set_value(_value + _step); });
  _field->text_changed.connect_forever([this](const std::string& text) {
    char* end = nullptr;
    long typed = std::strtol(text.c_str(), &end, 10);
    // Half-typed text such as "-" or "12a" leaves the value alone.
    if (text.empty() || !end || *end != '\0') return;
    // Limited as a long first, so the cast to int cannot overflow.
    int next = kept(static_cast<int>(std::clamp<long>(typed, -1000000, 1000000)));
    if (next == _value) return;
    // The text is not rewritten here, as that would disturb the typing: with a maximum of 3600,
    // "5000" stays visible while 3600 is kept.
    _value = next;
    value_changed.emit(_value);
  });
  _field->text_submitted.connect_forever([this](const std::string&) { show_value(); });
  _field->focus_exited.connect_forever([this] { show_value(); });
}

int EditorSpinField::kept(int value) const {
  int clamped = std::clamp(value, _min, _max);
  // Rounds to the nearest step counted from _min: from 0 by 4, 9 gives 8 and 10 gives 12. The
  // final min() matters when the range is no multiple of the step.
  int steps = (clamped - _min + _step / 2) / _step;
  return std::min(_max, _min + steps * _step);
}

void EditorSpinField::show_value() {
  std::string text = std::to_string(_value);
  if (_field->text() != text) _field->set_text(text);
}

bool EditorSpinField::editing() const { return _field->has_focus(); }

void EditorSpinField::set_value(int value) {
  int next = kept(value);
  bool changed = next != _value;
  _value = next;
  // Shown even when the value is unchanged, to replace typed text that differs from it.
  show_value();
  if (changed) value_changed.emit(_value);
}

void EditorSpinField::set_value_no_signal(int value) {
  _value = kept(value);
  show_value();
}

}  // namespace velmor
