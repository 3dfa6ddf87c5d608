// The still-shadow cache on the real boards: once the camera has eased to the view the game asks
// for at the start of planning, every packaged map draws its still shadows once and then reuses
// them frame after frame, and the camera itself stands exactly still.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_test_support.h"
#include "domain/game_session.h"
#include "engine/render/camera3d.h"
#include "engine/render/offscreen_gl_test.h"
#include "engine/render/renderer3d.h"

namespace velmor {
namespace {

class BoardStillShadowTest : public testing::OffscreenGlTest {};

TEST_F(BoardStillShadowTest, EveryPackagedMapReusesItsStillShadowsOnceTheCameraSettles) {
  GlDevice* device = gl_device();
  ASSERT_NE(device, nullptr);
  const std::vector<Json> levels = read_packaged_maps();
  ASSERT_FALSE(levels.empty());
  // The picture's size does not change how the cascades are fitted, only its shape does: a
  // small target of the game window's shape keeps the test quick on a software rasteriser.
  GlRenderTarget target(320, 200);
  Renderer3D renderer(*device);
  renderer.set_shadow_atlas_size(1024);
  int checked = 0;
  for (const Json& level : levels) {
    const std::string id = json::get_text(level, "id");
    SCOPED_TRACE(id);
    testing::BoardFixture b(true);
    b.state().viewport_size = {1280.0f, 800.0f};
    b.view->show_level(level);
    VelmorSession session(level);
    session.begin_planning();
    b.view->session_drawing().update_session(session);
    // What the game asks of the camera when planning begins: the whole map for a large one, the
    // first leg for a small one. Either way the camera has somewhere to ease to.
    if (board::level_rows(level) >= 7 || board::level_cols(level) >= 7) {
      b.view->cameras().set_navigation_overview(true);
    } else {
      b.view->cameras().set_overview_focus(session.position(), session.position());
    }
    // Four seconds of easing: the view is still by then, to the last bit (left to itself the
    // ease would still creep by a few hundred-thousandths of a unit a frame, and the cascades
    // with it).
    for (int i = 0; i < 240; ++i) b.frame();
    Camera3D* camera = b.state().camera.get();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(renderer.render(b.view, camera, nullptr, &target));
    // The first picture of this board draws its still shadows (a new board, new casters).
    EXPECT_EQ(renderer.stats().shadow_still_redraws, 1);
    const Transform3D settled = camera->global_transform();
    const float size = camera->size();
    for (int i = 0; i < 3; ++i) {
      b.frame();
      ASSERT_TRUE(renderer.render(b.view, camera, nullptr, &target));
      EXPECT_EQ(renderer.stats().shadow_still_redraws, 0) << "frame " << i;
    }
    EXPECT_EQ(camera->global_transform().origin, settled.origin);
    EXPECT_EQ(camera->global_transform().basis, settled.basis);
    EXPECT_EQ(camera->size(), size);
    ++checked;
  }
  EXPECT_EQ(checked, int(levels.size()));
  device->bind_target(nullptr);
}

}  // namespace
}  // namespace velmor
