/*
 * Appends ground geometry to the caller's MeshBuilder and keeps no state between calls. The lot
 * builders lay a slab first, then stand a kerb band on its top at SURFACE. The other helpers
 * supply arc points, flat strips and a repeatable pseudo-random number.
 */
#include "tile_parts.h"

#include <cmath>
#include <cstdint>

namespace velmor::kit {

void tile_slab(MeshBuilder& m, Rgb top, Rgb side, int grid) {
  if (grid <= 1) {
    m.box2({0, SURFACE * 0.5f, 0}, {2.0f, SURFACE, 2.0f}, top, side, 0.012f);
    return;
  }
  // The top is split into a grid so the baked shading can darken it near kerbs and walls.
  m.prism({{-HALF, -HALF}, {HALF, -HALF}, {HALF, HALF}, {-HALF, HALF}}, 0.0f, SURFACE - 0.002f,
          side);
  // With grid 4 each quad is 0.5 wide. The corners are ordered so the face normal points to +y.
  float step = 2.0f / float(grid);
  m.set_occluding(false);
  for (int i = 0; i < grid; ++i) {
    for (int j = 0; j < grid; ++j) {
      float x0 = -HALF + step * float(i), z0 = -HALF + step * float(j);
      m.quad({x0, SURFACE, z0}, {x0, SURFACE, z0 + step}, {x0 + step, SURFACE, z0 + step},
             {x0 + step, SURFACE, z0}, top);
    }
  }
  m.set_occluding(true);
}

void kerb_band(MeshBuilder& m, float w, float d, float band, float height, Rgb color,
               float chamfer) {
  float y = SURFACE + height * 0.5f;
  m.box({0, y, -d * 0.5f + band * 0.5f}, {w, height, band}, color, chamfer);
  m.box({0, y, d * 0.5f - band * 0.5f}, {w, height, band}, color, chamfer);
  // The side bars lose one band at each end to fit between the first two: a 2.0 lot with a 0.06
  // band gets sides 1.88 long.
  m.box({-w * 0.5f + band * 0.5f, y, 0}, {band, height, d - 2 * band}, color, chamfer);
  m.box({w * 0.5f - band * 0.5f, y, 0}, {band, height, d - 2 * band}, color, chamfer);
}

void paved_lot(MeshBuilder& m, Rgb paving, Rgb kerb, float inset) {
  tile_slab(m, paving);
  // A kerb band around the plot reads as the lot's edge between neighbouring tiles.
  kerb_band(m, 2.0f * (HALF - inset), 2.0f * (HALF - inset), 0.08f, 0.025f, kerb);
}

void grass_lot(MeshBuilder& m, Rgb grass, Rgb kerb) {
  tile_slab(m, grass, hex("#7D6B55"));
  kerb_band(m, 2.0f, 2.0f, 0.06f, 0.018f, kerb, 0.006f);
}

std::vector<glm::vec2> arc(glm::vec2 center, float radius, float a0, float a1, int steps) {
  std::vector<glm::vec2> pts;
  for (int i = 0; i <= steps; ++i) {
    // Both ends are included, so 4 steps give 5 points. steps must be at least 1 because it
    // divides.
    float a = a0 + (a1 - a0) * float(i) / float(steps);
    pts.push_back(center + glm::vec2(std::cos(a), std::sin(a)) * radius);
  }
  return pts;
}

void strip(MeshBuilder& m, glm::vec2 a, glm::vec2 b, float width, float y, Rgb color) {
  glm::vec2 d = b - a;
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  // Coincident ends give no direction to normalise, so nothing is drawn.
  if (len < 1e-6f) return;
  glm::vec2 n = glm::vec2(-d.y, d.x) / len * (width * 0.5f);
  m.polygon({a + n, b + n, b - n, a - n}, y, color);
}

float noise01(int a, int b) {
  uint32_t h = uint32_t(a) * 73856093u ^ uint32_t(b) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // Keeping 16 bits caps the result at 65535/65536, just below 1.
  return float(h & 0xFFFFu) / 65536.0f;
}

}  // namespace velmor::kit
