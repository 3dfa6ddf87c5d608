#pragma once
#include <string>

namespace velmor::render_shaders {

// Sources in the GL 3.3 / GLSL ES 3.00 common dialect, without the version line (the device
// adds the one for the target).
// Which features a surface program is compiled with.
struct SurfaceVariant {
  bool alpha_scissor = false;   // discards fragments below the material's threshold
  bool albedo_texture = false;  // samples the material's texture
  bool unshaded = false;        // no lighting at all
  bool specular = false;        // highlights
  bool local_lights = false;    // omni and spot lights
  bool shadows = false;         // samples the sun's cascades
  bool single_cascade = false;  // ... of which there is one, filling the atlas
  bool fog = false;
  int tonemap = 0;  // 0 linear, 1 filmic, 2 ACES
  std::string key() const;
};
// The lit surface program's vertex stage.
std::string surface_vertex(const SurfaceVariant& variant = {});
// The lit surface program's fragment stage, around a material's `surface(inout SurfaceData s)`
// (or none when `custom` is empty).
std::string surface_fragment(const std::string& custom, const SurfaceVariant& variant = {});
extern const char* const DEPTH_VERTEX;
extern const char* const DEPTH_FRAGMENT;
extern const char* const CASCADES_DEPTH_VERTEX;  // every cascade at once, for moving casters
extern const char* const CASCADES_DEPTH_FRAGMENT;
extern const char* const SKY_VERTEX;  // draws SKY_VERTICES vertices without buffers
extern const char* const SKY_FRAGMENT;
extern const char* const BLIT_VERTEX;
extern const char* const BLIT_FRAGMENT;

constexpr int SKY_VERTICES = 16 * 16 * 6;
constexpr int MAX_DIRECTIONAL = 4;
constexpr int MAX_LIGHTS_PER_OBJECT = 8;
constexpr int MAX_FRAME_LIGHTS = 32;
constexpr int MAX_CASCADES = 4;

}  // namespace velmor::render_shaders
