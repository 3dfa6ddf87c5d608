#pragma once
// The touch indices of the fingers down: a new finger takes the lowest free index, so the UI's
// gestures see small, stable numbers whatever ids the windowing system hands out.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/input_event.h"

namespace velmor {

class TouchFingers {
 public:
  // The index of `finger`, given the lowest free one when it is new (or its press was missed).
  int index_for(int64_t finger) {
    for (size_t i = 0; i < _fingers.size(); ++i) {
      if (_fingers[i] == finger) return static_cast<int>(i);
    }
    for (size_t i = 0; i < _fingers.size(); ++i) {
      if (!_fingers[i]) {
        _fingers[i] = finger;
        return static_cast<int>(i);
      }
    }
    _fingers.push_back(finger);
    return static_cast<int>(_fingers.size() - 1);
  }

  void release(int64_t finger) {
    for (auto& f : _fingers) {
      if (f == finger) f.reset();
    }
    while (!_fingers.empty() && !_fingers.back()) _fingers.pop_back();
  }

  // Every finger still down ended as cancelled (their releases will never come, as when the
  // window loses focus); the table is left empty.
  std::vector<InputEvent> cancel_all() {
    std::vector<InputEvent> out;
    for (size_t i = 0; i < _fingers.size(); ++i) {
      if (!_fingers[i]) continue;
      InputEvent up;
      up.type = InputEventType::TOUCH;
      up.touch_index = static_cast<int>(i);
      up.canceled = true;
      out.push_back(up);
    }
    _fingers.clear();
    return out;
  }

 private:
  std::vector<std::optional<int64_t>> _fingers;  // finger id per touch index, empty when free
};

}  // namespace velmor
