#pragma once
#include "engine/core/signal.h"
#include "engine/ui/scroll_container.h"

namespace velmor {

// A scroll area that follows one finger: a finger that lands inside it is tracked, and once it
// has moved more than the dead zone along an axis that can scroll the content follows it (a
// button the finger was pressing lets go and does not fire); a shorter move leaves the touch to
// the controls, so a tap still presses a button. Only one finger is tracked; a second one is
// ignored. The wheel, the scroll bars and mouse drags work as in any scroll container.
//
// Every control that enters it, at any depth, is prepared so that a swipe starting on it
// reaches the area: controls that stop the pointer let it pass, drop-down buttons open on
// release instead of on press, and sliders, text fields and nested scroll areas (with all
// they hold) keep their own presses. Screens of every subsystem create it directly.
class TouchScroll : public ui::ScrollContainer {
 public:
  static constexpr float DEAD_ZONE = 10.0f;

  explicit TouchScroll(std::string name = "TouchScroll");

  // The tracked finger (-1 for none), where it landed (canvas units) and the scroll then.
  int finger() const { return _finger; }
  ui::Vec2 touch_origin() const { return _touch_origin; }
  ui::Vec2 scroll_origin() const { return _scroll_origin; }
  bool finger_dragging() const { return _finger_dragging; }

 protected:
  void enter_tree() override;
  void exit_tree() override;
  void input(const InputEvent& event) override;
  // An outer area started scrolling: this one lets go of the finger it had not dragged yet.
  void scroll_started_hook() override;

 private:
  void prepare_branch(Node& node);
  void prepare(Node& node);
  void forget_finger();

  int _finger = -1;
  ui::Vec2 _touch_origin{0.0f};
  ui::Vec2 _scroll_origin{0.0f};
  bool _finger_dragging = false;
  Connection _node_added;
};

}  // namespace velmor
