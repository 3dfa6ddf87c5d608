#pragma once
#include <string>

namespace velmor::render_shaders {

// Sources in the GL 3.3 / GLSL ES 3.00 common dialect, without the version line (the device
// adds the one for the target).
extern const char* const SURFACE_VERTEX;
// The lit surface; `custom` is a material's `surface(inout SurfaceData s)` or empty.
std::string surface_fragment(const std::string& custom);
extern const char* const DEPTH_VERTEX;
extern const char* const DEPTH_FRAGMENT;
extern const char* const SKY_VERTEX;
extern const char* const SKY_FRAGMENT;
extern const char* const BLIT_VERTEX;
extern const char* const BLIT_FRAGMENT;

constexpr int MAX_DIRECTIONAL = 4;
constexpr int MAX_LIGHTS_PER_OBJECT = 8;
constexpr int MAX_FRAME_LIGHTS = 32;
constexpr int MAX_CASCADES = 4;

}  // namespace velmor::render_shaders
