/*
 * Plays hand-built input events into MapNavigation and compares its reports with expected ones. A
 * Harness supplies the four callbacks MapNavigation is configured with and records the moves and
 * taps that come back, while the result of handle() tells whether an event was used. Gesture state
 * carries over from one handle() call to the next, so the order of events within a test matters.
 * Most gestures are rows of one table; lost permission, cancel() and mouse events made from
 * touches have tests of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "presentation/play/map_navigation_input.h"

namespace velmor {
namespace {

// A reported move takes the screen point `from` to `to`; `zoom` is a factor relative to the
// current scale, so a plain pan carries 1.0.
struct Move {
  glm::vec2 from, to;
  double zoom;
};

// The screen's left 100 pixels are covered by a control.
constexpr float COVERED_UNTIL_X = 100.0f;

// The callbacks capture `this`, so a Harness has to stay where it was built: a copy's callbacks
// would still write to the first one's vectors.
struct Harness {
  bool enabled = true;
  std::vector<Move> moves;
  std::vector<glm::vec2> taps;
  MapNavigation nav;

  Harness() {
    // The order is positional: permission, whether a point is free, move, tap. `enabled` is read
    // at call time, so a test can flip it in the middle of a gesture. A point at exactly x = 100
    // counts as free.
    nav.configure({[this] { return enabled; }, [](glm::vec2 p) { return p.x >= COVERED_UNTIL_X; },
                   [this](glm::vec2 a, glm::vec2 b, double z) {
                     moves.push_back({a, b, z});
                     return true;
                   },
                   [this](glm::vec2 p) { taps.push_back(p); }});
  }
};

InputEvent down(int finger, glm::vec2 p) { return InputEvent::touch(finger, p, true); }
// A canceled touch still arrives as a release; only the flag tells it from a real lift.
InputEvent up(int finger, glm::vec2 p, bool canceled = false) {
  InputEvent e = InputEvent::touch(finger, p, false);
  e.canceled = canceled;
  return e;
}
InputEvent drag(int finger, glm::vec2 p) {
  InputEvent e;
  e.type = InputEventType::TOUCH_DRAG;
  e.touch_index = finger;
  e.position = p;
  return e;
}
InputEvent wheel(glm::vec2 p, float notches) {
  InputEvent e;
  e.type = InputEventType::MOUSE_WHEEL;
  e.position = p;
  e.wheel = {0.0f, notches};
  return e;
}
InputEvent press(MouseButton b, glm::vec2 p, bool pressed = true) {
  return InputEvent::mouse_button(p, b, pressed);
}
// `held` becomes a button mask, as motion reports the buttons down at that moment. NONE describes
// a pointer whose button was let go unseen.
InputEvent motion(glm::vec2 p, glm::vec2 rel, MouseButton held) {
  return InputEvent::mouse_motion(p, rel, mouse_button_bit(held));
}

// `used` is the expected result of handle(): false leaves the event for others.
struct Step {
  InputEvent event;
  bool used;
};

TEST(MapNavigation, GestureTable) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<Move> moves;
    std::vector<glm::vec2> taps;
  };
  const glm::vec2 P{200, 200};
  // The offset (6, 8) is sqrt(36 + 64) = 10 px long, so the tap limit includes 10. In the pinch,
  // the distance grows from 100 to 120 (zoom 1.2) and the midpoint moves from 250 to 260. Fingers
  // 10 px apart that spread to 30 would give a zoom of 3, but so small a starting distance only
  // pans. Two wheel notches multiply: 1.12 * 1.12 = 1.2544, and down is the inverse.
  const Case cases[] = {
      {"a touch that moves 8 px taps at the lift point",
       {{down(0, P), true}, {drag(0, {208, 200}), true}, {up(0, {208, 200}), true}},
       {},
       {{208, 200}}},
      {"a touch that moves exactly 10 px still taps",
       {{down(0, P), true}, {drag(0, {206, 208}), true}, {up(0, {206, 208}), true}},
       {},
       {{206, 208}}},
      {"11 px pans from the press point, then no tap",
       {{down(0, P), true}, {drag(0, {211, 200}), true}, {up(0, {211, 200}), true}},
       {{P, {211, 200}, 1.0}},
       {}},
      {"a pinch from 100 to 120 px zooms 1.2 about the midpoint",
       {{down(0, P), true}, {down(1, {300, 200}), true}, {drag(1, {320, 200}), true}},
       {{{250, 200}, {260, 200}, 1.2}},
       {}},
      {"fingers 10 px apart pan without zooming",
       {{down(0, P), true}, {down(1, {210, 200}), true}, {drag(1, {230, 200}), true}},
       {{{205, 200}, {215, 200}, 1.0}},
       {}},
      {"after one finger of a pinch lifts, the other pans with zoom 1; no tap",
       {{down(0, P), true},
        {down(1, {300, 200}), true},
        {up(1, {300, 200}), true},
        {drag(0, {240, 200}), true},
        {up(0, {240, 200}), true}},
       {{P, {240, 200}, 1.0}},
       {}},
      {"a third finger is not used and changes nothing",
       {{down(0, P), true},
        {down(1, {300, 200}), true},
        {down(2, {400, 200}), false},
        {drag(2, {420, 200}), false},
        {up(2, {420, 200}), false}},
       {},
       {}},
      {"a touch the system cancels never taps",
       {{down(0, P), true}, {up(0, P, true), true}},
       {},
       {}},
      {"a touch over a covering control is the control's",
       {{down(0, {50, 200}), false}, {drag(0, {80, 200}), false}, {up(0, {80, 200}), false}},
       {},
       {}},
      {"wheel up one notch zooms 1.12 about the pointer",
       {{wheel(P, 1.0f), true}},
       {{P, P, 1.12}},
       {}},
      {"wheel down two notches zooms out 1.2544",
       {{wheel(P, -2.0f), true}},
       {{P, P, 1.0 / 1.2544}},
       {}},
      {"the wheel over a covering control is the control's",
       {{wheel({40, 40}, 1.0f), false}},
       {},
       {}},
      {"a right drag pans with the pointer until released",
       {{press(MouseButton::RIGHT, P), true},
        {motion({210, 205}, {10, 5}, MouseButton::RIGHT), true},
        {press(MouseButton::RIGHT, {210, 205}, false), true},
        {motion({220, 205}, {10, 0}, MouseButton::RIGHT), false}},
       {{P, {210, 205}, 1.0}},
       {}},
      {"a middle drag released elsewhere ends at the next motion",
       {{press(MouseButton::MIDDLE, P), true},
        {motion({210, 200}, {10, 0}, MouseButton::NONE), false},
        {motion({220, 200}, {10, 0}, MouseButton::MIDDLE), false}},
       {},
       {}},
      {"a right press over a covering control never starts a drag",
       {{press(MouseButton::RIGHT, {50, 50}), false},
        {motion({60, 60}, {10, 10}, MouseButton::RIGHT), false},
        {press(MouseButton::RIGHT, {60, 60}, false), false}},
       {},
       {}},
      {"a left click is the board's own",
       {{press(MouseButton::LEFT, P), false}, {press(MouseButton::LEFT, P, false), false}},
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new harness for each row, because some rows end with fingers still down.
    Harness h;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_EQ(h.nav.handle(c.steps[i].event), c.steps[i].used) << "step " << i;
    }
    // The loop below indexes both vectors, so a wrong count has to stop here.
    ASSERT_EQ(h.moves.size(), c.moves.size());
    for (size_t i = 0; i < c.moves.size(); ++i) {
      EXPECT_EQ(h.moves[i].from, c.moves[i].from);
      EXPECT_EQ(h.moves[i].to, c.moves[i].to);
      // 1e-9 is finer than float precision: 1.2f is about 5e-8 away from 1.2, so the zoom must be
      // computed in double.
      EXPECT_NEAR(h.moves[i].zoom, c.moves[i].zoom, 1e-9);
    }
    EXPECT_EQ(h.taps, c.taps);
  }
}

TEST(MapNavigation, LosingPermissionDropsTheGesture) {
  Harness h;
  ASSERT_TRUE(h.nav.handle(down(0, {200, 200})));
  EXPECT_TRUE(h.nav.has_active_gesture());
  h.enabled = false;
  // This one event does two things: it is refused, and it makes the navigation forget the finger.
  // Permission is checked when an event arrives, not when `enabled` changes.
  EXPECT_FALSE(h.nav.handle(drag(0, {260, 200})));
  EXPECT_FALSE(h.nav.has_active_gesture());
  h.enabled = true;
  EXPECT_FALSE(h.nav.handle(up(0, {260, 200})));  // the touch was forgotten: no tap
  EXPECT_TRUE(h.taps.empty());
  EXPECT_TRUE(h.moves.empty());

  ASSERT_TRUE(h.nav.handle(press(MouseButton::RIGHT, {200, 200})));
  EXPECT_TRUE(h.nav.has_active_gesture());
  h.enabled = false;
  EXPECT_FALSE(h.nav.handle(motion({210, 200}, {10, 0}, MouseButton::RIGHT)));
  EXPECT_FALSE(h.nav.has_active_gesture());

  // cancel() forgets a tap candidate.
  h.enabled = true;
  // A different finger is accepted after two dropped gestures, so nothing of them lingers.
  ASSERT_TRUE(h.nav.handle(down(3, {300, 300})));
  h.nav.cancel();
  EXPECT_FALSE(h.nav.handle(up(3, {300, 300})));
  EXPECT_TRUE(h.taps.empty());
}

TEST(MapNavigation, MouseCopiesOfATouchAreLeftAlone) {
  Harness h;
  // The same press at this point starts a drag in the table above, so only the made_from_touch
  // flag can explain the refusal.
  InputEvent copy = press(MouseButton::RIGHT, {200, 200});
  copy.made_from_touch = true;
  EXPECT_FALSE(h.nav.handle(copy));
  EXPECT_FALSE(h.nav.has_active_gesture());
}

}  // namespace
}  // namespace velmor
