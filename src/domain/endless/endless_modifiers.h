#pragma once
// Reinforcements of practice play: the catalogue and when and which three are offered.

#include <cstdint>
#include <string>
#include <vector>

namespace velmor {

class EndlessModifiers {
 public:
  static inline const std::string TANK = "tank";
  static inline const std::string BUFFER = "buffer";
  static inline const std::string SHIELD = "shield";
  static inline const std::string TIRES = "tires";
  static inline const std::string REPAIR = "repair";
  static inline const std::vector<std::string> ALL = {TANK, BUFFER, SHIELD, TIRES, REPAIR};

  static constexpr int EXTRA_FUEL = 4;
  static constexpr double EXTRA_CLASSIC_SECONDS = 5.0;
  static constexpr double EXTRA_CONTINUOUS_SECONDS = 2.0;

  // Whether an offer follows the delivery that brought the deliveries made to checkpoint: the
  // district about to be driven (checkpoint + 1) is a triangular number of at least 3.
  static bool applies_after(int64_t checkpoint);
  // The three reinforcements on offer.
  static std::vector<std::string> offers(int64_t seed_value, int64_t checkpoint,
                                         const std::string& active, bool can_repair);
};

}  // namespace velmor
