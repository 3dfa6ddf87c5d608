/*
 * Decides frame by frame whether a view's still batches can come from a stored picture, and works
 * out which pixels moving shadows touch. plan() compares a signature of the still part with the
 * last frame's and with the stored one. After BUILD the caller draws into target() and then calls
 * built(), and only from then on can plan() answer KEEP. The static helpers hold no state: they
 * project boxes to pixel rectangles, which moving_shadow_rects() merges and reaching() uses to
 * pick the still instances to draw again.
 */
#include "engine/render/still_layer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/mesh.h"
#include "engine/render/render_list_signature.h"

namespace velmor {

namespace {

// Pixels around a projected box, for the rasteriser's rounding.
constexpr int PIXEL_MARGIN = 2;

// Projects the points and returns the pixel rectangle around them, cut to the view. In an 800 x
// 600 view, points spanning -0.5 to 0.5 on both axes cover x 200 to 600 and y 150 to 450, which
// the margin turns into {198, 148, 404, 304}.
ScissorRect rect_of_points(const glm::mat4& view_proj, const glm::vec3* points, int count,
                           glm::ivec2 size, bool* behind) {
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (int k = 0; k < count; ++k) {
    const glm::vec4 p = view_proj * glm::vec4(points[k], 1.0f);
    // Dividing by a w near zero or below would throw the point far off or mirror it, so one such
    // point makes the whole view the answer.
    if (p.w <= 1e-4f) {
      *behind = true;
      return {0, 0, size.x, size.y};
    }
    const glm::vec2 ndc = glm::vec2(p) / p.w;
    lo = glm::min(lo, ndc);
    hi = glm::max(hi, ndc);
  }
  *behind = false;
  // GL's window y grows upwards; the rectangles' origin is the top left.
  const int x0 = std::max(0, int(std::floor((lo.x * 0.5f + 0.5f) * size.x)) - PIXEL_MARGIN);
  const int x1 = std::min(size.x, int(std::ceil((hi.x * 0.5f + 0.5f) * size.x)) + PIXEL_MARGIN);
  const int y0 = std::max(0, int(std::floor((0.5f - hi.y * 0.5f) * size.y)) - PIXEL_MARGIN);
  const int y1 = std::min(size.y, int(std::ceil((0.5f - lo.y * 0.5f) * size.y)) + PIXEL_MARGIN);
  // Points wholly outside the view leave no area once the edges are clamped.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// The three low bits of k choose the near or far side on x, y and z: k = 5 (binary 101) gives the
// far x, near y and far z corner.
void box_corners(const Aabb& box, const glm::mat4& model, glm::vec3* out) {
  for (int k = 0; k < 8; ++k) {
    const glm::vec3 c = box.position + box.size * glm::vec3(k & 1, (k >> 1) & 1, (k >> 2) & 1);
    out[k] = glm::vec3(model * glm::vec4(c, 1.0f));
  }
}

}  // namespace

StillLayer::StillLayer() = default;
StillLayer::~StillLayer() = default;

StillLayer::Use StillLayer::plan(const RenderList& list, glm::ivec2 size, float time) {
  const uint64_t signature = still_layer_signature(list, size, time);
  const bool stable = signature == _last;
  _last = signature;
  // The kept signature is tested before stability, so a view that changes for one frame and then
  // returns to the stored state is a KEEP at once, without a rebuild.
  if (_holds && signature == _kept && _target && _target->width() == size.x &&
      _target->height() == size.y) {
    return Use::KEEP;
  }
  if (!stable) return Use::PLAIN;
  _pending = signature;
  return Use::BUILD;
}

GlRenderTarget* StillLayer::target(glm::ivec2 size) {
  if (!_target || _target->width() != size.x || _target->height() != size.y) {
    _target = std::make_unique<GlRenderTarget>(size.x, size.y);
    // A new target has none of the old picture, so plan() must not answer KEEP until built() is
    // called again.
    _holds = false;
  }
  return _target.get();
}

void StillLayer::built() {
  // Only a finished build moves the pending signature to the kept one; a BUILD that is never drawn
  // leaves the former state standing.
  _kept = _pending;
  _holds = true;
}

void StillLayer::forget() {
  _target.reset();
  _holds = false;
  _kept = _last = _pending = 0;
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool StillLayer::overlaps(const ScissorRect& a, const ScissorRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

ScissorRect StillLayer::bounds(const std::vector<ScissorRect>& rects) {
  ScissorRect out = rects.front();
  for (const ScissorRect& r : rects) {
    // The far edges are taken before out.x and out.y move, because width and height are measured
    // from the old corner.
    const int x1 = std::max(out.x + out.width, r.x + r.width);
    const int y1 = std::max(out.y + out.height, r.y + r.height);
    out.x = std::min(out.x, r.x);
    out.y = std::min(out.y, r.y);
    out.width = x1 - out.x;
    out.height = y1 - out.y;
  }
  return out;
}

void StillLayer::reaching(const std::vector<RenderBatch>& still, const glm::mat4& view_proj,
                          glm::ivec2 size, const std::vector<ScissorRect>& rects,
                          std::vector<RenderBatch>& reached) {
  reached.clear();
  for (const RenderBatch& b : still) {
    // A batch is copied on its first instance that reaches a rectangle, so batches without one add
    // nothing. Every still batch must have a mesh here.
    RenderBatch* copy = nullptr;
    for (const RenderInstance& inst : b.instances) {
      const ScissorRect r = screen_rect(view_proj, b.mesh->aabb(), inst.model, size);
      if (std::none_of(rects.begin(), rects.end(),
                       [&](const ScissorRect& m) { return overlaps(r, m); })) {
        continue;
      }
      if (!copy) {
        copy = &reached.emplace_back();
        copy->mesh = b.mesh;
        copy->surface = b.surface;
        copy->material = b.material;
        copy->bounds = b.bounds;
        copy->still = true;
      }
      copy->instances.push_back(inst);
    }
  }
}

ScissorRect StillLayer::screen_rect(const glm::mat4& view_proj, const Aabb& box,
                                    const glm::mat4& model, glm::ivec2 size) {
  glm::vec3 corners[8];
  box_corners(box, model, corners);
  bool behind = false;
  return rect_of_points(view_proj, corners, 8, size, &behind);
}

bool StillLayer::moving_shadow_rects(const RenderList& list, glm::ivec2 size,
                                     std::vector<ScissorRect>& rects) {
  rects.clear();
  if (list.cascades.empty() || list.shadow_light < 0 ||
      list.shadow_light >= static_cast<int>(list.directional.size())) {
    return true;
  }
  // Shadows fall along the sun's light down to the lowest still surface.
  float floor_y = std::numeric_limits<float>::max();
  for (const RenderBatch& b : list.opaque) {
    if (b.still && b.bounds.valid) floor_y = std::min(floor_y, b.bounds.position.y);
  }
  if (floor_y == std::numeric_limits<float>::max()) return true;  // nothing still to fall on
  glm::vec3 light = glm::normalize(list.directional[list.shadow_light].direction);
  // A light vector pointing up is turned round, so the points are always swept downwards.
  if (light.y > 0.0f) light = -light;
  // Below about 3 degrees of elevation a shadow runs to some 20 times the caster's height or more,
  // too long to bound usefully.
  if (light.y > -0.05f) return false;
  for (const ShadowCascade& cascade : list.cascades) {
    // The shadow filter reaches a few texels past the caster's outline.
    const float reach = cascade.texel * (list.shadow_blur + list.shadow_bias.y + 3.0f);
    for (const RenderBatch& b : cascade.casters) {
      if (!b.mesh) continue;
      for (const RenderInstance& inst : b.instances) {
        glm::vec3 points[16];
        box_corners(b.mesh->aabb(), inst.model, points);
        for (int k = 0; k < 8; ++k) {
          // Dividing by -light.y turns a height into a distance along the light. A corner at y = 3
          // over a floor at 1 with light.y = -0.5 travels 4 units and so drops by 2; a corner
          // below the floor stays put.
          const float drop = std::max(0.0f, points[k].y - floor_y) / -light.y;
          points[8 + k] = points[k] + light * drop;
        }
        Aabb swept;
        for (const glm::vec3& p : points) swept.expand_to(p);
        // Moving the corner back by reach and growing the size by twice that widens the box
        // equally on both sides.
        swept.position -= glm::vec3(reach);
        swept.size += glm::vec3(2.0f * reach);
        glm::vec3 corners[8];
        box_corners(swept, glm::mat4(1.0f), corners);
        bool behind = false;
        const ScissorRect r = rect_of_points(list.view_proj, corners, 8, size, &behind);
        // One sweep that cannot be projected spoils the whole answer; rects may then hold a
        // partial list that must not be used.
        if (behind) return false;
        if (r.width > 0) rects.push_back(r);
      }
    }
  }
  // Overlapping rectangles become their common bounds, until none overlap.
  for (bool merged = true; merged;) {
    // A merged rectangle may now overlap one that was already compared with it, so the search
    // starts over after each merge. Every merge removes one rectangle, so the loop ends.
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i) {
      for (size_t j = i + 1; j < rects.size() && !merged; ++j) {
        if (!overlaps(rects[i], rects[j])) continue;
        const int x0 = std::min(rects[i].x, rects[j].x), y0 = std::min(rects[i].y, rects[j].y);
        const int x1 = std::max(rects[i].x + rects[i].width, rects[j].x + rects[j].width);
        const int y1 = std::max(rects[i].y + rects[i].height, rects[j].y + rects[j].height);
        rects[i] = {x0, y0, x1 - x0, y1 - y0};
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
    }
  }
  return true;
}

}  // namespace velmor
