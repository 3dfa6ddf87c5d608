// The endless board. BM_EndlessBoardFrame draws a running endless run's board at 1280 x 800
// with sun shadows, the van driving its clean route through block after block, and reports the
// CPU time and the draw calls of a frame (compare BM_BuiltBoardFrame of bench_board, a campaign
// frame). BM_EndlessScreenFrame draws the whole endless screen the same way: the board through
// its live view into its own target, then the screen's canvas over it. BM_EndlessBlockBuild
// reports the largest CPU time one frame's build slice (two rows) took while the run laid new
// blocks ahead, and the time of the snap that builds the first blocks after a reset.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

#include "domain/endless/endless_run.h"
#include "engine/core/scene_tree.h"
#include "engine/core/user_args.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/camera3d.h"
#include "engine/render/renderer3d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/label_3d_renderer.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/world_view.h"
#include "offscreen_window.h"
#include "presentation/endless/endless_board.h"
#include "presentation/endless/endless_pilot.h"
#include "presentation/ui/localization.h"

using namespace velmor;

namespace {

// One fixed seed for every start, restarts included, so repeated measurements ask for the same
// run.
constexpr int64_t SEED = 642817;

// CPU time of the calling thread alone: work on other threads, such as a software rasteriser's, is
// not in it. Only differences of two readings mean anything; 2 s and 500000 ns read as 2000.5.
double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Keeps a run driving: whenever the van stands, it queues the clean route to the next delivery
// and launches.
void keep_driving(EndlessRun& run) {
  if (run.driving || !run.loss_reason.empty()) return;
  if (!run.offered_modifiers.empty()) run.choose_modifier(run.offered_modifiers.front());
  // The block is looked up by the number of deliveries made. Until a block with that key exists
  // the van stays put, and the next frame tries again.
  auto block = run.blocks.find(run.checkpoints);
  if (block == run.blocks.end()) return;
  std::vector<EndlessCell> path;
  // Route cells count rows from their own block's start, and blocks are 8 rows apart: after 3
  // deliveries, local row 2 becomes row 26, comparable with the run's endpoint.
  for (const EndlessCell& local : block->second.routes.front())
    path.push_back({local.lane, static_cast<int>(local.row + 8 * run.checkpoints)});
  auto at = std::find(path.begin(), path.end(), run.endpoint());
  // Starts just past the endpoint when it lies on the route, otherwise at the route's first cell.
  // Each order is a step relative to the endpoint, read anew for every cell; the first refusal
  // ends the queueing, and what was accepted is launched.
  for (auto it = at == path.end() ? path.begin() : at + 1; it != path.end(); ++it)
    if (!run.queue(*it - run.endpoint())) break;
  run.launch();
}

// One frame of the run on the board, as the endless screen's loop hands it over.
struct Driver {
  EndlessRun& run;
  EndlessBoard& board;
  // The last revisions handed to the board. At -1 they match no revision counted from zero, so the
  // first frame sends both features and blocks.
  int64_t graph = -1;
  int64_t features = -1;
  void frame(double delta) {
    keep_driving(run);
    run.tick(delta);
    // Features and blocks go to the board only when their revision moved; pose and plan go every
    // frame.
    if (run.features_revision != features) {
      features = run.features_revision;
      board.set_spent_features(run.spent_features);
    }
    if (run.graph_revision != graph) {
      graph = run.graph_revision;
      board.sync_blocks(run.blocks, run.leading_block);
    }
    board.update_pose(run.position_in_cells(), run.cell - run.previous_cell, delta);
    board.set_plan(run.plan_cells());
    if (run.local_modifiers) board.update_traffic(run.traffic_clock);
  }
};

void BM_EndlessBoardFrame(benchmark::State& state) {
  SdlPlatform platform;
  if (!bench::open_offscreen_window(platform, state)) return;
  GlDevice& device = *platform.gl_device();
  {
    // The GL objects live in this inner scope, so they are destroyed while the platform still
    // holds the context.
    Renderer3D renderer(device);
    GlRenderTarget target(1280, 800);
    device.bind_target(&target);
    SceneTree tree;
    auto* board = tree.root()->add_child(std::make_unique<EndlessBoard>());
    board->view().set_viewport_size({1280.0f, 800.0f});
    EndlessRun run;
    run.start(SEED, false, true, true);
    board->reset(true);
    Driver driver{run, *board};
    // Three untimed frames first, so that first-use work such as the initial block build stays out
    // of the averages.
    for (int i = 0; i < 3; ++i) {
      tree.process_frame(1.0 / 60.0);
      driver.frame(1.0 / 60.0);
      renderer.render(board, board->camera());
      glFinish();
      tree.frame_drawn();
    }
    double cpu = 0.0;
    int frames = 0;
    for (auto _ : state) {
      const double before = thread_cpu_ms();
      tree.process_frame(1.0 / 60.0);
      driver.frame(1.0 / 60.0);
      renderer.render(board, board->camera());
      // Waits for the picture, so a frame's time includes its drawing rather than just the issuing
      // of commands.
      glFinish();
      tree.frame_drawn();
      cpu += thread_cpu_ms() - before;
      ++frames;
      // A lost run starts over outside the CPU sum, though still within the benchmark's wall time.
      // Both revisions go back to -1, or the new run's could equal the old ones and the reset
      // board would get no blocks.
      if (!run.loss_reason.empty()) {
        run.start(SEED, false, true, true);
        board->reset(true);
        driver.graph = driver.features = -1;
      }
    }
    const RenderStats& s = renderer.stats();
    state.counters["cpu_ms_per_frame"] = frames ? cpu / frames : 0.0;
    state.counters["draw_calls"] = s.draw_calls;
    state.counters["shadow_draw_calls"] = s.shadow_draw_calls;
    state.counters["batches"] = s.batches;
    state.counters["instances"] = s.instances;
    // Deliveries of the run in progress at the end, not a total over restarts.
    state.counters["deliveries"] = run.checkpoints;
    state.SetLabel(device.renderer_name());
    device.bind_target(nullptr);
  }
}
BENCHMARK(BM_EndlessBoardFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_EndlessScreenFrame(benchmark::State& state) {
  SdlPlatform platform;
  if (!bench::open_offscreen_window(platform, state)) return;
  GlDevice& device = *platform.gl_device();
  Localization::load_tables();
  // The arguments are global to the process, so they are emptied again at the end for the
  // benchmarks that follow.
  set_user_args({"--no-preparacao"});
  {
    Renderer3D renderer(device);
    ui::Label3DRenderer labels;
    ui::Canvas canvas;
    ui::CanvasRenderer canvas_renderer;
    GlRenderTarget target(1280, 800);
    SceneTree tree;
    auto* root = tree.root()->make_child<ui::UiRoot>();
    root->set_window_size({1280.0f, 800.0f});
    auto* pilot = root->add_child(std::make_unique<EndlessPilot>());
    pilot->configure_route(nullptr, Json::object(), false, false);
    root->update_layout();
    tree.process_frame(1.0 / 60.0);
    pilot->request_start();
    auto draw = [&] {
      keep_driving(pilot->run);
      tree.process_frame(1.0 / 60.0);
      root->update_layout();
      // The live view draws into its own target first; the screen's target is bound only
      // afterwards, for the canvas that shows that picture.
      ui::WorldView::render_visible(*root, device, renderer, labels, root->content_scale());
      device.bind_target(&target);
      device.clear(Color(0, 0, 0, 1));
      root->render(canvas);
      canvas_renderer.draw(device, canvas, root->content_scale());
      glFinish();
      tree.frame_drawn();
    };
    for (int i = 0; i < 3; ++i) draw();
    double cpu = 0.0;
    int frames = 0;
    int draw_calls = 0;
    for (auto _ : state) {
      // The device's counter keeps running, so a frame's calls are the difference. The value
      // reported is the last frame's, not an average.
      const int calls_before = device.draw_calls();
      const double before = thread_cpu_ms();
      draw();
      cpu += thread_cpu_ms() - before;
      draw_calls = device.draw_calls() - calls_before;
      ++frames;
      if (pilot->state == "result") pilot->retry();
    }
    state.counters["cpu_ms_per_frame"] = frames ? cpu / frames : 0.0;
    state.counters["draw_calls"] = draw_calls;
    state.counters["board_draw_calls"] = renderer.stats().draw_calls;
    state.counters["canvas_draw_calls"] = canvas_renderer.last_draw_calls();
    state.SetLabel(device.renderer_name());
    device.bind_target(nullptr);
    // Released by hand while the device still exists.
    canvas_renderer.release();
    labels.release();
  }
  set_user_args({});
}
BENCHMARK(BM_EndlessScreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_EndlessBlockBuild(benchmark::State& state) {
  double largest_slice = 0.0;
  double snap = 0.0;
  int blocks = 0;
  for (auto _ : state) {
    SceneTree tree;
    auto* board = tree.root()->add_child(std::make_unique<EndlessBoard>());
    board->view().set_viewport_size({1280.0f, 800.0f});
    EndlessRun run;
    run.start(SEED, false, true, true);
    board->reset(true);
    double before = thread_cpu_ms();
    // The first sync after the reset is the snap, timed by itself; the largest over the iterations
    // is kept.
    board->sync_blocks(run.blocks, run.leading_block);
    snap = std::max(snap, thread_cpu_ms() - before);
    int64_t graph = run.graph_revision;
    board->update_pose(run.position_in_cells(), {0, 0}, 1.0 / 60.0);
    blocks = 0;
    // At most 7200 frames, two minutes of game time, or fewer when the run is lost.
    for (int frame = 0; frame < 60 * 120 && run.loss_reason.empty(); ++frame) {
      keep_driving(run);
      run.tick(1.0 / 60.0);
      const size_t pending = board->pending_jobs();
      // The clock starts after the run's own tick, so a slice holds only the board's sync and pose
      // update.
      before = thread_cpu_ms();
      if (run.graph_revision != graph) {
        graph = run.graph_revision;
        board->sync_blocks(run.blocks, run.leading_block);
        // Counts syncs that lengthened the job queue, within the current iteration only.
        if (board->pending_jobs() > pending) ++blocks;
      }
      // Read before the pose update, which may finish the last job; read afterwards, that final
      // slice would be missed.
      const bool building = board->pending_jobs() > 0;
      board->update_pose(run.position_in_cells(), run.cell - run.previous_cell, 1.0 / 60.0);
      const double slice = thread_cpu_ms() - before;
      if (building) largest_slice = std::max(largest_slice, slice);
      tree.process_frame(1.0 / 60.0);
    }
  }
  state.counters["largest_slice_ms"] = largest_slice;
  state.counters["snap_ms"] = snap;
  state.counters["blocks_built"] = blocks;
}
BENCHMARK(BM_EndlessBlockBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
