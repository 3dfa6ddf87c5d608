#pragma once
#include "engine/core/json_util.h"

namespace velmor {

// The phase-tip reader as the other screens open it: the briefing over a map that has tips,
// the pause screen's tips button.
class PhaseTipCards {
 public:
  virtual ~PhaseTipCards() = default;

  // The intro reader would show at least one card for the tip profile.
  virtual bool phase_tips_need_intro(const Json& level) const = 0;
  // Opens the reader on the map's cards: the ones not hidden (intro), or all of them.
  virtual void _open_phase_tip_cards(const Json& level, bool intro_only) = 0;
};

}  // namespace velmor
