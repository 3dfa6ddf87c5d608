// City water (ponds, canals): the model's vertex colour with slow moving ripples and glints.
// Parameters: water_tint (colour, default a clear blue), ripple_scale (real, default 3.0).
uniform vec4 water_tint;
uniform float ripple_scale;

void surface(inout SurfaceData s) {
  float scale = ripple_scale > 0.0 ? ripple_scale : 3.0;
  vec2 p = s.world_position.xz * scale;
  float t = s.time;
  float w = sin(p.x * 1.7 + t * 1.3) * 0.5 + sin(p.y * 2.3 - t * 0.9) * 0.35 +
            sin((p.x + p.y) * 3.1 + t * 1.7) * 0.15;
  vec3 tint = dot(water_tint.rgb, water_tint.rgb) > 0.0 ? water_tint.rgb : vec3(0.55, 0.78, 0.9);
  s.albedo = s.color.rgb * tint * (0.92 + 0.08 * w);
  s.emission = vec3(smoothstep(0.75, 0.95, w) * 0.12);
  s.normal = normalize(s.normal + vec3(cos(p.x * 1.7 + t) * 0.06, 0.0, sin(p.y * 2.3 - t) * 0.06));
  s.roughness = 0.2;
}
