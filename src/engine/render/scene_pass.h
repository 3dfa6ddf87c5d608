#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <memory>

#include "engine/render/render_profile.h"

namespace velmor {

class GlDevice;
class GlRenderTarget;
class GlShader;
class Renderer3D;

// Puts the 3D view of a frame on the window the way the render profile asks. At full resolution
// without edge smoothing (a GPU's profile) the view is drawn straight into the window, as it
// always was. Otherwise it is drawn into a target of `resolution_scale` times the window's
// pixels, which the renderer leaves as it is when the view has not changed since the last frame,
// and stretched to the window's size, through a light edge-smoothing pass when the profile wants
// one, with its depth; the overlays (the board's labels) are drawn over that at the window's
// resolution, so that text stays sharp, and the whole goes onto the window. What is drawn over
// the window afterwards (the UI) is at the window's own resolution too.
class ScenePass {
 public:
  // `scene` draws the 3D view into the target it is given (null: the bound window) and answers
  // whether there was anything to draw; `overlay` draws over it into the bound target, whose
  // size in pixels it is given.
  using SceneDraw = std::function<bool(GlRenderTarget* target)>;
  using OverlayDraw = std::function<void(glm::ivec2 size)>;

  ScenePass();
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  // Draws into the window (the target bound on entry must be the window, of `window` pixels),
  // leaving it bound. False when `scene` had nothing to draw (nothing is put on the window then).
  bool draw(GlDevice& device, Renderer3D& renderer, const RenderProfile& profile, glm::ivec2 window,
            const SceneDraw& scene, const OverlayDraw& overlay);
  // The size of the 3D view's own target (0 x 0 while it draws straight into the window).
  glm::ivec2 view_size() const;
  // Frees the GPU objects; call while the context still exists.
  void release(Renderer3D* renderer = nullptr);

 private:
  std::unique_ptr<GlRenderTarget> _view;      // the 3D pass, kept from frame to frame
  std::unique_ptr<GlRenderTarget> _composed;  // at the window's size: the view and its overlays
  std::unique_ptr<GlShader> _smooth;
  std::unique_ptr<GlShader> _stretch;
};

}  // namespace velmor
