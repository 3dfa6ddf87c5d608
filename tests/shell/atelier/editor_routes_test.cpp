/*
 * Pins route finding, fuel sums, resizing and the playable copy of an editor map on small boards
 * with known answers. A cell is row then column, with row 0 in the north, so a step north lowers
 * the row. The EditorRoutes functions take plain Json maps and are called directly, while most
 * resize tests go through the controller so that its message and undo history are checked as well.
 * Where several routes are equally short, the expected one follows from the order in which
 * directions are tried, so changing that order breaks exact comparisons here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "domain/editor_traffic.h"
#include "shell/atelier/editor_test_support.h"
#include "shell/atelier/main_map_editor_cells.h"
#include "shell/atelier/main_map_editor_files.h"
#include "shell/atelier/main_map_editor_routes.h"

namespace velmor::testing {
namespace {

using ::testing::HasSubstr;

// Start and goal are Json, not cells, so that a case can pass something that is no cell. The board
// has no route, which makes find_path search, and it is marked as gallons, so its fuel needs no
// conversion.
Json empty_board(int rows, int cols, Json start, Json goal) {
  return Json{{"rows", rows}, {"cols", cols},           {"start", start},
              {"goal", goal}, {"walls", Json::array()}, {"fuel_unit", "gallons"}};
}

// Lets a braced list stand inside an EXPECT macro: the call's parentheses keep its commas from
// splitting the macro's arguments, and the result has a type to compare with.
std::vector<GridCell> path(std::initializer_list<GridCell> cells) { return cells; }

TEST(EditorRoutes, StarterRouteLooksNorthThenEastBeforeWest) {
  // Six steps where a straight line up column 2 would take four. The route leaves that column at
  // (3, 2), passes through column 3 and comes back at (0, 2).
  EXPECT_EQ(EditorRoutes::find_path(EditorCells::new_editor_map()),
            path({{4, 2}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {0, 3}, {0, 2}}));
}

TEST(EditorRoutes, EmptyBoardCornerToCornerRunsNorthThenEast) {
  std::vector<GridCell> route =
      EditorRoutes::find_path(empty_board(15, 15, cell(14, 0), cell(0, 14)));
  // 14 steps north and 14 east make 28 steps, so 29 cells. Many routes are that short; only the
  // direction order singles out this one.
  ASSERT_EQ(route.size(), 29u);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(route[i], (GridCell{14 - i, 0}));
  // Index 14 is the corner (0, 0), checked by both loops as the end of one arm and the start of
  // the other.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(route[14 + i], (GridCell{0, i}));
}

TEST(EditorRoutes, RouteCases) {
  struct Case {
    const char* name;
    Json map;
    std::vector<GridCell> route;
  };
  Json walled_in = empty_board(3, 3, cell(2, 1), cell(0, 1));
  // Walls across the whole of row 1 cut the start in row 2 off from the goal in row 0.
  walled_in["walls"] = Json::array({cell(1, 0), cell(1, 1), cell(1, 2)});
  Json same_cell = empty_board(3, 3, cell(1, 1), cell(1, 1));
  // An array with a single number is not a cell, so there is nowhere to go and the route is empty.
  Json no_goal = empty_board(3, 3, cell(1, 1), Json::array({1}));
  Json checkpoint_on_start = empty_board(3, 3, cell(2, 0), cell(0, 0));
  checkpoint_on_start["checkpoints"] = Json::array({cell(2, 0)});
  // The leg to B runs over the goal; stops only count in their order.
  Json over_goal = empty_board(1 + 2, 3, cell(2, 0), cell(1, 0));
  // The route crosses the goal (1, 0) on its way to (0, 0) and has to step back to it, so that
  // cell appears twice.
  over_goal["checkpoints"] = Json::array({Json{{"at", cell(0, 0)}}});
  // A longer hand-made route that passes B stays as it is.
  Json hand_made = empty_board(3, 3, cell(2, 0), cell(0, 0));
  // Five cells where three would do. A route that is still valid is not shortened.
  hand_made["route"] = Json::array({cell(2, 0), cell(2, 1), cell(1, 1), cell(1, 0), cell(0, 0)});
  Json stale = hand_made;
  // The wall falls on the third cell of the hand-made route, so the search runs and returns the
  // direct three cells.
  stale["walls"] = Json::array({cell(1, 1)});
  std::vector<Case> cases = {
      {"walled in", walled_in, {}},
      {"start and goal on one cell", same_cell, {}},
      {"goal not a cell", no_goal, {}},
      {"checkpoint on the start is no destination", checkpoint_on_start,
       path({{2, 0}, {1, 0}, {0, 0}})},
      {"leg to B over the goal", over_goal, path({{2, 0}, {1, 0}, {0, 0}, {1, 0}})},
      {"hand-made route kept", hand_made, path({{2, 0}, {2, 1}, {1, 1}, {1, 0}, {0, 0}})},
      {"hand-made route through a new wall replaced", stale, path({{2, 0}, {1, 0}, {0, 0}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EditorRoutes::find_path(c.map), c.route);
  }
}

TEST(EditorRoutes, BranchesThatStillFitTheRoute) {
  Json route = Json::array({cell(2, 0), cell(1, 0), cell(0, 0)});
  // A branch fits when its path begins and ends on the route cells its indices name: index 0 is
  // (2, 0) and index 2 is (0, 0).
  Json fits =
      Json{{"start_index", 0},
           {"end_index", 2},
           {"path", Json::array({cell(2, 0), cell(2, 1), cell(1, 1), cell(0, 1), cell(0, 0)})}};
  Json wrong_end = fits;
  // Index 1 is (1, 0), but the path still ends on (0, 0).
  wrong_end["end_index"] = 1;
  Json no_start = fits;
  no_start.erase("start_index");
  Json past_end = fits;
  // The route has three cells, so index 3 is one past the last.
  past_end["end_index"] = 3;
  Json kept =
      EditorRoutes::valid_branches(Json::array({fits, wrong_end, no_start, past_end, 7}), route);
  EXPECT_EQ(kept, Json::array({fits}));
}

TEST(EditorRoutes, FuelTable) {
  struct Case {
    const char* name;
    Json map;
    std::vector<GridCell> route;
    int64_t available, required;
  };
  std::vector<GridCell> nine_steps;
  for (int c = 0; c < 10; ++c) nine_steps.push_back({0, c});
  // No fuel_unit marks the older form, in which fuel was counted in steps; 10 steps come out as 3
  // gallons.
  Json legacy = Json{{"initial_fuel", 10}};
  Json gallons = Json{{"fuel_unit", "gallons"}, {"initial_fuel", 2}, {"fuel_value", 3}};
  Json can_on_route = gallons;
  // Value 0 falls back on the map's fuel_value: 2 at the start plus 3 from the can gives 5.
  can_on_route["pickups"] = Json::array({Json{{"at", cell(0, 1)}, {"kind", "fuel"}, {"value", 0}}});
  Json can_off_route = gallons;
  can_off_route["pickups"] =
      Json::array({Json{{"at", cell(1, 1)}, {"kind", "fuel"}, {"value", 4}}});
  Json valued_can = gallons;
  // The route passes (0, 1) twice, but the can adds its 4 once: 2 + 4 = 6, not 10. The clock is no
  // fuel, whatever its value.
  valued_can["pickups"] = Json::array({Json{{"at", cell(0, 1)}, {"kind", "fuel"}, {"value", 4}},
                                       Json{{"at", cell(0, 2)}, {"kind", "clock"}, {"value", 9}}});
  std::vector<Case> cases = {
      {"legacy step count", legacy, {{0, 0}}, 3, 0},
      {"nine steps need three gallons", Json{{"fuel_unit", "gallons"}}, nine_steps, 5, 3},
      {"a can of value 0 on the route gives the map's can value", can_on_route,
       path({{0, 0}, {0, 1}, {0, 2}}), 5, 1},
      {"a can off the route gives nothing", can_off_route, path({{0, 0}, {0, 1}}), 2, 1},
      {"a can passed twice counts once", valued_can, path({{0, 0}, {0, 1}, {0, 0}, {0, 1}}), 6, 1},
  };
  // Not const, because the summary converts the map it is given; the last check in the loop sees
  // the unit written into it.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json summary = EditorRoutes::route_fuel_summary(c.map, c.route);
    EXPECT_EQ(summary["available"], c.available);
    EXPECT_EQ(summary["required"], c.required);
    EXPECT_EQ(c.map["fuel_unit"], "gallons");
  }
}

TEST(EditorRoutes, LegacyFuelConvertsEveryFuelField) {
  Json map = Json{
      {"initial_fuel", 9},
      {"fuel_value", 6},
      {"pickups", Json::array({Json{{"kind", "fuel"}, {"value", 5}}, Json{{"kind", "fuel_drain"}},
                               Json{{"kind", "clock"}, {"value", 5}}})}};
  // Changes the map in place. 9 becomes 3, 6 becomes 2 and 5 becomes 2; the drain without a value
  // gets 1, and the clock keeps its 5 because it holds no fuel.
  EditorRoutes::normalize_fuel(map);
  EXPECT_EQ(map["initial_fuel"], 3);
  EXPECT_EQ(map["fuel_value"], 2);
  EXPECT_EQ(map["pickups"][0]["value"], 2);
  EXPECT_EQ(map["pickups"][1]["value"], 1);
  EXPECT_EQ(map["pickups"][2]["value"], 5);
}

TEST(EditorResize, StarterMapToThreeByThree) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.open();
  editor.controller._resize_editor_map(3, 3, editor.screen_map());
  const Json& map = editor.controller.editor_map();
  // The old start (4, 2) is off the new board and is pulled in to the last row, keeping its
  // column.
  EXPECT_EQ(map["start"], cell(2, 2));
  EXPECT_EQ(map["walls"], Json::array({cell(1, 0)}));
  EXPECT_EQ(map["wall_styles"], Json::array({Json{{"at", cell(1, 0)}, {"style", "building"}}}));
  EXPECT_TRUE(map["pickups"].empty());
  EXPECT_TRUE(map["landmarks"].empty());
  // The old route no longer fits, so a new one is found, straight up column 2 from the moved
  // start.
  EXPECT_EQ(map["route"], Json::array({cell(2, 2), cell(1, 2), cell(0, 2)}));
  EXPECT_EQ(editor.message(), "Tamanho atualizado para 3 × 3.");
  EXPECT_EQ(editor.controller.editor_history().undo_size(), 1u);
}

TEST(EditorResize, SizesAreClampedAndAnUnchangedSizeRecordsNothing) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.open();
  // 20 rows come down to 15 and 2 columns go up to 3, the two ends of the allowed range. The
  // message gives the sizes used, not those asked for.
  editor.controller._resize_editor_map(20, 2, editor.screen_map());
  EXPECT_EQ(editor.controller.editor_map()["rows"], 15);
  EXPECT_EQ(editor.controller.editor_map()["cols"], 3);
  EXPECT_EQ(editor.message(), "Tamanho atualizado para 15 × 3.");
  editor.controller._resize_editor_map(15, 3, editor.screen_map());
  EXPECT_EQ(editor.message(), "O mapa já tem esse tamanho.");
  // Still the one step from the first call; an unchanged size must not add an undo step that does
  // nothing.
  EXPECT_EQ(editor.controller.editor_history().undo_size(), 1u);
}

TEST(EditorResize, TwoCellPieceCutByTheNewEdgeGoesWhole) {
  Json map = EditorCells::new_editor_map();
  EditorCells::place_wall(map, {0, 0}, "farm_02");  // [0,0] and [0,1]
  EditorCells::place_wall(map, {2, 3}, "farm_01");  // [2,3] and [2,4]
  // Column 4 goes. That cuts off one half of farm_01, so the half at (2, 3), still on the board,
  // must go too, from the styles and from the walls. farm_02 lies wholly inside and shows that
  // untouched pieces stay.
  EditorRoutes::resize(map, 5, 4);
  bool farm_01_kept = false;
  for (const Json& piece : map["wall_styles"]) farm_01_kept |= piece["style"] == "farm_01";
  EXPECT_FALSE(farm_01_kept);
  for (const Json& wall : map["walls"]) EXPECT_NE(wall, cell(2, 3));
  bool farm_02_kept = false;
  for (const Json& piece : map["wall_styles"]) {
    if (piece["style"] == "farm_02") {
      // Being listed is not enough: the piece must still cover both of its cells.
      farm_02_kept = piece["footprint"] == Json::array({cell(0, 0), cell(0, 1)});
    }
  }
  EXPECT_TRUE(farm_02_kept);
}

// Traffic waypoints, traffic stops, decorative loops and detours off the new board are trimmed,
// so the resized map still passes the import check, and the message says so.
TEST(EditorResize, TrimsTrafficAndDetoursToTheBoard) {
  Json map = Json{{"rows", 5},
                  {"cols", 7},
                  {"start", cell(4, 0)},
                  {"goal", cell(0, 0)},
                  {"walls", Json::array()},
                  {"fuel_unit", "gallons"},
                  {"initial_fuel", 9}};
  // Columns 5 and 6 disappear. The types, stops and offsets match the vehicles by index, so when
  // the second vehicle goes, its entry must leave every one of those lists or the bike would take
  // over the bus's values.
  map["traffic"] = Json::array({
      Json::array({cell(0, 1), cell(0, 6), cell(2, 6), cell(2, 1)}),  // keeps two waypoints
      Json::array({cell(1, 5), cell(1, 6)}),                          // nothing left: goes
      Json::array({cell(3, 1), cell(3, 3)}),                          // untouched
  });
  map["traffic_types"] = Json::array({"taxi", "bus", "bike"});
  // The first stop is off the new board and becomes null instead of being erased, which keeps the
  // following entries in line with their vehicles.
  map["traffic_stops"] =
      Json::array({Json{{"at", cell(2, 6)}, {"beats", 4}}, nullptr, Json{{"at", cell(3, 2)}}});
  map["traffic_offsets"] = Json::array({1, 2, 3});
  Json ring = Json::array({cell(1, 1), cell(1, 2), cell(2, 2), cell(2, 1)});
  // Two of its four cells are in column 5. A decorative loop goes as a whole, whereas a vehicle's
  // path may lose single waypoints.
  Json crossing_edge = Json::array({cell(1, 4), cell(1, 5), cell(2, 5), cell(2, 4)});
  auto loop = [](Json route) {
    return Json{
        {"route", route}, {"kind", "sedan"}, {"speed", 0.42}, {"phase", 0.0}, {"direction", 1}};
  };
  map["decorative_traffic"] = Json::array({loop(ring), loop(crossing_edge)});
  map["branches"] = Json::array({
      Json{{"start_index", 0},
           {"end_index", 2},
           {"path", Json::array({cell(4, 0), cell(4, 1), cell(3, 1), cell(2, 1), cell(2, 0)})}},
      Json{{"start_index", 0},
           {"end_index", 2},
           {"path", Json::array({cell(4, 0), cell(4, 5), cell(2, 0)})}},
  });

  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.controller.set_editor_map(map);
  // With a null form the controller resizes the map it was just given.
  editor.controller._resize_editor_map(5, 5, Json());
  const Json& out = editor.controller.editor_map();
  EXPECT_EQ(out["traffic"], Json::array({Json::array({cell(0, 1), cell(2, 1)}),
                                         Json::array({cell(3, 1), cell(3, 3)})}));
  EXPECT_EQ(out["traffic_types"], Json::array({"taxi", "bike"}));
  EXPECT_EQ(out["traffic_stops"], Json::array({nullptr, Json{{"at", cell(3, 2)}}}));
  EXPECT_EQ(out["traffic_offsets"], Json::array({1, 3}));
  EXPECT_EQ(out["decorative_traffic"], Json::array({loop(ring)}));
  ASSERT_EQ(out["branches"].size(), 1u);
  EXPECT_EQ(out["branches"][0]["path"][1], cell(4, 1));
  EXPECT_TRUE(EditorTraffic::valid(out, EditorTraffic::read(out)));
  // An empty text means the import check has nothing against the resized map.
  EXPECT_EQ(EditorMapFiles::import_refusal(out).text(), "");
  EXPECT_EQ(editor.message(),
            "Tamanho atualizado para 5 × 5. Trânsito, voltas decorativas e desvios fora do novo "
            "tamanho foram removidos.");
}

TEST(EditorRoutes, PlayableLevelAndPreviewCopies) {
  Json map = EditorCells::new_editor_map();
  map["seconds"] = 9000;
  map.erase("initial_fuel");
  // The route has seven cells, so end index 9 fits nothing and the branch must not reach the
  // playable level.
  map["branches"] =
      Json::array({Json{{"start_index", 0}, {"end_index", 9}, {"path", Json::array()}}});
  std::vector<GridCell> route = EditorRoutes::find_path(map);
  Json level = EditorRoutes::playable_level(map, route);
  EXPECT_EQ(level["id"], "custom_mapa_novo");
  EXPECT_EQ(level["district"], "MAPA PERSONALIZADO");
  EXPECT_EQ(level["editor_draft_preview"], true);
  // 9000 seconds are cut to the limit of 3600, and the erased initial_fuel is filled in with 5.
  EXPECT_EQ(level["seconds"], 3600);
  EXPECT_EQ(level["initial_fuel"], 5);
  EXPECT_TRUE(level["branches"].empty());
  EXPECT_EQ(level["route"].size(), 7u);
  Json preview = EditorRoutes::board_preview(level);
  EXPECT_TRUE(preview["traffic"].empty());
  EXPECT_EQ(preview["id"], "editor_preview");
}

TEST(EditorRoutes, AbsurdBoardSizesFindNoRouteInsteadOfSearchingForever) {
  // A million by a million is 10^12 cells, so the size has to be turned down before any search
  // over the board begins.
  Json map = empty_board(1000000, 1000000, cell(0, 0), cell(999999, 999999));
  EXPECT_TRUE(EditorRoutes::find_path(map).empty());
  EXPECT_THAT(EditorMapFiles::import_refusal(map).text(), HasSubstr("3 a 15"));
}

}  // namespace
}  // namespace velmor::testing
