// The atelier's panels on the real game UI and the real editor controller: a two-vehicle
// circuit drawn in the traffic panel is committed, undone and redone as one step, two phase
// tips are applied, and the test drive shows the tips first and runs the vehicles.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "presentation/atelier/game_ui_editor.h"
#include "presentation/ui/game_ui_fixture.h"
#include "shell/atelier/editor_test_support.h"

namespace velmor::testing {
namespace {

// The recording host, with the editor's screen calls reaching the real game UI.
class UiHost : public RecordingEditor {
 public:
  UiHost(const std::filesystem::path& dir, VelmorGameUI& ui) : RecordingEditor(dir), ui(ui) {}
  std::string ui_screen() const override { return ui.screen; }
  void show_map_editor(const Json& map, const std::vector<std::string>& saved,
                       const std::string& status) override {
    RecordingEditor::show_map_editor(map, saved, status);
    ui.show_map_editor(map, saved, status);
  }
  void set_editor_history_available(bool undo, bool redo) override {
    RecordingEditor::set_editor_history_available(undo, redo);
    ui.set_editor_history_available(undo, redo);
  }
  void set_editor_traffic_handler(TrafficCommit commit) override {
    RecordingEditor::set_editor_traffic_handler(commit);
    ui.set_editor_traffic_handler(std::move(commit));
  }
  bool phase_tips_need_intro(const Json& level) const override {
    return ui.phase_tips_need_intro(level);
  }
  void show_preview(const Json& level, int index) override {
    RecordingEditor::show_preview(level, index);
    ui.screen = "preview";
  }
  void show_game(VelmorSession& attempt, int index) override {
    RecordingEditor::show_game(attempt, index);
    ui.screen = "game";
  }
  VelmorGameUI& ui;
};

class EditorPanelsOnTheController : public GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    make_ui();
    layout_at({1280, 800});
    host = std::make_unique<UiHost>(data.path() / "atelier", *ui);
    connections.push_back(ui->editor_history_requested.connect([this](bool redo, const Json& map) {
      host->controller._restore_editor_change(redo, map);
    }));
    connections.push_back(ui->editor_play_requested.connect(
        [this](const Json& map) { host->controller._play_editor_map(map); }));
    host->open();
    frame();
  }
  ui::Button* button(const std::string& name) { return find<ui::Button>(name); }
  void press_cell(int r, int c) {
    button("TrafficCell_" + std::to_string(r) + "_" + std::to_string(c))->activate();
  }
  size_t vehicles() const {
    return json::get_array(host->controller.editor_map(), "traffic").size();
  }
  std::unique_ptr<UiHost> host;
  std::vector<Connection> connections;
};

TEST_F(EditorPanelsOnTheController, CircuitCommitUndoRedoTipsAndATestDriveWithTraffic) {
  ASSERT_EQ(ui->screen, "editor");
  ASSERT_EQ(vehicles(), 0u);

  // Two vehicles on the starter map's top and bottom streets.
  // The starter map's automatic cars open the decorative group; the circuits are playable ones.
  button("EditorTrafficShortcut")->activate();
  frame();
  button("TrafficPlayableGroup")->activate();
  button("TrafficAdd")->activate();
  press_cell(0, 0);
  press_cell(0, 4);
  button("TrafficAdd")->activate();
  press_cell(4, 0);
  press_cell(4, 4);
  ASSERT_FALSE(button("TrafficApply")->disabled());
  button("TrafficApply")->activate();

  frame();
  EXPECT_EQ(vehicles(), 2u);
  EXPECT_EQ(host->message(), "Trânsito salvo.");
  EXPECT_TRUE(host->can_undo);

  button("EditorUndo")->activate();
  frame();
  EXPECT_EQ(vehicles(), 0u);
  button("EditorRedo")->activate();
  frame();
  EXPECT_EQ(vehicles(), 2u);

  // Two tips, applied to the screen's map and carried by the next notification.
  ui->editor()._open_tip_editor();
  frame();
  for (const char* title : {"Galão", "Escudo"}) {
    button("PhaseTipAdd")->activate();
    auto* field = find<ui::LineEdit>("PhaseTipTitle");
    field->set_text(title);
    field->text_changed.emit(title);
    auto* body = find<ui::LineEdit>("PhaseTipBody");
    body->set_text("Explica a peça.");
    body->text_changed.emit("Explica a peça.");
  }
  button("PhaseTipApply")->activate();
  frame();
  ASSERT_EQ(ui->editor().editor_current_map()["phase_tips"].size(), 2u);

  // The test drive: the briefing comes first for the tips, then planning with both vehicles.
  button("EditorPlay")->activate();
  frame();
  ASSERT_FALSE(host->previews.empty());
  EXPECT_EQ(host->previews.back()["phase_tips"].size(), 2u);
  host->controller._begin_editor_planning();
  ASSERT_NE(host->session(), nullptr);
  EXPECT_EQ(host->session()->traffic().vehicle_count(), 2);
  std::vector<TrafficVehicleState> start = host->session()->traffic_at_replay(0);
  std::vector<TrafficVehicleState> later = host->session()->traffic_at_replay(12);
  ASSERT_EQ(start.size(), 2u);
  ASSERT_EQ(later.size(), 2u);
  bool moved = false;
  for (size_t i = 0; i < start.size(); ++i)
    moved = moved || !(start[i].from == later[i].from && start[i].progress == later[i].progress);
  EXPECT_TRUE(moved);
}

}  // namespace
}  // namespace velmor::testing
