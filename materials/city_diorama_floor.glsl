// The city display floor: paper from the centre colour to the edge colour across the table, with
// a soft contact shadow hugging the board's plinth, fading out far from the board so the table
// melts into the background (or the mist) instead of ending at a hard horizon line. Parameters:
// paper_center, paper_edge, shadow_color (colours), board_half (half the board's extent in x and
// z, world units, board centred on the world origin).
// Drawn first among the see-through surfaces: everything else lies on or above it.
#pragma surface transparent priority=-100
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
  // Solid wherever the top-down views look; gone well before the plane's own edge (it spans
  // seven boards), so a low camera sees the table thin into the sky at the horizon.
  float reach = max(half_size.x, half_size.y);
  float fade_from = 0.8 * reach + 2.0;
  float fade_to = fade_from + 2.5 * reach + 16.0;
  s.alpha = 1.0 - smoothstep(fade_from, fade_to, gap);
}
