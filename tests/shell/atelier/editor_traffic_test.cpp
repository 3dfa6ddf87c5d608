/*
 * Checks how a map's traffic lists become one record per vehicle and back again, which routes and
 * stops count as valid, and what the controller does with a draft from the traffic panel. In the
 * map, a vehicle's route, kind, pace, stop and offset sit in parallel arrays joined by index.
 * EditorTraffic::read gathers them, and EditorTraffic::patch returns only the keys to overwrite.
 * The last test goes through the commit handler that the controller gives its host when the editor
 * opens.
 */
#include "domain/editor_traffic.h"

#include <gtest/gtest.h>

#include "shell/atelier/editor_test_support.h"

namespace velmor::testing {
namespace {

// 5 x 5 with one wall at [2,2].
Json board() {
  return Json{{"rows", 5},
              {"cols", 5},
              {"walls", Json::array({cell(2, 2)})},
              {"start", cell(4, 0)},
              {"goal", cell(0, 0)}};
}

// Builds a record in the shape read returns. A null pace, stop or offset means the vehicle has no
// value of its own for it.
Json vehicle(Json route, const char* kind = "sedan", Json pace = nullptr, Json stop = nullptr,
             Json offset = nullptr) {
  return Json{{"route", route}, {"kind", kind}, {"pace", pace}, {"stop", stop}, {"offset", offset}};
}

TEST(EditorTraffic, ReadsMissingAndUnknownEntriesAsDefaults) {
  Json map = board();
  map["traffic"] =
      Json::array({Json::array({cell(0, 0), cell(0, 4)}), Json::array({cell(4, 0), cell(4, 4)})});
  std::vector<Json> vehicles = EditorTraffic::read(map);
  ASSERT_EQ(vehicles.size(), 2u);
  EXPECT_EQ(vehicles[0], vehicle(Json::array({cell(0, 0), cell(0, 4)})));
  EXPECT_EQ(vehicles[1]["kind"], "sedan");

  // Each list is read by index and may be short or hold odd values. "car" is not a known kind and
  // becomes "sedan"; the single pace 3 belongs to the first vehicle and leaves the second null;
  // the stop 7 is not an object and reads as null.
  map["traffic_types"] = Json::array({"car", "bus"});
  map["traffic_beats_each"] = Json::array({3});
  map["traffic_stops"] = Json::array({7, Json{{"at", cell(4, 4)}, {"beats", 2}}});
  vehicles = EditorTraffic::read(map);
  EXPECT_EQ(vehicles[0]["kind"], "sedan");
  EXPECT_EQ(vehicles[0]["pace"], 3);
  EXPECT_TRUE(vehicles[0]["stop"].is_null());
  EXPECT_EQ(vehicles[1]["kind"], "bus");
  EXPECT_TRUE(vehicles[1]["pace"].is_null());
  EXPECT_EQ(vehicles[1]["stop"]["beats"], 2);
  // Written back, the unknown kind becomes "sedan".
  EXPECT_EQ(EditorTraffic::patch(vehicles, map)["traffic_types"], Json::array({"sedan", "bus"}));
}

TEST(EditorTraffic, PatchDropsTrailingNullsAndKeysTheMapNeverHad) {
  Json route = Json::array({cell(0, 0), cell(0, 4)});
  std::vector<Json> two = {vehicle(route, "taxi", 2), vehicle(route, "bike")};
  Json without_keys = board();
  Json patch = EditorTraffic::patch(two, without_keys);
  // The paces are 2 and null; the trailing null is cut, leaving [2]. Stops and offsets are null
  // for both vehicles and the map has neither key, so the patch leaves them out.
  EXPECT_EQ(patch["traffic_beats_each"], Json::array({2}));
  EXPECT_FALSE(patch.contains("traffic_stops"));
  EXPECT_FALSE(patch.contains("traffic_offsets"));
  EXPECT_EQ(patch["traffic_types"], Json::array({"taxi", "bike"}));

  // A key the map already has must come back even when empty: the patch is merged key by key, so a
  // missing key would leave the old list in place.
  Json with_keys = board();
  with_keys["traffic_stops"] = Json::array({nullptr});
  with_keys["traffic_offsets"] = Json::array();
  patch = EditorTraffic::patch(two, with_keys);
  EXPECT_EQ(patch["traffic_stops"], Json::array());
  EXPECT_EQ(patch["traffic_offsets"], Json::array());

  // Nulls before a value stay.
  patch = EditorTraffic::patch({vehicle(route), vehicle(route, "van", nullptr, nullptr, 1.5)},
                               without_keys);
  // The leading null keeps 1.5 at index 1, where it belongs to the second vehicle.
  EXPECT_EQ(patch["traffic_offsets"], Json::array({nullptr, 1.5}));

  Json had_traffic = board();
  had_traffic["traffic"] = Json::array({route});
  had_traffic["traffic_types"] = Json::array({"bus"});
  // Removing the last vehicle empties the two keys this map had and adds no others.
  patch = EditorTraffic::patch({}, had_traffic);
  EXPECT_EQ(patch, (Json{{"traffic", Json::array()}, {"traffic_types", Json::array()}}));
}

TEST(EditorTraffic, RoadCellsAndValidity) {
  Json map = board();
  EXPECT_TRUE(EditorTraffic::road(map, cell(0, 4)));
  EXPECT_FALSE(EditorTraffic::road(map, cell(2, 2)));
  // Rows run from 0 to 4, so row 5 is off the board; the next value has three numbers and is not a
  // cell at all.
  EXPECT_FALSE(EditorTraffic::road(map, cell(5, 0)));
  EXPECT_FALSE(EditorTraffic::road(map, Json::array({0, 0, 0})));

  struct Case {
    const char* name;
    Json vehicle;
    bool valid;
  };
  // Only the corners are listed. The stop at (0, 2) is valid because it lies on the straight leg
  // from (0, 0) to (0, 4), while (1, 1) is on no leg.
  Json loop = Json::array({cell(0, 0), cell(0, 4), cell(4, 4), cell(4, 0)});
  std::vector<Case> cases = {
      {"a loop around the board", vehicle(loop), true},
      {"a stop on its circuit", vehicle(loop, "bus", 2, Json{{"at", cell(0, 2)}}), true},
      {"a waypoint on a wall", vehicle(Json::array({cell(0, 0), cell(2, 2)})), false},
      {"a waypoint off the board", vehicle(Json::array({cell(0, 0), cell(0, 5)})), false},
      {"two waypoints on one cell", vehicle(Json::array({cell(1, 1), cell(1, 1)})), false},
      {"a stop off its circuit", vehicle(loop, "bus", nullptr, Json{{"at", cell(1, 1)}}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EditorTraffic::valid(map, {c.vehicle}), c.valid);
  }
  // The circuit includes the leg back to the first waypoint and counts each corner once: four
  // sides of four steps give 16 cells.
  EXPECT_EQ(EditorTraffic::circuit(map, loop).size(), 16u);
}

TEST(EditorTraffic, CommittingThePanelsDraft) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.open();
  ASSERT_TRUE(editor.traffic_commit);
  // An unchanged draft refreshes but records nothing.
  editor.traffic_commit(editor.screen_map());
  EXPECT_EQ(editor.message(), "Trânsito salvo.");
  EXPECT_FALSE(editor.can_undo);

  Json draft = editor.screen_map();
  Json patch =
      EditorTraffic::patch({vehicle(Json::array({cell(4, 3), cell(0, 3)}), "taxi")}, draft);
  // The patch holds only traffic keys, so merging it leaves the rest of the draft as it was.
  for (auto& [key, value] : patch.items()) draft[key] = value;
  editor.traffic_commit(draft);
  EXPECT_EQ(editor.controller.editor_map()["traffic_types"], Json::array({"taxi"}));
  EXPECT_TRUE(editor.can_undo);
  // The board's preview never carries playable traffic.
  EXPECT_TRUE(editor.board_levels.back()["traffic"].empty());

  // Outside the editor screen a commit is ignored.
  editor.screen = "home";
  editor.traffic_commit(EditorCells::new_editor_map());
  EXPECT_EQ(editor.controller.editor_map()["traffic_types"], Json::array({"taxi"}));
}

}  // namespace
}  // namespace velmor::testing
