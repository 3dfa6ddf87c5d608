#pragma once
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/control.h"

namespace velmor {

// What the endless screen needs of the reinforcement picker: a full-screen overlay offered the
// run's three reinforcement ids, the district they are for and the variant, that reports the
// player's choice by `selected`. The screen creates it hidden through its picker factory, shows
// it in the reward state and hides it once the run took the choice.
class EndlessRewardPicker : public ui::Control {
 public:
  using ui::Control::Control;

  virtual void offer(const std::vector<std::string>& ids, int district, bool continuous) = 0;
  // Chooses the offer at 0, 1 or 2 while the overlay shows; anything else does nothing.
  virtual void select_index(int index) = 0;

  Signal<std::string> selected;
};

}  // namespace velmor
