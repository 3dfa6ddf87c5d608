/*
 * Holds the GLSL text of the 3D renderer's programs and assembles the surface program's variants
 * from it. A surface fragment shader is a list of defines, a common head, optional custom code and
 * a common tail; the depth, sky and blit programs are fixed strings. None of the strings has a
 * #version line, which GLSL wants ahead of all other code, so it has to be put in front of them.
 * The surface and sky programs both have a u_white, but the surface expects the filmic curve's
 * value at the white point and the sky the white point itself.
 */
#include "engine/render/render_shaders.h"

namespace velmor::render_shaders {

namespace {
// The model matrix arrives as four column attributes. With a scale of 2 along x, the first
// column's squared length is 4, so the normal's x is divided by 4 and multiplied by 2, leaving the
// needed half; the fragment stage normalises the result. The 1e-12 floor avoids dividing by zero
// when an axis is scaled to nothing. The light indices are flat because a blend of two indices
// would name a wrong light. The shadow offset is in world units: a texel of 0.05 with a normal
// bias of 2 moves the lookup by 0.1.
const char* const SURFACE_VERTEX_SOURCE = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec4 i_color;
layout(location = 9) in vec4 i_lights0;
layout(location = 10) in vec4 i_lights1;
uniform mat4 u_view_proj;
uniform mat4 u_view;
uniform vec2 u_uv_scale;
flat out vec4 v_lights0;
flat out vec4 v_lights1;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_tint;
out float v_view_depth;
#ifdef SHADOWS
uniform mat4 u_cascade_matrix[4];
uniform vec4 u_cascade_texel;
uniform vec2 u_shadow_bias;
// Where the vertex lies in each cascade's shadow map, pushed out along its normal against acne;
// exact to interpolate, since the cascades' projections are parallel.
out vec3 v_shadow0;
#ifndef SINGLE_CASCADE
out vec3 v_shadow1;
out vec3 v_shadow2;
out vec3 v_shadow3;
#endif
vec3 cascade_position(int i, vec3 world, vec3 normal) {
  vec4 p = u_cascade_matrix[i] * vec4(world + normal * (u_cascade_texel[i] * u_shadow_bias.y), 1.0);
  return p.xyz / p.w;
}
#endif
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  vec4 w = model * vec4(a_position, 1.0);
  v_world = w.xyz;
  // Inverse-transpose without a matrix inverse: for rotation x scale, M S^-2 = R S^-1.
  vec3 scale2 = vec3(dot(i_model0.xyz, i_model0.xyz), dot(i_model1.xyz, i_model1.xyz),
                     dot(i_model2.xyz, i_model2.xyz));
  v_normal = mat3(model) * (a_normal / max(scale2, vec3(1e-12)));
  v_uv = a_uv * u_uv_scale;
  v_color = a_color;
  v_tint = i_color;
  v_view_depth = -(u_view * w).z;
  v_lights0 = i_lights0;
  v_lights1 = i_lights1;
#ifdef SHADOWS
  vec3 nw = normalize(v_normal);
  v_shadow0 = cascade_position(0, w.xyz, nw);
#ifndef SINGLE_CASCADE
  v_shadow1 = cascade_position(1, w.xyz, nw);
  v_shadow2 = cascade_position(2, w.xyz, nw);
  v_shadow3 = cascade_position(3, w.xyz, nw);
#endif
#endif
  gl_Position = u_view_proj * w;
}
)";

// The surface program is compiled in variants chosen by defines (see surface_fragment): software
// rasterisers run every branch a fragment might take, so features a draw does not use are left
// out of its program rather than skipped at run time.
const char* const SURFACE_HEAD = R"(
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_tint;
in float v_view_depth;
flat in vec4 v_lights0;
flat in vec4 v_lights1;
out vec4 frag_color;

uniform vec4 u_albedo;
uniform sampler2D u_albedo_texture;
uniform int u_vertex_color;
uniform vec3 u_emission;  // as it looks; the energy scales its linear light
uniform float u_emission_energy;
uniform float u_roughness;
uniform float u_alpha_scissor;
uniform float u_time;
uniform vec3 u_camera_position;

// Light colours arrive linear with their energy applied. Directional light 0 is the one with the
// shadow cascades (when there are any); lights that are absent have a black colour.
uniform vec3 u_ambient;
uniform vec3 u_dir_direction[4];
uniform vec3 u_dir_color[4];
// The frame's omni and spot lights; each object names up to eight of them (its instance data).
uniform vec4 u_light_position_range[32];
uniform vec4 u_light_color_attenuation[32];
uniform vec4 u_light_spot[32];
uniform float u_light_spot_attenuation[32];

uniform sampler2DShadow u_shadow_map;
uniform int u_cascade_count;
uniform mat4 u_cascade_matrix[4];
uniform vec4 u_cascade_split;
uniform vec4 u_cascade_texel;
uniform vec2 u_shadow_bias;
uniform float u_shadow_blur;
uniform vec2 u_shadow_atlas_texel;
uniform float u_shadow_tiles;  // 2: the cascades in a 2 x 2 atlas; 1: one cascade fills it

uniform vec3 u_fog_color;
uniform vec3 u_fog_params;  // density, start, 1 for exponential (else squared)
uniform float u_exposure;
uniform float u_white;
uniform int u_opaque;

struct SurfaceData {
  vec3 albedo;
  float alpha;
  vec3 emission;
  float roughness;
  vec3 normal;
  vec3 world_position;
  vec2 uv;
  vec4 color;
  float time;
  bool unshaded;
};

// Display-encoded colour to linear light and back, by cheap curves within a few percent of the
// 2.2 power (pow costs many times more, and runs several times per pixel).
vec3 to_linear(vec3 c) {
  c = max(c, vec3(0.0));
  return c * c * (0.7412 + 0.2588 * c);
}
vec3 to_display(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  return 1.138 * sqrt(c) - 0.138 * c;
}
)";

// main fills SurfaceData, lets custom code change it, then lights, fogs and tone-maps. A depth
// past the first two splits but not the third takes v_shadow2 and the tile at (0, 0.5); taps stay
// two texels inside their tile so they never read a neighbouring cascade. Light indices must be
// packed to the front, since the first negative one ends the loop, and a spot.w of -1.5 or less
// skips the cone. Roughness 0.5 gives highlight strength 0.25 and exponent 50. Custom code can set
// `unshaded` at run time, but cannot clear it under UNSHADED, where the lighting is not compiled.
const char* const SURFACE_TAIL = R"(
vec3 tonemap_filmic_curve(vec3 x) {
  const float A = 0.22, B = 0.30, C = 0.10, D = 0.20, E = 0.01, F = 0.30;
  return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
}
vec3 tonemap(vec3 c) {
  c *= u_exposure;
#if TONEMAP == 1
  // u_white holds the curve's value at the white point (the same for every fragment).
  c = tonemap_filmic_curve(c * 2.0) / u_white;
#elif TONEMAP == 2
  c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
#endif
  return to_display(c);
}

#ifdef SHADOWS
in vec3 v_shadow0;
#ifndef SINGLE_CASCADE
in vec3 v_shadow1;
in vec3 v_shadow2;
in vec3 v_shadow3;
#endif

// Percentage-closer filtering: four taps of the hardware's bilinear depth comparison on the
// corners of a square widened by the light's blur, so shadow edges are smooth gradients about
// two to three texels wide instead of texel steps. The cascade is picked by arithmetic rather
// than a loop, so each fragment samples one cascade.
float shadow_factor() {
  float depth = v_view_depth;
#ifdef SINGLE_CASCADE
  // One cascade: fewer values to carry per vertex and to pick between per fragment.
  const bool past0 = false, past1 = false, past2 = false;
  vec3 c = v_shadow0;
#else
  bool past0 = u_cascade_count > 1 && depth > u_cascade_split.x;
  bool past1 = u_cascade_count > 2 && depth > u_cascade_split.y;
  bool past2 = u_cascade_count > 3 && depth > u_cascade_split.z;
  vec3 c = past2 ? v_shadow3 : (past1 ? v_shadow2 : (past0 ? v_shadow1 : v_shadow0));
#endif
  // The cascade's tile in the 2 x 2 atlas (or the whole atlas for a single cascade).
  float span = 1.0 / u_shadow_tiles;
  vec2 tile = vec2(past0 != past1 || past2 ? 0.5 : 0.0, past1 ? 0.5 : 0.0);
  vec2 lo = tile + u_shadow_atlas_texel * 2.0, hi = tile + span - u_shadow_atlas_texel * 2.0;
  float ref = c.z - u_shadow_bias.x * u_shadow_atlas_texel.x * 2.0;
  vec2 centre = tile + c.xy * span;
  vec2 d = u_shadow_atlas_texel * (0.5 + 0.75 * u_shadow_blur);
  float lit = texture(u_shadow_map, vec3(clamp(centre + vec2(-d.x, -d.y), lo, hi), ref));
  lit += texture(u_shadow_map, vec3(clamp(centre + vec2(d.x, -d.y), lo, hi), ref));
  lit += texture(u_shadow_map, vec3(clamp(centre + vec2(-d.x, d.y), lo, hi), ref));
  lit += texture(u_shadow_map, vec3(clamp(centre + vec2(d.x, d.y), lo, hi), ref));
  // Beyond the last cascade, or past a cascade's far side, nothing is known to shade it.
  bool outside = depth > u_cascade_split[u_cascade_count - 1] || c.z > 1.0;
  return outside ? 1.0 : lit * 0.25;
}
#endif

vec3 highlight(vec3 n, vec3 l, vec3 view, float shine) {
  return vec3(pow(max(dot(n, normalize(l + view)), 0.0), shine));
}

void main() {
  SurfaceData s;
  // The instance colour (multimesh entries, particles) always tints; vertex colours only when the
  // material asks for them.
#ifdef ALBEDO_TEXTURE
  vec4 base = u_albedo * texture(u_albedo_texture, v_uv) * v_tint;
#else
  vec4 base = u_albedo * v_tint;
#endif
  base *= u_vertex_color != 0 ? v_color : vec4(1.0);
  s.albedo = base.rgb;
  s.alpha = base.a;
  s.emission = u_emission;
  s.roughness = u_roughness;
  s.normal = gl_FrontFacing ? v_normal : -v_normal;
  s.world_position = v_world;
  s.uv = v_uv;
  s.color = v_color * v_tint;
  s.time = u_time;
#ifdef UNSHADED
  s.unshaded = true;
#else
  s.unshaded = false;
#endif
#ifdef CUSTOM_SURFACE
  surface(s);
#endif
#ifdef ALPHA_SCISSOR
  // Only cut-out materials discard: a shader that may discard loses the early depth test.
  if (s.alpha < u_alpha_scissor) discard;
#endif
  vec3 albedo = to_linear(s.albedo);
  vec3 emission = to_linear(s.emission) * u_emission_energy;
  vec3 color = albedo + emission;
#ifndef UNSHADED
  vec3 n = normalize(s.normal);
#ifdef SHADOWS
  float sun_shadow = shadow_factor();
#else
  float sun_shadow = 1.0;
#endif
  vec3 light = u_ambient;
  light += u_dir_color[0] * (sun_shadow * max(dot(n, -u_dir_direction[0]), 0.0));
  light += u_dir_color[1] * max(dot(n, -u_dir_direction[1]), 0.0);
  light += u_dir_color[2] * max(dot(n, -u_dir_direction[2]), 0.0);
  light += u_dir_color[3] * max(dot(n, -u_dir_direction[3]), 0.0);
  vec3 specular = vec3(0.0);
#ifdef SPECULAR
  // Highlights fade out with roughness and are gone above 0.8.
  float rough = clamp(s.roughness, 0.0, 1.0);
  float strength = rough < 0.8 ? (1.0 - rough) * 0.5 : 0.0;
  float shine = mix(96.0, 4.0, rough);
  vec3 view = normalize(u_camera_position - v_world);
  specular += u_dir_color[0] * sun_shadow * highlight(n, -u_dir_direction[0], view, shine) *
              (strength * step(0.0, dot(n, -u_dir_direction[0])));
  specular += u_dir_color[1] * highlight(n, -u_dir_direction[1], view, shine) *
              (strength * step(0.0, dot(n, -u_dir_direction[1])));
#endif
#ifdef LOCAL_LIGHTS
  for (int k = 0; k < 8; ++k) {
    int i = int(k < 4 ? v_lights0[k] : v_lights1[k - 4]);
    if (i < 0) break;
    vec3 to_light = u_light_position_range[i].xyz - v_world;
    float dist = length(to_light);
    float range = u_light_position_range[i].w;
    vec3 l = to_light / max(dist, 0.0001);
    float fall = pow(max(1.0 - dist / range, 0.0), u_light_color_attenuation[i].w);
    vec4 spot = u_light_spot[i];
    if (spot.w > -1.5) {
      float cd = dot(-l, spot.xyz);
      float edge = clamp((cd - spot.w) / max(1.0 - spot.w, 0.0001), 0.0, 1.0);
      fall *= pow(edge, max(u_light_spot_attenuation[i], 0.01));
    }
    float ndl = max(dot(n, l), 0.0);
    vec3 lc = u_light_color_attenuation[i].rgb * fall;
    light += lc * ndl;
#ifdef SPECULAR
    specular += lc * highlight(n, l, view, shine) * (strength * step(0.0, dot(n, l)));
#endif
  }
#endif
  vec3 lit = albedo * light + specular + emission;
  color = s.unshaded ? color : lit;
#endif
#ifdef FOG
  float d = max(length(v_world - u_camera_position) - u_fog_params.y, 0.0) * u_fog_params.x;
  float f = 1.0 - exp(u_fog_params.z > 0.5 ? -d : -d * d);
  color = mix(color, u_fog_color, clamp(f, 0.0, 1.0));
#endif
  frag_color = vec4(tonemap(color), u_opaque != 0 ? 1.0 : s.alpha);
}
)";
}  // namespace

// Only the shadow switches alter the vertex text, so variants that differ in fog or tone mapping
// get the same vertex source. The SHADOWS and SINGLE_CASCADE conditions must match those in
// surface_fragment: they decide which v_shadow outputs exist, and a fragment shader that reads an
// input the vertex shader does not write fails to link.
std::string surface_vertex(const SurfaceVariant& v) {
  std::string out = v.shadows ? "#define SHADOWS 1\n" : "";
  // A single_cascade flag without shadows is ignored, here as in surface_fragment and key().
  if (v.shadows && v.single_cascade) out += "#define SINGLE_CASCADE 1\n";
  return out + SURFACE_VERTEX_SOURCE;
}

// The order of the pieces is fixed by GLSL, which needs names declared before their use. Defines
// come first because both head and tail test or rely on them; custom code follows the head so that
// it can use SurfaceData, the uniforms and to_linear, and precedes the tail because main calls
// surface(s). Custom code therefore cannot call functions of the tail such as tonemap, and its
// surface function must take the struct as inout for its changes to reach main.
std::string surface_fragment(const std::string& custom, const SurfaceVariant& v) {
  std::string out;
  auto define = [&](bool on, const char* name) {
    // The newline is part of the define, since a preprocessor directive runs to the end of its
    // line.
    if (on) out += std::string("#define ") + name + " 1\n";
  };
  define(v.alpha_scissor, "ALPHA_SCISSOR");
  define(v.albedo_texture, "ALBEDO_TEXTURE");
  define(v.unshaded, "UNSHADED");
  define(v.specular, "SPECULAR");
  define(v.local_lights, "LOCAL_LIGHTS");
  define(v.shadows, "SHADOWS");
  define(v.shadows && v.single_cascade, "SINGLE_CASCADE");
  define(v.fog, "FOG");
  // Written for every variant, unlike the switches above, because the tail compares its value. 1
  // selects the filmic curve and 2 the other one; any other number leaves just the exposure and
  // the display encoding.
  out += "#define TONEMAP " + std::to_string(v.tonemap) + "\n";
  out += SURFACE_HEAD;
  if (!custom.empty()) {
    // Restarts the numbering as source string 1, so that a compile error in custom code is
    // reported by its line in that code, not in the assembled text.
    out += "#define CUSTOM_SURFACE 1\n#line 1 1\n";
    out += custom;
    // The leading newline ends custom code that has no final one, which would otherwise swallow
    // the directive. Errors in the tail are then reported under source string 2.
    out += "\n#line 1 2\n";
  }
  out += SURFACE_TAIL;
  return out;
}

// Names a variant by eight flags and the tone-mapping number. With an albedo texture, shadows in
// several cascades, fog and tonemap 1, the key is v01000110 followed by 1. The number comes last
// because its width may vary while the flags' does not, so two variants cannot share a key. A new
// switch in surface_fragment has to be added here as well, or different programs would get the
// same key. Custom code is not part of the key, so whoever stores programs by it must tell custom
// sources apart separately.
std::string SurfaceVariant::key() const {
  std::string k = "v";
  // The last flag repeats the condition used when building the sources, so single_cascade without
  // shadows does not make a second key for the same program.
  for (bool b : {alpha_scissor, albedo_texture, unshaded, specular, local_lights, shadows, fog,
                 shadows && single_cascade}) {
    k += b ? '1' : '0';
  }
  return k + std::to_string(tonemap);
}

// Uses the surface shader's locations for the position and the model columns, so the same vertex
// and instance layout serves both; the normal, colour and light attributes are simply not read.
// The matrix products are grouped differently from the surface shader's, so the two may differ in
// the last bits of depth, and a test for equal depth between them cannot be relied on.
const char* const DEPTH_VERTEX = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
uniform mat4 u_view_proj;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  gl_Position = u_view_proj * model * vec4(a_position, 1.0);
}
)";

// The depth is written by the rasteriser, and the colour is a constant. No texture or alpha is
// read, so each triangle counts in full.
const char* const DEPTH_FRAGMENT = R"(
precision highp float;
out vec4 frag_color;
void main() { frag_color = vec4(1.0); }
)";

// Moving casters go into every cascade in one instanced call: each copy's matrix already takes
// it into its cascade's clip space, and the instance colour's xy says which quarter of the atlas
// that cascade fills. The cascades are orthographic (w = 1), so the clip position tells the
// fragment whether it still lies inside its own quarter.
const char* const CASCADES_DEPTH_VERTEX = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec4 i_color;
out vec2 v_cascade_clip;
void main() {
  vec4 p = mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0);
  v_cascade_clip = p.xy;
  gl_Position = vec4(p.xy * 0.5 + i_color.xy * p.w, p.z, p.w);
}
)";

// Each cascade is shrunk to half size and shifted into its quarter, but the hardware clips only at
// the edge of the whole atlas. With an x shift of -0.5, clip x from -1 to 1 lands on -1 to 0,
// while a point at 1.2 lands on 0.1, inside the neighbouring quarter. The discard removes such
// fragments, which would otherwise cast shadows in the wrong cascade.
const char* const CASCADES_DEPTH_FRAGMENT = R"(
precision highp float;
in vec2 v_cascade_clip;
out vec4 frag_color;
void main() {
  if (abs(v_cascade_clip.x) > 1.0 || abs(v_cascade_clip.y) > 1.0) discard;
  frag_color = vec4(1.0);
}
)";

// The sky's colour changes slowly across the view, so it is worked out at the corners of a grid
// of SKY_GRID x SKY_GRID cells over the screen and blended between them: each pixel then costs
// one interpolated colour.
const char* const SKY_VERTEX = R"(
uniform mat4 u_inverse_view_proj;
uniform vec3 u_sky_top;  // linear
uniform vec3 u_sky_horizon;
uniform vec3 u_ground_bottom;
uniform vec3 u_ground_horizon;
uniform float u_energy;
uniform int u_tonemap;
uniform float u_exposure;
uniform float u_white;
const int SKY_GRID = 16;
out vec3 v_color;
vec3 filmic(vec3 x) {
  const float A = 0.22, B = 0.30, C = 0.10, D = 0.20, E = 0.01, F = 0.30;
  return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
}
void main() {
  // Six corners per cell: two triangles.
  int cell = gl_VertexID / 6, corner = gl_VertexID % 6;
  int cx = cell % SKY_GRID, cy = cell / SKY_GRID;
  int dx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
  int dy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
  vec2 p = vec2(float(cx + dx), float(cy + dy)) / float(SKY_GRID) * 2.0 - 1.0;
  vec4 a = u_inverse_view_proj * vec4(p, -1.0, 1.0);
  vec4 b = u_inverse_view_proj * vec4(p, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float y = dir.y;
  vec3 c;
  if (y >= 0.0) c = mix(u_sky_horizon, u_sky_top, pow(y, 0.6));
  else c = mix(u_ground_horizon, u_ground_bottom, pow(-y, 0.4));
  c *= u_energy * u_exposure;
  if (u_tonemap == 1) c = filmic(c * 2.0) / filmic(vec3(max(u_white, 1.0) * 11.2));
  else if (u_tonemap == 2) c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
  v_color = pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2));
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The vertex shader has already tone-mapped and display-encoded the colour, so it is passed on as
// it is. The grid needs a draw of 16 x 16 x 6 = 1536 vertices without attributes. Its vertices lie
// on the far plane (z = w), so a depth test against a buffer cleared to 1 has to accept equal
// depth.
const char* const SKY_FRAGMENT = R"(
precision highp float;
in vec3 v_color;
out vec4 frag_color;
void main() { frag_color = vec4(v_color, 1.0); }
)";

// Makes a rectangle from the vertex number alone: vertices 0 to 3 give the corners (0,0), (1,0),
// (0,1) and (1,1), the order of a four-vertex triangle strip. Both rectangles are a corner
// followed by a size. In clip space (-1, -1, 2, 2) covers the whole target; a texture rectangle of
// (0, 0, 1, 1) shows all of the texture, and (0, 1, 1, -1) shows it upside down.
const char* const BLIT_VERTEX = R"(
uniform vec4 u_rect;
uniform vec4 u_uv_rect;
out vec2 v_uv;
void main() {
  vec2 p = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  v_uv = u_uv_rect.xy + p * u_uv_rect.zw;
  gl_Position = vec4(u_rect.xy + p * u_rect.zw, 0.0, 1.0);
}
)";

// Copies the texel with its alpha and applies no tone mapping or encoding, so the texture must
// already hold what the target should receive.
const char* const BLIT_FRAGMENT = R"(
precision highp float;
in vec2 v_uv;
out vec4 frag_color;
uniform sampler2D u_texture;
void main() { frag_color = texture(u_texture, v_uv); }
)";

}  // namespace velmor::render_shaders
