#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/render/gl_device.h"
#include "engine/render/render_list.h"

namespace velmor {

// The kept picture of a 3D view's still part, for a renderer that pays for every vertex on the
// CPU. A view whose camera and STATIC branches stay as they were (a board under a settled camera,
// with cars driving through it) draws its still opaque batches once into this layer, and every
// later frame starts from a copy of it: only the moving objects are drawn on top, and the still
// surfaces where a moving object's shadow may fall are drawn again, with every shadow, inside
// those rectangles. The layer itself is drawn with the still shadows alone, so no moving shadow
// ever stays behind in it.
class StillLayer {
 public:
  enum class Use {
    PLAIN,  // draw the frame as usual: the still part changed since the last frame
    BUILD,  // draw the still part into the layer (it stayed as it was for two frames)
    KEEP,   // start from the layer
  };

  StillLayer();
  ~StillLayer();
  StillLayer(const StillLayer&) = delete;
  StillLayer& operator=(const StillLayer&) = delete;

  // What this frame does with the list's still batches.
  Use plan(const RenderList& list, glm::ivec2 size, float time);
  // The layer's target (colour and depth) for a view of `size`, made on first use.
  GlRenderTarget* target(glm::ivec2 size);
  // After a BUILD: the layer now holds the planned still part.
  void built();
  // Drops the layer and what it holds.
  void forget();

  // The rectangles of a view of `size` (target pixels, origin top-left, merged where they
  // overlap) in which the shadows of the list's moving casters may fall on anything below them.
  // False when they cannot be bounded (a caster behind the camera, a sun along the horizon).
  static bool moving_shadow_rects(const RenderList& list, glm::ivec2 size,
                                  std::vector<ScissorRect>& rects);
  // The rectangle of the view that `box` under `model` covers; the whole view when a corner
  // lies behind the camera.
  static ScissorRect screen_rect(const glm::mat4& view_proj, const Aabb& box,
                                 const glm::mat4& model, glm::ivec2 size);
  static bool overlaps(const ScissorRect& a, const ScissorRect& b);
  // The common bounds of rectangles (at least one).
  static ScissorRect bounds(const std::vector<ScissorRect>& rects);
  // Into `reached`, the instances of `still` whose box covers some of the rectangles.
  static void reaching(const std::vector<RenderBatch>& still, const glm::mat4& view_proj,
                       glm::ivec2 size, const std::vector<ScissorRect>& rects,
                       std::vector<RenderBatch>& reached);

 private:
  std::unique_ptr<GlRenderTarget> _target;
  bool _holds = false;
  uint64_t _kept = 0;     // signature of what the layer holds
  uint64_t _last = 0;     // signature of the last frame's still part
  uint64_t _pending = 0;  // of the BUILD under way
};

}  // namespace velmor
