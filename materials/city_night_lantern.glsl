// Street-lamp lantern at night: the lamp model's vertex colours stay as painted, and the light
// parts (bright, warm vertex colours: the glass) glow.
uniform vec4 glow_color;     // defaults to a warm sodium tone when unset
uniform float glow_strength; // defaults to 1.6 when unset

void surface(inout SurfaceData s) {
  vec3 glow = dot(glow_color.rgb, glow_color.rgb) > 0.0 ? glow_color.rgb : vec3(1.0, 0.78, 0.45);
  float strength = glow_strength > 0.0 ? glow_strength : 1.6;
  vec3 c = s.color.rgb;
  float brightness = max(c.r, max(c.g, c.b));
  float warmth = c.r - c.b;
  float lamp = smoothstep(0.62, 0.85, brightness) * smoothstep(0.0, 0.25, warmth + 0.1);
  s.albedo = c;
  s.emission = glow * lamp * strength;
  s.roughness = mix(0.8, 0.25, lamp);
}
