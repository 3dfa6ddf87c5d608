// The endless road strip's cell slots while the player plans: a soft rounded frame inside every
// 2 x 2 cell (cell centres lie on even world coordinates in both orientations), faded as a whole
// by `opacity`. Alpha-blended and unshaded, laid just above the road surface.
#pragma surface transparent unshaded no_shadow matte priority=5
uniform float opacity;

void surface(inout SurfaceData s) {
  vec2 q = fract((s.world_position.xz + 1.0) * 0.5) - 0.5;
  // Distance outside a rounded square of half-size 0.38 and corner radius 0.1.
  vec2 d = abs(q) - vec2(0.28);
  float box = length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - 0.1;
  float ring = 1.0 - smoothstep(0.0, 0.035, abs(box));
  float dot_mark = 1.0 - smoothstep(0.035, 0.06, length(q));
  s.albedo = vec3(1.0, 0.957, 0.867);
  s.alpha = clamp(opacity, 0.0, 1.0) * (0.42 * ring + 0.22 * dot_mark);
  s.unshaded = true;
}
