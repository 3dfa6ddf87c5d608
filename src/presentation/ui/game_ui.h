#pragma once
#include "presentation/result/game_ui_result.h"

namespace velmor {

// The game UI, the main scene's child "GameUI": one class written as a chain of links, each
// adding screens to the one before it:
//   game_ui_core (base: notifications, providers, screen switch, layout, builders, warm-up)
//   -> game_ui_menu (home, options, how-to, play log, Android update dialog)
//   -> game_ui_phase_tips -> game_ui_modes -> game_ui_selection -> game_ui_preview
//   -> game_ui_editor -> game_ui_gameplay (the play screen, then game_ui_result: the
//      extra-order dialog, pause, result and replay screens)
//   -> VelmorGameUI (this file: the name only).
// Links not written yet are left out of the chain; the base declares the operations of theirs
// that it and the main controller call, with defaults that do nothing. A new link derives from
// the last one here and this class from it.
class VelmorGameUI : public GameUiResult {
 public:
  VelmorGameUI() = default;
};

}  // namespace velmor
