#pragma once
#include <string>

#include "engine/core/color.h"
#include "engine/ui/control.h"

namespace velmor {

namespace ui {
class Label;
class ProgressBar;
}  // namespace ui

// The brand poster with a caption and a bar, over everything while the game prepares the
// runtime at start-up or a map before its briefing. It owns nothing but its labels; the main
// controller opens it, sets its steps and frees it.
class PreparationCover : public ui::Control {
 public:
  static constexpr Color BACKGROUND = Color(0.012f, 0.012f, 0.016f, 1.0f);
  static constexpr const char* POSTER = "assets/brand/quillmarsh_intro_poster.png";
  // The caption band: from BAND_TOP to BAND_BOTTOM px above the bottom edge.
  static constexpr float BAND_TOP = 106;
  static constexpr float BAND_BOTTOM = 32;
  static constexpr float BAND_SIDE = 24;
  static constexpr float BAND_SPACING = 10;
  static constexpr float BAR_WIDTH = 180;
  static constexpr float BAR_HEIGHT = 6;

  PreparationCover();

  // Shows the caption (translated) and fills the bar to `completed` of `total`.
  void set_step(const std::string& caption, int completed, int total);

  // What it shows, for the controller's checks and tests.
  std::string caption() const;
  double bar_value() const;
  double bar_maximum() const;
  ui::Label* caption_label() const { return _caption; }
  ui::ProgressBar* bar() const { return _bar; }

 private:
  void build();

  ui::Label* _caption = nullptr;
  ui::ProgressBar* _bar = nullptr;
};

}  // namespace velmor
