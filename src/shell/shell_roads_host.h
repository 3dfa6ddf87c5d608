#pragma once
// What the online roads change in the rest of the main controller: the map mode chosen on the
// mode list, and the end of a ranked run; and what they ask of it: whether a mode is open. The
// controller answers it; the roads are handed it when they are made.

#include <string>

namespace velmor {

class ShellRoadsHost {
 public:
  virtual ~ShellRoadsHost() = default;

  // The level selection of a map mode (the mode list again when the mode is not open).
  virtual void _set_game_mode(const std::string& mode) = 0;
  // Whether a mode is open to the player now.
  virtual bool _mode_available(const std::string& mode) const = 0;
  // The ranked ticket handed back, the mode from before it restored, no attempt left.
  virtual void end_ranked_run() = 0;
};

}  // namespace velmor
