#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/scene_tree.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/camera3d.h"
#include "engine/render/gl_device.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/check_box.h"
#include "engine/ui/label_3d_renderer.h"
#include "engine/ui/style_box_flat.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/texture_cache.h"
#include "engine/ui/toggle_switch.h"
#include "engine/ui/ui_root.h"
#include "fonts.h"

namespace velmor::ui {
namespace {

class CanvasRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    PlatformConfig config;
    config.window_size = {320, 200};
    config.vsync = false;
    config.hidden = true;
    std::string error;
    ASSERT_TRUE(platform.init(config, &error)) << error;
    std::vector<InputEvent> drained;
    platform.poll_events(drained);
  }

  // Draws the canvas over a grey background at the given scale and reads the frame back.
  Image render(const Canvas& canvas, float scale = 1.0f) {
    SceneTree tree;
    FrameLoop loop(platform, tree);
    Image out;
    auto c = loop.draw.connect([&](GlDevice& device, glm::ivec2 size) {
      device.clear(Color(0.5f, 0.5f, 0.5f, 1.0f));
      std::string error;
      EXPECT_TRUE(renderer.draw(device, canvas, scale, Vec2(0.0f), &error)) << error;
      out = device.read_pixels(0, 0, size.x, size.y);
    });
    EXPECT_TRUE(loop.run_frame());
    return out;
  }

  SdlPlatform platform;
  CanvasRenderer renderer;
};

bool near(Color a, Color b, float tolerance = 0.03f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

TEST_F(CanvasRendererTest, RoundedBoxWithShadowBorderTextAndIcon) {
  const Color cream(1.0f, 0.957f, 0.867f);
  const Color edge(0.886f, 0.773f, 0.561f);
  StyleBoxFlat card;
  card.bg_color = cream;
  card.border_color = edge;
  card.set_border_width_all(3);
  card.set_corner_radius_all(24);
  card.shadow_color = Color(0, 0, 0, 0.6f);
  card.shadow_size = 12;
  card.shadow_offset = Vec2(0, 10);
  Canvas canvas;
  card.draw(canvas, Rect2(40, 30, 200, 120));
  TextLayout text;
  TextLayoutParams p;
  p.font = testing::body_font().get();
  p.size = 24;
  text.build(p, "Entrega ★");
  text.draw(canvas, Rect2(60, 50, 160, 40), HAlign::LEFT, VAlign::TOP, Color(0.29f, 0.18f, 0.13f));
  TextureRef icon = load_texture("assets/ui/check_on.svg");
  ASSERT_TRUE(icon);
  canvas.draw_texture_rect(icon, Rect2(60, 100, 28, 28));

  Image frame = render(canvas);
  ASSERT_EQ(frame.width(), 320);
  const Color grey(0.5f, 0.5f, 0.5f);
  EXPECT_TRUE(near(frame.pixel(5, 5), grey));            // untouched background
  EXPECT_TRUE(near(frame.pixel(200, 130), cream));       // inside the card
  EXPECT_TRUE(near(frame.pixel(140, 31), edge, 0.06f));  // top border
  EXPECT_TRUE(near(frame.pixel(41, 31), grey, 0.08f));   // cut off by the rounded corner
  // Under the card the shadow darkens the background; it fades out further away.
  Color below = frame.pixel(140, 155);
  EXPECT_LT(below.r, 0.4f);
  EXPECT_GT(frame.pixel(140, 166).r, below.r);
  // Dark text pixels inside the text box.
  int ink = 0;
  for (int y = 50; y < 90; ++y)
    for (int x = 60; x < 220; ++x) ink += frame.pixel(x, y).r < 0.45f;
  EXPECT_GT(ink, 40);
  // The icon's green fill, with no dark fringe at its rounded corner.
  EXPECT_TRUE(near(frame.pixel(66, 120), Color(0.184f, 0.612f, 0.584f), 0.05f));
  Color corner = frame.pixel(61, 101);
  EXPECT_GT(corner.r + corner.g + corner.b, 1.5f);
  EXPECT_GE(renderer.cached_textures(), 2u);  // a glyph page and the icon
  EXPECT_LE(renderer.last_draw_calls(), 3);
}

TEST_F(CanvasRendererTest, ClipAndScaleApplyInPixels) {
  Canvas canvas;
  canvas.push_clip(Rect2(10, 10, 50, 50));
  canvas.draw_rect(Rect2(0, 0, 100, 100), Color(1, 0, 0));
  canvas.pop_clip();
  canvas.draw_rect(Rect2(100, 10, 20, 20), Color(0, 0, 1));
  Image frame = render(canvas, 2.0f);
  const Color grey(0.5f, 0.5f, 0.5f);
  EXPECT_TRUE(near(frame.pixel(15, 15), grey));  // clipped away
  EXPECT_TRUE(near(frame.pixel(25, 25), Color(1, 0, 0)));
  EXPECT_TRUE(near(frame.pixel(115, 115), Color(1, 0, 0)));
  EXPECT_TRUE(near(frame.pixel(125, 125), grey));  // clip ends at 60 canvas units = 120 px
  EXPECT_TRUE(near(frame.pixel(230, 30), Color(0, 0, 1)));
  EXPECT_TRUE(near(frame.pixel(190, 30), grey));
}

TEST_F(CanvasRendererTest, ThreeDimensionalLabelFacesTheCameraWithItsOutline) {
  Node world("World");
  auto* camera = world.make_child<Camera3D>("Camera");
  camera->set_perspective(60, 0.1f, 100);
  camera->look_at_from_position({4, 3, 6}, {0, 0, 0});
  auto* label = world.make_child<Label3D>("Tag");
  label->set_font(testing::body_font());
  label->set_auto_translate(false);
  label->set_text("VAN");
  label->set_font_size(48);
  label->set_pixel_size(0.02f);
  label->set_outline_size(6);
  label->modulate = Color(1, 0, 0);
  label->outline_modulate = Color(0, 0, 1);
  label->billboard = BillboardMode::ENABLED;
  label->no_depth_test = true;
  // A tinted icon beside it, drawn the same way.
  auto* icon = world.make_child<Sprite3D>("Icon");
  auto white = std::make_shared<Texture>(16, 16);
  std::fill(white->pixels.begin(), white->pixels.end(), 255);
  icon->set_texture(white);
  icon->modulate = Color(0, 1, 0);
  icon->set_pixel_size(0.05f);
  icon->billboard = BillboardMode::ENABLED;
  icon->set_position({0, -1.5f, 0});

  SceneTree tree;
  FrameLoop loop(platform, tree);
  Label3DRenderer labels;
  Image frame;
  auto c = loop.draw.connect([&](GlDevice& device, glm::ivec2 size) {
    device.clear(Color(0.5f, 0.5f, 0.5f, 1.0f));
    std::string error;
    EXPECT_TRUE(labels.render(device, &world, *camera, size, &error)) << error;
    frame = device.read_pixels(0, 0, size.x, size.y);
  });
  ASSERT_TRUE(loop.run_frame());
  EXPECT_EQ(labels.labels_drawn(), 2);
  // Red text with a blue outline around the middle of the view, nothing at the corners.
  int red = 0, blue = 0;
  for (int y = 60; y < 140; ++y)
    for (int x = 100; x < 220; ++x) {
      Color p = frame.pixel(x, y);
      red += p.r > 0.8f && p.b < 0.2f;
      blue += p.b > 0.8f && p.r < 0.2f;
    }
  EXPECT_GT(red, 50);
  EXPECT_GT(blue, 50);
  glm::vec2 at = camera->unproject_position({0, -1.5f, 0}, {320, 200});
  Color green = frame.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
  EXPECT_TRUE(near(green, Color(0, 1, 0)));
  EXPECT_TRUE(near(frame.pixel(2, 2), Color(0.5f, 0.5f, 0.5f)));
}

// The toolkit's own marks (a theme without icons): a disabled switch's track is one even
// translucent colour (no darker overlaps where pieces of it met), its knob is solid, and an
// unticked box is an outline, not a black square.
TEST_F(CanvasRendererTest, ToolkitMarksBlendOnceAndAreNeverBlackSquares) {
  SceneTree tree;
  auto* root = tree.root()->make_child<UiRoot>();
  root->set_window_size(Vec2(320, 200));
  auto* sw = root->make_child<ToggleSwitch>("");
  sw->set_position(Vec2(20, 20));
  sw->set_pressed_no_signal(true);
  sw->set_disabled(true);
  auto* box = root->make_child<CheckBox>("");
  box->set_position(Vec2(20, 100));
  root->update_layout();
  Canvas canvas;
  root->render(canvas);
  Image frame = render(canvas);

  // Track: from the content's left edge, the lead is 2 x 18 px high (font 16), centred.
  const int left = static_cast<int>(sw->global_rect().left()) + 4;
  const int mid = static_cast<int>(sw->global_rect().center().y);
  const Color first = frame.pixel(left + 4, mid);
  for (int x = left + 4; x < left + 16; ++x)
    EXPECT_TRUE(near(frame.pixel(x, mid), first, 0.01f)) << x;
  EXPECT_FALSE(near(first, Color(0.5f, 0.5f, 0.5f), 0.02f));  // the track is drawn at all
  // The knob, at the right end when on, is solid: the grey behind does not show through.
  const Color knob = frame.pixel(left + 27, mid);
  EXPECT_GT(knob.r, 0.75f);

  // The unticked box's middle shows the background, not a dark fill.
  const Rect2 b = box->global_rect();
  const Color inside =
      frame.pixel(static_cast<int>(b.left()) + 4 + 9, static_cast<int>(b.center().y));
  EXPECT_TRUE(near(inside, Color(0.5f, 0.5f, 0.5f), 0.03f));
}

}  // namespace
}  // namespace velmor::ui
