#include "presentation/play/map_navigation_input.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace velmor {

bool MapNavigation::handle(const InputEvent& event) {
  return handle_mouse(event) || handle_touch(event);
}

void MapNavigation::cancel() {
  _touches.clear();
  _moved = false;
  _drag_button = MouseButton::NONE;
}

// ---------------------------------------------------------------- mouse

bool MapNavigation::handle_mouse(const InputEvent& event) {
  const bool mouse = event.type == InputEventType::MOUSE_BUTTON ||
                     event.type == InputEventType::MOUSE_MOTION ||
                     event.type == InputEventType::MOUSE_WHEEL;
  // The platform's mouse copies of a touch: the touch rules already have the real thing.
  if (!mouse || event.made_from_touch) return false;
  if (!enabled()) {
    _drag_button = MouseButton::NONE;
    return false;
  }
  switch (event.type) {
    case InputEventType::MOUSE_MOTION:
      if (_drag_button == MouseButton::NONE) return false;
      // Released somewhere we never heard of: the drag is over.
      if ((event.button_mask & mouse_button_bit(_drag_button)) == 0) {
        _drag_button = MouseButton::NONE;
        return false;
      }
      // The ground under the pointer's previous position follows the pointer.
      move(event.position - event.relative, event.position, 1.0);
      return true;
    case InputEventType::MOUSE_BUTTON:
      if (!event.pressed) {
        if (_drag_button == MouseButton::NONE || event.button != _drag_button) return false;
        _drag_button = MouseButton::NONE;
        return true;
      }
      if (!available_at(event.position)) return false;
      if (event.button == MouseButton::RIGHT || event.button == MouseButton::MIDDLE) {
        _drag_button = event.button;
        return true;
      }
      return false;  // the left button is the board's own (vehicle picking)
    default: {
      // A wheel turn counts as a press of the wheel button; the platform reports how many
      // notches it turned, and a missing or zero count is one notch.
      if (!available_at(event.position) || event.wheel.y == 0.0f) return false;
      const double factor = std::fabs(double(event.wheel.y));
      const double step =
          factor > 0.0 ? std::pow(MAP_MOUSE_ZOOM_STEP, factor) : MAP_MOUSE_ZOOM_STEP;
      const double zoom = event.wheel.y > 0.0f ? step : 1.0 / step;
      return move(event.position, event.position, zoom);
    }
  }
}

// ---------------------------------------------------------------- touch

MapNavigation::Touch* MapNavigation::tracked(int index) {
  auto it = std::find_if(_touches.begin(), _touches.end(),
                         [index](const Touch& t) { return t.index == index; });
  return it == _touches.end() ? nullptr : &*it;
}

MapNavigation::Span MapNavigation::span() const {
  if (_touches.empty()) return {};
  if (_touches.size() == 1) return {_touches[0].position, 0.0f};
  const glm::vec2 a = _touches[0].position, b = _touches[1].position;
  return {(a + b) * 0.5f, glm::distance(a, b)};
}

bool MapNavigation::handle_touch(const InputEvent& event) {
  if (event.type != InputEventType::TOUCH && event.type != InputEventType::TOUCH_DRAG) {
    return false;
  }
  if (!enabled()) {
    cancel();
    return false;
  }
  if (event.type == InputEventType::TOUCH_DRAG) {
    Touch* touch = tracked(event.touch_index);
    return touch && handle_drag(event, *touch);
  }
  if (event.pressed) {
    // A third finger passes on to the rest of the game.
    if (_touches.size() >= 2 || !available_at(event.position)) return false;
    if (_touches.empty()) {
      _touch_origin = event.position;
      _moved = false;
    } else {
      _moved = true;  // a gesture that ever had two fingers never ends in a tap
    }
    _touches.push_back({event.touch_index, event.position});
    return true;
  }
  Touch* touch = tracked(event.touch_index);
  if (!touch) return false;
  _touches.erase(_touches.begin() + (touch - _touches.data()));
  if (_touches.empty() && !_moved && !event.canceled && _ops.tap) _ops.tap(event.position);
  return true;
}

bool MapNavigation::handle_drag(const InputEvent& event, Touch& touch) {
  Span previous = span();
  touch.position = event.position;
  const Span next = span();
  if (!_moved) {
    if (glm::distance(event.position, _touch_origin) <= MAP_DRAG_DEADZONE) return true;
    // The first pan covers the whole way from the press point: nothing is lost to the dead zone.
    previous = {_touch_origin, 0.0f};
    _moved = true;
  }
  const double zoom = next.span >= MIN_PINCH_SPAN && previous.span >= MIN_PINCH_SPAN
                          ? double(next.span) / double(previous.span)
                          : 1.0;
  move(previous.centre, next.centre, zoom);
  return true;
}

}  // namespace velmor
