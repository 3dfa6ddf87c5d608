#include "engine/render/resolution_governor.h"

#include <algorithm>
#include <cmath>

namespace velmor {

ResolutionGovernor::ResolutionGovernor(float initial_scale, Settings settings)
    : _settings(settings), _scale(1.0f) {
  _settings.step = std::max(_settings.step, 0.01f);
  _settings.window = std::max(_settings.window, 1);
  _settings.max_scale = std::max(_settings.max_scale, _settings.min_scale);
  _scale = quantised(initial_scale);
}

float ResolutionGovernor::quantised(float scale) const {
  const float steps = std::round(scale / _settings.step);
  return std::clamp(steps * _settings.step, _settings.min_scale, _settings.max_scale);
}

bool ResolutionGovernor::frame_measured(double seconds) {
  if (!(seconds > 0.0) || seconds > _settings.ignore_above) return false;
  _samples.push_back(seconds);
  if (int(_samples.size()) < _settings.window) return false;
  std::nth_element(_samples.begin(), _samples.begin() + _samples.size() / 2, _samples.end());
  const double median = _samples[_samples.size() / 2];
  _samples.clear();
  const double budget = _settings.budget_seconds;
  float next = _scale;
  if (median > budget) {
    // Most of a software frame's cost goes with its pixels, which go with the scale squared;
    // at least one step down, at most three, so an estimate off by a lot is corrected next time.
    const float wanted = _scale * float(std::sqrt(budget / median));
    next = std::max(std::min(wanted, _scale - _settings.step), _scale - 3.0f * _settings.step);
    next = std::floor(next / _settings.step + 1e-3f) * _settings.step;
  } else if (median < budget * _settings.raise_below) {
    next = _scale + _settings.step;
  }
  next = quantised(next);
  if (std::abs(next - _scale) < _settings.step * 0.5f) return false;
  _scale = next;
  return true;
}

}  // namespace velmor
