// Proofs built to hurt the verifier: costly documents, bytes after the proof, and pinned levels
// that ask for far more replay work than any real map. Each gets its verdict, and the ones that
// once cost a minute and gigabytes are here at their full size (generated, never stored).

#include "support/hostile_proofs.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "domain/competition/headless_entries.h"
#include "domain/competition/map_proof.h"
#include "domain/competition/proof_input.h"
#include "domain/competition/proof_level_bounds.h"
#include "domain/competition/verdict_line.h"
#include "support/test_support.h"

namespace velmor {
namespace {

namespace hostile = testing::hostile;
using Bounds = ProofLevelBounds;

std::string line(const Json& verdict) { return VerdictLine::encode(verdict); }
std::string failure(const char* code) { return line(MapProof::invalid(code)); }

class HostileProofsTest : public ::testing::Test {
 protected:
  // The verdict line the entry program prints for a proof file holding text.
  std::string verdict(const std::string& entry, const std::string& text) {
    testing::write_text(_dir / "proof.json", text);
    std::istringstream in("go\n");
    std::ostringstream out;
    run_headless_entry(entry, {(_dir / "proof.json").string()}, in, out);
    std::string printed = out.str();
    const std::string ready = "VELMOR_READY\n";
    if (printed.rfind(ready, 0) == 0) printed.erase(0, ready.size());
    return printed;
  }

  testing::TempDir _dir;
};

// Four moves east in one order: the van reaches the end of a five-cell strip at tick 16.
Json winning_strip() {
  return hostile::map_proof(hostile::open_level(1, 5),
                            Json::parse("[[0, 0, 0, 1], [0, 0, 0, 1], [0, 0, 0, 1], [0, 0, 0, 1], "
                                        "[0, 3], [16, 4]]"));
}

TEST_F(HostileProofsTest, CostlyDocumentsGetTheirVerdicts) {
  // A megabyte of empty objects once took half a minute to decode.
  const std::string objects = hostile::empty_objects(ProofInput::MAX_WITH_MAP_BYTES);
  ASSERT_GT(objects.size(), ProofInput::MAX_WITH_MAP_BYTES - 4);
  EXPECT_EQ(verdict("verify_map", objects), failure("invalid_board"));
  EXPECT_EQ(verdict("verify_worker", objects), failure("invalid_board"));
  EXPECT_EQ(verdict("verify_endless", objects), failure("invalid_payload"));  // over its cap
  EXPECT_EQ(verdict("verify_endless", hostile::empty_objects(ProofInput::MAX_BYTES)),
            failure("invalid_seed"));
}

TEST_F(HostileProofsTest, NothingButWhiteSpaceAroundTheProof) {
  const std::string won = json::write_compact(winning_strip());
  const Json ok = MapProof::verify(winning_strip());
  ASSERT_EQ(ok["ok"], true) << ok;
  struct Case {
    std::string text;
    bool verified;
  };
  const Case cases[] = {
      {won, true},
      {"\n " + won + "\r\n\t", true},
      {won + std::string(1, '\0') + "garbage", false},
      {won + std::string(1, '\0'), false},
      {won + won, false},
      {won + "\n" + json::write_compact(Json{{"board", "map:hostil"}}), false},
      {"\xEF\xBB\xBF" + won, false},
  };
  for (const Case& c : cases) {
    const std::string label = ::testing::PrintToString(c.text.substr(c.text.size() - 9));
    EXPECT_EQ(verdict("verify_map", c.text), c.verified ? line(ok) : failure("invalid_payload"))
        << label;
    EXPECT_EQ(verdict("verify_worker", c.text), c.verified ? line(ok) : line(Json{{"ok", false}}))
        << label;
  }
}

// A level is refused before any session is built once it asks for more than the bounds allow;
// at each bound it is replayed as before (a finish with nothing played: "incomplete").
TEST(ProofLevelBoundsTest, EachBoundAndOneBeyondIt) {
  auto cells = [](size_t count, const std::function<Json(size_t)>& cell) {
    Json list = Json::array();
    for (size_t i = 0; i < count; ++i) list.push_back(cell(i));
    return list;
  };
  auto corner = [](size_t) { return Json::array({2, 4}); };
  auto shuttle = [](size_t i) { return Json::array({i % 2, 0}); };
  auto vehicles = [](Json level, size_t count, size_t waypoints = 2) {
    Json points = Json::array();
    for (size_t i = 0; i < waypoints; ++i) points.push_back({2, 3 + i % 2});
    return hostile::with_vehicles(std::move(level), points, count);
  };
  auto items = [](Json level, const char* kind, size_t count) {
    for (size_t i = 0; i < count; ++i) level["pickups"].push_back({{"at", {2, 2}}, {"kind", kind}});
    return level;
  };
  const Json base = hostile::open_level(3, 5);
  const Json board64 = hostile::open_level(64, 64);
  struct Case {
    const char* label;
    Json level;
    bool refused;
  };
  std::vector<Case> cases = {
      {"no traffic", base, false},
      {"vehicles", vehicles(base, Bounds::MAX_VEHICLES), false},
      {"vehicles", vehicles(base, Bounds::MAX_VEHICLES + 1), true},
      // Every extra-order item lengthens the longest drive by a full queue.
      {"vehicles and extra orders", items(vehicles(base, 6), "extra_run", 4), false},
      {"vehicles and extra orders", items(vehicles(base, 6), "extra_run", 5), true},
      {"vehicles and oil", items(vehicles(base, 11), "oil", 186), false},
      {"vehicles and oil", items(vehicles(base, 11), "oil", 187), true},
      {"waypoints", vehicles(base, 1, Bounds::MAX_WAYPOINTS), false},
      {"waypoints", vehicles(base, 1, Bounds::MAX_WAYPOINTS + 1), true},
      {"route search", vehicles(board64, 2, 128), false},
      {"route search", vehicles(board64, 2, 129), true},
      // There and back along a winding path of 2,047 or 2,079 cells.
      {"circuit cells", hostile::maze_bouncer(63, 2), false},
      {"circuit cells", hostile::maze_bouncer(64, 2), true},
      {"walls", base, false},
      {"walls", base, true},
      {"pickups", items(base, "coins", Bounds::MAX_PICKUPS), false},
      {"pickups", items(base, "coins", Bounds::MAX_PICKUPS + 1), true},
      {"road features", base, false},
      {"road features", base, true},
      {"route cells", base, false},
      {"route cells", base, true},
      {"checkpoints", base, false},
      {"checkpoints", base, true},
      {"delivery windows", base, false},
      {"delivery windows", base, true},
      {"branches", base, false},
      {"branches", base, true},
      {"branch cells", base, false},
      {"branch cells", base, true},
  };
  auto set_list = [&](const char* label, const char* key, size_t bound,
                      const std::function<Json(size_t)>& entry) {
    for (Case& c : cases) {
      if (std::string(c.label) == label) c.level[key] = cells(bound + (c.refused ? 1 : 0), entry);
    }
  };
  set_list("walls", "walls", Bounds::MAX_WALLS, corner);
  set_list("road features", "road_features", Bounds::MAX_ROAD_FEATURES, [](size_t) {
    return Json{{"at", {2, 4}}, {"kind", "signal"}};
  });
  set_list("route cells", "route", Bounds::MAX_ROUTE_CELLS, shuttle);
  set_list("checkpoints", "checkpoints", Bounds::MAX_CHECKPOINTS, corner);
  set_list("delivery windows", "delivery_windows_ticks", Bounds::MAX_DELIVERY_WINDOWS,
           [](size_t i) {
             return Json::array({i * 10, i * 10 + 5});
           });
  set_list("branches", "branches", Bounds::MAX_BRANCHES, [](size_t) {
    return Json{{"start_index", 0}, {"end_index", 1}, {"path", {{0, 0}, {1, 0}, {0, 1}}}};
  });
  for (Case& c : cases) {
    if (std::string(c.label) != "branch cells") continue;
    const Json path = cells(Bounds::MAX_BRANCH_CELLS / 2, shuttle);
    c.level["branches"] = {{{"start_index", 0}, {"path", path}}, {{"path", path}}};
    if (c.refused) c.level["branches"][1]["path"].push_back({0, 0});
  }
  for (const char* key :
       {"traffic_types", "traffic_beats_each", "traffic_offsets", "traffic_stops"}) {
    for (bool refused : {false, true}) {
      Json level = vehicles(base, 1);
      level[key] = cells(Bounds::MAX_VEHICLES + (refused ? 1 : 0), [](size_t) { return nullptr; });
      cases.push_back({key, level, refused});
    }
  }

  for (bool refused : {false, true}) {
    Json level = base;
    level["padding"] = cells(Bounds::MAX_VALUES - (refused ? 0 : 100), [](size_t) { return 0; });
    cases.push_back({"values", level, refused});
  }

  for (const Case& c : cases) {
    EXPECT_EQ(Bounds::sizes_within(c.level) && Bounds::work_within(c.level), !c.refused)
        << c.label << (c.refused ? " beyond" : " at");
    EXPECT_EQ(MapProof::verify(hostile::map_proof(c.level, hostile::finish_only())),
              MapProof::invalid(c.refused ? "invalid_board" : "incomplete"))
        << c.label << (c.refused ? " beyond the bound" : " at the bound");
  }
}

// The cases that once ran for a minute: a maze whose one vehicle bounces between its ends until
// the file is full, and sixty thousand vehicles under three orders of 512 arrows.
TEST_F(HostileProofsTest, LevelsThatOnceTookMinutes) {
  Json maze = hostile::map_proof(hostile::maze_bouncer(64, 170000), hostile::finish_only());
  const std::string maze_text = json::write_compact(maze);
  EXPECT_GT(maze_text.size(), 1100000u);
  ASSERT_LE(maze_text.size(), ProofInput::MAX_WITH_MAP_BYTES);
  EXPECT_EQ(verdict("verify_map", maze_text), failure("invalid_board"));

  Json crowd = hostile::map_proof(
      hostile::with_vehicles(hostile::open_level(3, 8), Json::parse("[[1,0],[1,1]]"), 60000),
      hostile::shuttle_orders(3, 512));
  const std::string crowd_text = json::write_compact(crowd);
  ASSERT_LE(crowd_text.size(), ProofInput::MAX_WITH_MAP_BYTES);
  EXPECT_EQ(verdict("verify_map", crowd_text), failure("invalid_board"));
  // Within the bounds the same orders are replayed to the end.
  crowd["official_map"]["traffic"] = Json::array({Json::parse("[[1,0],[1,1]]")});
  EXPECT_EQ(verdict("verify_map", json::write_compact(crowd)), failure("incomplete"));
}

}  // namespace
}  // namespace velmor
