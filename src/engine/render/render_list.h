#pragma once
#include <cstddef>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/aabb.h"
#include "engine/render/environment.h"

namespace velmor {

class Camera3D;
class Material;
class Mesh;

// What one frame of a 3D world draws, worked out without GL: the camera's matrices, the lights,
// the sun's shadow cascades with the casters of each, and the visible objects grouped into
// instanced batches in drawing order. The renderer's drawing part turns it into GL calls.

// One drawn copy of a mesh surface, laid out as the per-instance vertex attributes.
struct RenderInstance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  // Indices into RenderList::lights, nearest first; -1 ends the list.
  glm::vec4 lights0{-1.0f};
  glm::vec4 lights1{-1.0f};
};

// Copies of one mesh surface with one material, drawn by one instanced call.
struct RenderBatch {
  const Mesh* mesh = nullptr;
  size_t surface = 0;
  const Material* material = nullptr;  // null for shadow casters (one depth program for all)
  std::vector<RenderInstance> instances;
  Aabb bounds;  // around every instance
  // Transparent batches: view depth of the farthest instance (batches draw farthest first).
  float sort_depth = 0.0f;
  // Opaque instances of STATIC branches, when the request split them from the others.
  bool still = false;
};

// An omni or spot light reaching the view.
struct RenderLight {
  glm::vec3 position{0.0f};
  float range = 0.0f;
  glm::vec3 color{0.0f};  // linear colour times energy
  float attenuation = 1.0f;
  glm::vec4 spot{0, 0, -1, -2};  // direction and cos of the half-angle; w = -2 for omni lights
  float spot_attenuation = 1.0f;
};

struct RenderDirectionalLight {
  glm::vec3 direction{0, 0, -1};
  glm::vec3 color{1.0f};  // linear colour times energy
};

// One slice of the view depth with its own orthographic shadow view from the sun.
struct ShadowCascade {
  glm::mat4 view_proj{1.0f};         // world to the cascade's clip space
  glm::mat4 lookup{1.0f};            // world to the cascade's shadow-map coordinates (0..1)
  float split = 0.0f;                // far end of the slice, as view depth
  float texel = 0.0f;                // world size of one shadow-map texel
  std::vector<RenderBatch> casters;  // by mesh surface, material ignored
  // Casters of STATIC branches, kept apart so their shadow can be drawn once and reused; the
  // key changes whenever this cascade's view or any of these casters (mesh, place) changes.
  std::vector<RenderBatch> still_casters;
  uint64_t still_key = 0;
};

struct RenderList {
  const Camera3D* camera = nullptr;
  Environment environment;
  glm::mat4 view{1.0f};
  glm::mat4 view_proj{1.0f};
  glm::vec3 camera_position{0.0f};

  std::vector<RenderDirectionalLight> directional;  // at most render_shaders::MAX_DIRECTIONAL
  int shadow_light = -1;  // index into `directional` of the light with the cascades, or -1
  std::vector<ShadowCascade> cascades;  // empty without a shadow-casting sun
  glm::vec2 shadow_bias{0.0f};          // depth and normal offsets in texels
  float shadow_blur = 0.0f;
  // The omni and spot lights that reach the view, nearest the camera first, at most
  // render_shaders::MAX_FRAME_LIGHTS.
  std::vector<RenderLight> lights;

  // Depth-tested opaque batches, then the sky (when `sky`), then opaque batches drawn over
  // everything, then the transparent ones back to front.
  std::vector<RenderBatch> opaque;
  bool sky = false;
  std::vector<RenderBatch> overlay;
  std::vector<RenderBatch> transparent;

  int culled = 0;  // surfaces outside the view

  void clear();
};

}  // namespace velmor
