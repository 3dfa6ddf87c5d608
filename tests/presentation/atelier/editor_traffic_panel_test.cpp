// The atelier's traffic overlay as the editor screen opens it: drawing circuits, the checks
// that keep an invalid copy from being applied, and what an apply hands to the controller.
#include "presentation/atelier/editor_traffic_panel.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "presentation/atelier/editor_picker.h"
#include "presentation/atelier/game_ui_editor.h"
#include "presentation/ui/game_ui_fixture.h"

namespace velmor::testing {
namespace {

// Row first, then column, as the map's lists store a cell: cell(4, 0) is the first cell of the
// last row.
Json cell(int r, int c) { return Json::array({r, c}); }

// 5 x 5, the middle cell a wall, no decorative traffic of its own.
Json board() {
  return {{"name", "Porto"},
          {"rows", 5},
          {"cols", 5},
          {"theme", "village"},
          {"start", cell(4, 0)},
          {"goal", cell(0, 0)},
          {"checkpoints", Json::array()},
          {"route", Json::array()},
          {"walls", Json::array({cell(2, 2)})},
          {"decorative_traffic", Json::array()},
          {"initial_fuel", 5},
          {"fuel_value", 1},
          {"seconds", 90}};
}

// Each test opens the overlay with open(), works its named controls and then reads status(),
// playable() or the maps collected in drafts. The base SetUp has to run before make_ui().
class TrafficPanelTest : public GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    make_ui();
    layout_at({1280, 800});
  }
  // A test may call this twice to continue with another map; drafts is not cleared in between, so
  // its size counts the applies of the whole test.
  void open(const Json& map) {
    ui->show_map_editor(map, {}, "");
    // The draft comes in by reference; storing a copy lets a test inspect it after the overlay has
    // closed.
    ui->set_editor_traffic_handler([this](const Json& draft) { drafts.push_back(draft); });
    frame();
    ui->editor()._open_traffic_panel();
    frame();
  }
  TrafficPanel& panel() { return ui->editor().traffic_panel(); }
  ui::Button* button(const std::string& name) { return find<ui::Button>(name); }
  ui::Button* cell_button(int r, int c) {
    return button("TrafficCell_" + std::to_string(r) + "_" + std::to_string(c));
  }
  // Dereferences the label without a check, so the overlay must be open. An empty text means the
  // copy can be applied.
  std::string status() { return find<ui::Label>("TrafficStatus")->text(); }
  // Presses the cells in the order given, which is the order the waypoints are numbered in. A
  // vehicle must be selected first; pressing TrafficAdd sees to that.
  void circuit(std::initializer_list<std::pair<int, int>> cells) {
    for (auto [r, c] : cells) cell_button(r, c)->activate();
  }
  std::vector<Json> drafts;
};

TEST_F(TrafficPanelTest, TwoVehicleCircuitIsCommittedAsTheFiveListsAndOnlyOnApply) {
  open(board());
  EXPECT_FALSE(panel().editing_decorative());
  // With no vehicle on the map there is nothing to choose, so the picker is disabled.
  EXPECT_TRUE(find<EditorPicker>("TrafficVehicle")->disabled());

  button("TrafficAdd")->activate();
  EXPECT_EQ(status(), "AT_TRAFFIC_INVALID");  // a new vehicle has no circuit yet
  EXPECT_TRUE(button("TrafficApply")->disabled());
  circuit({{0, 1}, {0, 4}});
  EXPECT_EQ(status(), "");
  EXPECT_EQ(cell_button(0, 1)->text(), "1");
  EXPECT_EQ(cell_button(0, 4)->text(), "2");
  // (0,2) was never pressed: the dot marks a cell the circuit passes through between waypoints 1
  // and 2.
  EXPECT_EQ(cell_button(0, 2)->text(), "\u00b7");
  EXPECT_EQ(cell_button(4, 0)->text(), "A");
  EXPECT_EQ(cell_button(0, 0)->text(), "B");  // the goal of a map without checkpoints
  EXPECT_TRUE(cell_button(2, 2)->disabled());

  button("TrafficAdd")->activate();
  // Emits the picker's signal directly instead of opening its list. Item 4 is the kind stored
  // below as "bus"; the first vehicle keeps the default, "sedan".
  find<EditorPicker>("TrafficKind")->item_selected.emit(4);
  circuit({{4, 1}, {4, 4}});
  find<EditorPicker>("TrafficStopCell")->item_selected.emit(2);
  EXPECT_TRUE(drafts.empty());
  button("TrafficApply")->activate();
  ASSERT_EQ(drafts.size(), 1u);
  const Json& map = drafts[0];
  EXPECT_EQ(map["traffic"], Json::array({Json::array({cell(0, 1), cell(0, 4)}),
                                         Json::array({cell(4, 1), cell(4, 4)})}));
  EXPECT_EQ(map["traffic_types"], Json::array({"sedan", "bus"}));
  // The first vehicle has no stop: the stop list keeps its place with null.
  ASSERT_EQ(map["traffic_stops"].size(), 2u);
  EXPECT_TRUE(map["traffic_stops"][0].is_null());
  // No beats were entered, so 4 is what a newly chosen stop starts with.
  EXPECT_EQ(map["traffic_stops"][1]["beats"], 4);
  // A map that never had this list stays without it while no vehicle sets a pace. A map that came
  // with the list gets it back empty, as the stop test below shows.
  EXPECT_FALSE(map.contains("traffic_beats_each"));
  EXPECT_FALSE(map.contains("decorative_traffic") && map["decorative_traffic"] != Json::array());
  EXPECT_EQ(map["name"], "Porto");
  EXPECT_FALSE(ui->editor().traffic_panel().playable().empty());
  EXPECT_EQ(find<ui::Control>("TrafficPanel"), nullptr);  // the overlay closed
}

TEST_F(TrafficPanelTest, WaypointRulesAndWhatMakesTheCopyInvalid) {
  open(board());
  button("TrafficAdd")->activate();
  // Pressing the last waypoint again adds nothing, but returning to it later does: (0,1), (0,1),
  // (0,3), (0,1) gives a route of three.
  circuit({{0, 1}, {0, 1}});
  EXPECT_EQ(panel().playable()[0]["route"], Json::array({cell(0, 1)}));  // once
  EXPECT_EQ(status(), "AT_TRAFFIC_INVALID");                             // one cell is no circuit
  circuit({{0, 3}, {0, 1}});
  EXPECT_EQ(panel().playable()[0]["route"].size(), 3u);
  EXPECT_EQ(status(), "");

  // Walls that cut two waypoints apart leave no circuit: numbers, no dots, invalid.
  Json cut = board();
  // Column 2 is walled in all five rows, so columns 0 and 4 cannot reach each other.
  cut["walls"] = Json::array({cell(0, 2), cell(1, 2), cell(2, 2), cell(3, 2), cell(4, 2)});
  open(cut);
  button("TrafficAdd")->activate();
  circuit({{1, 0}, {1, 4}});
  EXPECT_EQ(cell_button(1, 0)->text(), "1");
  EXPECT_EQ(cell_button(1, 4)->text(), "2");
  EXPECT_EQ(cell_button(1, 1)->text(), "");
  EXPECT_EQ(status(), "AT_TRAFFIC_INVALID");
  // Pressing Apply on an invalid copy must neither deliver a draft nor close the overlay.
  button("TrafficApply")->activate();
  EXPECT_TRUE(drafts.empty());
  EXPECT_NE(find<ui::Control>("TrafficPanel"), nullptr);
}

TEST_F(TrafficPanelTest, StopLeavesWithItsCellAndZeroPaceOrOffsetStoreNothing) {
  Json map = board();
  map["traffic"] = Json::array({Json::array({cell(0, 1), cell(0, 4), cell(3, 4)})});
  map["traffic_stops"] = Json::array({Json{{"at", cell(3, 4)}, {"beats", 6}}});
  map["traffic_beats_each"] = Json::array({3});
  map["traffic_offsets"] = Json::array({2.5});
  open(map);
  // Opening selects the first vehicle, so the stop, pace and offset calls below act on it.
  ASSERT_EQ(panel().selected(), 0);
  EXPECT_GT(panel().stop_item(), 0);
  // Row 3 is the letter D and column 4 counts as 5, hence "D5".
  EXPECT_EQ(find<EditorPicker>("TrafficStopCell")->item_text(panel().stop_item()), "D5");

  button("TrafficPop")->activate();  // (3,4) is no longer on the circuit
  EXPECT_TRUE(panel().playable()[0]["stop"].is_null());
  // Item 0 of the stop picker stands for no stop.
  EXPECT_EQ(find<EditorPicker>("TrafficStopCell")->selected(), 0);
  // Zero is not stored as a number: it clears the value to null.
  panel().set_pace(0);
  panel().set_offset(0);
  EXPECT_TRUE(panel().playable()[0]["pace"].is_null());
  EXPECT_TRUE(panel().playable()[0]["offset"].is_null());
  button("TrafficApply")->activate();
  ASSERT_EQ(drafts.size(), 1u);
  // When no vehicle has a value the whole list collapses to empty, not to [null]. Null only holds
  // a place when another vehicle has a value, as with the two-vehicle stops above.
  EXPECT_EQ(drafts[0]["traffic_beats_each"], Json::array());
  EXPECT_EQ(drafts[0]["traffic_stops"], Json::array());
  EXPECT_EQ(drafts[0]["traffic_offsets"], Json::array());
}

TEST_F(TrafficPanelTest, AutomaticDecorativeCarsAreWrittenOnlyWhenChanged) {
  Json map = board();
  // A missing key and an empty list differ: without the key the panel fills in automatic cars,
  // while the empty list of board() means none.
  map.erase("decorative_traffic");
  map["walls"] = Json::array();
  open(map);
  ASSERT_TRUE(panel().editing_decorative());
  // The number of automatic cars is not fixed here; the later checks compare against whatever was
  // found.
  const size_t cars = panel().decorative().size();
  ASSERT_GE(cars, 1u);
  button("TrafficApply")->activate();  // untouched: nothing to write, the overlay closes
  EXPECT_TRUE(drafts.empty());
  EXPECT_EQ(find<ui::Control>("TrafficPanel"), nullptr);

  ui->editor()._open_traffic_panel();
  frame();
  panel().set_speed(1.0);
  button("TrafficApply")->activate();
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_EQ(drafts[0]["decorative_traffic"].size(), cars);
  EXPECT_EQ(drafts[0]["decorative_traffic"][0]["speed"], 1.0);

  ui->editor()._open_traffic_panel();
  frame();
  for (size_t i = 0; i < cars; ++i) button("TrafficRemove")->activate();
  button("TrafficApply")->activate();
  ASSERT_EQ(drafts.size(), 2u);
  // The empty list has to be written out, because dropping the key would bring the automatic cars
  // back.
  EXPECT_EQ(drafts[1]["decorative_traffic"], Json::array());
}

TEST_F(TrafficPanelTest, ASignalCrossingKeepsTheDecorativeGroupShut) {
  Json map = board();
  map.erase("decorative_traffic");
  // The key is missing here too, yet the signal keeps automatic cars from being filled in and the
  // group from being opened.
  map["road_features"] = Json::array({Json{{"at", cell(1, 1)}, {"kind", "signal"}}});
  open(map);
  EXPECT_FALSE(panel().editing_decorative());
  EXPECT_TRUE(panel().decorative().empty());
  EXPECT_TRUE(button("TrafficDecorativeGroup")->disabled());
}

TEST(TrafficCellNames, RowLetterAndColumnFromOne) {
  EXPECT_EQ(TrafficPanel::cell_name(0, 0), "A1");
  EXPECT_EQ(TrafficPanel::cell_name(1, 2), "B3");
  // The column is written as a plain number, so index 9 takes two digits.
  EXPECT_EQ(TrafficPanel::cell_name(2, 9), "C10");
}

}  // namespace
}  // namespace velmor::testing
