#pragma once
// Raw pointer input turned into map navigation on the map preview and while planning: a drag
// with the right or middle mouse button or with one finger pans the board, the wheel and a
// two-finger pinch zoom it, and a short touch that does not move is a tap that selects a
// traffic vehicle. It knows nothing of screens or of the board: the main controller hands it
// four operations and offers it every input event before the controls see it.

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/input_event.h"

namespace velmor {

class MapNavigation {
 public:
  // A one-finger drag moves the map only after the finger left a circle of this radius (pixels)
  // around its press point.
  static constexpr float MAP_DRAG_DEADZONE = 10.0f;
  // Zoom factor of one wheel notch.
  static constexpr double MAP_MOUSE_ZOOM_STEP = 1.12;
  // Pinch spans shorter than this (pixels) never zoom.
  static constexpr float MIN_PINCH_SPAN = 12.0f;

  struct Operations {
    // Gestures are allowed now.
    std::function<bool()> enabled;
    // The screen point shows uncovered map.
    std::function<bool(glm::vec2)> available_at;
    // Moves the map so the ground under the first point comes under the second, scaling the
    // view by the zoom (above 1 zooms in); true when the view changed.
    std::function<bool(glm::vec2, glm::vec2, double)> move;
    // Selects or deselects the traffic vehicle under the point.
    std::function<void(glm::vec2)> tap;
  };

  MapNavigation() = default;
  explicit MapNavigation(Operations operations) : _ops(std::move(operations)) {}
  void configure(Operations operations) { _ops = std::move(operations); }

  // True when the event was used as part of a pan, zoom or tap; the caller then stops it.
  bool handle(const InputEvent& event);
  // Forgets every touch, the tap candidate and the mouse drag.
  void cancel();
  bool has_active_gesture() const { return !_touches.empty() || _drag_button != MouseButton::NONE; }

 private:
  struct Touch {
    int index = 0;
    glm::vec2 position{0.0f};
  };
  struct Span {
    glm::vec2 centre{0.0f};
    float span = 0.0f;
  };

  bool handle_mouse(const InputEvent& event);
  bool handle_touch(const InputEvent& event);
  bool handle_drag(const InputEvent& event, Touch& touch);
  Span span() const;
  Touch* tracked(int index);

  bool enabled() const { return _ops.enabled && _ops.enabled(); }
  bool available_at(glm::vec2 p) const { return _ops.available_at && _ops.available_at(p); }
  bool move(glm::vec2 from, glm::vec2 to, double zoom) const {
    return _ops.move && _ops.move(from, to, zoom);
  }

  Operations _ops;
  std::vector<Touch> _touches;  // at most two, in the order the fingers went down
  glm::vec2 _touch_origin{0.0f};
  bool _moved = false;  // the touch gesture panned, zoomed or had a second finger
  MouseButton _drag_button = MouseButton::NONE;
};

}  // namespace velmor
