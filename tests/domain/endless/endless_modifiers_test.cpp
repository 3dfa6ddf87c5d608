/*
 * Pins when reinforcements are offered and which three appear. The expected offers are rebuilt
 * from the same EndlessGenerator roll, keyed by seed and checkpoint, so the tests fix the pool's
 * order and the wraparound, not the random values.
 */
#include "domain/endless/endless_modifiers.h"

#include <gtest/gtest.h>

#include <set>

#include "domain/endless/endless_generator.h"

namespace velmor {
namespace {

using M = EndlessModifiers;
using Offer = std::vector<std::string>;

TEST(EndlessModifiersTest, OffersFollowTriangularDistricts) {
  std::vector<int64_t> offered;
  // A checkpoint is tested through the district after it: 2 leads to district 3 and 5 to district
  // 6. Checkpoint 0 leads to district 1, triangular as well, yet gets no offer.
  for (int64_t checkpoint = 0; checkpoint <= 40; ++checkpoint) {
    if (M::applies_after(checkpoint)) offered.push_back(checkpoint);
  }
  EXPECT_EQ(offered, (std::vector<int64_t>{2, 5, 9, 14, 20, 27, 35}));
  EXPECT_TRUE(M::applies_after(5049));  // district 5050 = 100 * 101 / 2
  EXPECT_FALSE(M::applies_after(5050));
}

TEST(EndlessModifiersTest, OfferIsThreeConsecutivePoolEntries) {
  auto roll = [](int64_t seed, int64_t checkpoint) {
    return EndlessGenerator::roll({seed, checkpoint}, "reinforcement");
  };
  // Nothing active, no damage: pool tank, buffer, shield, tires; start 3 wraps around.
  int64_t seed = 100000;
  while (roll(seed, 2) % 4 != 3) ++seed;
  EXPECT_EQ(M::offers(seed, 2, "", false), (Offer{"tires", "tank", "buffer"}));

  struct Case {
    std::string active;
    bool can_repair;
    std::vector<std::string> pool;
  };
  // The active modifier leaves the pool, and repair joins at its end. With shield active and no
  // damage just three entries remain, so three consecutive picks still never repeat.
  const Case cases[] = {
      {"", false, {"tank", "buffer", "shield", "tires"}},
      {"", true, {"tank", "buffer", "shield", "tires", "repair"}},
      {"tank", true, {"buffer", "shield", "tires", "repair"}},
      {"shield", false, {"tank", "buffer", "tires"}},
  };
  for (const auto& c : cases) {
    for (int64_t s = 100000; s < 100040; ++s) {
      for (int64_t checkpoint : {2, 5, 9}) {
        Offer offer = M::offers(s, checkpoint, c.active, c.can_repair);
        const size_t start = roll(s, checkpoint) % c.pool.size();
        Offer expected;
        for (size_t k = 0; k < 3; ++k) expected.push_back(c.pool[(start + k) % c.pool.size()]);
        EXPECT_EQ(offer, expected) << c.active;
        EXPECT_EQ(std::set<std::string>(offer.begin(), offer.end()).size(), 3u);
      }
    }
  }
}

}  // namespace
}  // namespace velmor
