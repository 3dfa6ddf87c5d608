#pragma once

namespace velmor::board {

// How the look tables' renderer branches apply to our renderer, decided here once.
//
// The game has one forward renderer on every platform. The tables distinguish two further engine
// renderer kinds, a "compatibility" one (lower-precision depth, needing a larger shadow normal
// bias) and a "mobile" one (a tile-based path that skips ambient occlusion and splits city shadows
// in two). Ours is neither: both flags are false everywhere, so those branches never apply.
// Lightweight rendering (no ambient occlusion or glow, two shadow splits, a shorter shadow reach)
// is the web build and mobile platforms.
struct RenderProfile {
  bool lightweight = false;
  bool compatibility_renderer = false;
  bool mobile_renderer = false;
};

constexpr RenderProfile platform_render_profile() {
  RenderProfile p;
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
  p.lightweight = true;
#endif
  return p;
}

}  // namespace velmor::board
