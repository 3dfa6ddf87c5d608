/*
 * Runs whole board builds through the view and checks what is on show and what the state holds
 * before, during and after each one. Incremental builds are routines that go forward only as
 * frames are stepped, so the tests stop halfway by stepping a few frames and then supersede,
 * cancel, detach or free. A build's answer is true once its board is shown and false when it was
 * ended early. Root pointers are compared as well as names, because a rebuilt board would carry
 * the same name as a kept one.
 */
#include "presentation/board/board_lifecycle.h"

#include <gtest/gtest.h>

#include "board_test_support.h"

namespace velmor {
namespace {

using testing::BoardFixture;

// The sizes differ so that single cells tell the maps apart: (1, 1) is a wall only here, and (3,
// 3) exists in 4 x 4 but not in 3 x 5.
const Json FIRST = {{"id", "first"}, {"rows", 4}, {"cols", 4}, {"walls", {{1, 1}}}};
const Json SECOND = {{"id", "second"}, {"rows", 3}, {"cols", 5}, {"theme", "city"}};

// Looks for both root names, so a root left behind by an abandoned build shows up as an extra
// entry.
std::vector<std::string> board_children(const VelmorBoardView& view) {
  std::vector<std::string> names;
  for (size_t i = 0; i < view.child_count(); ++i) {
    const std::string& n = view.child(i)->name();
    if (n == "Board" || n == "PendingBoard") names.push_back(n);
  }
  return names;
}

TEST(BoardLifecycle, AnIncrementalBuildFillsAHiddenPendingBoardAndShowsItWhenDone) {
  BoardFixture b;
  auto answer = b.start(b.view->show_level_incremental(FIRST));
  EXPECT_TRUE(b.view->lifecycle().level_building());
  EXPECT_EQ(b.view->lifecycle().level_build_generation(), 1);
  Node3D* pending = b.root();
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(pending->name(), "PendingBoard");
  EXPECT_FALSE(pending->visible());
  EXPECT_EQ(pending->motion_hint(), MotionHint::STATIC);
  b.frames_until(answer);
  EXPECT_EQ(*answer, std::optional<bool>(true));
  EXPECT_EQ(b.root(), pending) << "the same root, renamed";
  EXPECT_EQ(pending->name(), "Board");
  EXPECT_TRUE(pending->visible());
  EXPECT_FALSE(b.view->lifecycle().level_building());
  // The level's model cache lasts only as long as the build, so it has to be closed by the time
  // the answer is in.
  EXPECT_FALSE(b.view->models().caching());
  EXPECT_EQ(board_children(*b.view), std::vector<std::string>{"Board"});
}

// The newer show may be incremental or immediate; either way the older build has to give up
// without leaving its root behind.
TEST(BoardLifecycle, ANewerShowSupersedesAnIncrementalBuild) {
  for (bool second_incremental : {true, false}) {
    BoardFixture b;
    auto first = b.start(b.view->show_level_incremental(FIRST));
    b.frame();  // the first build is under way, waiting between steps
    std::shared_ptr<std::optional<bool>> second;
    if (second_incremental) {
      second = b.start(b.view->show_level_incremental(SECOND));
    } else {
      b.view->show_level(SECOND);
    }
    // Steps a fixed number of frames, since an immediate show gives no second answer to wait for
    // and the first build still needs frames to notice that it was replaced.
    for (int i = 0; i < 20; ++i) b.frame();
    EXPECT_EQ(*first, std::optional<bool>(false)) << second_incremental;
    if (second) {
      EXPECT_EQ(*second, std::optional<bool>(true));
    }
    EXPECT_EQ(json::get_text(b.state().level, "id"), "second");
    EXPECT_EQ(board_children(*b.view), std::vector<std::string>{"Board"}) << second_incremental;
    // Only the second map's cells: 3 x 5, no wall at (1, 1).
    EXPECT_NE(b.root()->find_child("Road_1_1"), nullptr);
    EXPECT_EQ(b.root()->find_child("Road_3_3"), nullptr);
  }
}

// With no build running, a cancel keeps the very same root. During a build it drops the pending
// root, and the board shown before does not come back.
TEST(BoardLifecycle, CancelLeavesNoBoardDuringABuildAndNothingChangesOtherwise) {
  BoardFixture b;
  b.view->show_level(FIRST);
  Node3D* shown = b.root();
  b.view->cancel_level_build();
  EXPECT_EQ(b.root(), shown);
  EXPECT_EQ(json::get_text(b.state().level, "id"), "first");

  auto answer = b.start(b.view->show_level_incremental(SECOND));
  b.frame();
  // Read after the build has begun, so the step of one below belongs to the cancel alone.
  const int generation = b.view->lifecycle().level_build_generation();
  b.view->cancel_level_build();
  EXPECT_EQ(b.view->lifecycle().level_build_generation(), generation + 1);
  b.frames_until(answer, 20);
  EXPECT_EQ(*answer, std::optional<bool>(false));
  EXPECT_EQ(b.root(), nullptr);
  EXPECT_TRUE(board_children(*b.view).empty());
  // The level goes back to an empty object, not to null and not to the first map.
  EXPECT_EQ(b.state().level, Json::object());
  EXPECT_TRUE(b.state().endpoint_beacons.empty());
  EXPECT_FALSE(b.view->models().caching());
}

TEST(BoardLifecycle, ABoardViewOutsideTheTreeBuildsNothingIncrementally) {
  BoardFixture b;
  b.view->show_level(FIRST);
  Node3D* shown = b.root();
  // The returned pointer owns the view while it is off the tree; letting it go would destroy the
  // object that b.view still points to.
  std::unique_ptr<Node> detached = b.tree.root()->remove_child(b.view);
  auto answer = b.start(b.view->show_level_incremental(SECOND));
  // No frame has been stepped, so the refusal must come at once, before the shown board or its
  // level is touched.
  EXPECT_EQ(*answer, std::optional<bool>(false));
  EXPECT_EQ(b.root(), shown);
  EXPECT_EQ(json::get_text(b.state().level, "id"), "first");
  b.tree.root()->add_child(std::move(detached));
}

// Two ways to lose the tree during a build: the view is detached but stays alive, or it is freed
// while the routine is still waiting.
TEST(BoardLifecycle, LeavingTheTreeOrBeingFreedMidBuildEndsTheBuild) {
  {
    BoardFixture b;
    auto answer = b.start(b.view->show_level_incremental(FIRST));
    b.frame();
    std::unique_ptr<Node> detached = b.tree.root()->remove_child(b.view);
    b.frames_until(answer, 20);
    EXPECT_EQ(*answer, std::optional<bool>(false));
    EXPECT_EQ(b.root()->name(), "PendingBoard") << "the stale build adds nothing more";
    EXPECT_EQ(b.root()->find_child("PlayerVan"), nullptr);
    b.tree.root()->add_child(std::move(detached));
  }
  {
    BoardFixture b;
    // A made-up clock keeps the length of the build independent of the machine: readings run 5000,
    // 10000, 15000 and so on, so the build is still under way when the view is freed.
    b.view->level_build().set_microsecond_clock([] {
      static int64_t now = 0;
      return now += 5000;  // a frame per cell
    });
    auto answer = b.start(b.view->show_level_incremental(FIRST));
    b.frame();
    b.view->queue_free();
    b.frames_until(answer, 40);
    // Whether the routine ended with a false answer or was dropped with its owner, it never
    // touched the released board view (the address sanitiser run watches this).
    EXPECT_NE(*answer, std::optional<bool>(true));
  }
}

TEST(BoardLifecycle, EveryLevelStartsFromAFreshStateButKeepsTheSwitchesThatOutliveIt) {
  BoardFixture b;
  b.view->show_level(FIRST);
  // The reference is read again after the second show, so the state has to be reset in place, not
  // swapped for another object.
  BoardState& s = b.state();
  // Each value differs from its default, otherwise a field that was never reset would go
  // unnoticed.
  s.selected_traffic_index = 2;
  s.hovered_traffic_index = 1;
  s.collision_shake_time = 0.4;
  s.previous_history_size = 7;
  s.show_all_traffic_circuits = true;
  s.visual_time = 12.5;
  s.drive_camera_active = true;
  s.tile_width = 3.0;
  b.view->show_level(SECOND);
  // -1 means that no vehicle is chosen; 0 would already be an index.
  EXPECT_EQ(s.selected_traffic_index, -1);
  EXPECT_EQ(s.hovered_traffic_index, -1);
  EXPECT_EQ(s.collision_shake_time, 0.0);
  EXPECT_EQ(s.previous_history_size, 0);
  EXPECT_FALSE(s.drive_camera_active);
  EXPECT_EQ(s.tile_width, 2.0);
  // These two outlive the level: the circuits switch stays on and the visual clock runs on from
  // 12.5.
  EXPECT_TRUE(s.show_all_traffic_circuits);
  EXPECT_EQ(s.visual_time, 12.5);
  EXPECT_EQ(s.current_theme, "city");
  EXPECT_EQ(board_children(*b.view), std::vector<std::string>{"Board"});
}

TEST(BoardLifecycle, TheEditorPreviewIsHiddenWhenALevelIsShown) {
  BoardFixture b;
  // The preview is found by its name, and it is hidden, not freed, so the pointer can still be
  // read after the show.
  auto* preview = b.view->make_child<Node3D>(std::string(VelmorBoardView::EDITOR_PREVIEW_NODE));
  b.view->show_level(FIRST);
  EXPECT_FALSE(preview->visible());
}

TEST(BoardLifecycle, TheWarmUpDrawShowsTheGridAndSampleEffectsThenPutsThingsBack) {
  for (bool split : {false, true}) {
    BoardFixture b;
    b.view->show_level(SECOND);  // no "start": the collision sample lands on cell (0, 0)
    Node3D* grid = b.state().planning_grid.get();
    ASSERT_NE(grid, nullptr);
    // Hidden beforehand, so that the checks can see both the warm-up showing the grid and the
    // warm-up putting it back.
    grid->hide();
    b.tree.start(b.view->lifecycle().warm_gameplay_draw(true, split));
    EXPECT_TRUE(grid->visible()) << split;
    // The effects' holder appears under the board and goes again; the board root is restored.
    bool holder_seen = false;
    // Looks before each step, since the effects live for a few frames only; the ring's place is
    // compared whenever a ring is there.
    for (int i = 0; i < 12; ++i) {
      Node* holder = b.root()->find_child(BoardLifecycle::PREPARATION_EFFECTS_NODE);
      if (holder && holder->child_count() > 0) {
        holder_seen = true;
        if (auto* ping = dynamic_cast<Node3D*>(holder->find_child("CityFeedbackRing"))) {
          EXPECT_FLOAT_EQ(ping->position().x, b.state().world({0, 0}).x);
          EXPECT_FLOAT_EQ(ping->position().z, b.state().world({0, 0}).z);
        }
      }
      EXPECT_EQ(b.root()->name(), "Board");
      b.frame();
    }
    EXPECT_TRUE(holder_seen) << split;
    EXPECT_EQ(b.root()->find_child(BoardLifecycle::PREPARATION_EFFECTS_NODE), nullptr) << split;
    EXPECT_FALSE(grid->visible()) << split;
  }
  // Without a display nothing is drawn.
  BoardFixture headless;
  headless.view->show_level(SECOND);
  // Set after the show, so the board itself is built as usual and only the warm-up meets the
  // headless case.
  headless.state().headless = true;
  headless.tree.start(headless.view->lifecycle().warm_gameplay_draw(true));
  EXPECT_EQ(headless.root()->find_child(BoardLifecycle::PREPARATION_EFFECTS_NODE), nullptr);
}

}  // namespace
}  // namespace velmor
