// City street feature surfaces (road tiles, crosswalks, signals): the model's vertex colours, with
// dark asphalt tinted by asphalt_tint and bright paint by paint_tint (colours).
uniform vec4 asphalt_tint;
uniform vec4 paint_tint;

void surface(inout SurfaceData s) {
  vec3 c = s.color.rgb;
  float lum = dot(c, vec3(0.2126, 0.7152, 0.0722));
  vec3 asphalt = dot(asphalt_tint.rgb, asphalt_tint.rgb) > 0.0 ? asphalt_tint.rgb : vec3(1.0);
  vec3 paint = dot(paint_tint.rgb, paint_tint.rgb) > 0.0 ? paint_tint.rgb : vec3(1.0);
  float is_paint = smoothstep(0.55, 0.75, lum);
  s.albedo = c * mix(asphalt, paint, is_paint);
  s.roughness = mix(0.92, 0.7, is_paint);
}
