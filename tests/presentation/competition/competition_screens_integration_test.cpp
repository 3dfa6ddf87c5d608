// The competition as a player meets it: the controller with its real screens and feedback
// dialog on a UI root, against the local test game server over real sockets, driven only by
// taps, typing and keys. Sign up by e-mail, pass the code, see the profile, read the boards and
// change every filter, find oneself, open another player's card, hide one's own card and see it
// hidden, send feedback, sign out and in again, and delete the account.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/text_util.h"
#include "engine/platform/fake_device_queries.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/toggle_switch.h"
#include "engine/ui/translation_server.h"
#include "engine/ui/ui_root.h"
#include "persistence/campaign_progress_store.h"
#include "presentation/competition/competition.h"
#include "presentation/competition/competition_filter_dialog.h"
#include "presentation/competition/competition_ranking_page.h"
#include "presentation/competition/competition_screen.h"
#include "presentation/competition/feedback_dialog.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/touch_scroll.h"
#include "support/online_test_world.h"

namespace velmor {
namespace {

using testing::TestGameServer;

// Plays one long scenario on a fixture that joins a game server, a scene tree and the competition
// controller, and checks the widgets, the controller's snapshot and the server's own records. The
// fixture fills the boards and hands the controller its factories and providers before anything is
// opened. click() and key() end in idle(), which runs frames until requests and cards have
// settled; type() and choose() run a single frame and leave the waiting to the tap or key that
// follows. The stages depend on their order: the account made at sign-up owns the score, the card
// and the progress file used later.
constexpr const char* CODE = "K7P2QX";
const std::string BOARD = "map:cidade_rua_das_janelas";
const std::string OTHER_BOARD = "map:cidade_mercado_dos_arcos";

class CompetitionScreens : public ::testing::Test {
 protected:
  // world is declared before api, so the server already exists when its address is read here.
  CompetitionScreens() : api(world.server.base_url()) {}

  void SetUp() override {
    // The static loads the tables once per process and later set-ups reuse the result. An empty
    // load fails here and not in some later text comparison.
    static bool tables = [] { return Localization::load_tables() > 0; }();
    ASSERT_TRUE(tables);
    Localization::apply("pt_BR");
    TestGameServer& server = world.server;
    // The announced code length has to agree with CODE, which has six characters.
    server.set_capabilities({{"registration", "email"},
                             {"email_recovery", true},
                             {"email_code_length", 6},
                             {"social_handoff", false}});
    server.set_code_source([] { return std::string(CODE); });
    // A mail becomes one "address purpose code" string, so comparing the whole list notices a
    // second mail as well as a wrong one.
    server.set_mailer(
        [this](const std::string& email, const std::string& purpose, const std::string& code) {
          mail.push_back(email + " " + purpose + " " + code);
        });
    // Rita leads the first board; 24 others fill it past one page.
    rita = TestGameServer::word('r', 24);
    // The card and the score rows share one profile_id: a tap on Rita's row later opens this card.
    // Both privacy flags are on, so that her last login day can be shown.
    server.set_card(
        rita, {{"display_name", "Rita Moura"},
               {"privacy", {{"public_profile", true}, {"show_last_login", true}}},
               {"last_login_day", "2026-02-03"},
               {"rankings", Json::array({{{"board", BOARD}, {"score", 1500}, {"rank", 1}}})}});
    server.add_score(BOARD, {{"profile_id", rita},
                             {"display_name", "Rita Moura"},
                             {"score", 1500},
                             {"ticks", 70},
                             {"stars", 5}});
    // Scores run from 1400 down to 1400 - 10 * 23 = 1170, below Rita's 1500 and above the 1100
    // that Zoe gets later, which fixes Zoe's rank.
    for (int i = 0; i < 24; ++i) {
      server.add_score(BOARD, {{"profile_id", "p" + std::to_string(i)},
                               {"display_name", "Jogador " + std::to_string(i)},
                               {"score", 1400 - 10 * i},
                               {"ticks", 80 + i},
                               {"stars", 3}});
    }
    server.add_score(OTHER_BOARD, {{"profile_id", rita},
                                   {"display_name", "Rita Moura"},
                                   {"score", 900},
                                   {"ticks", 95},
                                   {"stars", 4}});

    ui_root = world.tree.root()->make_child<ui::UiRoot>();
    ui_root->set_window_size(ui::Vec2(1280, 800));
    host = ui_root->make_child<ui::Control>("UiLayer");
    host->set_anchors_preset(ui::LayoutPreset::FULL_RECT);
    host->set_mouse_filter(ui::MouseFilter::IGNORE);

    competition = world.tree.root()->make_child<Competition>(world.http);
    CompetitionScreenServices services;
    services.device = &device;
    // services is a local of SetUp, so the lambda keeps a copy. The device it points to is a
    // fixture member and outlives the nodes freed in TearDown.
    competition->screen_factory = [this, services] {
      return std::make_unique<CompetitionScreen>(*host, services);
    };
    competition->feedback_factory = [this, services](int chapter,
                                                     Competition::FeedbackSender send) {
      return std::make_unique<FeedbackDialog>(*host, chapter, std::move(send), services);
    };
    // The order counts: the test drives the board picker by index, 0 for BOARD and 1 for
    // OTHER_BOARD.
    competition->boards_provider = [] {
      return Json::array({{{"id", BOARD},
                           {"name", "Rua das Janelas"},
                           {"map_name", "Rua das Janelas"},
                           {"chapter", 1}},
                          {{"id", OTHER_BOARD},
                           {"name", "Mercado dos Arcos"},
                           {"map_name", "Mercado dos Arcos"},
                           {"chapter", 1}}});
    };
    competition->level_name_provider = [](const std::string& id) { return id; };
    closed = competition->closed.connect([this] { ++closes; });
  }
  // The tree belongs to world, the first member and so the last one destroyed. Freeing its nodes
  // here takes the controller down while device, closes and the other members reached through
  // pointers and lambdas still exist.
  void TearDown() override {
    world.tree.root()->free_children();
    Localization::apply("pt_BR");
  }

  CompetitionScreen* screen() { return dynamic_cast<CompetitionScreen*>(competition->screen()); }
  // Frames until nothing is in flight and the page has settled.
  void idle() {
    // Two frames pass before the first look, so that work begun by the last input can show up as
    // busy; otherwise the condition could hold before anything has started.
    world.settle(2);
    // Keys missing from the snapshot count as settled through their defaults. A failed ASSERT here
    // leaves idle() but not the test that called it.
    ASSERT_TRUE(world.frames_until([this] {
      Json shown = competition->snapshot().values;
      return !competition->busy() && !shown.value("card_busy", false) &&
             shown.value("card_status", "") != "loading";
    }));
    // The extra frames and the layout pass bring the rectangles up to date, since the next tap is
    // aimed by them.
    world.settle(4);
    ui_root->update_layout();
  }
  template <typename T = ui::Control>
  T* find(const std::string& name) {
    // Null means that no such node exists or that it is not a T. The absence checks use the plain
    // Control form, so a button where a label was expected does not pass for a missing one.
    return dynamic_cast<T*>(host->find_descendant(name));
  }
  // A missing widget gives a marker text with its name, so a comparison fails readably instead of
  // going through a null pointer.
  std::string shown(const std::string& name) {
    if (auto* l = find<ui::Label>(name)) return l->displayed_text();
    if (auto* b = find<ui::Button>(name)) return b->displayed_text();
    return "<missing " + name + ">";
  }
  void click(ui::Control* c) {
    ASSERT_NE(c, nullptr);
    ui_root->update_layout();
    // A control inside the scroll area may lie out of view, so it is scrolled in and laid out
    // again before its centre is read. Controls elsewhere, such as those of a dialog on the host,
    // skip this.
    if (CompetitionScreen* s = screen(); s && s->scroll() && s->scroll()->is_ancestor_of(c)) {
      s->scroll()->ensure_control_visible(c);
      ui_root->update_layout();
    }
    // Input events carry window coordinates, while the rectangle is in those of the UI root.
    glm::vec2 at = ui_root->to_window(c->global_rect().center());
    world.tree.push_input(InputEvent::mouse_motion(at, glm::vec2(0)));
    world.tree.push_input(InputEvent::mouse_button(at, MouseButton::LEFT, true));
    world.tree.push_input(InputEvent::mouse_button(at, MouseButton::LEFT, false));
    idle();
  }
  void click(const std::string& name) {
    SCOPED_TRACE(name);
    click(find(name));
  }
  // Sends the whole text as one event to the focused field and does not clear it, so a field that
  // already holds text must be emptied first.
  void type(const std::string& name, const std::string& text) {
    auto* f = find<ui::LineEdit>(name);
    ASSERT_NE(f, nullptr) << name;
    f->grab_focus();
    InputEvent e;
    e.type = InputEventType::TEXT;
    e.text = text;
    world.tree.push_input(e);
    world.settle(1);
  }
  void key(Key k) {
    world.tree.push_input(InputEvent::key_event(k, true));
    world.tree.push_input(InputEvent::key_event(k, false));
    idle();
  }
  // Sets the entry on the widget without opening its list, and emits item_selected itself so that
  // listeners hear of the choice.
  void choose(const std::string& picker, int index) {
    auto* p = find<ui::DropDown>(picker);
    ASSERT_NE(p, nullptr) << picker;
    p->select(index);
    p->item_selected.emit(index);
    world.settle(1);
  }
  std::string zoe() { return json::get_text(competition->client().profile(), "id"); }

  testing::OnlineTestWorld world;
  testing::ApiUrl api;
  FakeDeviceQueries device;
  ui::UiRoot* ui_root = nullptr;
  ui::Control* host = nullptr;
  Competition* competition = nullptr;
  Connection closed;
  int closes = 0;
  std::vector<std::string> mail;
  std::string rita;
};

TEST_F(CompetitionScreens, APlayersRoadFromSignUpToDeletion) {
  // ---- sign up by e-mail from the entry page, then the code
  competition->open("entry");
  idle();
  ASSERT_NE(screen(), nullptr);
  click("CompetitionSignUpMode");
  EXPECT_EQ(find("CompetitionPassword"), nullptr);  // e-mail first: no password yet
  type("CompetitionSignupName", "Zoe");
  type("CompetitionEmail", "zoe@example.com");
  // The focus is still in the e-mail field where type() left it, so Enter submits the form from
  // there.
  key(Key::ENTER);
  ASSERT_EQ(mail, std::vector<std::string>{"zoe@example.com verify K7P2QX"});
  EXPECT_EQ(competition->snapshot().values["account_stage"], "verify");
  ASSERT_NE(find("CompetitionEmailCodeNotice"), nullptr);
  click("CompetitionNoticeContinue");
  EXPECT_EQ(find<ui::LineEdit>("CompetitionVerifyEmail")->text(), "zoe@example.com");
  // The mail carried K7P2QX; typing it in lower case checks that the case does not matter.
  type("CompetitionAccountCode", "k7p2qx");
  type("CompetitionNewPassword", "segredo12");
  // One digit off, so confirming stops at the mismatch message. The code and the first password
  // stay in their fields and are not typed again.
  type("CompetitionPasswordConfirm", "segredo13");
  click("CompetitionConfirmCode");
  EXPECT_EQ(shown("CompetitionFormError"), ui::tr("COMP_PASSWORD_MISMATCH"));
  // Without this the next text would join the old one and the two passwords would still differ.
  find<ui::LineEdit>("CompetitionPasswordConfirm")->set_text("");
  type("CompetitionPasswordConfirm", "segredo12");
  key(Key::ENTER);
  // Signed in from the entry page: the screen closes.
  ASSERT_FALSE(competition->client().token().empty());
  EXPECT_EQ(competition->screen(), nullptr);
  EXPECT_EQ(closes, 1);
  // Kept as a copy, because it names the account on the server and in the progress path further
  // down.
  std::string id = zoe();
  ASSERT_EQ(id.size(), 24u);

  // ---- the profile: the own card
  competition->open("profile");
  idle();
  EXPECT_EQ(shown("PlayerCardAlias"), "Zoe");
  EXPECT_EQ(shown("CompetitionProfileEmail"), "zoe@example.com");

  // ---- the boards: official standings, every filter, finding oneself, another's card
  world.server.add_score(
      BOARD,
      {{"profile_id", id}, {"display_name", "Zoe"}, {"score", 1100}, {"ticks", 120}, {"stars", 2}});
  click("CompetitionTabBoards");
  EXPECT_EQ(screen()->section(), "boards");
  EXPECT_NE(find("CompetitionRankings"), nullptr);
  // One round through the dialog: open, pick, apply. The last click waits for the controller to
  // settle, so the snapshot can be checked right after the call.
  auto filter = [&](const std::string& picker, int index) {
    click("CompetitionRankingFilters");
    ASSERT_TRUE(screen()->ranking().filters_open());
    choose(picker, index);
    click("CompetitionFilterApply");
  };
  filter("CompetitionPeriodSelector", 1);
  EXPECT_EQ(competition->snapshot().values["period"], "week");
  filter("CompetitionMetricSelector", 1);
  EXPECT_EQ(competition->snapshot().values["metric"], "time");
  filter("CompetitionBoardSelector", 1);
  EXPECT_EQ(competition->snapshot().values["board"], OTHER_BOARD);
  // The three pickers go back to index 0, because the rank expected next is the one by score on
  // the first board.
  filter("CompetitionBoardSelector", 0);
  filter("CompetitionMetricSelector", 0);
  filter("CompetitionPeriodSelector", 0);
  Json board = competition->snapshot().values;
  ASSERT_EQ(board["board"], BOARD);
  ASSERT_EQ(board["me"]["rank"], 26);  // below Rita and the 24 others
  click("CompetitionFindMe");
  // Rank 26 is the row at index 25, which lies on the page starting at 20.
  EXPECT_EQ(competition->snapshot().values["offset"], 20);
  EXPECT_EQ(find("CompetitionFindMe"), nullptr);  // her row is on this page now
  click("CompetitionPrevious");
  ASSERT_EQ(competition->snapshot().values["offset"], 0);
  auto* rows = find("CompetitionRankingRows");
  ASSERT_NE(rows, nullptr);
  // The link is looked up inside the first row, since the rows use the same name for it. Rita's
  // 1500 points put her there.
  click(dynamic_cast<ui::Control*>(rows->child(0)->find_descendant("CompetitionOpenPlayer")));
  EXPECT_EQ(screen()->section(), "player");
  EXPECT_EQ(shown("PlayerCardAlias"), "Rita Moura");
  // The stored day 2026-02-03 is shown day first; the search allows for other text around it.
  EXPECT_NE(shown("PlayerCardLastLogin").find("03/02/2026"), std::string::npos);
  // Escape on another player's card leads back to the boards and leaves the screen open.
  key(Key::ESCAPE);
  EXPECT_EQ(screen()->section(), "boards");

  // ---- privacy: hide the own card, and see it hidden from the boards
  click("CompetitionTabProfile");
  auto* open_switch = find<ui::ToggleSwitch>("PlayerCardPublicProfile");
  ASSERT_NE(open_switch, nullptr);
  EXPECT_TRUE(open_switch->button_pressed());
  click(open_switch);
  click("PlayerCardSavePrivacy");
  EXPECT_EQ(world.server.card_of(id)["privacy"]["public_profile"], false);
  // Looked up by name again, as open_switch may not outlive a rebuild of the page after saving.
  EXPECT_FALSE(find<ui::ToggleSwitch>("PlayerCardPublicProfile")->button_pressed());
  click("CompetitionTabBoards");
  click("CompetitionFindMe");
  ui::Control* own = nullptr;
  for (Node* row : find("CompetitionRankingRows")->children()) {
    // rfind with position 0 tests for a prefix, so text after the name does no harm. If no row
    // matches, own stays null and click() reports it.
    auto* link = dynamic_cast<ui::Button*>(row->find_descendant("CompetitionOpenPlayer"));
    if (link && link->text().rfind("Zoe", 0) == 0) own = link;
  }
  click(own);
  // Opened from the boards, the card is hidden even from its owner, who sees the notice in place
  // of the details.
  EXPECT_NE(find("PlayerCardPrivateNotice"), nullptr);
  EXPECT_EQ(find("PlayerCardAccountType"), nullptr);
  click("CompetitionBack");
  click("CompetitionTabProfile");

  // ---- feedback from the profile page
  click("CompetitionFeedback");
  auto* rating = find<ui::DropDown>("FeedbackRating");
  ASSERT_NE(rating, nullptr);
  // The index is the rating: entry 9 arrives at the server as 9.
  choose("FeedbackRating", 9);
  type("FeedbackComment", "  Muito bom!  ");
  click("FeedbackSend");
  // idle() watches the controller's busy and card values, which need not cover the feedback
  // request, so its arrival is awaited separately.
  ASSERT_TRUE(world.frames_until([&] { return !world.server.feedback().empty(); }));
  idle();
  Json sent = world.server.feedback().back();
  EXPECT_EQ(sent["rating"], 9);
  // The spaces typed around the comment are gone. Feedback sent from the profile page belongs to
  // no chapter, hence the null below.
  EXPECT_EQ(sent["comment"], "Muito bom!");
  EXPECT_TRUE(sent["chapter"].is_null());
  EXPECT_EQ(sent["nonce"].get<std::string>().size(), 32u);
  EXPECT_EQ(shown("FeedbackStatus"), ui::tr("FEEDBACK_THANKS"));
  click("FeedbackDismiss");
  EXPECT_EQ(find("FeedbackRating"), nullptr);

  // ---- sign out, and in again on the profile page
  click("CompetitionLogout");
  EXPECT_TRUE(competition->client().token().empty());
  EXPECT_EQ(shown("CompetitionNotice"), ui::tr("COMP_LOGGED_OUT"));
  EXPECT_NE(find("CompetitionGuestCard"), nullptr);
  type("CompetitionEmail", "zoe@example.com");
  type("CompetitionPassword", "segredo12");
  click("CompetitionSubmit");
  ASSERT_FALSE(competition->client().token().empty());
  EXPECT_EQ(screen()->section(), "profile");  // the profile page stays
  EXPECT_EQ(shown("PlayerCardAlias"), "Zoe");

  // ---- delete the account: its local campaign progress goes with it
  std::filesystem::path progress =
      CampaignProgressStore::account_path(competition->client().base_url(), id);
  // The test never plays a level, so the file is written by hand to give the deletion something to
  // remove.
  testing::write_text(progress, "{}");
  click("CompetitionOpenDelete");
  type("CompetitionDeletePassword", "segredo12");
  click(find<ui::CheckBox>("CompetitionDeletionConsent"));
  click("CompetitionConfirmDelete");
  // Deletion has to reach three places: the account on the server, the session in the client and
  // the progress file on disk.
  EXPECT_FALSE(world.server.account_exists("zoe@example.com"));
  EXPECT_TRUE(competition->client().token().empty());
  EXPECT_FALSE(std::filesystem::exists(progress));
  EXPECT_NE(find("CompetitionDeleteDone"), nullptr);
  EXPECT_EQ(shown("CompetitionNotice"), ui::tr("COMP_DELETE_DONE"));
  EXPECT_NE(find("CompetitionGuestCard"), nullptr);
}

}  // namespace
}  // namespace velmor
