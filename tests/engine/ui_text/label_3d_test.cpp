/*
 * Checks the world-space quads that 3D labels and sprites generate, the text a label shows, and
 * the order in which a renderer collects them. Most cases set up a node, pass it with a camera
 * position to a shared helper, and compare the resulting bounds, colours and runs with figures
 * worked out by hand. The translation case works on the server's shared locale instead, and the
 * ordering case builds a small node tree and inspects only the collected list.
 */
#include "engine/ui/label_3d.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/camera3d.h"
#include "engine/ui/label_3d_renderer.h"
#include "engine/ui/translation_server.h"
#include "fonts.h"

namespace velmor::ui {
namespace {

// The bounds start inverted so that the first vertex replaces both. With no vertices they stay
// inverted, so check for emptiness before reading them.
struct Geometry {
  std::vector<Label3DVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<Label3DRun> runs;
  glm::vec3 min{1e9f}, max{-1e9f};
};

// Camera axes as the renderer takes them from a camera placed at `eye` looking at `target`.
Geometry build(const Overlay3D& label, glm::vec3 eye, glm::vec3 target) {
  Camera3D camera;
  camera.look_at_from_position(eye, target);
  // The inverse of the view matrix is the camera's world transform; its first two columns are the
  // camera's right and up directions.
  glm::mat4 world = glm::inverse(camera.view_matrix());
  Geometry g;
  label.build_geometry(glm::normalize(glm::vec3(world[0])), glm::normalize(glm::vec3(world[1])),
                       g.vertices, g.indices, g.runs);
  for (const auto& v : g.vertices) {
    g.min = glm::min(g.min, glm::vec3(v.x, v.y, v.z));
    g.max = glm::max(g.max, glm::vec3(v.x, v.y, v.z));
  }
  return g;
}

// Translation is off so that the shown text does not depend on the locale another test left
// behind. The position (1, 2, 0) is the centre that the billboard checks expect.
std::unique_ptr<Label3D> make_label(const std::string& text) {
  auto label = std::make_unique<Label3D>();
  label->set_font(testing::body_font());
  label->set_font_size(32);
  label->set_pixel_size(0.01f);
  label->set_auto_translate(false);
  label->set_text(text);
  label->set_position({1, 2, 0});
  return label;
}

TEST(Label3D, BillboardFacesTheCameraAndIsCentredOnTheNode) {
  auto label = make_label("AB");
  label->billboard = BillboardMode::ENABLED;
  // Layout widths are in font pixels, so the 0.01 pixel size turns a 100 pixel line into 1 world
  // unit.
  const float width = label->layout().max_line_width() * 0.01f;
  const float height = label->layout().line_height() * 0.01f;

  Geometry front = build(*label, {1, 2, 10}, {1, 2, 0});
  ASSERT_EQ(front.vertices.size(), 8u);
  EXPECT_NEAR(front.min.z, 0, 1e-5);  // in the plane facing the camera
  EXPECT_NEAR(front.max.z, 0, 1e-5);
  // The tolerance of 0.05 is five font pixels: the quads bound the ink, while the layout width
  // adds up advances.
  EXPECT_NEAR((front.min.x + front.max.x) / 2, 1, 0.05f);
  EXPECT_NEAR(front.max.x - front.min.x, width, 0.05f);
  EXPECT_LE(front.max.y - front.min.y, height + 1e-4f);
  EXPECT_GT(front.max.y, 2.0f);
  EXPECT_LT(front.min.y, 2.2f);

  // Seen from the side it turns: the quads now lie across x.
  Geometry side = build(*label, {11, 2, 0}, {1, 2, 0});
  // Looking along -x, the camera's right axis is -z, so the text's width moves to z and x stays at
  // the node's 1.
  EXPECT_NEAR(side.min.x, 1, 1e-4);
  EXPECT_NEAR(side.max.x, 1, 1e-4);
  EXPECT_NEAR(side.max.z - side.min.z, width, 0.05f);

  // Without billboarding it keeps the node's own plane whatever the camera.
  label->billboard = BillboardMode::DISABLED;
  Geometry fixed = build(*label, {11, 2, 0}, {1, 2, 0});
  EXPECT_NEAR(fixed.min.z, 0, 1e-5);
  EXPECT_NEAR(fixed.max.z, 0, 1e-5);

  // Turning about the vertical only: from above and to the side the text stays upright.
  label->billboard = BillboardMode::FIXED_Y;
  // This camera looks down at 45 degrees. Quads following its up axis would leave the z = 0 plane,
  // while its right axis is still +x, so the width is unchanged.
  Geometry upright = build(*label, {1, 12, 10}, {1, 2, 0});
  EXPECT_NEAR(upright.min.z, 0, 1e-4);
  EXPECT_NEAR(upright.max.z, 0, 1e-4);
  EXPECT_NEAR(upright.max.x - upright.min.x, width, 0.05f);
}

TEST(Label3D, OutlineQuadsComeFirstInTheOutlineColour) {
  auto label = make_label("SUA VAN\n▼");
  label->set_outline_size(10);
  label->modulate = Color::from_rgb24(0xA4F7FF);
  label->outline_modulate = Color(0, 0, 0, 1);
  Geometry g = build(*label, {1, 2, 10}, {1, 2, 0});
  const size_t glyphs = 7;  // S U A V A N ▼
  // Seven glyphs, each with an outline and a fill quad of four vertices, make 56. The space and
  // the line break add none.
  ASSERT_EQ(g.vertices.size(), glyphs * 2 * 4);
  // Two lines, and glyphs from the fallback face, so more than one run (one per page).
  EXPECT_EQ(label->layout().line_count(), 2);
  EXPECT_GE(g.runs.size(), 2u);
  size_t first_fill = 0;
  while (g.vertices[first_fill].color == to_rgba8(Color(0, 0, 0, 1))) ++first_fill;
  EXPECT_GT(first_fill, 0u);
  for (const auto& run : g.runs)
    for (uint32_t i = run.first_index; i < run.first_index + run.index_count; ++i)
      EXPECT_LT(g.indices[i], g.vertices.size());
  // No text, no geometry.
  label->set_text("");
  Geometry none = build(*label, {1, 2, 10}, {1, 2, 0});
  EXPECT_TRUE(none.vertices.empty());
}

TEST(Label3D, TextFollowsTheLocaleUnlessAutoTranslationIsOff) {
  TranslationServer& ts = translation_server();
  PoTable en;
  en.entries["Label3D test key"] = "Translated";
  ts.add_table("en", en);
  auto label = make_label("Label3D test key");
  label->set_auto_translate(true);
  ts.set_locale("pt_BR");
  // The table was added for "en" only, so under "pt_BR" the key itself is shown.
  EXPECT_EQ(label->shown_text(), "Label3D test key");
  ts.set_locale("en");
  EXPECT_EQ(label->shown_text(), "Translated");
  float translated_width = label->layout().max_line_width();
  label->set_auto_translate(false);
  EXPECT_EQ(label->shown_text(), "Label3D test key");
  // The width was read while translated, so this fails if switching translation off leaves the old
  // layout in place.
  EXPECT_NE(label->layout().max_line_width(), translated_width);
  // The server outlives this test, so the locale must not stay on "en" for tests that run later.
  ts.set_locale("pt_BR");
}

TEST(Sprite3D, TintedImageCentredOnTheNodeFacingTheCamera) {
  Sprite3D sprite;
  sprite.set_position({0, 1, 0});
  sprite.set_pixel_size(0.015f);
  sprite.billboard = BillboardMode::ENABLED;
  sprite.modulate = Color(1, 0.5f, 0);
  Geometry none;
  sprite.build_geometry({1, 0, 0}, {0, 1, 0}, none.vertices, none.indices, none.runs);
  EXPECT_TRUE(none.vertices.empty());  // no image yet

  auto icon = std::make_shared<Texture>(32, 32);
  sprite.set_texture(icon);
  Geometry g = build(sprite, {10, 1, 0}, {0, 1, 0});  // seen from +x
  ASSERT_EQ(g.vertices.size(), 4u);
  ASSERT_EQ(g.runs.size(), 1u);
  EXPECT_EQ(g.runs[0].texture, icon.get());
  EXPECT_NEAR(g.min.x, 0, 1e-5);
  EXPECT_NEAR(g.max.x, 0, 1e-5);
  // 32 texels at 0.015 units each give 0.48. Half of that above the centre at y = 1 puts the top
  // edge at 1.24.
  EXPECT_NEAR(g.max.z - g.min.z, 0.48f, 1e-4);
  EXPECT_NEAR(g.max.y - g.min.y, 0.48f, 1e-4);
  EXPECT_NEAR((g.max.y + g.min.y) / 2, 1, 1e-4);
  EXPECT_EQ(g.vertices[0].color, to_rgba8(Color(1, 0.5f, 0)));
  // The top-left corner of the image is up and to the camera's left.
  EXPECT_NEAR(g.vertices[0].y, 1.24f, 1e-4);
  EXPECT_EQ(g.vertices[0].u, 0);
  EXPECT_EQ(g.vertices[0].v, 0);
}

TEST(Label3D, RendererOrdersLabelsFarToNearWithOverlaysLast) {
  Node world("World");
  auto* near_label = world.make_child<Label3D>("Near");
  near_label->set_position({0, 0, 5});
  auto* far_label = world.make_child<Label3D>("Far");
  far_label->set_position({0, 0, -5});
  auto* overlay = world.make_child<Label3D>("Overlay");
  overlay->set_position({0, 0, 8});
  overlay->no_depth_test = true;
  auto* sprite = world.make_child<Sprite3D>("Icon");
  sprite->set_position({0, 0, 0});
  auto* hidden_parent = world.make_child<Node3D>("Hidden");
  hidden_parent->hide();
  // This label is not hidden itself; only its parent is. Expecting four entries, not five, checks
  // that visibility is inherited.
  hidden_parent->make_child<Label3D>("Inside");
  Camera3D camera;
  camera.look_at_from_position({0, 0, 10}, {0, 0, 0});
  // From the camera at z = 10 the far label is 15 away, the sprite 10 and the near label 5. None
  // has text or an image, so being collected does not depend on having content.
  auto order = Label3DRenderer::collect(&world, camera);
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0], far_label);
  EXPECT_EQ(order[1], sprite);
  EXPECT_EQ(order[2], near_label);
  EXPECT_EQ(order[3], overlay);
}

}  // namespace
}  // namespace velmor::ui
