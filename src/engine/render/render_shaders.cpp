#include "engine/render/render_shaders.h"

namespace velmor::render_shaders {

const char* const SURFACE_VERTEX = R"(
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
  gl_Position = u_view_proj * w;
}
)";

namespace {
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
uniform vec3 u_emission;
uniform float u_roughness;
uniform int u_unshaded;
uniform float u_alpha_scissor;
uniform float u_time;
uniform vec3 u_camera_position;

uniform vec3 u_ambient;
uniform int u_dir_count;
uniform vec3 u_dir_direction[4];
uniform vec3 u_dir_color[4];
uniform int u_shadow_light;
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

uniform int u_fog_enabled;
uniform vec3 u_fog_color;
uniform vec3 u_fog_params;  // density, start, 1 for exponential (else squared)
uniform int u_tonemap;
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

vec3 to_linear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
)";

const char* const SURFACE_TAIL = R"(
vec3 tonemap_filmic_curve(vec3 x) {
  const float A = 0.22, B = 0.30, C = 0.10, D = 0.20, E = 0.01, F = 0.30;
  return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
}
vec3 tonemap(vec3 c) {
  c *= u_exposure;
  if (u_tonemap == 1) {
    float w = max(u_white, 1.0);
    c = tonemap_filmic_curve(c * 2.0) / tonemap_filmic_curve(vec3(w * 11.2));
  } else if (u_tonemap == 2) {
    c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
  }
  return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2));
}

// Percentage-closer filtering: nine taps of the hardware's bilinear depth comparison, spread by
// the light's blur, so shadow edges are smooth gradients rather than texel steps.
float sample_cascade(int index, vec3 world, vec3 normal) {
  vec3 offset_pos = world + normal * u_cascade_texel[index] * u_shadow_bias.y;
  vec4 p = u_cascade_matrix[index] * vec4(offset_pos, 1.0);
  vec3 c = p.xyz / p.w;
  if (c.z > 1.0) return 1.0;
  // The cascade's tile in the 2 x 2 atlas.
  vec2 tile = vec2(float(index % 2), float(index / 2)) * 0.5;
  vec2 lo = tile + u_shadow_atlas_texel * 1.5, hi = tile + 0.5 - u_shadow_atlas_texel * 1.5;
  float ref = c.z - u_shadow_bias.x * u_shadow_atlas_texel.x * 2.0;
  vec2 centre = tile + c.xy * 0.5;
  vec2 step = u_shadow_atlas_texel * (1.0 + 1.5 * u_shadow_blur);
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      vec2 uv = clamp(centre + vec2(float(x), float(y)) * step, lo, hi);
      lit += texture(u_shadow_map, vec3(uv, ref));
    }
  }
  return lit / 9.0;
}

float shadow_factor(vec3 world, vec3 normal) {
  if (u_cascade_count <= 0) return 1.0;
  for (int i = 0; i < 4; ++i) {
    if (i >= u_cascade_count) break;
    if (v_view_depth <= u_cascade_split[i]) return sample_cascade(i, world, normal);
  }
  return 1.0;
}

void main() {
  SurfaceData s;
  // The instance colour (multimesh entries, particles) always tints; vertex colours only when the
  // material asks for them.
  vec4 base = u_albedo * texture(u_albedo_texture, v_uv) * v_tint;
  if (u_vertex_color != 0) base *= v_color;
  s.albedo = base.rgb;
  s.alpha = base.a;
  s.emission = u_emission;
  s.roughness = u_roughness;
  s.normal = normalize(v_normal);
  if (!gl_FrontFacing) s.normal = -s.normal;
  s.world_position = v_world;
  s.uv = v_uv;
  s.color = v_color * v_tint;
  s.time = u_time;
  s.unshaded = u_unshaded != 0;
#ifdef CUSTOM_SURFACE
  surface(s);
#endif
  if (s.alpha < u_alpha_scissor) discard;
  vec3 albedo = to_linear(s.albedo);
  vec3 color;
  if (s.unshaded) {
    color = albedo + to_linear(s.emission);
  } else {
    vec3 n = normalize(s.normal);
    vec3 view = normalize(u_camera_position - v_world);
    float shine = mix(96.0, 4.0, clamp(s.roughness, 0.0, 1.0));
    float specular_strength = (1.0 - clamp(s.roughness, 0.0, 1.0)) * 0.5;
    vec3 light = to_linear(u_ambient);
    vec3 specular = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
      if (i >= u_dir_count) break;
      vec3 l = -u_dir_direction[i];
      float ndl = max(dot(n, l), 0.0);
      float sh = (i == u_shadow_light && ndl > 0.0) ? shadow_factor(v_world, n) : 1.0;
      vec3 lc = to_linear(u_dir_color[i]) * sh;
      light += lc * ndl;
      specular += lc * pow(max(dot(n, normalize(l + view)), 0.0), shine) * specular_strength * step(0.0, ndl);
    }
    for (int k = 0; k < 8; ++k) {
      int i = int(k < 4 ? v_lights0[k] : v_lights1[k - 4]);
      if (i < 0) break;
      vec3 to_light = u_light_position_range[i].xyz - v_world;
      float dist = length(to_light);
      float range = u_light_position_range[i].w;
      if (dist >= range) continue;
      vec3 l = to_light / max(dist, 0.0001);
      float fall = pow(max(1.0 - dist / range, 0.0), u_light_color_attenuation[i].w);
      vec4 spot = u_light_spot[i];
      if (spot.w > -1.5) {
        float cd = dot(-l, spot.xyz);
        float edge = clamp((cd - spot.w) / max(1.0 - spot.w, 0.0001), 0.0, 1.0);
        fall *= pow(edge, max(u_light_spot_attenuation[i], 0.01));
      }
      float ndl = max(dot(n, l), 0.0);
      vec3 lc = to_linear(u_light_color_attenuation[i].rgb) * fall;
      light += lc * ndl;
      specular += lc * pow(max(dot(n, normalize(l + view)), 0.0), shine) * specular_strength * step(0.0, ndl);
    }
    color = albedo * light + specular + to_linear(s.emission);
  }
  if (u_fog_enabled != 0) {
    float d = max(length(v_world - u_camera_position) - u_fog_params.y, 0.0) * u_fog_params.x;
    float f = 1.0 - exp(u_fog_params.z > 0.5 ? -d : -d * d);
    color = mix(color, to_linear(u_fog_color), clamp(f, 0.0, 1.0));
  }
  frag_color = vec4(tonemap(color), u_opaque != 0 ? 1.0 : s.alpha);
}
)";
}  // namespace

std::string surface_fragment(const std::string& custom) {
  std::string out = SURFACE_HEAD;
  if (!custom.empty()) {
    out += "#define CUSTOM_SURFACE 1\n#line 1 1\n";
    out += custom;
    out += "\n#line 1 2\n";
  }
  out += SURFACE_TAIL;
  return out;
}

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

const char* const DEPTH_FRAGMENT = R"(
precision highp float;
out vec4 frag_color;
void main() { frag_color = vec4(1.0); }
)";

const char* const SKY_VERTEX = R"(
out vec2 v_ndc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const SKY_FRAGMENT = R"(
precision highp float;
in vec2 v_ndc;
out vec4 frag_color;
uniform mat4 u_inverse_view_proj;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_ground_bottom;
uniform vec3 u_ground_horizon;
uniform float u_energy;
uniform int u_tonemap;
uniform float u_exposure;
uniform float u_white;
vec3 to_linear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 filmic(vec3 x) {
  const float A = 0.22, B = 0.30, C = 0.10, D = 0.20, E = 0.01, F = 0.30;
  return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
}
void main() {
  vec4 a = u_inverse_view_proj * vec4(v_ndc, -1.0, 1.0);
  vec4 b = u_inverse_view_proj * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float y = dir.y;
  vec3 c;
  if (y >= 0.0) c = mix(to_linear(u_sky_horizon), to_linear(u_sky_top), pow(y, 0.6));
  else c = mix(to_linear(u_ground_horizon), to_linear(u_ground_bottom), pow(-y, 0.4));
  c *= u_energy * u_exposure;
  if (u_tonemap == 1) c = filmic(c * 2.0) / filmic(vec3(max(u_white, 1.0) * 11.2));
  else if (u_tonemap == 2) c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
  frag_color = vec4(pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)), 1.0);
}
)";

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

const char* const BLIT_FRAGMENT = R"(
precision highp float;
in vec2 v_uv;
out vec4 frag_color;
uniform sampler2D u_texture;
void main() { frag_color = texture(u_texture, v_uv); }
)";

}  // namespace velmor::render_shaders
