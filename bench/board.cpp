// The board view on packaged maps. BM_IncrementalBuild builds the largest packaged map over
// frames on the steady clock and reports the largest CPU time one frame's build slice took (the
// budget is 5 ms between cells; one cell may overrun it). BM_BuiltBoardFrame draws the built
// 13 x 13 ring-road finale at 1280 x 800 with sun shadows and reports draw calls and time per
// frame, the traffic standing still as on the map briefing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>

#include "domain/level_catalog.h"
#include "domain/packaged_maps.h"
#include "engine/core/files.h"
#include "engine/core/package_root.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/renderer3d.h"
#include "offscreen_window.h"
#include "presentation/board/velmor_board_view.h"

using namespace velmor;

namespace {

std::vector<Json> packaged_levels() { return read_packaged_maps(); }

Json largest_level() {
  Json best;
  int cells = 0;
  for (const Json& l : packaged_levels()) {
    const int n = board::level_rows(l) * board::level_cols(l);
    if (n > cells) {
      cells = n;
      best = l;
    }
  }
  return best;
}

Json level_named(const std::string& id) {
  for (const Json& l : packaged_levels()) {
    if (json::get_text(l, "id") == id) return l;
  }
  return Json();
}

double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

Task<void> show(VelmorBoardView* view, Json level, bool* done) {
  co_await view->show_level_incremental(std::move(level));
  *done = true;
}

void BM_IncrementalBuild(benchmark::State& state) {
  const Json level = largest_level();
  if (level.is_null()) {
    state.SkipWithError("no packaged maps");
    return;
  }
  double largest_slice = 0.0;
  int frames = 0;
  for (auto _ : state) {
    SceneTree tree;
    auto* view = tree.root()->make_child<VelmorBoardView>();
    bool done = false;
    double before = thread_cpu_ms();
    tree.start(show(view, level, &done));
    double slice = thread_cpu_ms() - before;
    frames = 0;
    while (!done) {
      largest_slice = std::max(largest_slice, slice);
      before = thread_cpu_ms();
      tree.process_frame(1.0 / 60.0);
      tree.frame_drawn();
      slice = thread_cpu_ms() - before;
      ++frames;
    }
    largest_slice = std::max(largest_slice, slice);
  }
  state.counters["largest_slice_ms"] = largest_slice;
  state.counters["frames"] = frames;
  state.counters["cells"] = board::level_rows(level) * board::level_cols(level);
  state.SetLabel(json::get_text(level, "id"));
}
BENCHMARK(BM_IncrementalBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BuiltBoardFrame(benchmark::State& state) {
  const Json level = level_named("cidade_anel_metropolitano");
  if (level.is_null()) {
    state.SkipWithError("the 13 x 13 finale is not packaged");
    return;
  }
  SdlPlatform platform;
  if (!bench::open_offscreen_window(platform, state)) return;
  GlDevice& device = *platform.gl_device();
  {
    Renderer3D renderer(device);
    GlRenderTarget target(1280, 800);
    device.bind_target(&target);
    SceneTree tree;
    auto* view = tree.root()->make_child<VelmorBoardView>();
    view->state().viewport_size = {1280.0f, 800.0f};
    view->show_level(level);
    Camera3D* camera = view->state().camera.get();
    // The first frames upload meshes, compile programs and draw the still shadows.
    for (int i = 0; i < 3; ++i) {
      tree.process_frame(1.0 / 60.0);
      renderer.render(tree.root(), camera);
      glFinish();
      tree.frame_drawn();
    }
    for (auto _ : state) {
      tree.process_frame(1.0 / 60.0);
      renderer.render(tree.root(), camera);
      glFinish();
      tree.frame_drawn();
    }
    const RenderStats& s = renderer.stats();
    state.counters["draw_calls"] = s.draw_calls;
    state.counters["shadow_draw_calls"] = s.shadow_draw_calls;
    state.counters["batches"] = s.batches;
    state.counters["instances"] = s.instances;
    state.counters["msaa"] = renderer.msaa_samples_used();
    state.SetLabel(device.renderer_name());
    device.bind_target(nullptr);
  }
}
BENCHMARK(BM_BuiltBoardFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
