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
#include "engine/render/render_list.h"
#include "engine/render/render_list_builder.h"
#include "engine/render/render_shaders.h"
#include "engine/render/render_view.h"

namespace velmor {

class StillLayer;

struct RenderStats {
  int draw_calls = 0;  // GL draw calls of the last render (shadows included)
  int shadow_draw_calls = 0;
  int shadow_still_redraws = 0;  // 1 when the still shadows were drawn anew this frame
  size_t vertices = 0;           // sent by the last render's draw calls (shadows included)
  size_t shadow_vertices = 0;
  int instances = 0;              // objects drawn in the main pass
  int batches = 0;                // instanced groups in the main pass
  int culled = 0;                 // objects outside the view
  bool unchanged = false;         // nothing was drawn: the target already holds this picture
  bool still_layer_kept = false;  // the still part came from the kept layer
};

// The forward renderer. Each frame its RenderListBuilder walks a world branch into a render list
// (culled, instanced batches, each instance's nearest lights, the sun's shadow cascades); the
// renderer then draws that list through the GL device: GPU copies of meshes, programs and targets
// made on first use (the scene holds none), the cascaded shadow map in a 2 x 2 atlas, and every
// object lit by the directional lights, ambient light and its (at most eight) omni or spot
// lights, with fog and tone mapping in the same pass.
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
  // The view's target (null before its first render), to draw more into it.
  GlRenderTarget* view_target(const RenderView& view) const;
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
  // What the last render() drew.
  const RenderList& render_list() const { return _list; }
  // Seconds for shader materials' time input.
  void set_time(float seconds) { _time = seconds; }
  // Side of the square shadow atlas in pixels (each cascade gets a quarter).
  void set_shadow_atlas_size(int pixels);
  // One cascade around the still casters instead of slices of the view (RenderListRequest); it
  // then has the whole atlas to itself.
  void set_shadows_around_still_casters(bool around);
  // Multisample anti-aliasing of the 3D pass: samples per pixel (4 unless changed), drawn into a
  // multisample target and resolved into the bound one. Fewer when the platform allows fewer;
  // off (0 or 1) when it cannot multisample at all.
  void set_msaa_samples(int samples) { _msaa_samples = samples; }
  int msaa_samples() const { return _msaa_samples; }
  // The samples the last render() actually used (0 without multisampling).
  int msaa_samples_used() const { return _msaa_used; }
  // A render() into `target` whose list draws exactly what the previous render into it drew
  // (same signature) draws nothing and leaves the target as it is. For a target that nothing
  // else draws into; null stops it. Setting it again forgets what the target holds.
  void keep_unchanged_in(GlRenderTarget* target) {
    _keep_target = target;
    _last_signature = 0;
  }
  // For a renderer that pays for every vertex on the CPU: renders into the keep_unchanged_in
  // target without multisampling keep the picture of their still part (StillLayer) and draw
  // only what moved over a copy of it.
  void set_keep_still_layer(bool keep);
  // Where ShaderMaterials' programs log their compile errors once.
  const std::vector<std::string>& shader_errors() const { return _shader_errors; }

  // Lets drawn-only meshes (Mesh::set_drawn_only) give up their arrays once this renderer holds
  // their GPU copies. For the one renderer that draws them: another could no longer upload them.
  void set_release_drawn_only_meshes(bool release) { _release_drawn_only = release; }
  // Frees every GPU object (after a context loss, or before the context goes).
  void release_all();

 private:
  struct GpuSurface;
  struct Program;

  // The atlas holds 2 x 2 cascade tiles, or one when a single cascade fills it.
  int tiles() const { return _shadows_around_still ? 1 : 2; }
  GpuSurface* gpu_surface(const Mesh& mesh, size_t surface);
  Program* program_for(const Material* material, const render_shaders::SurfaceVariant& variant);
  Program* depth_program(bool every_cascade = false);
  // The multisample target to draw a frame of this size into, or null to draw directly.
  GlRenderTarget* msaa_target(glm::ivec2 size);
  // Draws the list's shadow casters into the atlas; false when there is no shadow to sample.
  bool draw_shadows(const RenderList& list);
  void draw_casters(const RenderList& list, bool still, Program& prog);
  void draw_moving_casters(const RenderList& list, Program& per_cascade);
  void draw_batches(const std::vector<RenderBatch>& batches, int cascade_count);
  void draw_sky(const RenderList& list);
  // The opaque batches and the sky through the still layer; false when this frame draws them
  // as usual instead.
  bool draw_opaque_keeping_still(int cascade_count, const Color& clear);
  void set_material_uniforms(Program& p, const Material* m);
  void set_frame_uniforms(Program& p, const RenderList& list, int cascade_count);
  void upload_instances(GpuSurface& s, const std::vector<RenderInstance>& instances);
  void evict_unused();
  void drop_released_meshes();
  // Forgets the shadow targets and what they hold (their layout changed).
  void reset_shadow_targets();

  GlDevice& _device;
  RenderStats _stats;
  float _time = 0.0f;
  uint64_t _frame = 0;
  uint64_t _meshes_destroyed_seen = 0;  // Mesh::destroyed_count() at the last sweep
  int _shadow_atlas_size = 4096;
  bool _shadows_around_still = false;
  bool _release_drawn_only = false;
  bool _released_arrays = false;  // this frame, a drawn-only mesh gave up its arrays
  std::unique_ptr<GlRenderTarget> _shadow_atlas;  // sampled by the surfaces
  // The still shadows alone, kept while moving casters are drawn over the atlas.
  std::unique_ptr<GlRenderTarget> _still_shadow;
  std::vector<uint64_t> _still_keys;       // per cascade, of the still shadows in the atlas
  std::vector<ScissorRect> _moving_rects;  // atlas pixels moving casters drew over last frame
  bool _still_in_copy = false;
  std::vector<RenderBatch> _moving_batches;  // this frame's moving casters, one per mesh surface
  int _msaa_samples = 4;
  GlRenderTarget* _keep_target = nullptr;
  std::unique_ptr<StillLayer> _still_layer;  // set_keep_still_layer
  uint64_t _last_signature = 0;              // of the last list drawn into _keep_target (0: none)
  int _msaa_used = 0;
  int _max_samples = -1;  // asked of the device once
  std::vector<std::unique_ptr<GlRenderTarget>> _msaa_targets;
  bool _depth_resolve_to_window = true;
  bool _depth_resolve_to_target = true;
  std::map<std::pair<uint64_t, size_t>, std::unique_ptr<GpuSurface>> _surfaces;
  std::map<std::string, std::unique_ptr<Program>> _programs;
  const std::string _standard_key = "standard";
  std::unordered_map<uint64_t, std::string> _material_keys;  // custom surfaces' program keys
  std::unique_ptr<GlShader> _sky;
  std::unique_ptr<GlShader> _blit;
  struct ViewTarget {
    std::unique_ptr<GlRenderTarget> target;
    std::weak_ptr<void> owner;
  };
  std::unordered_map<uint64_t, ViewTarget> _view_targets;
  std::vector<std::string> _shader_errors;
  RenderListBuilder _builder;
  RenderList _list;
  std::vector<float> _scratch;
};

}  // namespace velmor
