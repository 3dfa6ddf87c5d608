/*
 * Moves one child behind a clipped view. _scroll is the view's offset into the content and the
 * child is placed at -_scroll, so scrolling down moves it up. Wheel events and scroll bar presses
 * arrive through gui_input(), while input() follows a pointer from press to release and turns a
 * long enough move into a content drag; both end in set_scroll(), which clamps. sort_children()
 * sizes the child and clamps the offset again at each layout. Bars and edge fades are worked out
 * from the sizes and the offset when they are needed.
 */
#include "engine/ui/scroll_container.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/core/scene_tree.h"
#include "engine/ui/style_box_flat.h"
#include "engine/ui/ui_root.h"

namespace velmor::ui {

namespace {
constexpr float WHEEL_STEP = 48.0f;
constexpr float BAR_WIDTH = 6.0f;
}  // namespace

ScrollContainer::ScrollContainer(std::string name) : Container(std::move(name)) {
  set_clip_contents(true);
  set_mouse_filter(MouseFilter::STOP);
}

// The first layout child is the content; further ones are neither placed nor scrolled here.
Control* ScrollContainer::content() const {
  auto kids = layout_children_list();
  return kids.empty() ? nullptr : kids.front();
}

Vec2 ScrollContainer::content_size() const {
  Control* c = content();
  return c ? c->size() : Vec2(0.0f);
}

void ScrollContainer::set_horizontal_scroll_mode(ScrollMode m) {
  _h_mode = m;
  update_minimum_size();
}
void ScrollContainer::set_vertical_scroll_mode(ScrollMode m) {
  _v_mode = m;
  update_minimum_size();
}

// Content of 300 x 800 in a view of 300 x 200 gives (0, 600). An axis where the content fits gives
// 0.
Vec2 ScrollContainer::max_scroll() const {
  Vec2 c = content_size();
  return Vec2(std::max(0.0f, c.x - size().x), std::max(0.0f, c.y - size().y));
}
bool ScrollContainer::can_scroll_horizontally() const {
  return _h_mode != ScrollMode::DISABLED && max_scroll().x > 0;
}
bool ScrollContainer::can_scroll_vertically() const {
  return _v_mode != ScrollMode::DISABLED && max_scroll().y > 0;
}

void ScrollContainer::set_scroll(Vec2 s) {
  Vec2 m = max_scroll();
  // A disabled axis is pinned to 0 whatever the caller asks for, so callers can pass both axes
  // without checking the modes.
  s = Vec2(_h_mode == ScrollMode::DISABLED ? 0 : std::clamp(s.x, 0.0f, m.x),
           _v_mode == ScrollMode::DISABLED ? 0 : std::clamp(s.y, 0.0f, m.y));
  if (s == _scroll) return;
  _scroll = s;
  // Moves the child at once, keeping its size, so its position already matches _scroll before the
  // queued layout runs.
  if (Control* c = content()) c->fit_in_rect(Rect2(-_scroll, c->size()));
  queue_layout();
}

// On a disabled axis the child cannot be scrolled into view, so its full minimum is required
// there. On the other axes the child adds nothing, which lets the view be smaller than its
// content.
Vec2 ScrollContainer::minimum_size() const {
  Vec2 m(0.0f);
  if (Control* c = content()) {
    Vec2 cm = c->combined_minimum_size();
    if (_h_mode == ScrollMode::DISABLED) m.x = cm.x;
    if (_v_mode == ScrollMode::DISABLED) m.y = cm.y;
  }
  StyleBoxRef box = theme_stylebox("panel");
  return m + (box ? box->minimum_size() : Vec2(0.0f));
}

void ScrollContainer::sort_children() {
  Control* c = content();
  if (!c) return;
  Vec2 cm = c->combined_minimum_size();
  Vec2 s = size();
  // The content is at least as large as the view; on a scrolling axis it may be larger.
  Vec2 cs(_h_mode == ScrollMode::DISABLED ? s.x : std::max(s.x, cm.x),
          _v_mode == ScrollMode::DISABLED ? s.y : std::max(s.y, cm.y));
  Vec2 m(std::max(0.0f, cs.x - s.x), std::max(0.0f, cs.y - s.y));
  // Clamped here against the size about to be given. set_scroll() would measure the child's
  // previous size and queue another layout.
  _scroll = glm::clamp(_scroll, Vec2(0.0f), m);
  c->fit_in_rect(Rect2(-_scroll, cs));
  if (m != _last_range) {
    // Stored before the signal, after the child is placed: a handler may scroll from here, and a
    // following layout with the same range does not emit again.
    _last_range = m;
    scroll_range_changed.emit();
  }
}

void ScrollContainer::draw(Canvas& canvas) {
  if (StyleBoxRef box = theme_stylebox("panel")) box->draw(canvas, global_rect());
}

Rect2 ScrollContainer::v_track() const {
  // SHOW_NEVER gets no track, and so no thumb, but the axis still scrolls by wheel and drag.
  if (_v_mode != ScrollMode::AUTO || max_scroll().y <= 0 || size().y <= 0) return Rect2();
  return Rect2(size().x - BAR_WIDTH - 4, 0, BAR_WIDTH + 4, size().y);
}

Rect2 ScrollContainer::h_track() const {
  if (_h_mode != ScrollMode::AUTO || max_scroll().x <= 0 || size().x <= 0) return Rect2();
  return Rect2(0, size().y - BAR_WIDTH - 4, size().x, BAR_WIDTH + 4);
}

Rect2 ScrollContainer::v_thumb() const {
  Rect2 t = v_track();
  if (!t.has_area()) return t;
  float view = size().y, content = content_size().y;
  // The thumb takes the same share of the track as the view takes of the content, but at least 24.
  // A view of 200 on content of 800 gives 50; at scroll 300 of 600 it sits at 150 * 0.5 = 75.
  float h = std::max(24.0f, view * view / content);
  float y = (view - h) * (_scroll.y / std::max(1.0f, content - view));
  return Rect2(t.left() + 2, y, BAR_WIDTH, h);
}

Rect2 ScrollContainer::h_thumb() const {
  Rect2 t = h_track();
  if (!t.has_area()) return t;
  float view = size().x, content = content_size().x;
  float w = std::max(24.0f, view * view / content);
  float x = (view - w) * (_scroll.x / std::max(1.0f, content - view));
  return Rect2(x, t.top() + 2, w, BAR_WIDTH);
}

// The tracks lie over the content, so without this claim a press on a bar would count as a press
// on the child below it.
bool ScrollContainer::claims_point_over_children(Vec2 local) const {
  return v_track().contains(local) || h_track().contains(local);
}

void ScrollContainer::draw_over(Canvas& canvas) {
  Vec2 at = global_position();
  // Edges with more content beyond them fade into the theme's "fade_color" (the colour behind
  // the list) instead of cutting a line of text through its letters.
  Color fade = theme_color("fade_color");
  // At 30 % of the shorter side at most, fades on opposite edges cannot meet: a 100 x 200 view
  // limits a fade of 40 to 30.
  float fade_size = std::min(theme_constant("fade_size"), std::min(size().x, size().y) * 0.3f);
  if (fade.a > 0 && fade_size > 0) {
    Rect2 r = global_rect();
    Vec2 m = max_scroll();
    // Same colour with zero alpha, so the gradient changes in opacity and not in hue.
    const Color clear = fade.with_alpha(0.0f);
    auto strip = [&](Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
      // a-b is the edge (solid), c-d the inner side (clear).
      const Vec2 points[4] = {a, b, c, d};
      const Color colours[4] = {fade, fade, clear, clear};
      canvas.draw_polygon(points, colours);
    };
    float f = fade_size;
    // Half a pixel of tolerance keeps a rounding remainder at either end from showing a fade.
    if (_v_mode != ScrollMode::DISABLED && _scroll.y > 0.5f)
      strip(r.position, Vec2(r.right(), r.top()), Vec2(r.right(), r.top() + f),
            Vec2(r.left(), r.top() + f));
    if (_v_mode != ScrollMode::DISABLED && _scroll.y < m.y - 0.5f)
      strip(Vec2(r.right(), r.bottom()), Vec2(r.left(), r.bottom()), Vec2(r.left(), r.bottom() - f),
            Vec2(r.right(), r.bottom() - f));
    if (_h_mode != ScrollMode::DISABLED && _scroll.x > 0.5f)
      strip(Vec2(r.left(), r.bottom()), r.position, Vec2(r.left() + f, r.top()),
            Vec2(r.left() + f, r.bottom()));
    if (_h_mode != ScrollMode::DISABLED && _scroll.x < m.x - 0.5f)
      strip(Vec2(r.right(), r.top()), Vec2(r.right(), r.bottom()), Vec2(r.right() - f, r.bottom()),
            Vec2(r.right() - f, r.top()));
  }
  // Thumbs are capsules (round ends), like the rest of the toolkit's shapes.
  Color bar = theme_color("bar_color");
  for (Rect2 g : {v_thumb(), h_thumb()}) {
    if (!g.has_area()) continue;
    // Thumb rectangles are local to the control, while drawing uses canvas coordinates.
    g.position += at;
    StyleBoxFlat thumb;
    thumb.bg_color = bar;
    thumb.set_corner_radius_all(std::min(g.size.x, g.size.y) * 0.5f);
    thumb.draw(canvas, g);
  }
}

void ScrollContainer::gui_input(const InputEvent& e) {
  if (e.type == InputEventType::MOUSE_BUTTON && e.button == MouseButton::LEFT) {
    if (!e.pressed) {
      // The release is accepted only if it ends a bar drag.
      if (_bar_drag) accept_event();
      _bar_drag = 0;
      return;
    }
    // A press on a track: on the thumb it drags it, elsewhere it pages towards the press.
    bool vertical = v_track().contains(e.position);
    if (!vertical && !h_track().contains(e.position)) return;
    Rect2 g = vertical ? v_thumb() : h_thumb();
    float along = vertical ? e.position.y : e.position.x;
    float page = vertical ? size().y : size().x;
    if (!g.contains(e.position)) {
      float start = vertical ? g.top() : g.left();
      float step = along < start ? -page : page;
      // Pages by one view length. The press still starts a drag below, from the new offset, which
      // is why _bar_scroll_at_press is read after this call.
      set_scroll(_scroll + (vertical ? Vec2(0, step) : Vec2(step, 0)));
    }
    _bar_drag = vertical ? 1 : 2;
    _bar_press = along;
    _bar_scroll_at_press = vertical ? _scroll.y : _scroll.x;
    accept_event();
    return;
  }
  if (e.type == InputEventType::MOUSE_MOTION && _bar_drag) {
    bool vertical = _bar_drag == 1;
    Rect2 g = vertical ? v_thumb() : h_thumb();
    float view = vertical ? size().y : size().x;
    float travel = view - (vertical ? g.size.y : g.size.x);
    float range = vertical ? max_scroll().y : max_scroll().x;
    float moved = (vertical ? e.position.y : e.position.x) - _bar_press;
    // Converts pointer travel to content travel, measured from the press so that rounding does not
    // add up. With 150 of free track and a range of 600, moving 10 scrolls by 40.
    float to = _bar_scroll_at_press + (travel > 0 ? moved * range / travel : 0);
    set_scroll(vertical ? Vec2(_scroll.x, to) : Vec2(to, _scroll.y));
    accept_event();
    return;
  }
  if (e.type != InputEventType::MOUSE_WHEEL) return;
  Vec2 before = _scroll;
  // The vertical axis has first claim on the wheel. If it cannot scroll, or the wheel moved only
  // sideways, the horizontal axis uses both wheel components, so a plain wheel also works on a
  // horizontal strip.
  if (can_scroll_vertically() && e.wheel.y != 0) {
    set_scroll(_scroll - Vec2(0, e.wheel.y * WHEEL_STEP));
  } else if (can_scroll_horizontally()) {
    set_scroll(_scroll + Vec2((e.wheel.x - e.wheel.y) * WHEEL_STEP, 0));
  }
  // At the end of the range nothing moves and the event stays unaccepted.
  if (_scroll != before) accept_event();
}

void ScrollContainer::input(const InputEvent& e) {
  UiRoot* root = ui_root();
  if (!root || !is_visible_in_tree()) {
    // Hidden or outside a UI root, the view forgets its gesture, so a later move cannot resume it.
    _tracking = _dragging = false;
    _touch = -1;
    return;
  }
  bool is_touch = e.type == InputEventType::TOUCH || e.type == InputEventType::TOUCH_DRAG;
  // Platform mouse events copied from a touch would count the finger twice.
  if (!is_touch && e.made_from_touch) return;
  Vec2 p = root->to_canvas(e.position);
  bool down_event = (e.type == InputEventType::MOUSE_BUTTON && e.button == MouseButton::LEFT) ||
                    e.type == InputEventType::TOUCH;
  if (down_event && e.pressed && !e.canceled) {
    // One finger at a time; the same finger or button pressing again means its release went
    // to someone else (a nested scroll view took that drag), so tracking starts afresh.
    bool same = is_touch ? (_touch == e.touch_index) : (_touch < 0);
    if (_tracking && !same) return;
    if (!global_rect().contains(p) || !root->inside_active_layer(this)) return;
    // The scroll bars are dragged as bars, not as content.
    if (claims_point_over_children(p - global_position())) return;
    if (root->control_at(p) && !is_ancestor_of(root->control_at(p)) && root->control_at(p) != this)
      return;  // something drawn above us took the press
    // The press is only noted, not marked as handled, because it may still turn out to be a tap on
    // a child.
    _tracking = true;
    _dragging = false;
    _touch = is_touch ? e.touch_index : -1;
    _press_at = p;
    _scroll_at_press = _scroll;
    return;
  }
  if (!_tracking) return;
  if (is_touch && e.touch_index != _touch) return;
  // _touch is -1 while the mouse is tracked, so a mouse event cannot steer a finger's drag.
  if (!is_touch && _touch >= 0) return;
  if (down_event && (!e.pressed || e.canceled)) {
    bool was_dragging = _dragging;
    _tracking = _dragging = false;
    _touch = -1;
    // Only the release of a real drag is handled here; after a tap it is left for the control
    // under the pointer.
    if (was_dragging) {
      root->scroll_ended(this);
      scroll_ended.emit();
      if (SceneTree* t = tree()) t->set_input_as_handled();
    }
    return;
  }
  bool moved = e.type == InputEventType::TOUCH_DRAG || e.type == InputEventType::MOUSE_MOTION;
  if (!moved) return;
  Vec2 offset = _press_at - p;
  bool h = can_scroll_horizontally(), v = can_scroll_vertically();
  if (!_dragging) {
    // Movement along an axis that cannot scroll does not count, so a sideways swipe over a
    // vertical list starts no drag.
    if (!((h && std::fabs(offset.x) > _deadzone) || (v && std::fabs(offset.y) > _deadzone))) return;
    // Set before the start is announced: scroll_started_hook() drops the tracking of a view whose
    // _dragging is still false.
    _dragging = true;
    root->scroll_started(this);
    scroll_started.emit();
  }
  Vec2 target = _scroll;
  // Measured from the press, so the dead zone is included once the drag starts: pressed at 300
  // with scroll 100, a move to 280 gives 120.
  if (h) target.x = std::round(_scroll_at_press.x + offset.x);
  if (v) target.y = std::round(_scroll_at_press.y + offset.y);
  set_scroll(target);
  if (SceneTree* t = tree()) t->set_input_as_handled();
}

void ScrollContainer::scroll_started_hook() {
  // A scroll view inside another one that started scrolling leaves that drag alone.
  if (!_dragging) {
    _tracking = false;
    _touch = -1;
  }
}

void ScrollContainer::ensure_control_visible(Control* c) {
  if (!c || !is_ancestor_of(c)) return;
  // Pending layout has to be done first, or the rectangles compared below could be out of date.
  if (UiRoot* root = ui_root()) root->update_layout();
  Rect2 view = global_rect();
  Rect2 r = c->global_rect();
  Vec2 s = _scroll;
  // Adds just the part that sticks out: a view ending at 200 and a control ending at 240 scroll by
  // 40.
  if (r.bottom() > view.bottom()) s.y += r.bottom() - view.bottom();
  if (r.top() < view.top()) s.y -= view.top() - r.top();
  if (r.right() > view.right()) s.x += r.right() - view.right();
  if (r.left() < view.left()) s.x -= view.left() - r.left();
  set_scroll(s);
}

}  // namespace velmor::ui
