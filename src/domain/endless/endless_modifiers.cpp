/*
 * Decides after which checkpoints reinforcements are offered and picks three by a seeded roll, so
 * equal inputs give equal offers.
 */
#include "domain/endless/endless_modifiers.h"

#include "domain/endless/endless_generator.h"

namespace velmor {

bool EndlessModifiers::applies_after(int64_t checkpoint) {
  const int64_t district = checkpoint + 1;
  if (district < 3) return false;
  // Whole-number search instead of a square root: the same answer on every machine.
  int64_t t = 0;
  while ((t + 1) * (t + 2) / 2 <= district) ++t;
  // For district 6 the search stops at t = 3 and 3 * 4 / 2 matches; district 5 stops at 2, giving
  // 3.
  return t * (t + 1) / 2 == district;
}

std::vector<std::string> EndlessModifiers::offers(int64_t seed_value, int64_t checkpoint,
                                                  const std::string& active, bool can_repair) {
  std::vector<std::string> pool;
  for (const auto& id : ALL) {
    if (id == active) continue;
    if (id == REPAIR && !can_repair) continue;
    pool.push_back(id);
  }
  const size_t start =
      EndlessGenerator::roll({seed_value, checkpoint}, "reinforcement") % pool.size();
  std::vector<std::string> offer;
  // At most two of five entries are filtered out, so the three are distinct.
  for (size_t k = 0; k < 3; ++k) offer.push_back(pool[(start + k) % pool.size()]);
  return offer;
}

}  // namespace velmor
