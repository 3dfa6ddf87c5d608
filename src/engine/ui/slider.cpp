/*
 * Turns pointer, wheel and key input into a range value and draws it as a knob on a track. The
 * knob's centre travels between points one radius inside each end, and set_from_pointer() and
 * draw() share that inset so the knob lands under the pointer. A left press starts a drag that
 * follows mouse motion until release. The value itself is snapped and clamped by Range.
 */
#include "engine/ui/slider.h"

#include <algorithm>

#include "engine/ui/ui_actions.h"

namespace velmor::ui {

Slider::Slider(bool vertical, std::string name) : Range(std::move(name)), _vertical(vertical) {
  set_focus_mode(FocusMode::ALL);
}

Vec2 Slider::minimum_size() const {
  float r = theme_constant("knob_radius");
  // One knob diameter across and two along the axis, which leaves the knob some travel even at the
  // smallest size.
  return _vertical ? Vec2(r * 2, r * 4) : Vec2(r * 4, r * 2);
}

void Slider::set_from_pointer(Vec2 local) {
  float r = theme_constant("knob_radius");
  float length = (_vertical ? size().y : size().x) - 2 * r;
  if (length <= 0) return;
  // With a length of 220 and a radius of 10 the travel is 200, so a press at x = 60 gives 50 / 200
  // = 0.25. The vertical case counts from the bottom, since y grows downwards and the maximum is
  // at the top.
  float along = _vertical ? (size().y - r - local.y) : (local.x - r);
  set_ratio(std::clamp(along / length, 0.0f, 1.0f));
}

void Slider::gui_input(const InputEvent& e) {
  // A slider that is not editable leaves its events unaccepted.
  if (!_editable) return;
  if (e.type == InputEventType::MOUSE_BUTTON && e.button == MouseButton::LEFT) {
    if (e.pressed) {
      _dragging = true;
      // Saved before the press moves the value, so drag_ended also reports a change made by the
      // first jump alone.
      _value_at_drag = value();
      drag_started.emit();
      set_from_pointer(e.position);
    } else if (_dragging) {
      _dragging = false;
      drag_ended.emit(value() != _value_at_drag);
    }
    accept_event();
    return;
  }
  if (e.type == InputEventType::MOUSE_MOTION && _dragging) {
    set_from_pointer(e.position);
    accept_event();
    return;
  }
  if (e.type == InputEventType::MOUSE_WHEEL) {
    double s = step() > 0 ? step() : (max_value() - min_value()) / 20.0;
    set_value(value() + (e.wheel.y > 0 ? s : -s));
    accept_event();
    return;
  }
  if (e.type == InputEventType::KEY && e.pressed) {
    double s = step() > 0 ? step() : (max_value() - min_value()) / 20.0;
    UiAction dec = _vertical ? UiAction::DOWN : UiAction::LEFT;
    UiAction inc = _vertical ? UiAction::UP : UiAction::RIGHT;
    if (is_action_pressed(e, dec)) {
      set_value(value() - s);
      accept_event();
    } else if (is_action_pressed(e, inc)) {
      set_value(value() + s);
      accept_event();
    }
  }
}

void Slider::draw(Canvas& canvas) {
  Rect2 r = global_rect();
  float gr = theme_constant("knob_radius");
  StyleBoxRef track = theme_stylebox("track");
  StyleBoxRef filled = theme_stylebox("track_fill");
  // The track style's minimum height serves as the thickness in both orientations, at least 4, or
  // 6 without a style.
  float thick = track ? std::max(4.0f, track->minimum_size().y) : 6.0f;
  float t = static_cast<float>(ratio());
  if (_vertical) {
    Rect2 bar(r.center().x - thick * 0.5f, r.top() + gr, thick, r.size.y - 2 * gr);
    if (track) track->draw(canvas, bar);
    // The fill grows upwards from the bottom end; at ratio 0.25 on a bar of 200 its top is 50
    // above the bottom.
    float y = bar.bottom() - bar.size.y * t;
    if (filled) filled->draw(canvas, Rect2(bar.left(), y, thick, bar.bottom() - y));
    canvas.draw_circle(Vec2(bar.center().x, y), gr,
                       theme_color(editable() ? "knob_color" : "knob_disabled_color"));
  } else {
    Rect2 bar(r.left() + gr, r.center().y - thick * 0.5f, r.size.x - 2 * gr, thick);
    if (track) track->draw(canvas, bar);
    float x = bar.left() + bar.size.x * t;
    if (filled) filled->draw(canvas, Rect2(bar.left(), bar.top(), x - bar.left(), thick));
    canvas.draw_circle(Vec2(x, bar.center().y), gr,
                       theme_color(editable() ? "knob_color" : "knob_disabled_color"));
  }
  if (has_focus()) {
    // Borrows the focus outline of the "Button" theme type.
    if (StyleBoxRef focus = theme_stylebox("focus", "Button")) focus->draw(canvas, r);
  }
}

}  // namespace velmor::ui
