#pragma once
#include <string>

#include "engine/core/signal.h"
#include "engine/ui/box_container.h"

namespace velmor {

namespace ui {
class Button;
class LineEdit;
}  // namespace ui

// A whole-number field of the atelier's form: a text field between a minus and a plus button,
// kept within a range and on a step (the fuel fields move four litres at a time). Typing
// changes the value as soon as the text reads as a number; leaving the field or pressing Enter
// writes the kept value back. Touch-sized on the mobile layout.
class EditorSpinField : public ui::HBoxContainer {
 public:
  EditorSpinField(std::string name, int min, int max, int step, int value, bool touch);

  int value() const { return _value; }
  // Clamps to the range and snaps to the step; emits value_changed when it changed.
  void set_value(int value);
  // As set_value, without the notification (the controller's refresh).
  void set_value_no_signal(int value);
  ui::LineEdit* field() const { return _field; }
  ui::Button* minus() const { return _minus; }
  ui::Button* plus() const { return _plus; }
  bool editing() const;

  Signal<int> value_changed;

 private:
  int kept(int value) const;
  void show_value();

  int _min, _max, _step, _value;
  ui::LineEdit* _field = nullptr;
  ui::Button* _minus = nullptr;
  ui::Button* _plus = nullptr;
};

}  // namespace velmor
