#pragma once
// Road network of one endless block from (seed, block index, entry lane). Pure functions over
// constant tables: the game, the ranked journal and the verifier must build identical roads.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "domain/endless/endless_block.h"

namespace velmor {

class EndlessGenerator {
 public:
  static constexpr int VERSION = 3;
  static constexpr int PRACTICE_VERSION = 4;
  static constexpr int CIRCUIT_VERSION = 5;
  static constexpr int FUEL_VERSION = 6;
  static constexpr int SPLIT_VERSION = 7;
  static constexpr int OFFICIAL_VERSIONS[] = {3, 5, 6, 7};
  static constexpr int WIDTH = 5;
  static constexpr int LENGTH = 8;
  static constexpr int INTERMEDIATE_AT = 4;
  static constexpr int ADVANCED_AT = 9;
  static constexpr int MAX_ROUTE_STEPS = 13;

  static constexpr int NORTH = 1;  // back, row - 1
  static constexpr int EAST = 2;   // lane + 1
  static constexpr int SOUTH = 4;  // forward, row + 1
  static constexpr int WEST = 8;   // lane - 1
  // Back, lane + 1, forward, lane - 1: the order every endless search and list uses.
  static constexpr EndlessCell DIRECTIONS[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

  struct Waypoint {
    int offset;
    int row;
  };
  using WaypointList = std::vector<Waypoint>;
  struct LayoutRow {
    std::string name;
    WaypointList base;
    std::vector<WaypointList> detours;
  };

  static bool is_official_version(int64_t version);

  // Official table layouts (version 3).
  static EndlessBlock build(int64_t seed, int64_t index, int entry_lane);
  // Local practice layouts (version 4); previous_family is the id of the block before.
  static EndlessBlock build_practice(int64_t seed, int64_t index, int entry_lane,
                                     std::string_view previous_family = {});
  // Circuit avenues (versions 5 to 7).
  static EndlessBlock build_circuit(int64_t seed, int64_t index, int lane);

  static bool contains(const EndlessCell& cell);
  static int bit(const EndlessCell& direction);
  static int opposite_bit(int bit);

  // The text-key roll: the 32-bit string hash of a key made of decimal integers joined by ":",
  // followed by a suffix ("642817:3:0:layout").
  static uint32_t roll(std::initializer_list<int64_t> values, std::string_view suffix);

  static const std::vector<LayoutRow>& layouts();
  static const std::vector<LayoutRow>& intermediate_layouts();
  static const std::vector<LayoutRow>& advanced_layouts();
  static const std::vector<LayoutRow>& practice_openings();
  static const std::vector<LayoutRow>& practice_advanced_layouts();
  static const LayoutRow& connector();

  // Exposed for tests of the table rules.
  struct Choice {
    const LayoutRow* row;
    int mirror;
  };
  static EndlessRoute expand(const WaypointList& points, int entry_lane, int mirror);
  static bool fits(const LayoutRow& row, int entry_lane, int mirror);
  static std::vector<Choice> choices(const std::vector<LayoutRow>& table, int entry_lane);
  static EndlessBlock candidate(const LayoutRow& row, int entry_lane, int mirror);

 private:
  static void _pave(std::map<EndlessCell, int>& roads, const EndlessRoute& route);
  static bool _is_simple(const EndlessRoute& route);
  static bool _valid_alternate(const EndlessRoute& route, const EndlessRoute& base);
  static EndlessBlock _connector_block(int lane);
  static const std::vector<LayoutRow>& _table_for(int64_t index);
};

}  // namespace velmor
