// Layouts that survive resizing: every screen is shown on a desktop window that is then dragged
// and turned through a table of sizes, in both directions, the canvas scaled as the game scales
// it; after each step every control the player can see lies inside the window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "domain/game_session.h"
#include "domain/level_catalog.h"
#include "engine/core/files.h"
#include "engine/core/package_root.h"
#include "engine/ui/scroll_container.h"
#include "presentation/ui/game_ui_fixture.h"

namespace velmor {
namespace {

using namespace velmor::testing;

std::string path_of(const Node& node) {
  std::string path = node.name();
  for (const Node* p = node.parent(); p && p->name() != "UIRoot"; p = p->parent())
    path = p->name() + "/" + path;
  return path;
}

// The visible controls that stick out of `area`; a scrolling area's content may, its frame not.
void outside(const ui::Control& c, const ui::Rect2& area, std::vector<std::string>& out) {
  for (Node* child : c.children()) {
    auto* k = dynamic_cast<ui::Control*>(child);
    if (!k || !k->is_visible()) continue;
    const ui::Rect2 r = k->global_rect();
    constexpr float SLACK = 1.0f;
    if (r.size.x > 0 && r.size.y > 0 &&
        (r.left() < area.left() - SLACK || r.top() < area.top() - SLACK ||
         r.right() > area.right() + SLACK || r.bottom() > area.bottom() + SLACK)) {
      std::ostringstream line;
      line << path_of(*k) << " at (" << r.left() << ", " << r.top() << ")-(" << r.right() << ", "
           << r.bottom() << ")";
      out.push_back(line.str());
      continue;  // its children are reported with it
    }
    if (dynamic_cast<ui::ScrollContainer*>(k)) continue;
    outside(*k, area, out);
  }
}

class ResizeLayoutTest : public GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    levels = campaign_levels();
    ASSERT_FALSE(levels.empty());
  }
  // A window of this many device pixels; with `scaled` the game UI scales its canvas as on a
  // desktop, else the canvas is the size itself (a touch page lays out at its viewport).
  void window(glm::ivec2 size, bool scaled) {
    const ui::Vec2 s(float(size.x), float(size.y));
    if (scaled) {
      ui_root->set_window_size(s);
    } else {
      ui_root->set_base_size(s);
      ui_root->set_window_size(s);
      ui->set_layout_size_override(s);
    }
    for (int i = 0; i < 3; ++i) frame(0.05);
  }
  std::vector<std::string> controls_outside() {
    std::vector<std::string> out;
    outside(*ui->root, ui_root->global_rect(), out);
    return out;
  }

  Json levels;
  std::unique_ptr<VelmorSession> session;
};

TEST_F(ResizeLayoutTest, EveryScreenKeepsItsControlsInTheWindowThroughResizes) {
  struct Screen {
    const char* name;
    std::function<void()> show;
  };
  const Json level = levels[2];  // a map with a stop, so the HUD names its legs
  const std::vector<Screen> screens = {
      {"home", [this] { ui->show_menu(); }},
      {"options", [this] { ui->show_options(); }},
      {"modes", [this] { ui->show_modes(); }},
      {"atlas", [this] { ui->show_selection(); }},
      {"briefing", [this, level] { ui->show_preview(level, 2, false); }},
      {"play",
       [this, level] {
         session = std::make_unique<VelmorSession>(level, true);
         session->begin_planning();
         ui->show_game(*session, 2);
         for (GridCell m : {GridCell{0, 1}, GridCell{0, 1}, GridCell{0, 1}, GridCell{1, 0}})
           session->enqueue(m);
         ui->update_game(*session);
       }},
      {"pause",
       [this, level] {
         session = std::make_unique<VelmorSession>(level, true);
         session->begin_planning();
         ui->show_game(*session, 2);
         ui->show_pause();
       }},
  };
  // Window sizes in device pixels: landscape and portrait, wide and short, and the desktop bar's
  // narrowing from 1300 to 1190.
  const std::vector<glm::ivec2> sizes = {{1280, 800}, {360, 640},  {800, 500},
                                         {412, 915},  {1300, 800}, {1190, 800},
                                         {1024, 600}, {640, 1000}, {1920, 1080}};
  for (const char* locale : {"pt_BR", "en"}) {
    Localization::apply(locale);
    for (const Screen& screen : screens) {
      for (bool scaled : {true, false}) {
        for (bool backwards : {false, true}) {
          make_ui();
          ui->language = locale;
          ui->set_levels(levels);
          ui_root->set_base_size(ui::Vec2(ui::UiRoot::BASE_WIDTH, ui::UiRoot::BASE_HEIGHT));
          window(backwards ? sizes.back() : sizes.front(), scaled);
          screen.show();
          frame();
          for (size_t k = 0; k < sizes.size(); ++k) {
            const glm::ivec2 size = sizes[backwards ? sizes.size() - 1 - k : k];
            window(size, scaled);
            SCOPED_TRACE(std::string(screen.name) + " " + locale +
                         (scaled ? " window" : " canvas") + (backwards ? " backwards" : "") +
                         " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
            EXPECT_EQ(controls_outside(), std::vector<std::string>{});
          }
          ui->queue_free();
          frame();
        }
      }
    }
  }
}

// A window dragged to a size of the same shape gets the canvas it would have started with: the
// desktop's larger UI on small windows follows the window, not only a change of the canvas's
// shape (1280 x 800 dragged to 800 x 500 kept the big window's scale, its captions 8 px high).
TEST_F(ResizeLayoutTest, AResizedWindowGetsTheCanvasItWouldStartWith) {
  struct Case {
    glm::ivec2 from, to;
  };
  const Case cases[] = {{{1280, 800}, {800, 500}},
                        {{800, 500}, {1280, 800}},
                        {{1920, 1200}, {960, 600}},
                        {{1280, 800}, {1600, 1000}}};
  auto canvas_at = [this](std::optional<glm::ivec2> first, glm::ivec2 size) {
    make_ui();
    ui->set_levels(levels);
    ui_root->set_base_size(ui::Vec2(ui::UiRoot::BASE_WIDTH, ui::UiRoot::BASE_HEIGHT));
    ui_root->set_content_scale_factor(1.0f);
    window(first.value_or(size), true);
    ui->show_menu();
    frame();
    window(size, true);
    const ui::Vec2 canvas = ui_root->canvas_size();
    ui->queue_free();
    frame();
    return canvas;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from.x) + "x" + std::to_string(c.from.y) + " to " +
                 std::to_string(c.to.x) + "x" + std::to_string(c.to.y));
    const ui::Vec2 fresh = canvas_at(std::nullopt, c.to);
    const ui::Vec2 resized = canvas_at(c.from, c.to);
    EXPECT_NEAR(resized.x, fresh.x, 1.0f);
    EXPECT_NEAR(resized.y, fresh.y, 1.0f);
  }
}

}  // namespace
}  // namespace velmor
