// The replay overlay built with the kit's buttons in a tree without a window.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/ui/ui_root.h"
#include "presentation/review/game_ui_attempt_replay.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {
namespace {

// Each test gets a fresh tree and calls build() before anything else, since find() searches the
// overlay that build() creates. Signals from the overlay land in events in the order they fire, so
// one comparison at the end of a test covers both what was reported and what was not.
class AttemptReplayViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A static local, so the tables load once per test process; the language is applied again for
    // each test because the expected texts are Portuguese.
    static bool tables = [] { return Localization::load_tables() > 0; }();
    ASSERT_TRUE(tables);
    Localization::apply("pt_BR");
    root = tree.root()->make_child<ui::UiRoot>();
    root->set_window_size(ui::Vec2(1280, 800));
  }
  // The listeners are connected before the first frame and layout pass, so a signal fired during
  // either would show up in events.
  AttemptReplayView& build(bool has_order, bool allow_follow) {
    view = root->make_child<AttemptReplayView>();
    view->build(has_order, factory(), allow_follow);
    view->closed.connect_forever([this] { events.push_back("closed"); });
    view->seeked.connect_forever(
        [this](double v) { events.push_back("seek " + std::to_string(v)); });
    view->camera_requested.connect_forever([this] { events.push_back("camera"); });
    tree.process_frame(0.02);
    root->update_layout();
    return *view;
  }
  // Makes real kit buttons. The parent owns the button and the returned pointer only borrows it;
  // the callback moves into the connection, which keeps it alive after the factory call returns.
  static DeliveryResult::ButtonFactory factory() {
    return [](ui::Control& parent, const std::string& text, std::string_view kind,
              std::function<void()> callback, float font, float height, float margin) {
      auto* b = parent.add_child(VelmorUI::button(text, kind, font, height, margin));
      b->pressed.connect_forever([call = std::move(callback)] { call(); });
      return b;
    };
  }
  // Gives null both when no descendant has the name and when it is of another type, so a test can
  // also use it to prove that a control is absent.
  template <typename T>
  T* find(const std::string& name) {
    return dynamic_cast<T*>(view->find_descendant(name));
  }

  // The tree owns the nodes; root and view are borrowed pointers into it.
  SceneTree tree;
  ui::UiRoot* root = nullptr;
  AttemptReplayView* view = nullptr;
  std::vector<std::string> events;
};

ReplaySample planning() {
  ReplaySample s;
  s.left.valid = true;
  s.left.phase = SessionPhase::PLANNING;
  s.right = s.left;
  return s;
}

TEST_F(AttemptReplayViewTest, ControlsAndWhatAnUpdateShows) {
  AttemptReplayView& v = build(false, true);
  EXPECT_EQ(v.name(), "CollisionReplayOverlay");
  auto* last = find<ui::Button>(AttemptReplayView::LAST_ORDER_NAME);
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->disabled());
  auto* camera = find<ui::Button>(AttemptReplayView::CAMERA_NAME);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->text(), "SEGUIR VAN");
  // The label names the view a press would switch to, not the current one: while following the van
  // it offers the overview.
  v.set_following_car(true);
  EXPECT_EQ(camera->text(), "VISTA GERAL");
  EXPECT_EQ(camera->tooltip_text(), "Voltar \u00E0 vis\u00E3o geral do tabuleiro.");
  // These two presses put "camera" and "closed" at the front of the event list compared at the end
  // of the test.
  camera->activate();
  find<ui::Button>(AttemptReplayView::CLOSE_NAME)->activate();

  // A zero duration: the slider stays at 0 and cannot be dragged; the play button replays.
  v.update_frame(planning(), 0, 0, 1, false);
  auto* timeline = find<ui::Slider>(AttemptReplayView::TIMELINE_NAME);
  EXPECT_DOUBLE_EQ(timeline->value(), 0.0);
  EXPECT_FALSE(timeline->editable());
  EXPECT_EQ(find<ui::Label>(AttemptReplayView::CLOCK_NAME)->text(), "0:00 / 0:00");
  EXPECT_EQ(find<ui::Button>(AttemptReplayView::PLAY_NAME)->text(), "REVER");
  // With no order and nothing to play, the bar says so in place of the empty timeline.
  auto* note = find<ui::Label>(AttemptReplayView::NO_ORDERS_NAME);
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->is_visible_in_tree());
  EXPECT_FALSE(timeline->is_visible_in_tree());
  EXPECT_FALSE(find<ui::Button>(AttemptReplayView::PLAY_NAME)->is_visible_in_tree());

  // An update moves the slider without reporting a seek; the player's change reports one.
  ReplaySample hit = planning();
  // 15 of 60 seconds puts the slider at 0.25, and the impact replaces the phase in the caption.
  hit.impact = ReplayImpact{1.0, {0, 0}, "barricada"};
  v.update_frame(hit, 15, 60, 0.5, true);
  EXPECT_DOUBLE_EQ(timeline->value(), 0.25);
  EXPECT_TRUE(timeline->editable());
  EXPECT_TRUE(timeline->is_visible_in_tree()) << "a replay with a length plays";
  EXPECT_FALSE(note->is_visible_in_tree());
  EXPECT_EQ(find<ui::Button>(AttemptReplayView::SPEED_NAME)->text(), "\u00BD\u00D7");
  EXPECT_EQ(find<ui::Button>(AttemptReplayView::PLAY_NAME)->text(), "CONTINUAR");
  auto* caption = find<ui::Label>(AttemptReplayView::CAPTION_NAME);
  EXPECT_EQ(caption->text(), "Replay  \u00B7  Impacto: barricada");
  // The seek carries a fraction of the timeline, not seconds, and std::to_string prints it with
  // six decimals. Had the update above reported its own move, an extra "seek 0.250000" would come
  // before this one and the comparison would fail.
  timeline->set_value(0.5);
  EXPECT_EQ(events, (std::vector<std::string>{"camera", "closed", "seek 0.500000"}));
}

TEST_F(AttemptReplayViewTest, TheWebPresentationHasNoCameraButton) {
  AttemptReplayView& v = build(true, false);
  EXPECT_EQ(find<ui::Button>(AttemptReplayView::CAMERA_NAME), nullptr);
  v.set_following_car(true);  // nothing to relabel
  EXPECT_FALSE(find<ui::Button>(AttemptReplayView::LAST_ORDER_NAME)->disabled());
  // The same zero-length update showed the note in the test above; here the attempt has an order,
  // and that alone keeps the note hidden.
  v.update_frame(planning(), 0, 0, 1, false);
  EXPECT_FALSE(find<ui::Label>(AttemptReplayView::NO_ORDERS_NAME)->is_visible_in_tree())
      << "an attempt with orders keeps its timeline";
}

}  // namespace
}  // namespace velmor
