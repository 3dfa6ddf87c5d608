/*
 * Checks what a Canvas records, without drawing anything to a screen. Draw calls append vertices
 * and indices, and these are grouped into commands that break when the texture or the clip
 * changes. Clip, translation and modulation are stacks whose current top shapes what is recorded
 * next, so pushes have to come before the draws they affect. Many checks pick vertices by position
 * in the list and so depend on the order in which shapes emit their corners.
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmor::ui {
namespace {

// The packed colour keeps its alpha in the top byte.
uint8_t alpha(uint32_t rgba) { return static_cast<uint8_t>(rgba >> 24); }

TEST(Canvas, ShapesBatchByTextureWithSolidShapesJoiningAnyRun) {
  Canvas c;
  auto tex = std::make_shared<Texture>(8, 8);
  auto other = std::make_shared<Texture>(8, 8);
  c.draw_rect(Rect2(0, 0, 10, 10), colors::WHITE);
  c.draw_circle(Vec2(50, 50), 10, colors::WHITE);
  c.draw_texture_rect(tex, Rect2(0, 0, 8, 8));  // takes over the solid-only run
  c.draw_rect(Rect2(0, 0, 1, 1), colors::WHITE);
  c.draw_texture_rect(tex, Rect2(8, 0, 8, 8));
  c.draw_texture_rect(other, Rect2(8, 0, 8, 8));  // another texture: a new run
  c.draw_rect(Rect2(0, 0, 1, 1), colors::WHITE);
  // Seven draws make two runs, because solid shapes join whichever run is current and just the
  // second texture forces a split.
  ASSERT_EQ(c.commands().size(), 2u);
  EXPECT_EQ(c.commands()[0].texture, tex.get());
  EXPECT_EQ(c.commands()[1].texture, other.get());
  // Two quads of six indices: the textured one and the solid one that joined it.
  EXPECT_EQ(c.commands()[1].index_count, 12u);
  // Solid vertices are marked so the renderer ignores the run's texture for them.
  EXPECT_EQ(c.vertices()[0].u, UNTEXTURED);
  EXPECT_EQ(c.vertices().back().v, UNTEXTURED);
  // Commands cover the index list in order without gaps.
  uint32_t next = 0;
  for (const auto& cmd : c.commands()) {
    EXPECT_EQ(cmd.first_index, next);
    next += cmd.index_count;
  }
  EXPECT_EQ(next, c.indices().size());
  for (uint32_t i : c.indices()) EXPECT_LT(i, c.vertices().size());
}

TEST(Canvas, ClipRectanglesNestByIntersectionAndSplitCommands) {
  Canvas c;
  c.draw_rect(Rect2(0, 0, 5, 5), colors::WHITE);
  c.push_clip(Rect2(10, 10, 100, 100));
  c.draw_rect(Rect2(0, 0, 5, 5), colors::WHITE);
  c.push_clip(Rect2(50, 0, 100, 80));
  c.draw_rect(Rect2(0, 0, 5, 5), colors::WHITE);
  // The overlap runs from x = 50 to 110 and y = 10 to 80, hence a size of 60 x 70.
  EXPECT_EQ(c.clip(), Rect2(50, 10, 60, 70));
  c.pop_clip();
  c.draw_rect(Rect2(0, 0, 5, 5), colors::WHITE);
  c.pop_clip();
  EXPECT_FALSE(c.clipping());
  c.draw_rect(Rect2(0, 0, 5, 5), colors::WHITE);

  // The clip of the fourth draw equals that of the second, but it still gets its own command,
  // since merging them would change the drawing order.
  ASSERT_EQ(c.commands().size(), 5u);
  EXPECT_FALSE(c.commands()[0].clipped);
  EXPECT_EQ(c.commands()[1].clip, Rect2(10, 10, 100, 100));
  EXPECT_EQ(c.commands()[2].clip, Rect2(50, 10, 60, 70));
  EXPECT_EQ(c.commands()[3].clip, Rect2(10, 10, 100, 100));
  EXPECT_FALSE(c.commands()[4].clipped);

  // Disjoint clips leave an empty area; popping past the bottom is harmless.
  c.push_clip(Rect2(0, 0, 10, 10));
  c.push_clip(Rect2(20, 20, 10, 10));
  EXPECT_FALSE(c.clip().has_area());
  c.pop_clip();
  c.pop_clip();
  c.pop_clip();
  EXPECT_FALSE(c.clipping());
}

TEST(Canvas, TranslationMovesShapesAndClips) {
  Canvas c;
  c.push_translation(Vec2(100, 0));
  c.push_translation(Vec2(0, -30));
  c.push_clip(Rect2(0, 0, 50, 50));
  c.draw_rect(Rect2(1, 2, 3, 4), colors::WHITE);
  // Translations add up to (100, -30), and the clip is stored already moved by that amount.
  EXPECT_EQ(c.clip(), Rect2(100, -30, 50, 50));
  EXPECT_FLOAT_EQ(c.vertices()[0].x, 101);
  EXPECT_FLOAT_EQ(c.vertices()[0].y, -28);
  c.pop_clip();
  c.pop_translation();
  c.pop_translation();
  // One pop more than there were pushes; the translation stays at zero.
  c.pop_translation();
  EXPECT_EQ(c.translation(), Vec2(0, 0));
}

TEST(Canvas, ModulationMultipliesAndFullyTransparentShapesAreSkipped) {
  Canvas c;
  c.push_modulate(Color(1, 1, 1, 0.5f));
  c.push_modulate(Color(1, 0.5f, 1, 1));
  c.draw_rect(Rect2(0, 0, 1, 1), Color(1, 1, 1, 1));
  // The two levels multiply per channel: green becomes 1 x 0.5 and alpha 0.5 x 1.
  EXPECT_EQ(c.vertices()[0].color, to_rgba8(Color(1, 0.5f, 1, 0.5f)));
  c.pop_modulate();
  c.pop_modulate();
  c.pop_modulate();  // the base level stays
  EXPECT_EQ(c.modulate(), colors::WHITE);
  size_t before = c.vertices().size();
  // Zero alpha on the stack must stop the different kinds of shape below before they add vertices.
  c.push_modulate(Color(1, 1, 1, 0));
  c.draw_rect(Rect2(0, 0, 1, 1), colors::WHITE);
  c.draw_texture_rect(std::make_shared<Texture>(2, 2), Rect2(0, 0, 1, 1));
  c.draw_circle(Vec2(5, 5), 3, colors::WHITE);
  c.draw_arc(Vec2(5, 5), 3, 0, 1, colors::WHITE);
  c.draw_line(Vec2(0, 0), Vec2(5, 5), colors::WHITE);
  const Vec2 tri[] = {{0, 0}, {1, 0}, {0, 1}};
  const Color white[] = {colors::WHITE};
  c.draw_polygon(tri, white);
  EXPECT_EQ(c.vertices().size(), before);
  c.pop_modulate();
  // Here the transparency comes from the shape's own colour, with the stack back at white.
  c.draw_rect(Rect2(0, 0, 1, 1), Color(1, 1, 1, 0));
  EXPECT_EQ(c.vertices().size(), before);
}

TEST(Canvas, TexturedRegionsAndNinePatches) {
  auto tex = std::make_shared<Texture>(40, 20);
  Canvas c;
  c.draw_texture_region(tex.get(), Rect2(0, 0, 10, 10), Rect2(10, 5, 20, 10));
  // Texels become fractions of the 40 x 20 texture: u goes from 10 / 40 to 30 / 40 and v from 5 /
  // 20 to 15 / 20. Vertices 0 and 2 are opposite corners.
  EXPECT_FLOAT_EQ(c.vertices()[0].u, 0.25f);
  EXPECT_FLOAT_EQ(c.vertices()[0].v, 0.25f);
  EXPECT_FLOAT_EQ(c.vertices()[2].u, 0.75f);
  EXPECT_FLOAT_EQ(c.vertices()[2].v, 0.75f);

  Canvas n;
  // The order is left, top, right, bottom, as the cell sizes checked below show.
  const float margins[4] = {4, 6, 8, 2};
  n.draw_nine_patch(tex, Rect2(100, 100, 200, 50), margins);
  // Nine cells with four vertices each; neighbouring cells do not share corners.
  ASSERT_EQ(n.vertices().size(), 9u * 4);
  // Corners keep their texel size; the middle cell stretches over the rest.
  const auto& v = n.vertices();
  EXPECT_FLOAT_EQ(v[1].x - v[0].x, 4);                  // top-left cell width
  EXPECT_FLOAT_EQ(v[3].y - v[0].y, 6);                  // top-left cell height
  // Cells are emitted row by row, so the centre is cell 4 and starts at vertex 16. It is 188 wide
  // and 42 high.
  EXPECT_FLOAT_EQ(v[16 + 1].x - v[16].x, 200 - 4 - 8);  // centre cell
  EXPECT_FLOAT_EQ(v[16 + 3].y - v[16].y, 50 - 6 - 2);
  EXPECT_FLOAT_EQ(v[16].u, 4.0f / 40);
  // The right margin of 8 starts at texel 40 - 8 = 32.
  EXPECT_FLOAT_EQ(v[16 + 2].u, 32.0f / 40);

  Canvas hollow;
  // The last argument leaves out the centre cell, so eight remain.
  hollow.draw_nine_patch(tex, Rect2(0, 0, 200, 50), margins, false);
  EXPECT_EQ(hollow.vertices().size(), 8u * 4);

  // Smaller than the margins: they scale down to fit and nothing overlaps.
  Canvas small;
  // The margins need 4 + 8 = 12 across and 6 + 2 = 8 down, twice the 6 x 4 available, so they have
  // to shrink by half.
  small.draw_nine_patch(tex, Rect2(0, 0, 6, 4), margins);
  for (const auto& p : small.vertices()) {
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x, 6);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.y, 4);
  }
  // Invalid textures draw nothing.
  Canvas none;
  none.draw_texture_rect(std::make_shared<Texture>(), Rect2(0, 0, 5, 5));
  none.draw_texture_rect(nullptr, Rect2(0, 0, 5, 5));
  EXPECT_TRUE(none.vertices().empty());
}

TEST(Canvas, LinesCirclesAndArcsHaveTheirGeometry) {
  Canvas c;
  c.draw_line(Vec2(0, 0), Vec2(10, 0), colors::WHITE, 4);
  ASSERT_EQ(c.vertices().size(), 4u);
  // A width of 4 is split evenly around the line, which puts the corners at y = 2 and y = -2.
  for (const auto& v : c.vertices()) EXPECT_NEAR(std::fabs(v.y), 2, 1e-5);
  c.draw_line(Vec2(5, 5), Vec2(5, 5), colors::WHITE);  // zero length: nothing
  EXPECT_EQ(c.vertices().size(), 4u);

  Canvas circle;
  circle.draw_circle(Vec2(50, 50), 10, colors::WHITE, 16);
  ASSERT_EQ(circle.vertices().size(), 17u);
  // Vertex 0 is the centre of the fan, so the radius check starts at 1. The 16 rim points give 16
  // triangles.
  for (size_t i = 1; i < 17; ++i)
    EXPECT_NEAR(std::hypot(circle.vertices()[i].x - 50, circle.vertices()[i].y - 50), 10, 1e-4);
  EXPECT_EQ(circle.indices().size(), 16u * 3);

  Canvas arc;
  const float pi = 3.14159265f;
  arc.draw_arc(Vec2(0, 0), 20, 0, pi / 2, colors::WHITE, 4, 8);
  // Eight segments have nine points along the arc, each with an outer and an inner vertex. With a
  // width of 4 the radii are 20 + 2 and 20 - 2, in alternating order.
  ASSERT_EQ(arc.vertices().size(), 18u);
  for (size_t i = 0; i < arc.vertices().size(); ++i) {
    const auto& v = arc.vertices()[i];
    float r = std::hypot(v.x, v.y);
    EXPECT_NEAR(r, i % 2 == 0 ? 22 : 18, 1e-4);
    // A quarter turn clockwise on screen (y down): x and y stay non-negative.
    EXPECT_GE(v.x, -1e-4);
    EXPECT_GE(v.y, -1e-4);
  }

  Canvas poly;
  const Vec2 pts[] = {{0, 0}, {10, 0}, {10, 10}};
  poly.draw_polyline(pts, colors::WHITE, 1, true);
  EXPECT_EQ(poly.vertices().size(), 3u * 4);  // three segments, thin: no joins
  Canvas thick;
  thick.draw_polyline(pts, colors::WHITE, 6, false);
  // Two plain segments would give 8 vertices; anything above that comes from the join at (10, 0).
  EXPECT_GT(thick.vertices().size(), 2u * 4);  // round join at the inner point
  Canvas single;
  // One point forms no segment, so nothing is drawn.
  single.draw_polyline(std::span<const Vec2>(pts, 1), colors::WHITE);
  EXPECT_TRUE(single.vertices().empty());
}

TEST(Canvas, ClearStartsAFreshList) {
  Canvas c;
  c.push_clip(Rect2(0, 0, 1, 1));
  c.push_modulate(Color(1, 1, 1, 0.5f));
  c.draw_rect(Rect2(0, 0, 1, 1), colors::WHITE);
  // The clip and the modulation are still pushed here, and clear() must drop them along with the
  // geometry.
  c.clear();
  EXPECT_TRUE(c.vertices().empty());
  EXPECT_TRUE(c.commands().empty());
  EXPECT_FALSE(c.clipping());
  EXPECT_EQ(c.modulate(), colors::WHITE);
  c.draw_rect(Rect2(0, 0, 1, 1), colors::WHITE);
  // Full alpha proves that the half-transparent modulation did not survive into the new list.
  EXPECT_EQ(alpha(c.vertices()[0].color), 255);
}

}  // namespace
}  // namespace velmor::ui
