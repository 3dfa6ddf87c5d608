/*
 * Builds stop labels; leg joins the labels of two neighbouring stops.
 */
#include "domain/stop_letters.h"

#include <algorithm>

namespace velmor {

std::string StopLetters::letter(size_t stop) {
  if (stop < 26) return std::string(1, static_cast<char>('A' + stop));
  return std::to_string(stop + 1);
}

std::string StopLetters::leg(size_t reached, size_t checkpoints) {
  // The cap keeps the destination last: 3 reached of 2 still gives C → D.
  const size_t from = std::min(reached, checkpoints);
  return letter(from) + " → " + letter(from + 1);
}

}  // namespace velmor
