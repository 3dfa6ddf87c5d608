#pragma once
// The endless screen's input tables: which physical key does what, and the tracking of a tap
// or click on the map (a touch that lifts within 16 px of where it landed, a left click that is
// let go within 12 px), ignoring the mouse copies the system makes of touches.

#include <glm/vec2.hpp>
#include <optional>

#include "engine/core/input_event.h"

namespace velmor {

class EndlessControls {
 public:
  enum class Action { NONE, LEFT, RIGHT, UP, DOWN, UNDO, GO, ESCAPE };

  static constexpr float TOUCH_SLOP = 16.0f;
  static constexpr float CLICK_SLOP = 12.0f;

  // The key table of play, the chooser, the pause and the result card (Space and the main
  // Enter key go; the keypad's Enter does not).
  static Action action_for(Key key);
  // The screen step of a direction action, (0, 0) for the others.
  static glm::ivec2 screen_step(Action action);
  // 0, 1 or 2 for the keys 1, 2 and 3 of the top row or the keypad; -1 for any other key.
  static int reward_index(Key key);

  // What a pointer event over the map did.
  struct Tap {
    bool consumed = false;            // a touch or a left-button event: the map takes it
    std::optional<glm::vec2> picked;  // the point to pick, when a tap ended here
  };
  // Follows touches and left clicks; `at` is the event's point in the map's own coordinates.
  Tap feed(const InputEvent& event, const glm::vec2& at);
  void reset();
  bool tracking() const { return _finger >= 0 || _mouse_down; }

 private:
  int _finger = -1;
  glm::vec2 _touch_at{0.0f};
  bool _mouse_down = false;
  glm::vec2 _mouse_at{0.0f};
};

}  // namespace velmor
