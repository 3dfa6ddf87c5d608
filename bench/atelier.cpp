// The atelier's cost of one cell edit on a 15 x 15 map: the controller's change and route
// search, the editor screen's in-place refresh (fields, every cell restyled, palette marks)
// with its layout, and the board preview's rebuild. The board rebuilds synchronously when the
// controller presents the map, so the edit is on the very next drawn frame ("board_frames").
#include <benchmark/benchmark.h>

#include "engine/core/files.h"
#include "engine/core/package_root.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/fake_device_queries.h"
#include "engine/ui/ui_root.h"
#include "presentation/board/velmor_board_view.h"
#include "presentation/ui/game_ui.h"
#include "presentation/ui/localization.h"
#include "shell/atelier/main_map_editor_cells.h"
#include "shell/atelier/main_map_editor_records.h"
#include "shell/atelier/main_map_editor_routes.h"

namespace {

using namespace velmor;

Json big_map() {
  Json map = EditorCells::new_editor_map();
  EditorRoutes::resize(map, 15, 15);
  map["route"] = EditorRecords::cells_json(EditorRoutes::find_path(map));
  return map;
}

struct Atelier {
  SceneTree tree;
  ui::UiRoot* root = nullptr;
  VelmorGameUI* ui = nullptr;
  FakeDeviceQueries device;
  Json map = big_map();

  Atelier() {
    static bool tables = [] {
      init_package_roots();
      return Localization::load_tables() > 0;
    }();
    (void)tables;
    root = tree.root()->make_child<ui::UiRoot>();
    root->set_window_size(ui::Vec2(1280, 800));
    auto made = std::make_unique<VelmorGameUI>();
    made->set_device_queries(device);
    ui = root->add_child(std::move(made));
    ui->set_layout_size_override(ui::Vec2(1280, 800));
    tree.process_frame(0.02);
    ui->show_map_editor(map, {"um", "dois"}, "Pronto.");
    root->update_layout();
  }
  // One edit as the controller makes it: a wall on or off the cell, the route again.
  void edit(int step) {
    EditorCells::apply_tool(map, {step % 15, (step / 15) % 15}, step % 2 ? "building" : "road");
    map["route"] = EditorRecords::cells_json(EditorRoutes::find_path(map));
  }
};

void BM_EditorScreenRefreshAfterOneCellEdit(benchmark::State& state) {
  Atelier a;
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    a.edit(step++);
    state.ResumeTiming();
    a.ui->show_map_editor(a.map, {"um", "dois"}, "Casa colocada.");
    a.root->update_layout();
  }
  state.counters["cells_restyled_per_edit"] =
      static_cast<double>(a.ui->editor().grid_cells_restyled()) /
      std::max<int64_t>(1, state.iterations());
  state.counters["cells_created"] = a.ui->editor().grid_cells_created();
}
BENCHMARK(BM_EditorScreenRefreshAfterOneCellEdit)->Unit(benchmark::kMillisecond);

void BM_EditorCellEditToRefreshedScreenAndBoard(benchmark::State& state) {
  Atelier a;
  auto* board = a.tree.root()->make_child<VelmorBoardView>();
  board->show_level(EditorRoutes::board_preview(a.map));
  int step = 0;
  int frames = 0;
  for (auto _ : state) {
    a.edit(step++);
    a.ui->show_map_editor(a.map, {"um", "dois"}, "Casa colocada.");
    a.root->update_layout();
    board->show_level(EditorRoutes::board_preview(a.map));
    // Frames until the board holds the edited map: it is built by the call above.
    frames = 0;
    while (board->state().level != EditorRoutes::board_preview(a.map) && frames < 60) {
      a.tree.process_frame(1.0 / 60.0);
      ++frames;
    }
  }
  state.counters["board_frames"] = frames + 1;  // drawn on the next frame
}
BENCHMARK(BM_EditorCellEditToRefreshedScreenAndBoard)->Unit(benchmark::kMillisecond);

}  // namespace
