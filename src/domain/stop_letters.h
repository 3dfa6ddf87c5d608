#pragma once
#include <cstddef>
#include <string>

namespace velmor {

// The letters the stops of a route go by, the same on the board's badges and in the HUD: the
// start is A, the checkpoints follow in order (B, C, ...) and the destination takes the next
// letter, so a map with two checkpoints reads A, B, C, D. Past Z a stop is named by its place in
// the route ("27").
struct StopLetters {
  // The letter of the stop at a place of the route: 0 the start, 1 the first checkpoint, ...
  static std::string letter(size_t stop);
  static std::string checkpoint(size_t index) { return letter(index + 1); }
  static std::string destination(size_t checkpoints) { return letter(checkpoints + 1); }
  // The leg under way after `reached` of `checkpoints` checkpoints: "A → B", "B → C", ...
  static std::string leg(size_t reached, size_t checkpoints);
};

}  // namespace velmor
