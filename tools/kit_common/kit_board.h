#pragma once
#include <memory>

#include "engine/core/json_util.h"
#include "engine/render/camera3d.h"
#include "engine/render/node3d.h"
#include "kit_render.h"

namespace velmor::kit {

// A level record laid out with the kit the way the board places it: ground and display base,
// roads by connection mask with their finishes and features, walls by style, corner trees,
// night lamps, markers, pickups, traffic at its first waypoints and the van at the start. It is
// a still picture for the kit's art (no session, no animation).
struct BoardModel {
  std::unique_ptr<Node3D> root;
  float width = 0.0f;  // the board's extent along x and z
  float depth = 0.0f;
};
// Without `display_floor` the city's paper floor around the board is left out (pictures that
// put the board on a background of their own).
BoardModel build_board(KitLibrary& library, const Json& level, bool display_floor = true);

// Places an orthographic camera looking down at the board from the south (or, with
// `from_east`, from the east) at the overview's angle, sized so the board fills `fill` of the
// frame of the given aspect.
void frame_board(Camera3D& camera, const BoardModel& board, float aspect, bool from_east,
                 float fill);

}  // namespace velmor::kit
