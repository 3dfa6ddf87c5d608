// The city display floor: paper from the centre colour to the edge colour across the table, with
// a soft contact shadow hugging the board's plinth. Parameters: paper_center, paper_edge,
// shadow_color (colours), board_half (half the board's extent in x and z, world units, board
// centred on the world origin).
uniform vec4 paper_center;
uniform vec4 paper_edge;
uniform vec4 shadow_color;
uniform vec2 board_half;

void surface(inout SurfaceData s) {
  vec2 half_size = max(board_half, vec2(0.5));
  // Distance outside the board's footprint, in world units (0 on and under the board).
  vec2 outside = max(abs(s.world_position.xz) - half_size, vec2(0.0));
  float gap = length(outside);
  float spread = length(s.world_position.xz) / length(half_size);
  s.albedo = mix(paper_center.rgb, paper_edge.rgb, smoothstep(0.6, 3.2, spread));
  // Darkest where the plinth meets the floor, gone a little over a tile away.
  float contact = 1.0 - smoothstep(0.0, 2.4, gap);
  s.albedo = mix(s.albedo, shadow_color.rgb, contact * contact * 0.45);
  s.roughness = 1.0;
}
