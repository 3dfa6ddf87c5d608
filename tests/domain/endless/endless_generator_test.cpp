/*
 * Checks the roads of endless mode, from the hash rolls through the layout tables to whole chains
 * of blocks. A table row with an entry lane and a mirror sign becomes a block: a map from cell to
 * a mask of open sides, plus the listed routes from entry to exit. Three builders supply blocks by
 * seed and index, and each exit lane is the next entry lane; the practice builder also takes the
 * id of the block before. Exact cases pin single layouts, expect_drivable() applies the general
 * road rules to a wide sample, and a golden file records blocks together with their features.
 */
#include "domain/endless/endless_generator.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "domain/endless/endless_features.h"
#include "engine/core/hash32.h"
#include "support/golden.h"

namespace velmor {
namespace {

using G = EndlessGenerator;

// Sizes stay in route order, so comparing them also pins which route comes first.
std::vector<size_t> route_sizes(const EndlessBlock& block) {
  std::vector<size_t> sizes;
  for (const auto& route : block.routes) sizes.push_back(route.size());
  return sizes;
}

// Throws on an unknown name, so a renamed layout fails the test at once. The result refers into
// table and is valid only as long as the table is.
const G::LayoutRow& row_named(const std::vector<G::LayoutRow>& table, const std::string& name) {
  for (const auto& row : table) {
    if (row.name == name) return row;
  }
  throw std::runtime_error("no layout " + name);
}

// Pairs are written lane first, then row, like EndlessCell.
EndlessRoute cells(std::initializer_list<std::pair<int, int>> list) {
  EndlessRoute out;
  for (auto [lane, row] : list) out.push_back({lane, row});
  return out;
}

TEST(EndlessGeneratorTest, TextKeyRollsMatchTheGameHash) {
  struct Case {
    std::initializer_list<int64_t> values;
    const char* suffix;
    const char* key;
    uint32_t expected;
  };
  const Case cases[] = {
      {{642817, 3, 0}, "layout", "642817:3:0:layout", 1748865425u},
      {{-1, 3, 1}, "layout", "-1:3:1:layout", 2080250781u},
      {{642817, 1}, "features", "642817:1:features", 155009781u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hash32(c.key), c.expected) << c.key;
    // A roll hashes its values joined by colons with the suffix last, and a negative value keeps
    // its sign: {-1, 3, 1} and "layout" give "-1:3:1:layout". If this line fails while the one
    // above passes, the joining has changed and not the hash.
    EXPECT_EQ(G::roll(c.values, c.suffix), c.expected) << c.key;
  }
  EXPECT_EQ(hash32(""), 2872998923u);
}

TEST(EndlessGeneratorTest, BlockZeroIsTheStraightConnector) {
  for (int lane = 0; lane < G::WIDTH; ++lane) {
    EndlessBlock block = G::build(642817, 0, lane);
    EXPECT_EQ(block.id, "via-direta");
    ASSERT_EQ(block.roads.size(), 8u);
    // 5 is the north and south bits together, so no cell opens sideways. The end cells have both
    // bits too, because they open to the neighbouring blocks.
    for (int row = 0; row < 8; ++row) EXPECT_EQ(block.mask_at({lane, row}), 5) << row;
    ASSERT_EQ(block.routes.size(), 1u);
    EXPECT_EQ(block.routes[0].size(), 8u);
    EXPECT_EQ(block.entry, (EndlessCell{lane, 0}));
    EXPECT_EQ(block.exit, (EndlessCell{lane, 7}));
    EXPECT_EQ(block.checkpoint, block.exit);
  }
}

TEST(EndlessGeneratorTest, OutOfRangeRequestsGiveTheEmptyRecord) {
  // Each call breaks just one rule, either a negative index or a lane off the grid, so neither
  // check can hide behind the other.
  EXPECT_TRUE(G::build(1, -1, 2).empty());
  EXPECT_TRUE(G::build(1, 3, 5).empty());
  EXPECT_TRUE(G::build_practice(1, 2, -1).empty());
  EXPECT_TRUE(G::build_circuit(1, -4, 2).empty());
  EXPECT_TRUE(G::build_circuit(1, 4, 7).empty());
}

TEST(EndlessGeneratorTest, ChoiceListsFollowTheFitRule) {
  auto at_lane0 = G::choices(G::layouts(), 0);
  EXPECT_EQ(at_lane0.size(), 8u);
  // The square has detours on both sides of its entry lane, so at the edge it fits in neither
  // orientation. The other rows fit there only unmirrored, since mirroring would lead them off the
  // grid.
  for (const auto& c : at_lane0) {
    EXPECT_EQ(c.mirror, 1) << c.row->name;
    EXPECT_NE(c.row->name, "praca-de-bairro");
  }
  auto at_lane2 = G::choices(G::layouts(), 2);
  ASSERT_EQ(at_lane2.size(), 18u);
  EXPECT_EQ(at_lane2[0].row->name, "praca-de-bairro");
  // The order of the list is pinned too: the unmirrored choice comes before the mirrored one.
  EXPECT_EQ(at_lane2[0].mirror, 1);
  EXPECT_EQ(at_lane2[1].mirror, -1);
}

TEST(EndlessGeneratorTest, TableCandidatesOfferTheirRoutesInOrder) {
  struct Case {
    const std::vector<G::LayoutRow>* table;
    const char* name;
    std::vector<size_t> sizes;
  };
  // Each detour adds two cells, one out and one back. Three independent detours give 8 routes: one
  // of 8 cells, three of 10, three of 12 and one of 14. "pracas-gemeas" has four detours in two
  // exclusive pairs, which leaves 1 + 4 + 4 = 9 routes, as any three would include such a pair.
  // "mercado-lateral" starts at 9 because its exit is one lane over.
  const Case cases[] = {
      {&G::layouts(), "praca-de-bairro", {8, 10, 10}},
      {&G::layouts(), "mercado-lateral", {9, 11, 11, 13}},
      {&G::advanced_layouts(), "tres-largos", {8, 10, 10, 10, 12, 12, 12, 14}},
      {&G::advanced_layouts(), "pracas-gemeas", {8, 10, 10, 10, 10, 12, 12, 12, 12}},
  };
  for (const auto& c : cases) {
    EndlessBlock block = G::candidate(row_named(*c.table, c.name), 2, 1);
    EXPECT_EQ(block.id, c.name);
    EXPECT_EQ(route_sizes(block), c.sizes) << c.name;
  }
  EndlessBlock market = G::candidate(row_named(G::layouts(), "mercado-lateral"), 2, 1);
  EXPECT_EQ(market.exit, (EndlessCell{3, 7}));

  // The three pairs of "tres-largos" come in mask order: 1+2, 1+3, 2+3.
  EndlessBlock three = G::candidate(row_named(G::advanced_layouts(), "tres-largos"), 2, 1);
  auto in_lane3 = [](const EndlessRoute& route) {
    std::vector<int> rows;
    for (const auto& c : route) {
      if (c.lane == 3) rows.push_back(c.row);
    }
    return rows;
  };
  // Detour 1 takes rows 1 and 2 of lane 3, detour 2 rows 3 and 4, detour 3 rows 5 and 6. Read as
  // bits, the pairs are masks 3, 5 and 6, and routes[7] takes all three.
  EXPECT_EQ(in_lane3(three.routes[4]), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(in_lane3(three.routes[5]), (std::vector<int>{1, 2, 5, 6}));
  EXPECT_EQ(in_lane3(three.routes[6]), (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(in_lane3(three.routes[7]), (std::vector<int>{1, 2, 3, 4, 5, 6}));

  // "pracas-gemeas" never combines its two row-1 detours, nor its two row-4 ones.
  EndlessBlock twins = G::candidate(row_named(G::advanced_layouts(), "pracas-gemeas"), 2, 1);
  for (const auto& route : twins.routes) {
    std::set<int> lanes_at_1, lanes_at_4;
    for (const auto& c : route) {
      if (c.row == 1) lanes_at_1.insert(c.lane);
      // A detour has two side cells, so one that leaves in row 4 is still in its side lane in row
      // 5.
      if (c.row == 5) lanes_at_4.insert(c.lane);
    }
    EXPECT_FALSE(lanes_at_1.count(1) && lanes_at_1.count(3));
    EXPECT_FALSE(lanes_at_4.count(1) && lanes_at_4.count(3));
  }
}

TEST(EndlessGeneratorTest, PracticeOpeningComesFromTheSeed) {
  EndlessBlock block = G::build_practice(642817, 0, 2);
  EXPECT_EQ(block.id, "entrada-das-pracas");
  // Unlike block 0 of build(), the practice opening already has detours: two of them, alone and
  // combined.
  EXPECT_EQ(route_sizes(block), (std::vector<size_t>{8, 10, 10, 12}));
  // A negative seed still picks a row by its non-negative remainder: -1 mod 5 = 4.
  EXPECT_EQ(G::build_practice(-1, 0, 2).id, "entrada-do-canal");
}

TEST(EndlessGeneratorTest, PracticeBlocksAvoidRepeatingTheFamilyBefore) {
  for (int64_t seed = 1; seed <= 300; ++seed) {
    for (int64_t index : {9, 10, 14}) {
      for (int lane = 0; lane < G::WIDTH; ++lane) {
        // The last argument is the id of the block before. Naming a layout there must keep it from
        // being drawn again, from whichever lane the block starts.
        EXPECT_NE(G::build_practice(seed, index, lane, "tres-largos").id, "tres-largos")
            << seed << " " << index << " " << lane;
      }
    }
    for (int lane = 0; lane < G::WIDTH; ++lane) {
      EXPECT_NE(G::build_practice(seed, 5, lane, "ruas-da-estacao").id, "ruas-da-estacao");
    }
  }
}

TEST(EndlessGeneratorTest, CircuitBlockWithACutFollowsItsAvenues) {
  // Find a seed whose block 4 at lane 2 is three avenues from lane 0, in row 2, out row 6,
  // cut row 4 and exit lane 0.
  EndlessBlock block;
  for (int64_t seed = 100000; seed < 200000 && block.empty(); ++seed) {
    EndlessBlock b = G::build_circuit(seed, 4, 2);
    // The id holds the number of avenues, first lane, in row, out row and exit lane, but not the
    // cut, so the cut is matched through straight_stop. The loop stops at the first hit, and the
    // assertion after it covers finding none.
    if (b.id == "vias-v5-3-0-2-6-0" && b.straight_stop == EndlessCell{2, 4}) block = b;
  }
  ASSERT_FALSE(block.empty());
  ASSERT_EQ(block.routes.size(), 3u);
  // routes[0] follows the avenue in lane 0 and routes[1] the one in lane 1. Both take 10 cells:
  // eight rows and two steps sideways, wherever those steps are taken.
  EXPECT_EQ(
      block.routes[0],
      cells({{2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}}));
  EXPECT_EQ(
      block.routes[1],
      cells({{2, 0}, {2, 1}, {2, 2}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {0, 6}, {0, 7}}));
  // Lane 2 is cut between rows 4 and 5, so this route steps over to lane 1 to pass the cut and
  // comes back. That adds two cells to the 10 of the others.
  EXPECT_EQ(block.routes[2], cells({{2, 0},
                                    {2, 1},
                                    {2, 2},
                                    {2, 3},
                                    {2, 4},
                                    {1, 4},
                                    {1, 5},
                                    {2, 5},
                                    {2, 6},
                                    {1, 6},
                                    {0, 6},
                                    {0, 7}}));
  EXPECT_EQ(block.entry_choice, (EndlessCell{2, 2}));
  EXPECT_EQ(block.exit, (EndlessCell{0, 7}));
  // The straight road along the entry lane is broken between the cut row and the next.
  EXPECT_EQ(block.mask_at({2, 4}) & G::SOUTH, 0);
}

TEST(EndlessGeneratorTest, CircuitBundleSizeAndPlacement) {
  for (int64_t seed = 100000; seed < 100200; ++seed) {
    EndlessBlock first = G::build_circuit(seed, 0, 2);
    const std::string bundle = first.id.substr(0, 12);
    // Two avenues starting at lane 1 or at lane 2: either way lane 2 is one of them, which is what
    // lets the clean route run straight in 8 cells.
    EXPECT_TRUE(bundle == "vias-v5-2-1-" || bundle == "vias-v5-2-2-") << first.id;
    EXPECT_EQ(first.exit, (EndlessCell{2, 7}));
    // Row -1 lies outside the block and stands for a straight road without a cut.
    EXPECT_EQ(first.straight_stop, (EndlessCell{2, -1}));
    EXPECT_EQ(first.routes[0].size(), 8u);  // the clean route runs straight along the lane
    for (int lane = 0; lane < G::WIDTH; ++lane) {
      EndlessBlock late = G::build_circuit(seed, 12, lane);
      // By block 12 the bundle is five avenues from lane 0, with one route for each. The exit is
      // never in the entry lane, so the player has to change lanes.
      EXPECT_EQ(late.id.substr(0, 11), "vias-v5-5-0") << late.id;
      EXPECT_NE(late.exit.lane, lane);
      EXPECT_EQ(late.routes.size(), 5u);
    }
  }
}

// Every cell of every route is connected to the next by road bits on both sides, and the whole
// block can be driven from its entry to its exit.
void expect_drivable(const EndlessBlock& block, const std::string& where) {
  // ASSERT leaves only this helper, not the calling test, so callers go on to their next statement
  // after a failure here.
  ASSERT_FALSE(block.empty()) << where;
  EXPECT_EQ(block.entry.row, 0) << where;
  EXPECT_EQ(block.exit.row, 7) << where;
  EXPECT_EQ(block.checkpoint, block.exit) << where;
  EXPECT_LE(block.routes.size(), 9u) << where;
  for (const auto& [c, mask] : block.roads) {
    EXPECT_TRUE(G::contains(c)) << where;
    for (int k = 0; k < 4; ++k) {
      const int bit = G::bit(G::DIRECTIONS[k]);
      if (!(mask & bit)) continue;
      EndlessCell next = c + G::DIRECTIONS[k];
      if (!G::contains(next)) {
        // Only the entry opens backward and only the exit forward.
        EXPECT_TRUE((c == block.entry && bit == G::NORTH) || (c == block.exit && bit == G::SOUTH))
            << where;
        continue;
      }
      // Openings must agree from both sides: a cell open to the south needs a neighbour open to
      // the north, or the road could be driven in one direction only.
      EXPECT_TRUE(block.mask_at(next) & G::opposite_bit(bit)) << where;
    }
  }
  EXPECT_TRUE(block.mask_at(block.entry) & G::NORTH) << where;
  EXPECT_TRUE(block.mask_at(block.exit) & G::SOUTH) << where;
  for (const auto& route : block.routes) {
    // 14 cells is also the route limit that the feature tests and the golden run pass to
    // placement.
    EXPECT_LE(route.size(), 14u) << where;
    EXPECT_EQ(route.front(), block.entry) << where;
    EXPECT_EQ(route.back(), block.exit) << where;
    std::set<EndlessCell> seen(route.begin(), route.end());
    // The set drops repeats, so a smaller size means the route visits some cell twice.
    EXPECT_EQ(seen.size(), route.size()) << where << " route is not simple";
    for (size_t k = 0; k + 1 < route.size(); ++k) {
      const int bit = G::bit(route[k + 1] - route[k]);
      // Two cells that are not neighbours have no direction bit and give 0. Stopping here keeps a
      // jump in the route from being tested against masks.
      ASSERT_NE(bit, 0) << where;
      EXPECT_TRUE(block.mask_at(route[k]) & bit) << where;
      EXPECT_TRUE(block.mask_at(route[k + 1]) & G::opposite_bit(bit)) << where;
    }
  }
  // A breadth-first search over the masks alone, so the exit must be reachable by the roads
  // themselves and not just by the listed routes.
  std::set<EndlessCell> seen{block.entry};
  std::deque<EndlessCell> frontier{block.entry};
  while (!frontier.empty()) {
    EndlessCell c = frontier.front();
    frontier.pop_front();
    for (const auto& d : G::DIRECTIONS) {
      EndlessCell next = c + d;
      // contains() stops the search at the two openings that lead out of the block, north of the
      // entry and south of the exit.
      if (!G::contains(next) || !(block.mask_at(c) & G::bit(d))) continue;
      // insert() succeeds only on the first visit, so each cell is queued once and the loop ends
      // even where roads form a ring.
      if (seen.insert(next).second) frontier.push_back(next);
    }
  }
  EXPECT_TRUE(seen.count(block.exit)) << where << " exit unreachable";
}

TEST(EndlessGeneratorTest, EveryBlockOfEveryBuilderIsDrivable) {
  // A negative seed and zero are included because a roll or a remainder could treat them
  // differently from the usual six-digit seeds.
  const int64_t seeds[] = {-7, 0, 1, 42, 100000, 123456, 642817, 777777, 999999};
  for (int64_t seed : seeds) {
    for (int builder = 0; builder < 3; ++builder) {
      int lane = 2;
      std::string previous;
      for (int64_t index = 0; index <= 40; ++index) {
        EndlessBlock block = builder == 0   ? G::build(seed, index, lane)
                             : builder == 1 ? G::build_practice(seed, index, lane, previous)
                                            : G::build_circuit(seed, index, lane);
        const std::string where = "seed " + std::to_string(seed) + " builder " +
                                  std::to_string(builder) + " block " + std::to_string(index);
        expect_drivable(block, where);
        // Chaining works only if a block starts in the lane it was asked for, so this is checked
        // before lane moves on to the exit.
        ASSERT_EQ(block.entry.lane, lane) << where;
        if (builder == 0 && index > 0) {
          // The plain connector is kept for block 0; later blocks must come from the layouts.
          EXPECT_NE(block.id, "via-direta") << where;
        }
        lane = block.exit.lane;
        previous = block.id;
      }
    }
  }
  // Every table row fits and builds at every lane where its waypoints fit.
  for (const auto* table : {&G::layouts(), &G::intermediate_layouts(), &G::advanced_layouts(),
                            &G::practice_openings(), &G::practice_advanced_layouts()}) {
    for (int lane = 0; lane < G::WIDTH; ++lane) {
      // choices() lists just the rows and mirrorings that fit the lane, and each is built here.
      // This reaches layouts that the sampled seeds above may not draw.
      for (const auto& choice : G::choices(*table, lane)) {
        expect_drivable(G::candidate(*choice.row, lane, choice.mirror), choice.row->name);
      }
    }
  }
}

// The record the golden file keeps for one block. Routes and roads are reduced to counts, while
// features are listed with cell and kind in the map's own sorted order, which keeps the output
// stable.
Json summary(const EndlessBlock& block, const EndlessFeatureMap& features) {
  Json sizes = Json::array();
  for (const auto& route : block.routes) sizes.push_back(route.size());
  Json feats = Json::array();
  for (const auto& [c, kind] : features) feats.push_back(Json::array({c.lane, c.row, kind}));
  return {{"id", block.id},  {"entry", block.entry.lane},   {"exit", block.exit.lane},
          {"routes", sizes}, {"roads", block.roads.size()}, {"features", feats}};
}

TEST(EndlessGeneratorTest, GoldenRoadsOfFixedSeeds) {
  Json out = Json::array();
  for (int64_t seed : {100000, 642817, 999999}) {
    Json hashes = Json::object();
    for (int64_t index = 0; index < 3; ++index) {
      // The rolls are recorded next to the blocks to narrow down a mismatch: if they differ too,
      // the hash or its key has moved; if only the blocks differ, the change is in a builder or in
      // placement.
      hashes[std::to_string(index) + ":layout"] = G::roll({seed, 3, index}, "layout");
      hashes[std::to_string(index) + ":practice-layout"] =
          G::roll({seed, 4, index}, "practice-layout");
      hashes[std::to_string(index) + ":avenidas"] = G::roll({seed, 5, index}, "avenidas");
      hashes[std::to_string(index) + ":features"] = G::roll({seed, index}, "features");
      hashes[std::to_string(index) + ":reinforcement"] = G::roll({seed, index}, "reinforcement");
      hashes[std::to_string(index) + ":traffic"] = G::roll({seed, index}, "traffic");
    }
    for (int builder = 0; builder < 3; ++builder) {
      Json blocks = Json::array();
      // Each builder starts its own chain at lane 2 with no block before it, so the three records
      // for a seed do not influence one another.
      int lane = 2;
      std::string previous;
      for (int64_t index = 0; index <= 14; ++index) {
        EndlessBlock block = builder == 0   ? G::build(seed, index, lane)
                             : builder == 1 ? G::build_practice(seed, index, lane, previous)
                                            : G::build_circuit(seed, index, lane);
        // Circuit blocks go through place_circuit(), which needs the whole block; the other two
        // builders need only their routes placed.
        EndlessFeatureMap features = builder == 2
                                         ? EndlessFeatures::place_circuit(seed, index, block, 14)
                                         : EndlessFeatures::place(seed, index, block.routes, 14);
        blocks.push_back(summary(block, features));
        lane = block.exit.lane;
        previous = block.id;
      }
      out.push_back({{"seed", seed},
                     {"builder", builder == 0   ? "build"
                                 : builder == 1 ? "practice"
                                                : "circuit"},
                     {"hashes", hashes},
                     {"blocks", blocks}});
    }
  }
  // Nine records, three seeds by three builders with 15 blocks each, are compared as one document,
  // so any intended change to roads or features needs the golden file updated as well.
  testing::expect_golden_json("endless/block_summaries.json", out);
}

}  // namespace
}  // namespace velmor
