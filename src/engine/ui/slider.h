#pragma once
#include "engine/ui/range.h"

namespace velmor::ui {

// A track with a thumb: pressing on the track jumps the value there and dragging follows the
// pointer; the arrow keys along its axis move it by one step (or 1/20 of the range without one).
class Slider : public Range {
 public:
  explicit Slider(bool vertical = false, std::string name = "Slider");

  void set_editable(bool on) { _editable = on; }
  bool editable() const { return _editable; }
  bool vertical() const { return _vertical; }
  bool dragging() const { return _dragging; }

  std::string theme_type() const override { return "Slider"; }
  Vec2 minimum_size() const override;
  void draw(Canvas& canvas) override;
  void gui_input(const InputEvent& event) override;
  void scroll_started_hook() override { _dragging = false; }

  Signal<> drag_started;
  Signal<bool> drag_ended;  // whether the value changed during the drag

 private:
  void set_from_pointer(Vec2 local);

  bool _vertical;
  bool _editable = true;
  bool _dragging = false;
  double _value_at_drag = 0;
};

}  // namespace velmor::ui
