// The endless road of the offline game: the mode list's endless card leads to the weekly hub,
// whose classic and non-stop cards open the endless screen for local practice over the hidden
// game UI and board; closing it returns to the weekly page, or home from the pause card.
#include <gtest/gtest.h>

#include "shell_fakes.h"

namespace velmor::testing {
namespace {

struct EndlessRoad : ::testing::Test {
  ShellWorld world{ShellRunOptions::headless_run()};
  Main* main = nullptr;
  void SetUp() override {
    main = &world.start();
    world.frames(3);
  }
  void choose_mode(const std::string& mode) { world.ui.signals.game_mode_requested.emit(mode); }
  void card(const std::string& action, const Json& route = Json::object()) {
    world.ui.signals.endless_card_requested.emit(action, route);
  }
};

TEST_F(EndlessRoad, TheModeCardOpensTheHubAndItsCardsOpenLocalPractice) {
  choose_mode("endless");
  ASSERT_EQ(world.ui.current, "endless_routes");
  ASSERT_FALSE(world.ui.endless_pages.empty());
  EXPECT_EQ(world.ui.endless_pages.back()["page"], "hub");
  EXPECT_EQ(world.ui.endless_pages.back()["routes"], Json::object());  // no route offline
  EXPECT_FALSE(world.board.visible());

  for (const char* variant : {"regular", "continuous"}) {
    SCOPED_TRACE(variant);
    card(variant);
    ASSERT_TRUE(world.endless.is_open());
    const EndlessOpening& opening = world.endless.openings.back();
    EXPECT_TRUE(opening.ticket.empty());
    EXPECT_TRUE(opening.route.empty());
    EXPECT_EQ(opening.continuous, std::string(variant) == "continuous");
    EXPECT_FALSE(opening.archived);
    EXPECT_FALSE(world.ui.visible());
    EXPECT_FALSE(world.board.visible());
    EXPECT_TRUE(main->online_roads()._endless_open());
    // A second card while the screen is open opens nothing more.
    card("regular");
    EXPECT_EQ(world.endless.openings.size(), std::string(variant) == "regular" ? 1u : 2u);
    // The main loop leaves the frame to the screen; the board stays hidden.
    world.frames(2);
    EXPECT_FALSE(world.board.visible());
    world.endless.close(false);
    EXPECT_TRUE(world.ui.visible());
    EXPECT_EQ(world.ui.current, "endless_routes");
    EXPECT_EQ(world.ui.endless_pages.back()["page"], "hub");
  }
}

TEST_F(EndlessRoad, LeavingForHomeFromTheScreenShowsTheHomeMenu) {
  choose_mode("endless");
  card("continuous");
  world.endless.close(true);
  EXPECT_EQ(world.ui.current, "menu");
  EXPECT_TRUE(world.ui.visible());
}

TEST_F(EndlessRoad, ThePagesWithoutARoute) {
  choose_mode("endless");
  card("ranking");  // no weekly board without a route: the hub again
  EXPECT_EQ(world.ui.endless_pages.back()["page"], "hub");
  EXPECT_FALSE(world.endless.is_open());
  card("archive");
  EXPECT_EQ(world.ui.endless_pages.back()["page"], "archive");
  card("back");
  EXPECT_EQ(world.ui.endless_pages.back()["page"], "hub");
  card("back");
  EXPECT_EQ(world.ui.current, "modes");
}

TEST_F(EndlessRoad, APastRouteIsReplayedAsArchived) {
  choose_mode("endless");
  const Json past = {{"id", "2026-12-07"}, {"seed", 345678}, {"layout_version", 3}};
  card("past", past);
  EXPECT_EQ(world.ui.endless_pages.back()["page"], "route");
  EXPECT_EQ(world.ui.endless_pages.back()["archived"], past);
  card("regular", past);
  ASSERT_TRUE(world.endless.is_open());
  EXPECT_TRUE(world.endless.openings.back().archived);
  EXPECT_EQ(world.endless.openings.back().route, past);
  world.endless.close(false);
  EXPECT_EQ(world.ui.endless_pages.back()["page"], "route");
  card("back");
  EXPECT_EQ(world.ui.endless_pages.back()["page"], "archive");
}

TEST_F(EndlessRoad, TheSystemPausingTheGamePausesTheRun) {
  choose_mode("endless");
  card("regular");
  main->_on_application_paused(true);
  EXPECT_EQ(world.endless.focus_losses, 1);
  main->_on_application_paused(false);
  EXPECT_EQ(world.endless.focus_losses, 1);
}

TEST_F(EndlessRoad, AClosedModeOpensNothing) {
  main->catalog().set_mode_access_rules(Json{{"endless", {{"suspended", true}}}});
  choose_mode("endless");
  EXPECT_EQ(world.ui.current, "modes");
  card("regular");
  EXPECT_FALSE(world.endless.is_open());
}

}  // namespace
}  // namespace velmor::testing
