#pragma once
// What a test page reads of the running game (the web build's browser test): the screen shown,
// whether covers hide it, every visible text and button and every open popup with its rectangle
// in window pixels, so the test presses the game's own buttons through the page's real input and
// sees where its dialogs fall.

#include "engine/core/json_util.h"

namespace velmor {

class GameScene;

class GameProbe {
 public:
  GameProbe() = delete;
  // {"screen", "covers", "home_drawn", "texts": [{"text", "button", "name", "x", "y", "w", "h"}],
  //  "popups": [{"name", "x", "y", "w", "h"}]} (the open popups and dialogs).
  static Json read(GameScene& scene);
};

}  // namespace velmor
