#pragma once
#include <vector>

namespace velmor {

namespace ui {
class Control;
}

// What the game UI (game_ui.h) does to every screen family it owns, whichever it is: the screen
// switch and the relayout after a change of the layout size. Each family's part implements it
// and is registered with the shared context (game_ui_context.h), which calls it.
class ScreenPart {
 public:
  virtual ~ScreenPart() = default;

  // The screen switch is about to take the root's controls away; the context's `screen`
  // already names the screen being entered. A part forgets its references to the controls
  // that go, and lets go of whatever it holds for its screens alone; a part whose controls
  // stay under the new screen (the play HUD under the pause) adds them to `kept`.
  virtual void screen_switching(std::vector<ui::Control*>& kept) = 0;

  // The layout size changed (one call per burst of changes). Returns false when the screen
  // shown is none of this part's; otherwise builds it again if it was built for another size
  // or layout class, and returns true.
  virtual bool relayout() = 0;
};

}  // namespace velmor
