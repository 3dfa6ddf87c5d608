#pragma once
#include <string>

namespace velmor::ui {

// The one shader of textured, tinted quads: the 2D canvas and the 3D labels draw with it, and only
// where a vertex lands differs. Vertices carry a position (location 0), a uv (1, x < -0.5 means
// "no texture") and a colour (2), premultiplied here; the texture is `u_texture`.
enum class TexturedSpace {
  // vec2 pixel positions: pixel = position * u_transform.xy + u_transform.zw, in a target of
  // u_target_size pixels.
  CANVAS,
  // vec3 world positions through u_view_projection; fully clear fragments are discarded.
  WORLD,
};

std::string textured_vertex_source(TexturedSpace space);
std::string textured_fragment_source(TexturedSpace space);

}  // namespace velmor::ui
