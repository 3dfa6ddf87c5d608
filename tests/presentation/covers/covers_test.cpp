// The start-up intro, the preparation cover, the web map-loading cover, and the cover service
// that puts them over the game's UI layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "presentation/covers/preparation_cover.h"
#include "presentation/covers/startup_intro.h"
#include "presentation/covers/web_map_loading.h"
#include "presentation/ui/localization.h"
#include "shell/main_covers.h"

namespace velmor::testing {
namespace {

// A power of two, so that frames add up to the video lengths and the cap exactly.
constexpr double FRAME = 0.125;

// A video of a given length that counts its own frames; it does not play when `starts` is off.
class TimedVideo : public IntroVideo {
 public:
  TimedVideo(double length, bool starts) : _length(length), _starts(starts) {}
  bool has_stream() const override { return true; }
  // With starts off the video has a stream but is not playing after this call, which is the case
  // of playback that fails.
  void play() override { _playing = _starts; }
  bool is_playing() const override { return _playing; }
  // Stopping does not emit finished, so only the intro itself can report the end when it cuts a
  // video short.
  void stop() override {
    _playing = false;
    ++stops;
  }
  int stops = 0;

 protected:
  void process(double delta) override {
    if (!_playing) return;
    _played += delta;
    if (_played >= _length - 1e-9) {
      // The state changes before the signal goes out, so a listener already sees the video as
      // ended.
      _playing = false;
      finished.emit();
    }
  }

 private:
  double _length;
  bool _starts;
  bool _playing = false;
  double _played = 0;
};

// The tree owns the UI root and has to be declared before it, because the root is made from the
// tree when the members are initialised.
struct Stage {
  SceneTree tree;
  ui::UiRoot* root = tree.root()->make_child<ui::UiRoot>();
  // One drawn frame of `delta` seconds of game time and of real time.
  void frame(double delta = FRAME) {
    // Processing and the notice that a frame was drawn are separate steps, and a frame here is
    // both, in this order.
    tree.process_frame(delta, delta);
    tree.frame_drawn();
  }
};

TEST(StartupIntro, EndsAtTheEarlierOfTheVideosEndAndItsCap) {
  struct Case {
    const char* name;
    bool has_video;
    double length;
    bool starts;
    bool paused;
    double ends_by;  // seconds of frames run when `finished` has come
  };
  // With frames of 0.125 s the short video ends after 16 frames and the cap of 5 s after 40. The
  // case with a pause shows that the cap does not depend on the tree being unpaused.
  const Case cases[] = {
      {"no video: the next frame", false, 0, false, false, FRAME},
      {"a video that does not start: the next frame", true, 3.0, false, false, FRAME},
      {"a short video ends it", true, 2.0, true, false, 2.0},
      {"a long video is cut at 5 s", true, 8.0, true, false, StartupIntro::MAX_DURATION},
      {"the cap runs through a pause", true, 8.0, true, true, StartupIntro::MAX_DURATION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage stage;
    stage.tree.set_paused(c.paused);
    std::unique_ptr<IntroVideo> video;
    TimedVideo* timed = nullptr;
    if (c.has_video) {
      // The plain pointer is taken before ownership moves to the intro. It is valid only as long
      // as the intro lives.
      auto made = std::make_unique<TimedVideo>(c.length, c.starts);
      timed = made.get();
      video = std::move(made);
    } else {
      // The base class stands for a missing video.
      video = std::make_unique<IntroVideo>();
    }
    auto intro = StartupIntro::make_with(std::move(video));
    StartupIntro* shown = intro.get();
    int finished = 0;
    double finished_at = -1, elapsed = 0;
    auto on_end = shown->finished.connect([&] {
      ++finished;
      // Only the first end is timed, while the counter goes on and would show a second one.
      if (finished_at < 0) finished_at = elapsed;
    });
    // The reference becomes null once the node is gone, so it can be asked after the intro has
    // removed itself.
    NodeRef<StartupIntro> ref(shown);
    stage.root->add_child(std::move(intro));
    EXPECT_FALSE(shown->poster()->is_visible()) << "the poster waits for the end";
    // The limit of 10 s, twice the cap, keeps an intro that never ends from hanging the test.
    while (elapsed < 10.0 && finished == 0) {
      // The time goes up before the frame runs, so an end during the very first frame is recorded
      // as 0.125 and not as 0.
      elapsed += FRAME;
      stage.frame();
    }
    ASSERT_EQ(finished, 1);
    // Half a frame of tolerance means that ending one frame early or late fails.
    EXPECT_NEAR(finished_at, c.ends_by, FRAME / 2);
    // Its last frame shows the poster; one frame later it is gone, and nothing ends it again.
    ASSERT_TRUE(ref.get());
    EXPECT_TRUE(shown->poster()->is_visible());
    EXPECT_FALSE(shown->video()->is_visible());
    if (timed) {
      // Stop is called once however the intro ended, even for a video that never started. It is
      // read now because the video goes away with the intro.
      EXPECT_EQ(timed->stops, 1);
    }
    stage.frame();
    stage.frame();
    EXPECT_FALSE(ref.get());
    // Sixty frames are 7.5 s, longer than the cap, so a timer still running would show itself.
    for (int i = 0; i < 60; ++i) stage.frame();
    EXPECT_EQ(finished, 1);
  }
}

TEST(PreparationCover, StepsFillTheBarAndCaptionsAreTranslated) {
  std::string errors;
  ASSERT_GT(Localization::load_tables(&errors), 0) << errors;
  // The caption is passed in Portuguese, so a translation can be seen only in another language.
  Localization::apply("en");
  Stage stage;
  PreparationCover* cover = stage.root->make_child<PreparationCover>();
  struct Step {
    int completed, total;
    double ratio;
  };
  // A count beyond the total, 9 of 4, must fill the bar and not overrun it.
  for (const Step& s : {Step{0, 4, 0.0}, Step{2, 4, 0.5}, Step{4, 4, 1.0}, Step{9, 4, 1.0}}) {
    cover->set_step("Preparando o Velmor…", s.completed, s.total);
    EXPECT_EQ(cover->bar_maximum(), s.total);
    EXPECT_DOUBLE_EQ(cover->bar_value() / cover->bar_maximum(), s.ratio);
  }
  EXPECT_FALSE(cover->bar()->show_percentage());
  EXPECT_NE(cover->caption_label()->displayed_text(), "Preparando o Velmor…");
  EXPECT_FALSE(cover->caption_label()->displayed_text().empty());
  // The locale is shared, so it is set back for the tests that follow.
  Localization::apply("pt_BR");

  // The caption band sits 106 to 32 px above the bottom edge, 24 px in from the sides, with the
  // bar at least 180 x 6 px.
  stage.root->set_window_size(ui::Vec2(1280, 800));
  // The rectangles are stale after a resize until the layout is run again.
  stage.root->update_layout();
  ui::Rect2 band = cover->get_node_as<ui::Control>("CaptionBand")->global_rect();
  EXPECT_FLOAT_EQ(band.position.x, 24);
  EXPECT_FLOAT_EQ(band.position.y, 800 - 106);
  EXPECT_FLOAT_EQ(band.size.x, 1280 - 48);
  EXPECT_FLOAT_EQ(band.size.y, 106 - 32);
  EXPECT_GE(cover->bar()->size().x, 180);
  EXPECT_GE(cover->bar()->size().y, 6);
}

TEST(WebMapLoading, TipsPanelWidthAndBackdrop) {
  // Index 4 starts again at the first tip. Both -1 and -9 give the fourth, which is their place
  // when counting wraps by four below zero.
  const std::pair<int, const char*> tips[] = {
      {0, "WEB_LOADING_TIP_TRAFFIC"}, {1, "WEB_LOADING_TIP_IR"},
      {2, "WEB_LOADING_TIP_EXPLORE"}, {3, "WEB_LOADING_TIP_ROUTE"},
      {4, "WEB_LOADING_TIP_TRAFFIC"}, {-1, "WEB_LOADING_TIP_ROUTE"},
      {-9, "WEB_LOADING_TIP_ROUTE"},
  };
  for (auto [index, key] : tips) EXPECT_STREQ(WebMapLoading::tip_for(index), key) << index;

  // The panel is 36 px narrower than the viewport, kept between 140 and 422: 300 gives 264, 100
  // would give 64 and is raised to 140, and 1000 would give 964 and is cut to 422.
  const std::pair<float, float> widths[] = {{100, 140}, {176, 140}, {300, 264}, {1000, 422}};
  for (auto [viewport, panel] : widths) {
    EXPECT_FLOAT_EQ(WebMapLoading::panel_width(viewport), panel) << viewport;
  }

  struct Grid {
    float w, h, spacing;
    size_t columns, rows;
  };
  // The counts include the line at zero. With 350 by 420 the spacing is 350 / 7 = 50, so columns
  // stand at 0 to 350, which is 8, and rows at 0 to 400, which is 9.
  const Grid grids[] = {
      {100, 150, 22, 5, 7},      // short side under 154 px: still 22 px apart
      {99.5f, 88, 22, 5, 5},     // lines run up to the next whole pixel
      {350, 420, 50, 8, 9},      // a seventh of the short side
      {3000, 2000, 64, 47, 32},  // at most 64 px
  };
  for (const Grid& g : grids) {
    WebMapLoading::Backdrop b = WebMapLoading::backdrop(g.w, g.h);
    EXPECT_FLOAT_EQ(b.spacing, g.spacing) << g.w << "x" << g.h;
    EXPECT_EQ(b.columns.size(), g.columns) << g.w << "x" << g.h;
    EXPECT_EQ(b.rows.size(), g.rows) << g.w << "x" << g.h;
  }
  WebMapLoading::Backdrop b = WebMapLoading::backdrop(1000, 500);
  ASSERT_EQ(b.road.size(), 6u);
  // The road begins 12 px outside the left edge and ends 12 px outside the right one, so neither
  // of its ends is in view.
  EXPECT_EQ(b.road.front(), ui::Vec2(-12, 370));
  EXPECT_EQ(b.road.back(), ui::Vec2(1012, 370));
  EXPECT_EQ(b.start, b.road[2]);
  EXPECT_EQ(b.goal, b.road[4]);
}

TEST(WebMapLoading, BuiltCoverShowsItsTipAndFollowsTheViewport) {
  Stage stage;
  stage.root->set_window_size(ui::Vec2(1280, 800));
  auto made = std::make_unique<WebMapLoading>();
  // The index is set before the cover joins the tree. It is past the last tip and wraps to the
  // second one.
  made->tip_index = 5;
  WebMapLoading* cover = stage.root->add_child(std::move(made));
  stage.frame();
  EXPECT_EQ(cover->tip_label()->text(), "WEB_LOADING_TIP_IR");
  auto* status = cover->get_node_as<ui::Label>(
      "PanelCenter/MapLoadingPanel/MapLoadingStack/"
      "MapLoadingStatus");
  ASSERT_TRUE(status);
  // This is the text as written in the source language, not what is displayed after translation.
  EXPECT_EQ(status->text(), "Preparando o tabuleiro…");
  EXPECT_FLOAT_EQ(cover->panel()->custom_minimum_size().x, 422);

  // A narrow page: the panel follows the new width.
  stage.root->set_base_size(ui::Vec2(300, 600));
  stage.root->set_window_size(ui::Vec2(300, 600));
  stage.root->update_layout();
  // The new width is checked only after a layout and a frame have run.
  stage.frame();
  EXPECT_FLOAT_EQ(cover->panel()->custom_minimum_size().x, 264);
}

TEST(SceneCovers, CoversGoOnTopByNumberAndLeaveWhenClosed) {
  Stage stage;
  // This stands for the game's own layer. A cover has to come after it among the children, since
  // the last child is drawn on top.
  stage.root->make_child<ui::Control>("GameUI");
  SceneCovers covers(*stage.root);

  int first = covers.open_preparation_cover();
  ASSERT_TRUE(covers.preparation(first));
  EXPECT_EQ(stage.root->children().back(), covers.preparation(first));
  covers.set_preparation_step(first, "Tudo pronto", 4, 4);
  EXPECT_EQ(covers.preparation(first)->caption(), "Tudo pronto");

  int web = covers.open_web_map_loading(2);
  // Both kinds of cover share one run of numbers, so a number cannot be mistaken for a cover of
  // the other kind.
  ASSERT_NE(web, first);
  EXPECT_EQ(stage.root->children().back(), covers.web_loading(web));
  EXPECT_FALSE(covers.preparation(web)) << "a number names one cover of one kind";
  // The number belongs to a cover of the other kind, so the call must do nothing.
  covers.set_preparation_step(web, "ignored", 1, 2);

  covers.close_preparation_cover(first);
  covers.close_preparation_cover(first);  // twice is harmless
  covers.close_web_map_loading(12345);
  // The covers are checked after a frame, so that a closed one has had time to leave the tree.
  stage.frame();
  EXPECT_FALSE(covers.preparation(first));
  EXPECT_TRUE(covers.web_loading(web));
  EXPECT_EQ(covers.open_count(), 1u);
  covers.close_web_map_loading(web);
  stage.frame();
  EXPECT_EQ(stage.root->children().size(), 1u) << "only the game UI is left";
}

TEST(SceneCovers, IntroReportsItsEndOnceAndAMissingIntroIsRefused) {
  Stage stage;
  // The factory gives no intro. The caller learns this from the false return and not from the
  // callback, so it must go on by itself.
  SceneCovers none(*stage.root, [] { return std::unique_ptr<StartupIntro>(); });
  bool called = false;
  EXPECT_FALSE(none.open_startup_intro([&] { called = true; }));
  EXPECT_FALSE(called);

  SceneCovers packaged(*stage.root);
  int ended = 0;
  ASSERT_TRUE(packaged.open_startup_intro([&] { ++ended; }));
  // Without a video the end comes in the first frame, and the others leave time for the poster to
  // be shown and the intro to be removed.
  for (int i = 0; i < 4; ++i) stage.frame();
  EXPECT_EQ(ended, 1) << "the packaged intro has no video and ends on its poster";
  EXPECT_FALSE(stage.root->find_child("StartupIntro"));
}

}  // namespace
}  // namespace velmor::testing
