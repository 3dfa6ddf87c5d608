// The city display floor: paper from the centre colour to the edge colour across the board, with a
// soft shadow just outside the board's edge. Parameters: paper_center, paper_edge, shadow_color
// (colours), board_half (half the board's extent in x and z, world units, board centred on the
// world origin).
uniform vec4 paper_center;
uniform vec4 paper_edge;
uniform vec4 shadow_color;
uniform vec2 board_half;

void surface(inout SurfaceData s) {
  vec2 half_size = max(board_half, vec2(0.5));
  vec2 q = abs(s.world_position.xz) / half_size;
  float r = max(q.x, q.y);
  s.albedo = mix(paper_center.rgb, paper_edge.rgb, smoothstep(0.0, 1.35, length(q) * 0.8));
  // The board's plinth throws a shadow ring just past its edge.
  float ring = smoothstep(0.98, 1.04, r) * (1.0 - smoothstep(1.04, 1.35, r));
  s.albedo = mix(s.albedo, shadow_color.rgb, ring * 0.55);
  s.roughness = 1.0;
}
