/*
 * Checks how the map editor changes cells: which tools a cell accepts, what an edit adds or
 * clears, and which message follows. Boards are Json maps, either passed straight to `EditorCells`
 * or held by the controller of a `RecordingEditor`, which has to be given a map or opened before
 * its first edit. Messages, cues and undo state are then read back from that editor. A piece that
 * covers several cells is one style record with an anchor and a footprint, plus a wall entry for
 * each cell. The closing test covers plural forms in counted sentences.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "shell/atelier/editor_test_support.h"
#include "shell/atelier/main_map_editor_cells.h"

namespace velmor::testing {
namespace {

using ::testing::ElementsAre;

constexpr const char* CORREIOS = "city:09_Complementos_Cidade_P0/Especiais/bld_correios.glb";
constexpr const char* OFICINA = "city:09_Complementos_Cidade_P0/Especiais/bld_oficina.glb";
constexpr const char* PARK = "city:03_Paisagem/Tiles_2x1/tr_city_park_a_2x1.glb";
constexpr const char* CONE = "city:09_Complementos_Cidade_P0/Props/prop_city_cone.glb";

// Works on a copy, so the caller's map keeps its route. The route is derived from the board and
// may be worked out again after a refused edit, so it must not count as a change.
Json without_route(Json map) {
  map.erase("route");
  return map;
}

// For lists of records only, because a bare cell such as a wall entry cannot be indexed by "at".
// The record found at the cell must also hold `key`, as indexing a const Json does not add a
// missing member.
bool has_record(const Json& map, const char* list, Json at, const char* key, Json value) {
  for (const Json& entry : json::get_array(map, list)) {
    if (entry["at"] == at && entry[key] == value) return true;
  }
  return false;
}

bool has_any_at(const Json& map, const char* list, Json at) {
  for (const Json& entry : json::get_array(map, list)) {
    // Walls are bare [row, column] pairs, while pickups, landmarks and styles are records with an
    // "at". For a record only the anchor is compared, so the second cell of a wide piece is found
    // in "walls" but not in "wall_styles".
    if (entry.is_object() ? entry["at"] == at : entry == at) return true;
  }
  return false;
}

// 5 x 5, A at [4,0], goal at [0,0]. Walls [1,2], [3,2] and [4,3] make [2,2] an east-west
// straight (mask 10), [2,1] a four-way crossing (15) and [4,4] a dead end (mask 1).
Json road_board() {
  Json map = EditorCells::new_editor_map();
  map["start"] = cell(4, 0);
  map["goal"] = cell(0, 0);
  map["walls"] = Json::array({cell(1, 2), cell(3, 2), cell(4, 3)});
  map["wall_styles"] = Json::array();
  map["pickups"] = Json::array();
  map["landmarks"] = Json::array();
  return map;
}

TEST(EditorCells, NeighbourMasksOfTheRoadBoard) {
  Json map = road_board();
  // The mask adds 1 for an open neighbour to the north, 2 for east, 4 for south and 8 for west; a
  // wall or the board's edge adds nothing. [2,2] has walls above and below, so it gets 2 + 8 = 10.
  // The corner [0,4] opens south and west, so it gets 4 + 8 = 12.
  EXPECT_EQ(EditorCells::neighbour_mask(map, {2, 2}), 10);
  EXPECT_EQ(EditorCells::neighbour_mask(map, {2, 1}), 15);
  EXPECT_EQ(EditorCells::neighbour_mask(map, {4, 4}), 1);
  EXPECT_EQ(EditorCells::neighbour_mask(map, {0, 4}), 12);
}

// Every tool family on one board: the status message and what changed. A refused edit leaves
// the map exactly as it was.
TEST(EditorCells, ToolTable) {
  struct Case {
    const char* name;
    std::vector<std::tuple<int, int, const char*>> before;  // edits made first
    int row, col;
    const char* tool;
    std::string message;
    std::function<bool(const Json&)> changed;  // null: refused, nothing changes
  };
  // Counts cells, not moves: straight up from [4,0] to [0,0] is 4 moves over 5 cells. Edits
  // answered with this sentence have left that way open.
  const std::string ROUTE = "Rota válida: 5 casas.";
  const std::string FINISH_REFUSED = "Use esse acabamento em uma peça compatível de pavimento.";
  const std::string FEATURE_REFUSED =
      "Use a faixa em uma reta e o semáforo em um cruzamento de quatro vias.";
  const std::string STOPS = "A, B e C precisam ocupar casas diferentes.";
  std::vector<Case> cases = {
      {"finish without sidewalk on a corner",
       {},
       0,
       4,
       "road:without_sidewalk",
       "Acabamento colocado. A rota e as regras de trânsito não mudam.",
       [](const Json& m) {
         return has_record(m, "road_finishes", cell(0, 4), "kind", "without_sidewalk");
       }},
      {"finish without sidewalk on a dead end",
       {},
       4,
       4,
       "road:without_sidewalk",
       FINISH_REFUSED,
       nullptr},
      {"worn finish on a wall", {}, 1, 2, "road:worn", FINISH_REFUSED, nullptr},
      {"worn finish fits any road",
       {},
       4,
       4,
       "road:worn",
       "Acabamento colocado. A rota e as regras de trânsito não mudam.",
       [](const Json& m) { return has_record(m, "road_finishes", cell(4, 4), "kind", "worn"); }},
      {"worn finish on a crosswalk",
       {{2, 2, "road:crosswalk"}},
       2,
       2,
       "road:worn",
       "A faixa e o semáforo usam acabamento próprio.",
       nullptr},
      {"crosswalk on a straight",
       {},
       2,
       2,
       "road:crosswalk",
       "Peça de estrada colocada.",
       [](const Json& m) {
         // [2,2] is a straight and [2,1] a crossing of four roads, so the crosswalk and the signal
         // each fit one of them and are refused on the other.
         return has_record(m, "road_features", cell(2, 2), "kind", "crosswalk");
       }},
      {"crosswalk on a crossing", {}, 2, 1, "road:crosswalk", FEATURE_REFUSED, nullptr},
      {"signal on a crossing replaces its finish",
       {{2, 1, "road:worn"}},
       2,
       1,
       "road:signal",
       "Peça de estrada colocada.",
       [](const Json& m) {
         // A feature and a finish do not share a cell. Placing the signal removes the finish, but
         // the other way round, in an earlier row, the finish is refused.
         return has_record(m, "road_features", cell(2, 1), "kind", "signal") &&
                !has_any_at(m, "road_finishes", cell(2, 1));
       }},
      {"signal off a crossing", {}, 2, 2, "road:signal", FEATURE_REFUSED, nullptr},
      {"signal on a wall", {}, 1, 2, "road:signal", FEATURE_REFUSED, nullptr},
      {"building on the start",
       {},
       4,
       0,
       "building",
       "Esse bloco ocupa 1 casas; mantém A, B e C livres.",
       nullptr},
      {"hedge clears the cell's items",
       {{0, 3, "pickup:shield"}},
       0,
       3,
       "hedge",
       ROUTE,
       [](const Json& m) {
         return has_record(m, "wall_styles", cell(0, 3), "style", "hedge") &&
                has_any_at(m, "walls", cell(0, 3)) && !has_any_at(m, "pickups", cell(0, 3));
       }},
      {"biome piece",
       {},
       0,
       3,
       "biome:vila/casa.glb",
       "Peça colocada.",
       [](const Json& m) {
         return has_record(m, "wall_styles", cell(0, 3), "style", "biome:vila/casa.glb");
       }},
      {"city model",
       {},
       0,
       3,
       CONE,
       "Peça colocada.",
       [](const Json& m) { return has_record(m, "wall_styles", cell(0, 3), "style", CONE); }},
      {"city model the kit does not have",
       {},
       0,
       3,
       "city:../../outside.glb",
       "Este mapa usa uma peça que o jogo não conhece: city:../../outside.glb.",
       nullptr},
      {"start onto the goal", {}, 0, 0, "start", STOPS, nullptr},
      {"goal onto the checkpoint", {{2, 0, "checkpoint"}}, 2, 0, "goal", STOPS, nullptr},
      {"start put again on its own cell",
       {},
       4,
       0,
       "start",
       ROUTE,
       [](const Json& m) { return m["start"] == cell(4, 0); }},
      {"checkpoint moves to a second cell",
       {{2, 0, "checkpoint"}},
       3,
       0,
       "checkpoint",
       ROUTE,
       [](const Json& m) { return m["checkpoints"] == Json::array({cell(3, 0)}); }},
      {"goal onto a wall clears it",
       {},
       1,
       2,
       "goal",
       "Rota válida: 6 casas.",
       [](const Json& m) {
         // The goal opens the wall it lands on. From [4,0] it is then 3 rows and 2 columns away, 5
         // moves over 6 cells.
         return m["goal"] == cell(1, 2) && !has_any_at(m, "walls", cell(1, 2));
       }},
      {"road clears wall, feature and finish",
       {},
       3,
       2,
       "road",
       ROUTE,
       [](const Json& m) { return !has_any_at(m, "walls", cell(3, 2)); }},
      {"erase clears the checkpoint and the items",
       {{2, 0, "checkpoint"}, {2, 0, "road:worn"}},
       2,
       0,
       "erase",
       ROUTE,
       [](const Json& m) {
         return m["checkpoints"].empty() && !has_any_at(m, "road_finishes", cell(2, 0));
       }},
      {"erase keeps the start",
       {},
       4,
       0,
       "erase",
       ROUTE,
       [](const Json& m) { return m["start"] == cell(4, 0); }},
      {"landmark on the goal",
       {},
       0,
       0,
       "landmark:well",
       "Mantenha a decoração fora das casas A, B e C.",
       nullptr},
      {"landmark on a wall replaces it",
       {},
       1,
       2,
       "landmark:well",
       ROUTE,
       [](const Json& m) {
         return has_record(m, "landmarks", cell(1, 2), "asset", "well") &&
                !has_any_at(m, "walls", cell(1, 2));
       }},
      {"landmark the editor does not offer", {}, 0, 3, "landmark:lighthouse", ROUTE, nullptr},
      {"pickup on the start",
       {},
       4,
       0,
       "pickup:fuel",
       "Coloque os itens fora das casas A, B e C.",
       nullptr},
      {"fuel can takes the map's can value",
       {},
       0,
       3,
       "pickup:fuel",
       ROUTE,
       [](const Json& m) { return has_record(m, "pickups", cell(0, 3), "value", 1); }},
      {"multiplier",
       {},
       0,
       3,
       "pickup:multiplier",
       ROUTE,
       [](const Json& m) { return has_record(m, "pickups", cell(0, 3), "value", 8); }},
      {"obstacle pass",
       {},
       0,
       3,
       "pickup:obstacle_pass",
       ROUTE,
       [](const Json& m) { return has_record(m, "pickups", cell(0, 3), "value", 1); }},
      {"trap replaces the pickup there",
       {{0, 3, "pickup:clock"}},
       0,
       3,
       "pickup:trap",
       ROUTE,
       [](const Json& m) {
         // The size is checked too, because a trap added beside the clock would pass the record
         // check alone.
         return has_record(m, "pickups", cell(0, 3), "kind", "trap") && m["pickups"].size() == 1;
       }},
      {"an id in no table", {}, 0, 3, "eraser", ROUTE, nullptr},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingEditor editor(dir.path());
    editor.controller.set_editor_map(road_board());
    for (const auto& [r, col, tool] : c.before)
      editor.controller._edit_map_cell(r, col, tool, Json());
    // Copied after the preparatory edits, so a refusal is measured against the board as it stood
    // just before the tested edit.
    Json before = editor.controller.editor_map();
    editor.controller._edit_map_cell(c.row, c.col, c.tool, Json());
    EXPECT_EQ(editor.message(), c.message);
    // An empty `std::function` counts as false and sends the row to the comparison of maps.
    // Unknown tool ids land there as well: they change nothing, yet are still answered with the
    // route message.
    if (c.changed) {
      EXPECT_TRUE(c.changed(editor.controller.editor_map()))
          << editor.controller.editor_map().dump();
    } else {
      EXPECT_EQ(without_route(editor.controller.editor_map()), without_route(before));
    }
  }
}

TEST(EditorCells, FootprintsAtTheEdges) {
  struct Case {
    const char* style;
    GridCell at;
    // A footprint that would pass the last row or column is moved back. farm_01 at [2,4] on 5
    // columns would need column 5, so it covers columns 3 and 4. CORREIOS at [4,4] moves back both
    // ways and starts at [3,3].
    int rows, cols;
    std::vector<GridCell> cells;
  };
  std::vector<Case> cases = {
      {"farm_01", {2, 4}, 5, 5, {{2, 3}, {2, 4}}},
      {"farm_02", {0, 0}, 5, 5, {{0, 0}, {0, 1}}},
      {OFICINA, {1, 6}, 3, 7, {{1, 5}, {1, 6}}},
      {PARK, {2, 2}, 5, 5, {{2, 2}, {2, 3}}},
      {CORREIOS, {4, 4}, 5, 5, {{3, 3}, {3, 4}, {4, 3}, {4, 4}}},
      {CORREIOS, {0, 0}, 5, 5, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
      {CORREIOS, {2, 6}, 3, 7, {{1, 5}, {1, 6}, {2, 5}, {2, 6}}},
      {"farm", {4, 4}, 5, 5, {{4, 4}}},
      {"biome:neve/marco.glb", {4, 4}, 5, 5, {{4, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    // The order of the cells counts, row by row from the anchor. The boards of 3 by 7 would show
    // rows and columns being swapped.
    EXPECT_EQ(EditorCells::wall_footprint(c.at, c.style, c.rows, c.cols), c.cells);
  }
}

TEST(EditorCells, TwoCellPieceOnTheLastColumnIsAnchoredOnItsFirstCell) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.open();
  editor.controller._edit_map_cell(2, 4, "farm_01", editor.screen_map());
  const Json& piece = editor.controller.editor_map()["wall_styles"].back();
  EXPECT_EQ(piece["at"], cell(2, 3));
  EXPECT_EQ(piece["footprint"], Json::array({cell(2, 3), cell(2, 4)}));
  EXPECT_TRUE(has_any_at(editor.controller.editor_map(), "walls", cell(2, 3)));

  editor.controller._edit_map_cell(4, 4, CORREIOS, editor.screen_map());
  EXPECT_EQ(editor.controller.editor_map()["wall_styles"].back()["footprint"],
            Json::array({cell(3, 3), cell(3, 4), cell(4, 3), cell(4, 4)}));
  EXPECT_EQ(editor.message(), "Peça colocada.");
}

TEST(EditorCells, TwoCellPieceWhoseSecondCellIsTheGoalIsRefused) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.open();
  Json before = editor.controller.editor_map();
  // The starter map's goal is at [0,2]. The clicked cell [0,1] is not the goal, but a piece of two
  // cells also needs [0,2]. The 2 in the message is the size of the footprint, where the one-cell
  // building in the table gives 1.
  editor.controller._edit_map_cell(0, 1, "farm_02", editor.screen_map());
  EXPECT_EQ(editor.message(), "Esse bloco ocupa 2 casas; mantém A, B e C livres.");
  // Here the whole map is compared, route included. A refusal also plays no cue and leaves no step
  // to undo.
  EXPECT_EQ(editor.controller.editor_map(), before);
  EXPECT_TRUE(editor.cues.empty());
  EXPECT_FALSE(editor.can_undo);
}

TEST(EditorCells, ErasingEitherCellClearsTheWholePiece) {
  for (GridCell erased : {GridCell{4, 3}, GridCell{4, 4}}) {
    TempDir dir;
    RecordingEditor editor(dir.path());
    editor.open();
    editor.controller._edit_map_cell(4, 3, "farm_01", editor.screen_map());
    // Without this, the checks after the erase could pass on a second cell that had not been
    // closed in the first place.
    ASSERT_TRUE(has_any_at(editor.controller.editor_map(), "walls", cell(4, 4)));
    editor.controller._edit_map_cell(erased.row, erased.col, "erase", editor.screen_map());
    EXPECT_FALSE(has_any_at(editor.controller.editor_map(), "walls", cell(4, 3)));
    EXPECT_FALSE(has_any_at(editor.controller.editor_map(), "walls", cell(4, 4)));
    EXPECT_FALSE(
        has_record(editor.controller.editor_map(), "wall_styles", cell(4, 3), "style", "farm_01"));
    EXPECT_THAT(editor.cues, ElementsAre("editor_place", "editor_remove"));
  }
}

TEST(EditorCells, PlacingOverPartOfAPieceClearsThatPiece) {
  Json map = road_board();
  EditorCells::place_wall(map, {0, 3}, "farm_01");
  // The rock lands on the second cell of the farm, not on its anchor, so the old piece has to be
  // found through its footprint. Clearing only [0,4] would leave [0,3] closed by half a piece.
  EditorCells::place_wall(map, {0, 4}, "rock");
  EXPECT_FALSE(has_any_at(map, "walls", cell(0, 3)));
  EXPECT_TRUE(has_record(map, "wall_styles", cell(0, 4), "style", "rock"));
  EXPECT_EQ(map["wall_styles"].size(), 1u);
}

TEST(EditorCells, StarterMapRouteAndMessage) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.open();
  // Seven cells lead from A at [4,2] to the goal at [0,2], each next to the one before. The status
  // counts the 6 moves between them, while the message after an edit counts the 7 cells.
  EXPECT_EQ(editor.controller.editor_map()["route"],
            Json::array({cell(4, 2), cell(3, 2), cell(3, 3), cell(2, 3), cell(1, 3), cell(0, 3),
                         cell(0, 2)}));
  EXPECT_EQ(editor.status(),
            "Escolha uma ferramenta e experimente as peças do pack 3D.\n"
            "Rota de 6 passos · 20 L");
  editor.controller._edit_map_cell(4, 0, "landmark:station", editor.screen_map());
  EXPECT_EQ(editor.message(), "Rota válida: 7 casas.");
  EXPECT_TRUE(editor.suggested_route);
  // The board shows a preview copy without playable traffic.
  EXPECT_EQ(editor.board_levels.back()["id"], "editor_preview");
  EXPECT_EQ(editor.board_levels.back()["district"], "ATELIÊ · PRÉVIA");
}

TEST(EditorCells, StopsItemsAndFuelValues) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.open();
  // Moving the start onto an item keeps the item.
  editor.controller._edit_map_cell(2, 3, "start", editor.screen_map());
  EXPECT_EQ(editor.controller.editor_map()["start"], cell(2, 3));
  EXPECT_TRUE(has_any_at(editor.controller.editor_map(), "pickups", cell(2, 3)));
  // A fuel can takes the can value of the moment; a later change leaves it.
  Json form = editor.screen_map();
  form["fuel_value"] = 3;
  editor.controller._edit_map_cell(4, 0, "pickup:fuel", form);
  EXPECT_TRUE(has_record(editor.controller.editor_map(), "pickups", cell(4, 0), "value", 3));
  form = editor.screen_map();
  form["fuel_value"] = 5;
  // An edit of another cell hands over the form with its new value, 5. The can keeps 3 because the
  // value was written into its own record when it was placed.
  editor.controller._edit_map_cell(0, 0, "road", form);
  EXPECT_TRUE(has_record(editor.controller.editor_map(), "pickups", cell(4, 0), "value", 3));
  // Erasing the only checkpoint: the goal is the next destination again.
  editor.controller._edit_map_cell(2, 0, "checkpoint", editor.screen_map());
  ASSERT_EQ(editor.controller.editor_map()["checkpoints"].size(), 1u);
  editor.controller._edit_map_cell(2, 0, "erase", editor.screen_map());
  EXPECT_TRUE(editor.controller.editor_map()["checkpoints"].empty());
}

TEST(EditorCells, EnvironmentProfiles) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.open();
  editor.controller._set_editor_environment("city_night", editor.screen_map());
  EXPECT_EQ(editor.controller.editor_map()["theme"], "city");
  EXPECT_EQ(editor.controller.editor_map()["lighting"], "night");
  EXPECT_EQ(editor.message(), "Ambiente: Cidade noturna.");
  EXPECT_EQ(editor.controller.editor_history().undo_size(), 1u);
  // The profile the map already has changes nothing and records nothing.
  editor.controller._set_editor_environment("city_night", editor.screen_map());
  EXPECT_EQ(editor.controller.editor_history().undo_size(), 1u);
  // Unknown profiles and empty maps are ignored without a message.
  size_t refreshes = editor.shown.size();
  // The two calls are turned away for different reasons, an unknown profile on a good map and then
  // an empty map. The unchanged size of `shown` proves that neither refreshed the screen.
  editor.controller._set_editor_environment("desert", editor.screen_map());
  editor.controller._set_editor_environment("neve", Json::object());
  EXPECT_EQ(editor.shown.size(), refreshes);
}

TEST(EditorCells, NormalisingPiecesRepairsAnchorsAndDropsBrokenOnes) {
  Json map = road_board();
  // Four entries go in and two come out, in their old order. The third lists three cells that do
  // not fill a rectangle, and the last is not an object.
  map["wall_styles"] = Json::array({
      Json{{"at", cell(0, 4)}, {"style", "farm_01"}},  // derived: anchored back to column 3
      Json{{"at", cell(2, 3)}, {"style", "hedge"}},    // one cell, left as it is
      Json{{"at", cell(3, 3)},
           {"style", "x"},
           {"footprint", Json::array({cell(3, 3), cell(3, 4), cell(4, 4)})}},
      "not a record",
  });
  EditorCells::normalize_wall_footprints(map);
  ASSERT_EQ(map["wall_styles"].size(), 2u);
  EXPECT_EQ(map["wall_styles"][0]["at"], cell(0, 3));
  // [0,4] is not among the board's own walls, so finding it shows that the repair also closes the
  // cells of a footprint it derives.
  EXPECT_TRUE(has_any_at(map, "walls", cell(0, 4)));
  EXPECT_EQ(map["wall_styles"][1]["style"], "hedge");
}

}  // namespace
}  // namespace velmor::testing

namespace velmor::testing {
namespace {

TEST(EditorTexts, SentencesThatCountTakeThePluralFormOfTheirNumber) {
  load_source_translations();
  ui::PoTable table;
  table.locale = "xx";
  // The sentence is in both lists. The plain translation would read "7 square", so the plural
  // forms must win: the first serves 1 and the second serves 7. The number both picks the form and
  // fills the %d.
  table.entries = {{"Rota válida: %d casas.", "Route: %d square."}};
  table.plurals = {{"Rota válida: %d casas.", {"Route: %d square.", "Route: %d squares."}}};
  ui::translation_server().add_table("xx", std::move(table));
  ui::translation_server().set_locale("xx");
  EXPECT_EQ(EditorText::tr("Rota válida: %d casas.", {int64_t{1}}), "Route: 1 square.");
  EXPECT_EQ(EditorText::tr("Rota válida: %d casas.", {int64_t{7}}), "Route: 7 squares.");
  EXPECT_EQ(EditorText::tr("Peça colocada."), "Peça colocada.");
  // The translation server is shared, so the locale is put back for tests that compare Portuguese
  // messages. A failed EXPECT does not end a test, so this line is still reached.
  ui::translation_server().set_locale("pt_BR");
}

}  // namespace
}  // namespace velmor::testing
