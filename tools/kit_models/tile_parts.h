#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "kit_common/kit_mesh.h"
#include "kit_common/kit_model.h"

namespace velmor::kit {

// Heights in a tile's own frame: the road surface, the raised sidewalk and the decal layer.
inline constexpr float SURFACE = 0.095f;
inline constexpr float SIDEWALK_TOP = 0.135f;
inline constexpr float DECAL = 0.0962f;
inline constexpr float HALF = 1.0f;  // half the 2.0 tile
inline constexpr float ROAD_HALF = 0.6f;
inline constexpr float PI_F = 3.14159265358979f;

// The slab every tile stands on: 2.0 x 2.0, from its origin up to the surface.
// With `grid` above 1 the top is tessellated so baked shading can fall across it.
void tile_slab(MeshBuilder& m, Rgb top, Rgb side = hex("#8F8474"), int grid = 1);
// A band of kerb stones `band` wide and `height` tall around a w x d lot centred on the origin.
void kerb_band(MeshBuilder& m, float w, float d, float band, float height, Rgb color,
               float chamfer = 0.008f);
// A paved lot with a raised kerb band around a building's plot.
void paved_lot(MeshBuilder& m, Rgb paving, Rgb kerb, float inset = 0.0f);
// A grass lot (garden ground) with a thin kerb.
void grass_lot(MeshBuilder& m, Rgb grass, Rgb kerb);

// Points of an arc (x, z) around `center` from angle a0 to a1 (radians, x toward +x, z toward
// +z), `steps` segments.
std::vector<glm::vec2> arc(glm::vec2 center, float radius, float a0, float a1, int steps);
// A flat strip (decal) from a to b of `width`, at height y.
void strip(MeshBuilder& m, glm::vec2 a, glm::vec2 b, float width, float y, Rgb color);

// Small deterministic variety: a value in [0, 1) from two integers.
float noise01(int a, int b);

}  // namespace velmor::kit
