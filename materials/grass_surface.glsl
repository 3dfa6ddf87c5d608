// Board grass: the tint with a fine, steady mottling so large flat tiles do not look plastic.
// Parameters: tint_color (colour), detail_scale (mottles per uv unit).
uniform vec4 tint_color;
uniform float detail_scale;

float grass_hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float grass_noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(grass_hash(i), grass_hash(i + vec2(1, 0)), u.x),
             mix(grass_hash(i + vec2(0, 1)), grass_hash(i + vec2(1, 1)), u.x), u.y);
}

void surface(inout SurfaceData s) {
  float scale = detail_scale > 0.0 ? detail_scale : 72.0;
  vec2 p = s.uv * scale;
  float n = grass_noise(p) * 0.6 + grass_noise(p * 0.23 + 7.0) * 0.4;
  vec3 tint = dot(tint_color.rgb, tint_color.rgb) > 0.0 ? tint_color.rgb : vec3(0.33, 0.5, 0.35);
  s.albedo = tint * (0.9 + 0.2 * n);
  s.roughness = 0.95;
}
