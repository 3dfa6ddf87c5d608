#pragma once
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/json_util.h"

namespace velmor {
class GlDevice;
class Renderer3D;
}  // namespace velmor

namespace velmor::board_demo {

// A real attempt on a packaged map: the arrows are queued and launched as one order, the session
// runs at 30 frames a second and the board draws every frame as the game does (session update,
// chase camera, per-frame step); frame k is written to DIR/frame_KKKK.png. After the attempt ends
// the collision replay of its last crash is shown, when there was one and frames remain.
struct DriveRun {
  Json level;
  std::string arrows;  // U, D, L, R (or N, S, W, E), one letter per move
  int frames = 90;
  int wait_ticks = 0;  // planning time spent before the first frame (traffic keeps moving)
  std::string screenshot_dir;
  glm::ivec2 size{1280, 800};
};
// Draws with the caller's device and renderer; 0 on success; prints how the attempt ended.
int run_drive(const DriveRun& run, GlDevice& device, Renderer3D& renderer);

}  // namespace velmor::board_demo
