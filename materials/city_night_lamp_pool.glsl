// Pool of lamp light on the road: a flat square whose colour fades out from its centre. Meant for
// an alpha-blended, unshaded material.
#pragma surface transparent unshaded no_shadow
uniform vec4 pool_color;     // defaults to a warm sodium tone when unset
uniform float pool_strength; // defaults to 0.55 when unset

void surface(inout SurfaceData s) {
  vec3 pool = dot(pool_color.rgb, pool_color.rgb) > 0.0 ? pool_color.rgb : vec3(1.0, 0.76, 0.42);
  float strength = pool_strength > 0.0 ? pool_strength : 0.55;
  float r = length(s.uv - vec2(0.5)) * 2.0;
  float fall = 1.0 - smoothstep(0.15, 1.0, r);
  s.albedo = pool;
  s.emission = pool * fall * 0.35;
  s.alpha = fall * fall * strength;
  s.unshaded = true;
}
