/*
 * Holds one vertex and one fragment source for both spaces, with a define put in front to choose
 * the world branches. Neither text has a #version line, which GLSL wants first, so it has to go
 * ahead of the returned string.
 */
#include "engine/ui/textured_shader.h"

namespace velmor::ui {

namespace {

// The canvas branch flips y: pixel (0, 0) lands at clip (-1, 1). Colour is multiplied by alpha
// here, so blending must not do it again.
constexpr const char* VERTEX = R"(
#ifdef VELMOR_WORLD_SPACE
layout(location = 0) in vec3 a_position;
uniform mat4 u_view_projection;
vec4 clip_position() { return u_view_projection * vec4(a_position, 1.0); }
#else
layout(location = 0) in vec2 a_position;
uniform vec4 u_transform;  // pixel = point * scale + offset, then to clip space
uniform vec2 u_target_size;
vec4 clip_position() {
  vec2 pixel = a_position * u_transform.xy + u_transform.zw;
  vec2 ndc = vec2(pixel.x / u_target_size.x * 2.0 - 1.0, 1.0 - pixel.y / u_target_size.y * 2.0);
  return vec4(ndc, 0.0, 1.0);
}
#endif
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
void main() {
  gl_Position = clip_position();
  v_uv = a_uv;
  v_color = vec4(a_color.rgb * a_color.a, a_color.a);
}
)";

// Without a texture the texel is white, leaving the vertex colour alone. A discarded fragment
// writes no depth either.
constexpr const char* FRAGMENT = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 frag_color;
void main() {
  vec4 texel = v_uv.x < -0.5 ? vec4(1.0) : texture(u_texture, v_uv);
  frag_color = texel * v_color;
#ifdef VELMOR_WORLD_SPACE
  if (frag_color.a < 0.004) discard;
#endif
}
)";

std::string with_space(TexturedSpace space, const char* source) {
  return space == TexturedSpace::WORLD ? std::string("#define VELMOR_WORLD_SPACE\n") + source
                                       : std::string(source);
}

}  // namespace

std::string textured_vertex_source(TexturedSpace space) { return with_space(space, VERTEX); }

std::string textured_fragment_source(TexturedSpace space) { return with_space(space, FRAGMENT); }

}  // namespace velmor::ui
