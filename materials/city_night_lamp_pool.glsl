// Pool of lamp light on the road: a flat square whose warm colour is brightest under the lamp and
// fades smoothly to nothing well inside the square's edge, so pools never show their corners.
// Meant for an alpha-blended, unshaded material.
#pragma surface transparent unshaded no_shadow
uniform vec4 pool_color;     // defaults to a warm sodium tone when unset
uniform float pool_strength; // defaults to 0.85 when unset

void surface(inout SurfaceData s) {
  vec3 pool = dot(pool_color.rgb, pool_color.rgb) > 0.0 ? pool_color.rgb : vec3(1.0, 0.8, 0.5);
  float strength = pool_strength > 0.0 ? pool_strength : 0.85;
  float r = length(s.uv - vec2(0.5)) * 2.0;
  float fall = 1.0 - smoothstep(0.05, 1.0, r);
  s.albedo = pool;
  s.emission = pool * fall * fall * 0.3;
  s.alpha = pow(fall, 1.3) * strength;
  s.unshaded = true;
}
