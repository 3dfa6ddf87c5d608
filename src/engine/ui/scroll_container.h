#pragma once
#include "engine/ui/container.h"

namespace velmor::ui {

enum class ScrollMode { DISABLED, AUTO, SHOW_NEVER };

// Shows a part of a larger child. The wheel scrolls; a press that then moves more than the
// dead zone on an axis that can scroll drags the content along and cancels the press of
// whatever was under the pointer (a shorter move leaves the press alone, so a tap still
// presses a button). With follow focus the focused control is scrolled into view. Thumbs are
// drawn as capsules in "bar_color"; with a "fade_color" and a "fade_size" the edges that have
// more content beyond them fade into that colour.
class ScrollContainer : public Container {
 public:
  explicit ScrollContainer(std::string name = "ScrollContainer");

  void set_horizontal_scroll_mode(ScrollMode m);
  void set_vertical_scroll_mode(ScrollMode m);
  ScrollMode horizontal_scroll_mode() const { return _h_mode; }
  ScrollMode vertical_scroll_mode() const { return _v_mode; }
  void set_scroll(Vec2 s);
  Vec2 scroll() const { return _scroll; }
  // The most the content can scroll on each axis.
  Vec2 max_scroll() const;
  bool can_scroll_horizontally() const;
  bool can_scroll_vertically() const;
  void set_deadzone(float px) { _deadzone = px; }
  float deadzone() const { return _deadzone; }
  void set_follow_focus(bool on) { _follow_focus = on; }
  bool follow_focus() const { return _follow_focus; }
  bool dragging() const { return _dragging; }
  // Scrolls just enough for a descendant to be fully visible.
  void ensure_control_visible(Control* c);

  std::string theme_type() const override { return "ScrollContainer"; }
  Vec2 minimum_size() const override;
  void sort_children() override;
  void draw(Canvas& canvas) override;
  void draw_over(Canvas& canvas) override;
  void gui_input(const InputEvent& event) override;
  void scroll_started_hook() override;
  bool claims_point_over_children(Vec2 local) const override;
  // The bars' tracks and thumbs in control-local coordinates (empty when not shown).
  Rect2 v_track() const;
  Rect2 h_track() const;
  Rect2 v_thumb() const;
  Rect2 h_thumb() const;

  Signal<> scroll_started;
  Signal<> scroll_ended;
  // The most the content can scroll changed (after a layout); a strip that should keep its end
  // in view scrolls there from this.
  Signal<> scroll_range_changed;

 protected:
  // Reads pointer events before any control does, to turn a drag into scrolling.
  void input(const InputEvent& event) override;

 private:
  Control* content() const;
  Vec2 content_size() const;

  ScrollMode _h_mode = ScrollMode::AUTO;
  ScrollMode _v_mode = ScrollMode::AUTO;
  Vec2 _scroll{0.0f};
  float _deadzone = 10.0f;
  bool _follow_focus = false;
  bool _tracking = false;
  bool _dragging = false;
  int _touch = -1;
  Vec2 _press_at{0.0f};
  Vec2 _scroll_at_press{0.0f};
  Vec2 _last_range{0.0f};
  int _bar_drag = 0;  // 0 none, 1 vertical, 2 horizontal
  float _bar_press = 0;
  float _bar_scroll_at_press = 0;
};

}  // namespace velmor::ui
