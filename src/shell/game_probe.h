#pragma once
// What a test page reads of the running game (the web build's browser test): the screen shown,
// whether covers hide it, and every visible text and button with its rectangle in window pixels,
// so the test presses the game's own buttons through the page's real input.

#include "engine/core/json_util.h"

namespace velmor {

class GameScene;

class GameProbe {
 public:
  GameProbe() = delete;
  // {"screen", "covers", "home_drawn", "texts": [{"text", "button", "x", "y", "w", "h"}]}.
  static Json read(GameScene& scene);
};

}  // namespace velmor
