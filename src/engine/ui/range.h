#pragma once
#include "engine/ui/control.h"

namespace velmor::ui {

// A value between a minimum and a maximum, snapped to a step (0: no snapping).
class Range : public Control {
 public:
  explicit Range(std::string name = "Range") : Control(std::move(name)) {}

  void set_min(double v);
  void set_max(double v);
  void set_step(double v);
  double min_value() const { return _min; }
  double max_value() const { return _max; }
  double step() const { return _step; }
  // Clamped to the range and snapped to the step; emits value_changed when it moves.
  void set_value(double v);
  void set_value_no_signal(double v);
  double value() const { return _value; }
  // Where the value sits in the range, 0..1 (0 when the range is empty).
  double ratio() const;
  void set_ratio(double r) { set_value(_min + r * (_max - _min)); }

  Signal<double> value_changed;

 private:
  double clamped(double v) const;

  double _min = 0;
  double _max = 100;
  double _step = 1;
  double _value = 0;
};

}  // namespace velmor::ui
