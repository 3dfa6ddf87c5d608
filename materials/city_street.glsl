// City street feature surfaces (road tiles, crosswalks, signals): the model's vertex colours. A
// biome's road sets asphalt_tint and paint_tint (colours): the kit's grey asphalt then takes the
// asphalt colour and its cream paint and paving the paint colour, each keeping the model's own
// light and shade (baked corners stay darker). Grass verges, soil and lamps keep their colours.
// Without the parameters the street shows as painted.
uniform vec4 asphalt_tint;
uniform vec4 paint_tint;

// Luminances of the kit's asphalt and paint as painted.
const float KIT_ASPHALT_LUMA = 0.32;
const float KIT_PAINT_LUMA = 0.85;

void surface(inout SurfaceData s) {
  vec3 c = s.color.rgb;
  float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
  float chroma = max(c.r, max(c.g, c.b)) - min(c.r, min(c.g, c.b));
  float is_asphalt = (1.0 - smoothstep(0.08, 0.16, chroma)) * (1.0 - smoothstep(0.45, 0.55, luma));
  float is_paint = (1.0 - smoothstep(0.22, 0.32, chroma)) * smoothstep(0.58, 0.72, luma);
  vec3 albedo = c;
  if (dot(asphalt_tint.rgb, asphalt_tint.rgb) > 0.0) {
    vec3 asphalt = asphalt_tint.rgb * clamp(luma / KIT_ASPHALT_LUMA, 0.55, 1.35);
    albedo = mix(albedo, asphalt, is_asphalt);
  }
  if (dot(paint_tint.rgb, paint_tint.rgb) > 0.0) {
    vec3 paint = paint_tint.rgb * clamp(luma / KIT_PAINT_LUMA, 0.6, 1.1);
    albedo = mix(albedo, paint, is_paint);
  }
  s.albedo = albedo;
  s.roughness = mix(0.92, 0.7, is_paint);
}
