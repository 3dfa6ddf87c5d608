#pragma once
#include <memory>

#include "engine/core/task.h"

namespace velmor {

class GameUiContext;

namespace ui {
class Control;
}

// The loading warm-up the start-up cover waits for: before the first screen shows, a small
// sample of the interface is laid out and drawn for a frame or two (see game_ui_warmup.cpp).
class GameUiWarmup {
 public:
  // The warm-up's offscreen sample and its size.
  static constexpr const char* LOADING_SAMPLE_NAME = "LoadingVisualSample";
  static constexpr float LOADING_SAMPLE_WIDTH = 384;
  static constexpr float LOADING_SAMPLE_HEIGHT = 260;

  explicit GameUiWarmup(GameUiContext& context) : _ctx(context) {}

  // Draws a sample of the interface once so the first screen does not stall.
  Task<void> prepare_loading_visuals();
  bool loading_visuals_prepared() const { return _loading_visuals_prepared; }
  // How many warm-up samples were ever built (one per run).
  int loading_samples_built() const { return _loading_samples_built; }
  int loading_frames_drawn() const { return _loading_frames_drawn; }

 private:
  void build_loading_sample(ui::Control& surface);
  Task<void> count_drawn_frames(std::shared_ptr<bool> counting);

  GameUiContext& _ctx;
  // Completed, running, frames the renderer finished while it counted.
  bool _loading_visuals_prepared = false;
  bool _loading_visuals_in_progress = false;
  int _loading_frames_drawn = 0;
  int _loading_samples_built = 0;
};

}  // namespace velmor
