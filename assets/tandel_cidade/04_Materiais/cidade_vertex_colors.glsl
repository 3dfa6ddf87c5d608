// The city kit's shared surface: every kit model is painted in vertex colours with its ambient
// occlusion baked in, so the surface shows them as they are, matte, with a faint sheen.
void surface(inout SurfaceData s) {
  s.albedo = s.color.rgb;
  s.roughness = 0.86;
}
