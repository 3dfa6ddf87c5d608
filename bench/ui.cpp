// Lays out and draws a screen of a few hundred controls with text into the 2D draw list, the
// per-frame work of a menu or HUD screen without the GPU upload.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/check_box.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_root.h"

namespace {

using namespace velmor;
using namespace velmor::ui;

struct Screen {
  SceneTree tree;
  UiRoot* root = nullptr;
  std::vector<Label*> labels;
  int controls = 0;

  Screen() {
    root = tree.root()->make_child<UiRoot>();
    root->set_window_size(Vec2(1280, 800));
    auto* margin = root->make_child<MarginContainer>();
    margin->set_anchors_preset(LayoutPreset::FULL_RECT);
    margin->set_margin_all(24);
    auto* columns = margin->make_child<HBoxContainer>();
    controls += 2;
    for (int c = 0; c < 3; ++c) {
      auto* card = columns->make_child<PanelContainer>();
      card->set_h_size_flags(SIZE_EXPAND_FILL);
      auto* list = card->make_child<VBoxContainer>();
      controls += 2;
      for (int r = 0; r < 16; ++r) {
        auto* row = list->make_child<HBoxContainer>();
        auto* name = row->make_child<Label>("Entrega " + std::to_string(c * 16 + r + 1));
        name->set_h_size_flags(SIZE_EXPAND_FILL);
        labels.push_back(name);
        auto* hint = row->make_child<Label>("Colete itens e chegue ao destino");
        hint->set_ellipsis(true);
        hint->set_h_size_flags(SIZE_EXPAND_FILL);
        auto* bar = row->make_child<ProgressBar>();
        bar->set_value(r * 6);
        bar->set_custom_minimum_size(Vec2(40, 8));
        row->make_child<CheckBox>("★");
        row->make_child<Button>("Jogar");
        controls += 6;
      }
    }
    root->update_layout();
  }
};

// Nothing changed since the last frame: the layout is re-used and only the draw list is built.
void BM_UiFrameUnchanged(benchmark::State& state) {
  Screen screen;
  Canvas canvas;
  screen.root->render(canvas);
  uint64_t passes_before = screen.root->layout_pass_count();
  for (auto _ : state) {
    screen.root->render(canvas);
    benchmark::DoNotOptimize(canvas.vertices().data());
  }
  state.counters["controls"] = screen.controls;
  state.counters["layout_passes"] =
      static_cast<double>(screen.root->layout_pass_count() - passes_before);
  state.counters["vertices"] = static_cast<double>(canvas.vertices().size());
  state.counters["commands"] = static_cast<double>(canvas.commands().size());
}
BENCHMARK(BM_UiFrameUnchanged)->Unit(benchmark::kMicrosecond);

// One text changes every frame (a HUD counter): a full layout pass and a new draw list.
void BM_UiFrameTextChanged(benchmark::State& state) {
  Screen screen;
  Canvas canvas;
  screen.root->render(canvas);
  uint64_t passes_before = screen.root->layout_pass_count();
  int frame = 0;
  for (auto _ : state) {
    screen.labels[frame % screen.labels.size()]->set_text("Pontos " + std::to_string(frame));
    ++frame;
    screen.root->render(canvas);
    benchmark::DoNotOptimize(canvas.vertices().data());
  }
  state.counters["controls"] = screen.controls;
  state.counters["layout_passes"] =
      benchmark::Counter(static_cast<double>(screen.root->layout_pass_count() - passes_before),
                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UiFrameTextChanged)->Unit(benchmark::kMicrosecond);

// The window changes size: every control is placed again.
void BM_UiFrameResized(benchmark::State& state) {
  Screen screen;
  Canvas canvas;
  int frame = 0;
  for (auto _ : state) {
    screen.root->set_window_size(Vec2(1280 + (frame++ % 2) * 64, 800));
    screen.root->render(canvas);
    benchmark::DoNotOptimize(canvas.vertices().data());
  }
  state.counters["controls"] = screen.controls;
}
BENCHMARK(BM_UiFrameResized)->Unit(benchmark::kMicrosecond);

}  // namespace
