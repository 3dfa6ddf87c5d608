// The screens around an attempt on a real game UI: the extra-order dialog, the pause card, the
// result screen with its rank status, and the replay screen's frame.
#include <gtest/gtest.h>

#include <deque>

#include "domain/game_session.h"
#include "domain/session/session_test_maps.h"
#include "engine/ui/box_container.h"
#include "engine/ui/message_dialog.h"
#include "presentation/ui/game_ui_fixture.h"
#include "presentation/ui/toy_notice.h"

namespace velmor {
namespace {

using namespace velmor::testing;

// The whole game UI with the fields the tests look at.
using ResultUi = GameUiProbe;

// A replay overlay that writes down what the screen hands it.
class RecordingLayer : public AttemptReplayLayer {
 public:
  void build(bool has_order, const DeliveryResult::ButtonFactory& factory,
             bool allow_follow) override {
    built.push_back(std::string(has_order ? "order" : "no order") +
                    (allow_follow ? " follow" : "") + (factory ? " factory" : ""));
  }
  void set_following_car(bool active) override { built.push_back(active ? "follow" : "overview"); }
  void update_frame(const ReplaySample&, double elapsed, double duration, double, bool) override {
    built.push_back("frame " + std::to_string(static_cast<int>(elapsed)) + "/" +
                    std::to_string(static_cast<int>(duration)));
  }
  std::vector<std::string> built;
};

// A session whose three orders ran out on the way (score 300, so it may buy one more).
struct OutOfOrders {
  OutOfOrders()
      : session(strip_level(6, {{"initial_score", 300},
                                {"pickups", Json::array({pickup({0, 1}, "collectible"),
                                                         pickup({0, 3}, "coins")})}}),
                true),
        log(session) {
    session.begin_planning();
    for (GridCell a : {E, W, E}) {
      order(session, {a});
      drive_out(session);
    }
  }
  VelmorSession session;
  NotificationLog log;
};

// A finished attempt: won along the strip, or lost by running into the board's end.
struct Finished {
  explicit Finished(bool win, const Json& extra = Json::object())
      : session(strip_level(4, extra), true) {
    auto done = session.finished.connect([this](bool, const std::string& r) { reason = r; });
    session.begin_planning();
    for (int i = 0; i < 3; ++i) {
      if (win) {
        order(session, {E, E, E});
      } else {
        order(session, {N});
      }
      drive_out(session);
      if (session.phase() == SessionPhase::WON || session.phase() == SessionPhase::LOST) break;
    }
  }
  bool won() const { return session.phase() == SessionPhase::WON; }
  VelmorSession session;
  std::string reason;
};

// The game UI's fixture with the UI made at once, laid out at 1280 x 800.
class ResultScreensTest : public GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    auto made = std::make_unique<ResultUi>();
    made->set_device_queries(device);
    made->set_audio(audio);
    ui = ui_root->add_child(std::move(made));
    layout_at({1280, 800});
  }
  void layout_at(ui::Vec2 size) {
    ui_root->set_base_size(size);
    ui_root->set_window_size(size);
    ui->set_layout_size_override(size);
    frame();
  }
  template <typename T = ui::Control>
  T* find(const std::string& name) const {
    return dynamic_cast<T*>(ui->find_descendant(name));
  }
  int children_named(const std::string& name) const {
    int n = 0;
    for (Node* child : ui->root->children()) n += child->name() == name;
    return n;
  }
  void show_result(Finished& f) { ui->show_result(f.won(), f.reason, f.session); }

  ResultUi* ui = nullptr;
};

// ---------------------------------------------------------------- extra order

TEST_F(ResultScreensTest, ExtraOrderDialogOpensOnceWithItsWidthAndTheDeclineFocused) {
  struct Case {
    float width, dialog;
  };
  // The play screen keeps showing each attempt after it ended: they live to the end.
  std::deque<OutOfOrders> attempts;
  for (const Case& c : {Case{300, 260}, Case{200, 250}, Case{800, 410}}) {
    layout_at({c.width, 700});
    OutOfOrders& a = attempts.emplace_back();
    ASSERT_EQ(a.session.phase(), SessionPhase::IR_CONTINUE);
    ui->show_game(a.session, 0);  // the HUD's first refresh asks for the dialog
    for (int i = 0; i < 3; ++i) {
      ui->update_game(a.session);  // and every later one in the phase asks again
      frame();
    }
    EXPECT_EQ(children_named(GameUiResult::EXTRA_ORDER_DIALOG), 1) << c.width;
    ui::ConfirmDialog* dialog = ui->ir_continue_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FLOAT_EQ(dialog->size().x, c.dialog) << c.width;
    EXPECT_TRUE(dialog->cancel_button()->has_focus());
    // Decline ends the attempt as lost with the exhausted orders' reason.
    dialog->cancel();
    frame();
    EXPECT_EQ(a.session.phase(), SessionPhase::LOST);
    EXPECT_EQ(a.log.reasons, std::vector<std::string>{"As ordens IR terminaram antes da entrega."});
    EXPECT_EQ(ui->ir_continue_dialog(), nullptr);
  }
}

TEST_F(ResultScreensTest, ExtraOrderAcceptBuysAnOrderAndAStaleAnswerIsDropped) {
  std::deque<OutOfOrders> attempts;
  {
    OutOfOrders& a = attempts.emplace_back();
    ui->show_game(a.session, 0);
    ASSERT_NE(ui->ir_continue_dialog(), nullptr);
    ui->ir_continue_dialog()->confirm();
    frame();
    EXPECT_EQ(a.session.phase(), SessionPhase::PLANNING);
    EXPECT_EQ(a.session.orders_left(), 1);
    EXPECT_EQ(children_named(GameUiResult::EXTRA_ORDER_DIALOG), 0);
  }
  struct Case {
    const char* change;
  };
  for (const Case& c : {Case{"screen"}, Case{"session"}}) {
    OutOfOrders& a = attempts.emplace_back();
    OutOfOrders& other = attempts.emplace_back();
    ui->show_game(a.session, 0);
    ui::ConfirmDialog* dialog = ui->ir_continue_dialog();
    ASSERT_NE(dialog, nullptr);
    if (std::string(c.change) == "screen")
      ui->screen = "pause";
    else
      ui->_active_game_session = &other.session;
    dialog->confirm();
    frame();
    EXPECT_EQ(a.session.phase(), SessionPhase::IR_CONTINUE) << c.change;
    EXPECT_EQ(other.session.phase(), SessionPhase::IR_CONTINUE) << c.change;
    EXPECT_EQ(ui->ir_continue_dialog(), nullptr) << c.change;
  }
  // A rebuilt play screen frees the dialog; the next refresh opens a new one, and only that
  // one answers.
  OutOfOrders& a = attempts.emplace_back();
  ui->show_game(a.session, 0);
  NodeRef<ui::ConfirmDialog> first(ui->ir_continue_dialog());
  ASSERT_NE(first.get(), nullptr);
  ui->show_game(a.session, 0);
  frame();
  EXPECT_EQ(first.get(), nullptr);
  ui->update_game(a.session);
  EXPECT_EQ(children_named(GameUiResult::EXTRA_ORDER_DIALOG), 1);
  ui->ir_continue_dialog()->confirm();
  frame();
  EXPECT_EQ(a.session.phase(), SessionPhase::PLANNING);
}

// ---------------------------------------------------------------- pause

TEST_F(ResultScreensTest, PauseCardIsCompactOnShortScreensAndOffersTipsOnlyWhenTheMapHasThem) {
  Json tips = Json::array({{{"id", "tip_a"}, {"asset", "x.glb"}, {"title", "T"}, {"text", "X"}}});
  struct Case {
    ui::Vec2 size;
    bool tips;
    bool note;
    float resume_height;
  };
  // The pause screen is built again for the next size with the attempt it shows: they live on.
  std::deque<VelmorSession> attempts;
  for (const Case& c : {Case{{1280, 800}, true, true, 56}, Case{{800, 440}, false, false, 48}}) {
    layout_at(c.size);
    VelmorSession& s = attempts.emplace_back(strip_level(
        4, c.tips ? Json{{"name", "Rua A"}, {"phase_tips", tips}} : Json{{"name", "Rua A"}}));
    ui->show_game(s, 2);
    ui->show_pause();
    frame();
    EXPECT_EQ(ui->screen, "pause");
    EXPECT_EQ(find("PauseNote") != nullptr, c.note) << c.size.y;
    EXPECT_EQ(find(GameUiResult::PAUSE_INFO_BUTTON) != nullptr, c.tips) << c.size.y;
    auto* resume = find<ui::Button>("PauseResume");
    ASSERT_NE(resume, nullptr);
    EXPECT_FLOAT_EQ(resume->custom_minimum_size().y, c.resume_height);
    EXPECT_EQ(audio->calls.back(), "mode pause");
    EXPECT_EQ(ui->_overlay_size, c.size);
  }
}

TEST_F(ResultScreensTest, PauseButtonsReportAndHomeAsksOnce) {
  VelmorSession s(strip_level(4));
  ui->show_game(s, 0);
  ui->show_pause();
  frame();
  int resumed = 0, restarted = 0, menus = 0, home = 0;
  auto c1 = ui->resume_requested.connect([&] { ++resumed; });
  auto c2 = ui->restart_requested.connect([&] { ++restarted; });
  auto c3 = ui->menu_requested.connect([&] { ++menus; });
  auto c4 = ui->pause_home_requested.connect([&] { ++home; });
  find<ui::Button>("PauseResume")->pressed.emit();
  find<ui::Button>("PauseRestart")->pressed.emit();
  find<ui::Button>("PauseChooseMap")->pressed.emit();
  EXPECT_EQ((std::vector<int>{resumed, restarted, menus}), (std::vector<int>{1, 1, 1}));

  auto* home_button = find<ui::Button>(GameUiResult::PAUSE_HOME_BUTTON);
  home_button->pressed.emit();
  home_button->pressed.emit();
  frame();
  EXPECT_EQ(children_named(Toy::PAUSE_CONFIRM_NAME), 1);
  auto* ask = find<ui::ConfirmDialog>(Toy::PAUSE_CONFIRM_NAME);
  ask->confirm();
  EXPECT_EQ(home, 0);  // at the end of the frame, after the question is gone
  frame();
  EXPECT_EQ(home, 1);
  EXPECT_EQ(children_named(Toy::PAUSE_CONFIRM_NAME), 0);
}

// ---------------------------------------------------------------- result

TEST_F(ResultScreensTest, ResultCardForwardsItsChoices) {
  Finished f(true);
  ASSERT_TRUE(f.won());
  ui->set_collision_replay_available(true);
  ui->show_game(f.session, 0);
  show_result(f);
  frame();
  EXPECT_EQ(ui->screen, "result");
  EXPECT_EQ(audio->calls.back(), "mode result");
  DeliveryResult* card = ui->result_view();
  ASSERT_NE(card, nullptr);
  EXPECT_NE(find(DeliveryResult::CARD_NAME), nullptr);
  std::vector<std::string> got;
  auto a = ui->next_requested.connect([&] { got.push_back("next"); });
  auto b = ui->restart_requested.connect([&] { got.push_back("restart"); });
  auto c = ui->menu_requested.connect([&] { got.push_back("menu"); });
  auto d = ui->collision_replay_requested.connect([&] { got.push_back("replay"); });
  auto e = ui->share_delivery_result_requested.connect([&] { got.push_back("share"); });
  for (DeliveryResultAction action :
       {DeliveryResultAction::NEXT, DeliveryResultAction::RETRY, DeliveryResultAction::MAP,
        DeliveryResultAction::REPLAY, DeliveryResultAction::SHARE}) {
    ui::Button* button = card->button(action);
    ASSERT_NE(button, nullptr);
    button->pressed.emit();
  }
  EXPECT_EQ(got, (std::vector<std::string>{"next", "restart", "menu", "replay", "share"}));
  EXPECT_GE(audio->count("click"), 5u);  // the kit buttons click before they act

  // A headless run offers no share button.
  device.no_display = true;
  ui->show_game(f.session, 0);
  show_result(f);
  EXPECT_EQ(ui->result_view()->button(DeliveryResultAction::SHARE), nullptr);
}

TEST_F(ResultScreensTest, TheCampaignsLastDeliveryIsAMomentThatLeadsBackToTheMaps) {
  Finished f(true);
  ui->show_game(f.session, 0);
  ui->show_campaign_complete();  // not over the play screen
  EXPECT_EQ(find(GameUiResult::CAMPAIGN_COMPLETE_NAME), nullptr);
  show_result(f);
  frame();
  int menus = 0;
  auto c = ui->menu_requested.connect([&] { ++menus; });
  ui->show_campaign_complete();
  ui->show_campaign_complete();  // once
  frame();
  auto* notice = dynamic_cast<ToyNotice*>(find(GameUiResult::CAMPAIGN_COMPLETE_NAME));
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->heading->text(), "Campanha concluída!");
  ASSERT_TRUE(notice->action_button->is_visible_in_tree());
  // The result screen dims behind it while it shows, and no longer once it has gone.
  EXPECT_NE(find("CampaignCompleteShade"), nullptr);
  notice->action_button->pressed.emit();
  EXPECT_EQ(menus, 1);
  notice->dismiss();
  frame();
  frame();
  EXPECT_EQ(find(GameUiResult::CAMPAIGN_COMPLETE_NAME), nullptr);
  EXPECT_EQ(find("CampaignCompleteShade"), nullptr);
}

TEST_F(ResultScreensTest, RankStatusSurvivesAReflowAndALanguageChangeAndANewAttemptClearsIt) {
  Finished f(true);
  ui->show_game(f.session, 0);
  show_result(f);
  auto status = [&] { return find<ui::Label>(DeliveryResult::STATUS_NAME); };
  EXPECT_FALSE(status()->is_visible());
  ui->set_result_rank_status(Localization::text("COMP_SCORE_SENDING"));
  EXPECT_TRUE(status()->is_visible());
  Localization::apply("fr_FR");
  ui->set_result_rank_status(Localization::text("COMP_SCORE_SENT"));
  EXPECT_TRUE(ui->result_rank_confirmed());

  // The player switches to English and turns the screen: the card is built again.
  DeliveryResult* before = ui->result_view();
  Localization::apply("en");
  layout_at({844, 390});
  ASSERT_NE(ui->result_view(), before);
  EXPECT_TRUE(ui->result_view()->model().two_columns);
  EXPECT_EQ(status()->displayed_text(), Localization::text("COMP_SCORE_SENT"));
  EXPECT_EQ(ui->result_rank_status(), "Score sent and confirmed.");
  EXPECT_TRUE(ui->result_rank_confirmed());

  // An empty status hides the line; a text no status key knows shows as it came.
  ui->set_result_rank_status("");
  EXPECT_FALSE(status()->is_visible());
  ui->set_result_rank_status("Servidor em manutenção.");
  EXPECT_EQ(status()->displayed_text(), "Servidor em manutenção.");
  EXPECT_FALSE(ui->result_rank_confirmed());

  // The next attempt, even in the same session object's place, starts without a status.
  ui->show_game(f.session, 0);
  show_result(f);
  EXPECT_FALSE(status()->is_visible());
  EXPECT_EQ(ui->result_rank_status(), "");
  Finished g(false);
  ui->set_result_rank_status(Localization::text("COMP_SCORE_SENT"));
  ui->show_result(false, g.reason, g.session);
  EXPECT_FALSE(ui->result_rank_confirmed());
}

// ---------------------------------------------------------------- replay

TEST_F(ResultScreensTest, ReplayHidesTheResultAndClosingBringsItBack) {
  Finished f(false);
  ui->set_collision_replay_available(true);
  std::vector<RecordingLayer*> layers;
  ui->replay_layer_maker = [&] {
    auto layer = std::make_unique<RecordingLayer>();
    layers.push_back(layer.get());
    return layer;
  };
  ui->show_collision_replay(true);  // only from the result screen
  EXPECT_TRUE(layers.empty());

  ui->show_game(f.session, 0);
  show_result(f);
  frame();
  DeliveryResult* card = ui->result_view();
  ui->show_collision_replay(true);
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_EQ(ui->screen, "collision_replay");
  EXPECT_FALSE(card->is_visible());
  EXPECT_EQ(audio->calls.back(), "cue replay_mark");
  EXPECT_EQ(layers[0]->built, (std::vector<std::string>{"order follow factory"}));
  ui->update_collision_replay(ReplaySample{}, 3, 9, 1, false);
  ui->set_collision_replay_following_car(true);
  EXPECT_EQ(layers[0]->built.back(), "follow");
  EXPECT_EQ(layers[0]->built[1], "frame 3/9");

  // The overlay's controls reach the review through the UI's notifications.
  std::vector<std::string> got;
  auto a = ui->collision_replay_closed.connect([&] { got.push_back("closed"); });
  auto b = ui->collision_replay_seeked.connect(
      [&](double at) { got.push_back(std::to_string(at).substr(0, 4)); });
  auto c = ui->collision_replay_camera_requested.connect([&] { got.push_back("camera"); });
  layers[0]->seeked.emit(0.25);
  layers[0]->camera_requested.emit();
  layers[0]->closed.emit();
  EXPECT_EQ(got, (std::vector<std::string>{"0.25", "camera", "closed"}));

  // Closed without a change of size: the same card comes back as it was.
  ui->close_collision_replay();
  frame();
  EXPECT_EQ(ui->screen, "result");
  EXPECT_EQ(ui->result_view(), card);
  EXPECT_TRUE(card->is_visible());
  EXPECT_EQ(ui->collision_replay_layer(), nullptr);
  EXPECT_EQ(find(AttemptReplayLayer::NAME), nullptr);

  // The device turns while the replay shows: closing builds the card for the new size, with
  // the status that arrived meanwhile.
  ui->show_collision_replay(true);
  layout_at({844, 390});
  EXPECT_EQ(ui->screen, "collision_replay");
  ui->set_result_rank_status(Localization::text("COMP_SCORE_SENDING"));
  ui->close_collision_replay();
  frame();
  ASSERT_NE(ui->result_view(), nullptr);
  EXPECT_NE(ui->result_view(), card);
  EXPECT_TRUE(ui->result_view()->model().two_columns);
  EXPECT_TRUE(find<ui::Label>(DeliveryResult::STATUS_NAME)->is_visible());
  ui->close_collision_replay();  // not on the replay screen: nothing
  EXPECT_EQ(ui->screen, "result");
}

}  // namespace
}  // namespace velmor
