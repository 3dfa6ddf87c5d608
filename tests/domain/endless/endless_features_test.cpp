/*
 * Checks which cells of an endless block receive a parcel, fuel, time or a hazard, and when an
 * extra fuel can is added. Blocks come from EndlessGenerator, and their routes, the first of which
 * is the clean one, go to place(), or the whole block to place_circuit(), with a limit on route
 * length in cells. The outcome depends on seed and block index, so tests that expect an exact map
 * first search for a seed with a suitable roll. The last two tests use hand-made routes and look
 * only at the fuel rule and the can it adds.
 */
#include "domain/endless/endless_features.h"

#include <gtest/gtest.h>

#include "domain/endless/endless_generator.h"

namespace velmor {
namespace {

using G = EndlessGenerator;
using F = EndlessFeatures;

// Walks up from 100000 until the roll has the wanted parity. There is no upper bound, so it ends
// only because both parities turn up among the seeds. The key, seed and index with "features", has
// to stay the one placement rolls on, or the expected maps below no longer match.
int64_t seed_with_parity(int64_t index, bool even) {
  for (int64_t seed = 100000;; ++seed) {
    if ((G::roll({seed, index}, "features") % 2 == 0) == even) return seed;
  }
}

// Builds the named row unmirrored from entry lane 2, which fixes the coordinates in the expected
// maps. A name that is not in the table gives a block without routes.
EndlessBlock table_block(const std::vector<G::LayoutRow>& table, const std::string& name) {
  for (const auto& row : table) {
    if (row.name == name) return G::candidate(row, 2, 1);
  }
  return {};
}

// A straight run down lane 2. It may be longer than a block's eight rows, since the fuel rule
// looks only at the sequence of cells.
EndlessRoute straight(int length) {
  EndlessRoute route;
  for (int row = 0; row < length; ++row) route.push_back({2, row});
  return route;
}

TEST(EndlessFeaturesTest, SingleRouteBlocksAndBlockZeroStayBare) {
  // Two separate reasons for staying bare: here the index is 3 but the block has one route and so
  // no detour; below, the square has detours but the index is 0.
  EXPECT_TRUE(F::place(100000, 3, G::build(100000, 0, 2).routes, 14).empty());
  EndlessBlock square = table_block(G::layouts(), "praca-de-bairro");
  EXPECT_TRUE(F::place(100000, 0, square.routes, 14).empty());
  for (int64_t seed = 100000; seed < 100050; ++seed) {
    EXPECT_TRUE(F::place(seed, 0, G::build_practice(seed, 0, 2).routes, 14).empty());
  }
}

TEST(EndlessFeaturesTest, SquareBlockPatternByRollAndIndex) {
  const EndlessBlock square = table_block(G::layouts(), "praca-de-bairro");
  struct Case {
    int64_t index;
    bool even;
    EndlessFeatureMap expected;
  };
  // An even roll puts fuel at (1, 5); an odd one puts time there and moves the fuel to (3, 3).
  // Blocks 1 and 2 have one hazard, block 4 has two, and the roll decides which of them takes (3,
  // 2).
  const Case cases[] = {
      {1, true, {{{3, 5}, "parcel"}, {{1, 5}, "fuel"}, {{3, 2}, "pothole"}}},
      {1, false, {{{3, 5}, "parcel"}, {{1, 5}, "time"}, {{3, 3}, "fuel"}, {{3, 2}, "pothole"}}},
      {2, true, {{{3, 5}, "parcel"}, {{1, 5}, "fuel"}, {{3, 2}, "barricade"}}},
      {4, true, {{{3, 5}, "parcel"}, {{1, 5}, "fuel"}, {{3, 2}, "pothole"}, {{1, 2}, "barricade"}}},
      {4,
       false,
       {{{3, 5}, "parcel"},
        {{1, 5}, "time"},
        {{3, 3}, "fuel"},
        {{3, 2}, "barricade"},
        {{1, 2}, "pothole"}}},
  };
  for (const auto& c : cases) {
    const int64_t seed = seed_with_parity(c.index, c.even);
    EXPECT_EQ(F::place(seed, c.index, square.routes, 14), c.expected)
        << "block " << c.index << (c.even ? " even" : " odd");
  }
}

TEST(EndlessFeaturesTest, LongestDrivableDetourCarriesTheParcel) {
  const EndlessBlock three = table_block(G::advanced_layouts(), "tres-largos");
  const int64_t seed = seed_with_parity(9, true);
  // The 14-cell route uses lane 3 in rows 1 to 6, and the parcel sits on the last of those side
  // cells.
  EndlessFeatureMap expected = {
      {{3, 6}, "parcel"}, {{3, 2}, "fuel"}, {{3, 4}, "time"}, {{3, 1}, "pothole"}};
  EXPECT_EQ(F::place(seed, 9, three.routes, 14), expected);

  // With a 12-cell limit the 14-cell combination cannot carry it; a 12-cell pair takes it.
  EndlessFeatureMap limited = F::place(seed, 9, three.routes, 12);
  // The first 12-cell route uses lane 3 in rows 1 to 4, so its last side cell is (3, 4).
  EXPECT_EQ(limited.at({3, 4}), "parcel");
  // count() goes first because at() throws for a missing cell. Something other than the parcel may
  // still lie there.
  EXPECT_FALSE(limited.count({3, 6}) && limited.at({3, 6}) == "parcel");
}

TEST(EndlessFeaturesTest, CleanRouteNeverCarriesAFeatureAndEarlyHazardsAreFixed) {
  for (int64_t seed = 100000; seed < 100200; ++seed) {
    int lane = 2;
    for (int64_t index = 0; index <= 12; ++index) {
      EndlessBlock block = G::build(seed, index, lane);
      EndlessFeatureMap features = F::place(seed, index, block.routes, 14);
      // routes[0] is the clean route: a player who takes no detour must meet neither reward nor
      // hazard.
      for (const auto& c : block.routes[0]) EXPECT_EQ(features.count(c), 0u);
      int parcels = 0;
      std::string first_hazard;
      for (const auto& [c, kind] : features) {
        EXPECT_TRUE(block.roads.count(c));
        if (kind == "parcel") ++parcels;
      }
      // Block 0 of build() is the single straight road, so it has no detour to carry a parcel.
      if (index > 0) {
        EXPECT_EQ(parcels, 1) << seed << " " << index;
      }
      if (index == 1 || index == 2) {
        const std::string hazard = index == 1 ? "pothole" : "barricade";
        bool seen = false;
        for (const auto& [c, kind] : features) seen = seen || kind == hazard;
        EXPECT_TRUE(seen) << seed << " " << index;
      }
      // The next block starts in the lane where this one ends, so the blocks are tested as the
      // chain a player drives.
      lane = block.exit.lane;
    }
  }
}

TEST(EndlessFeaturesTest, CircuitBlocksGetTheirParcelAndStraightLaneWarning) {
  // Block 0 with avenues on lanes 1 and 2: one parcel, at (1, 3).
  bool found = false;
  for (int64_t seed = 100000; seed < 100100 && !found; ++seed) {
    EndlessBlock block = G::build_circuit(seed, 0, 2);
    // The first 12 characters hold the number of avenues and the first lane, here 2 and 1; the
    // rest of the id may vary.
    if (block.id.substr(0, 12) != "vias-v5-2-1-") continue;
    found = true;
    EndlessFeatureMap expected = {{{1, 3}, "parcel"}};
    EXPECT_EQ(F::place_circuit(seed, 0, block, 14), expected);
  }
  EXPECT_TRUE(found);

  struct Case {
    int64_t index;
    const char* warning;
  };
  for (const Case c : {Case{5, "pothole"}, Case{8, "barricade"}}) {
    int checked = 0;
    for (int64_t seed = 100000; seed < 100400; ++seed) {
      EndlessBlock block = G::build_circuit(seed, c.index, 2);
      EndlessCell ahead{2, block.entry_choice.row + 1};
      EndlessFeatureMap plain = F::place(seed, c.index, block.routes, 14);
      // Plain placement on the same block shows whether a reward already lies straight ahead, one
      // row past the point where the routes part. Such a cell is not expected to become a warning,
      // so the seed is skipped.
      if (plain.count(ahead) && F::is_reward(plain.at(ahead))) continue;
      EXPECT_EQ(F::place_circuit(seed, c.index, block, 14).at(ahead), c.warning)
          << seed << " " << block.id;
      ++checked;
    }
    // Without this, the test would pass with nothing checked if every seed were skipped.
    EXPECT_GT(checked, 0);
  }
}

TEST(EndlessFeaturesTest, DrivabilityFromTheReserve) {
  struct Case {
    int length;
    EndlessFeatureMap features;
    bool passes;
  };
  // With these settings a bare route passes at 10 cells and fails at 11. One can carries a 12-cell
  // route, a pothole on the very first cell is enough to fail a 10-cell one, and a barricade fails
  // a route of 8 that is otherwise short enough. Parcel and time make no difference to the fuel.
  const Case cases[] = {
      {12, {}, false},
      {12, {{{2, 4}, "fuel"}}, true},
      {10, {}, true},
      {10, {{{2, 0}, "pothole"}}, false},
      {11, {}, false},
      {8, {{{2, 3}, "barricade"}}, false},
      {8, {{{2, 3}, "parcel"}, {{2, 4}, "time"}}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(F::fuel_finish(straight(c.length), c.features, 10, 6, 16, 2), c.passes)
        << c.length << " cells";
  }
}

TEST(EndlessFeaturesTest, RefuelGuaranteeAddsTheFirstCanThatMakesARoutePass) {
  // A 12-cell detour beside a long clean route: the first free cell that makes it pass is at 1.
  EndlessRoute clean = straight(12);
  EndlessRoute detour = {{2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4},
                         {3, 5}, {3, 6}, {3, 7}, {3, 8}, {3, 9}, {2, 9}};
  EndlessFeatureMap features;
  // The map is changed in place. Both routes have 12 cells, too many without a can, and the detour
  // is served before the clean route: (3, 0) is its second cell.
  F::ensure_refuel_path({clean, detour}, features, 10, 6, 16, 2);
  EndlessFeatureMap expected = {{{3, 0}, "fuel"}};
  EXPECT_EQ(features, expected);

  // A barricade on the only detour leaves the clean route: its ninth cell gets the can.
  EndlessFeatureMap blocked = {{{3, 3}, "barricade"}};
  F::ensure_refuel_path({clean, detour}, blocked, 10, 6, 16, 2);
  EXPECT_EQ(blocked.at({2, 8}), "fuel");
  // The can is added beside the barricade, which stays where it was.
  EXPECT_EQ(blocked.size(), 2u);

  // A detour that already has a can and passes stays as it is.
  EndlessFeatureMap kept = {{{3, 4}, "fuel"}};
  F::ensure_refuel_path({clean, detour}, kept, 10, 6, 16, 2);
  EXPECT_EQ(kept.size(), 1u);

  // A short clean route needs no can.
  EndlessFeatureMap bare = {{{3, 3}, "barricade"}};
  // Ten cells pass on the starting fuel, so the blocked detour does not matter and the map keeps
  // its single entry.
  F::ensure_refuel_path({straight(10), detour}, bare, 10, 6, 16, 2);
  EXPECT_EQ(bare.size(), 1u);
}

}  // namespace
}  // namespace velmor
