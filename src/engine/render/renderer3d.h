#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/camera3d.h"
#include "engine/render/environment.h"
#include "engine/render/gl_device.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_view.h"

namespace velmor {

class Light3D;
class DirectionalLight3D;

struct RenderStats {
  int draw_calls = 0;  // GL draw calls of the last render (shadows included)
  int shadow_draw_calls = 0;
  int instances = 0;  // objects drawn in the main pass
  int batches = 0;    // instanced groups in the main pass
  int culled = 0;     // objects outside the view
};

// The forward renderer. It walks a world branch each frame, creates GPU copies of meshes,
// programs and targets on first use (the scene holds none), groups identical mesh surface +
// material pairs into instanced draws, renders the sun's cascaded shadow map into a 2 x 2 atlas
// and lights every object with the directional lights, ambient light and the (at most eight)
// nearest omni or spot lights that reach it, chosen per instance, then fog and tone mapping in the
// same pass.
class Renderer3D {
 public:
  explicit Renderer3D(GlDevice& device);
  ~Renderer3D();
  Renderer3D(const Renderer3D&) = delete;
  Renderer3D& operator=(const Renderer3D&) = delete;

  // Draws `world` through `camera` (null: the world's current, else first, camera) into the
  // bound target (or `target` when given), over the viewport rectangle of `size` at `offset`.
  // `environment` replaces the world's own when given. False when there is nothing to draw
  // through (no camera).
  bool render(Node* world, Camera3D* camera = nullptr, const Environment* environment = nullptr,
              GlRenderTarget* target = nullptr, bool transparent_background = false);
  // Renders a view into its own target when it needs it; true when it rendered.
  bool render_view(RenderView& view);
  // The view's colour texture (null before its first render). Rows are bottom-up.
  GlTexture* view_texture(const RenderView& view) const;
  // Forgets the GPU target of a view now (targets of destroyed views are dropped by themselves).
  void release_view(const RenderView& view);
  size_t view_target_count() const { return _view_targets.size(); }

  // Draws a texture into a rectangle of the bound target (pixels, origin top-left), alpha
  // blended. `flip_y` for render-target textures.
  void draw_texture_rect(GlTexture* texture, int x, int y, int width, int height,
                         bool flip_y = false);

  // The bound target's pixels as an image (rows top-down).
  Image capture() const;

  const RenderStats& stats() const { return _stats; }
  // Seconds for shader materials' time input.
  void set_time(float seconds) { _time = seconds; }
  // Side of the square shadow atlas in pixels (each cascade gets a quarter).
  void set_shadow_atlas_size(int pixels);
  // Where ShaderMaterials' programs log their compile errors once.
  const std::vector<std::string>& shader_errors() const { return _shader_errors; }

  // Frees every GPU object (after a context loss, or before the context goes).
  void release_all();

 private:
  struct GpuSurface;
  struct Program;
  struct Instance;
  struct Batch;
  struct Collected;

  GpuSurface* gpu_surface(const Mesh& mesh, size_t surface);
  Program* program_for(const Material* material);
  Program* depth_program();
  void collect(Node* node, const Transform3D& parent, Collected& out, bool parent_visible);
  void render_shadows(Collected& c, Camera3D& camera, float aspect, const DirectionalLight3D& sun);
  void draw_batch(Batch& batch, Program& program, bool main_pass, Collected& c);
  void set_material_uniforms(Program& p, const Material* m);
  void set_frame_uniforms(Program& p, Collected& c);
  void upload_instances(GpuSurface& s, const std::vector<Instance>& instances);
  void evict_unused();

  GlDevice& _device;
  RenderStats _stats;
  float _time = 0.0f;
  uint64_t _frame = 0;
  int _shadow_atlas_size = 4096;
  std::unique_ptr<GlRenderTarget> _shadow_atlas;
  std::map<std::pair<uint64_t, size_t>, std::unique_ptr<GpuSurface>> _surfaces;
  std::map<std::string, std::unique_ptr<Program>> _programs;
  std::unique_ptr<GlShader> _sky;
  std::unique_ptr<GlShader> _blit;
  GLuint _empty_vao = 0;
  struct ViewTarget {
    std::unique_ptr<GlRenderTarget> target;
    std::weak_ptr<void> owner;
  };
  std::unordered_map<uint64_t, ViewTarget> _view_targets;
  std::vector<std::string> _shader_errors;
  std::shared_ptr<StandardMaterial> _default_material;
  std::vector<float> _scratch;
};

}  // namespace velmor
