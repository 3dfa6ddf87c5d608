/*
 * Holds a value within limits: both value setters pass it through clamped(), and changing a limit
 * or the step reapplies the value, which emits value_changed if it has to move.
 */
#include "engine/ui/range.h"

#include <algorithm>
#include <cmath>

namespace velmor::ui {

void Range::set_min(double v) {
  _min = v;
  if (_max < _min) _max = _min;
  set_value(_value);
  queue_redraw();
}

void Range::set_max(double v) {
  _max = std::max(v, _min);
  set_value(_value);
  queue_redraw();
}

void Range::set_step(double v) {
  _step = std::max(0.0, v);
  set_value(_value);
}

double Range::clamped(double v) const {
  if (!std::isfinite(v)) v = _min;
  // Steps count from the minimum, and the clamp below may leave that grid: in 0..100 with step 30,
  // 110 snaps to 120 and ends at 100.
  if (_step > 0) v = _min + std::round((v - _min) / _step) * _step;
  return std::clamp(v, _min, _max);
}

void Range::set_value(double v) {
  v = clamped(v);
  if (v == _value) return;
  _value = v;
  queue_redraw();
  value_changed.emit(v);
}

void Range::set_value_no_signal(double v) {
  _value = clamped(v);
  queue_redraw();
}

double Range::ratio() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0; }

}  // namespace velmor::ui
