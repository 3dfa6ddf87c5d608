#pragma once
#include <vector>

namespace velmor {

// Chooses the 3D view's resolution scale from the measured time of the frames that drew it, so
// that a software rasteriser holds its frame budget: a view that keeps costing more than the
// budget is drawn with fewer pixels, one that costs well under it gets them back, one step at a
// time. It decides on the median of a handful of frames (a lone slow frame, a board being built,
// moves nothing) and starts afresh after each change, so it settles instead of swinging. Only
// the picture's size depends on it; nothing in the game's state does.
class ResolutionGovernor {
 public:
  struct Settings {
    double budget_seconds = 1.0 / 30.0;
    float min_scale = 0.5f;
    float max_scale = 1.0f;
    float step = 0.05f;         // scales are whole steps, so targets are not remade for a hair
    int window = 12;            // frames measured per decision
    double raise_below = 0.7;   // of the budget: a view this cheap gets a step more
    double ignore_above = 0.5;  // seconds: a stall (a build, a load), not a drawing cost
  };

  ResolutionGovernor(float initial_scale, Settings settings);
  explicit ResolutionGovernor(float initial_scale)
      : ResolutionGovernor(initial_scale, Settings{}) {}

  // A frame that drew the 3D view took `seconds` from the frame before it; true when the scale
  // changed.
  bool frame_measured(double seconds);
  float scale() const { return _scale; }
  const Settings& settings() const { return _settings; }

 private:
  float quantised(float scale) const;

  Settings _settings;
  float _scale;
  std::vector<double> _samples;
};

}  // namespace velmor
