// The main controller's endless roads against the local test game server: the weekly pages
// show the server's routes, a route's card opens the endless screen with the controller that
// sends its run and the tick its week closes, "ranking" opens the route's weekly board and
// comes back to the same page, a ranked endless ticket from the boards opens the screen whose
// verdict is shown on it, a friend's weekly challenge opens its route (asking for an older page
// only when the route lies past the first), and offline none of it reaches a server.

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/fake_page_bridge.h"
#include "engine/ui/translation_server.h"
#include "presentation/endless/weekly_challenge.h"
#include "presentation/ui/localization.h"
#include "shell/online_shell.h"

namespace velmor::testing {
namespace {

constexpr int64_t DAY = 86400;
// The current week's Monday in the server's routes (a Unix time at its start).
constexpr int64_t CURRENT_START = 1806019200;  // 2027-03-29 03:00 UTC

Json route(const std::string& id, int64_t starts_at, int64_t seed) {
  return {{"id", id},
          {"seed", seed},
          {"layout_version", 3},
          {"starts_at", starts_at},
          {"ends_at", starts_at + 7 * DAY}};
}

// The current week, three weeks back (place 2 of the history) and thirteen back (place 12).
Json seasons(int64_t now) {
  return {{"current", route("2027-03-29", CURRENT_START, 500001)},
          {"history", Json::array({route("2027-03-08", CURRENT_START - 21 * DAY, 500002),
                                   route("2026-12-28", CURRENT_START - 91 * DAY, 500003)})},
          {"total", 16},
          {"now", now}};
}

class OnlineEndless : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(Localization::load_tables(), 0);
    online.server.set_seasons(seasons(CURRENT_START + DAY));
    main = &online.start();
    online.sign_in(
        OnlineShell::token('R'),
        {{"id", OnlineShell::player('r')}, {"display_name", "Rita"}, {"account_type", "player"}});
  }
  void TearDown() override { Localization::apply("pt_BR"); }

  const Json& last_page() const { return online.shell.ui.endless_pages.back(); }
  bool page_loaded(const std::string& page) const {
    const auto& pages = online.shell.ui.endless_pages;
    return !pages.empty() && pages.back()["page"] == page && pages.back()["waiting"] == false;
  }
  std::vector<std::string> season_targets() {
    std::vector<std::string> out;
    for (const RecordedRequest& r : requests_to(online.server.http(), "/v1/endless/seasons")) {
      out.push_back(r.target);
    }
    return out;
  }

  OnlineShell online;
  Main* main = nullptr;
};

TEST_F(OnlineEndless, TheWeeklyPagesShowTheServersRoutesAndTheCardsPlayThem) {
  online.shell.ui.signals.game_mode_requested.emit("endless");
  ASSERT_TRUE(online.frames_until([&] { return page_loaded("hub"); }));
  EXPECT_EQ(last_page()["routes"]["current"]["id"], "2027-03-29");
  EXPECT_EQ(season_targets().back(), "/v1/endless/seasons?limit=12&offset=0");

  // The non-stop card plays this week's route, sent through the competition, closing with the
  // week: six days after the answer arrived.
  const Json current = last_page()["routes"]["current"];
  online.shell.ui.signals.endless_card_requested.emit("continuous", current);
  ASSERT_EQ(online.shell.endless.openings.size(), 1u);
  const EndlessOpening& opened = online.shell.endless.openings.back();
  EXPECT_EQ(opened.route["id"], "2027-03-29");
  EXPECT_TRUE(opened.continuous);
  EXPECT_FALSE(opened.archived);
  EXPECT_EQ(opened.controller, online.competition);
  const int64_t closes = json::get_int(opened.route, "closes_tick_ms", 0);
  const int64_t now_ms = static_cast<int64_t>(online.shell.tree.clock_now(Clock::REAL) * 1000.0);
  EXPECT_NEAR(static_cast<double>(closes - now_ms), 6.0 * DAY * 1000.0, 2000.0);
  EXPECT_FALSE(online.shell.ui.visible());
  // Leaving it comes back to the hub as it was, with no new load.
  const size_t loads = season_targets().size();
  online.shell.endless.close(false);
  EXPECT_TRUE(online.shell.ui.visible());
  EXPECT_TRUE(page_loaded("hub"));
  EXPECT_EQ(season_targets().size(), loads);

  // A past week from the archive plays archived, with no closing tick.
  online.shell.ui.signals.endless_card_requested.emit("archive", Json::object());
  ASSERT_TRUE(online.frames_until([&] { return page_loaded("archive"); }));
  const Json past = last_page()["routes"]["history"][0];
  online.shell.ui.signals.endless_card_requested.emit("past", past);
  EXPECT_EQ(online.shell.ui.screen(), "endless_routes");
  online.shell.ui.signals.endless_card_requested.emit("regular", past);
  ASSERT_EQ(online.shell.endless.openings.size(), 2u);
  EXPECT_TRUE(online.shell.endless.openings.back().archived);
  EXPECT_FALSE(online.shell.endless.openings.back().route.contains("closes_tick_ms"));
  online.shell.endless.close(false);
  EXPECT_EQ(last_page()["page"], "route");
}

TEST_F(OnlineEndless, AnEndedWeekReloadsTheHubInsteadOfPlayingOrRanking) {
  // The server says the week ends in two seconds.
  online.server.set_seasons(seasons(CURRENT_START + 7 * DAY - 2));
  online.shell.ui.signals.game_mode_requested.emit("endless");
  ASSERT_TRUE(online.frames_until([&] { return page_loaded("hub"); }));
  const Json current = last_page()["routes"]["current"];
  online.shell.frames(150);  // 2.5 s later
  ASSERT_TRUE(online.roads->endless_road().cycle_expired());
  for (const char* action : {"regular", "ranking"}) {
    SCOPED_TRACE(action);
    const size_t loads = season_targets().size();
    online.shell.ui.signals.endless_card_requested.emit(action, current);
    EXPECT_TRUE(online.shell.endless.openings.empty());
    EXPECT_EQ(online.competition->screen(), nullptr);
    ASSERT_TRUE(online.frames_until([&] { return season_targets().size() == loads + 1; }));
    ASSERT_TRUE(online.frames_until([&] { return page_loaded("hub"); }));
    online.shell.frames(150);
  }
}

TEST_F(OnlineEndless, TheWeeklyBoardOpensFromTheHubAndReturnsThere) {
  online.shell.ui.signals.game_mode_requested.emit("endless");
  ASSERT_TRUE(online.frames_until([&] { return page_loaded("hub"); }));
  online.shell.ui.signals.endless_card_requested.emit("ranking", last_page()["routes"]["current"]);
  ASSERT_NE(online.competition->screen(), nullptr);
  EXPECT_EQ(online.competition->section(), "boards");
  EXPECT_FALSE(online.shell.ui.visible());
  // The boards ask for this week's season.
  ASSERT_TRUE(online.frames_until([&] {
    for (const RecordedRequest& r : requests_to(online.server.http(), "/v1/leaderboard")) {
      if (r.target.find("season=2027-03-29") != std::string::npos) return true;
    }
    return false;
  }));
  online.competition->handle_action("close", Json::object());
  EXPECT_TRUE(online.shell.ui.visible());
  EXPECT_EQ(online.shell.ui.screen(), "endless_routes");
  EXPECT_EQ(last_page()["page"], "hub");
  // Opened from the home instead, the boards close to the home menu.
  online.roads->_open_competition("boards", true);
  online.competition->handle_action("close", Json::object());
  EXPECT_EQ(online.shell.ui.screen(), "menu");
}

TEST_F(OnlineEndless, ARankedEndlessRunIsReservedPlayedSentAndRanked) {
  online.server.set_verifier([](const Json& ticket, const Json& events) {
    return Json{{"ok", ticket["board"] == "endless" && events.size() == 2},
                {"score", 1800},
                {"deliveries", 3}};
  });
  online.shell.ui.signals.game_mode_requested.emit("endless");
  ASSERT_TRUE(online.frames_until([&] { return page_loaded("hub"); }));
  online.shell.ui.signals.endless_card_requested.emit("ranking", last_page()["routes"]["current"]);
  ASSERT_TRUE(online.frames_until([&] { return !online.competition->busy(); }));
  online.competition->_request_ranked();
  ASSERT_TRUE(online.frames_until([&] { return online.shell.endless.is_open(); }));
  EXPECT_EQ(online.competition->screen(), nullptr);
  const EndlessOpening opened = online.shell.endless.openings.back();
  ASSERT_FALSE(opened.ticket.empty());
  EXPECT_EQ(opened.ticket["board"], "endless");
  ASSERT_TRUE(opened.ranked_finished);

  // The screen's won run goes to the server and its verdict comes back to the screen.
  opened.ranked_finished(opened.ticket["run_id"].get<std::string>(),
                         Json::array({{{"t", 1}}, {{"t", 2}}}));
  ASSERT_TRUE(online.frames_until([&] { return !online.shell.endless.ranked_status.empty(); }));
  EXPECT_EQ(online.shell.endless.ranked_status.back(), ui::tr("COMP_SCORE_SENT"));
  const Json run = online.server.runs()[opened.ticket["run_id"].get<std::string>()];
  EXPECT_EQ(run["status"], "verified");
  // Closing a ranked run goes back to the boards, not to the weekly pages.
  online.shell.endless.close(false);
  ASSERT_NE(online.competition->screen(), nullptr);
  EXPECT_EQ(online.competition->section(), "boards");
  online.competition->handle_action("close", Json::object());
  EXPECT_EQ(online.shell.ui.screen(), "menu");
}

TEST_F(OnlineEndless, AVerdictAfterTheScreenClosedIsNotShown) {
  online.server.set_verifier([](const Json&, const Json&) { return Json{{"ok", true}}; });
  online.competition->open("boards", true,
                           Json{{"id", "2027-03-29"}, {"archived", false}, {"label", "x"}});
  ASSERT_TRUE(online.frames_until([&] { return !online.competition->busy(); }));
  online.competition->_request_ranked();
  ASSERT_TRUE(online.frames_until([&] { return online.shell.endless.is_open(); }));
  const EndlessOpening opened = online.shell.endless.openings.back();
  opened.ranked_finished(opened.ticket["run_id"].get<std::string>(), Json::array());
  online.shell.endless.close(true);
  EXPECT_EQ(online.shell.ui.screen(), "menu");
  ASSERT_TRUE(online.frames_until(
      [&] { return requests_to(online.server.http(), "/v1/runs/finish").size() == 1; }));
  online.shell.frames(120);
  EXPECT_TRUE(online.shell.endless.ranked_status.empty());
}

TEST_F(OnlineEndless, AFriendsChallengeOpensItsRoute) {
  struct Case {
    std::string id;
    bool continuous;
    bool opens;
    bool archived;
    std::string second_page;  // the target of a second load, "" for none
  };
  const Case cases[] = {
      {"2027-03-29", true, true, false, ""},
      {"2027-03-08", false, true, true, ""},  // place 2: on the first page
      {"2026-12-28", false, true, true, "/v1/endless/seasons?limit=12&offset=12"},
      {"2027-04-05", false, false, false, ""},  // not older than the current week
      {"2026-12-21", false, false, false, "/v1/endless/seasons?limit=12&offset=13"},
      {"amanha", false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    online.shell.ui.notices.clear();
    const size_t loads = season_targets().size();
    const size_t opened = online.shell.endless.openings.size();
    online.roads->_open_weekly_challenge(c.id, c.continuous);
    ASSERT_TRUE(online.frames_until([&] {
      return online.shell.endless.openings.size() > opened || !online.shell.ui.notices.empty();
    }));
    const std::vector<std::string> targets = season_targets();
    ASSERT_EQ(targets.size(), loads + (c.second_page.empty() ? 1 : 2));
    EXPECT_EQ(targets[loads], "/v1/endless/seasons?limit=12&offset=0");
    if (!c.second_page.empty()) {
      EXPECT_EQ(targets.back(), c.second_page);
    }
    if (!c.opens) {
      EXPECT_EQ(online.shell.ui.notices.back().first, "WeeklyChallengeUnavailable");
      EXPECT_EQ(online.shell.ui.notices.back().second, ui::tr("CHALLENGE_UNAVAILABLE"));
      continue;
    }
    ASSERT_EQ(online.shell.endless.openings.size(), opened + 1);
    const EndlessOpening& o = online.shell.endless.openings.back();
    EXPECT_EQ(o.route["id"], c.id);
    EXPECT_EQ(o.continuous, c.continuous);
    EXPECT_EQ(o.archived, c.archived);
    EXPECT_EQ(o.route.contains("closes_tick_ms"), !c.archived);
    online.shell.endless.close(false);
    EXPECT_EQ(last_page()["page"], c.archived ? "route" : "hub");
  }
}

TEST_F(OnlineEndless, AReceivedLinkIsOfferedOnceAndOpensItsRouteWhenConfirmed) {
  FakePageBridge page;
  online.shell.platform.set_page(&page);
  RecordingUi& ui = online.shell.ui;
  const std::string link = WeeklyChallenge::url("2027-03-08", false);
  ASSERT_FALSE(link.empty());
  page.tab["velmor.pending_challenge"] = link;
  // Not while a map is played: the link waits where the page left it.
  ui.current = "game";
  online.shell.frames(120);
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_EQ(page.tab.count("velmor.pending_challenge"), 1u);

  // On the home menu it is taken, once, and offered.
  ui.current = "menu";
  ASSERT_TRUE(online.frames_until([&] { return !ui.questions.empty(); }));
  EXPECT_EQ(page.tab.count("velmor.pending_challenge"), 0u);
  const std::vector<std::string>& asked = ui.questions.back();
  EXPECT_EQ(asked[0], "WeeklyChallengeOffer");
  EXPECT_EQ(asked[1], ui::tr("CHALLENGE_FRIEND"));
  EXPECT_NE(asked[2].find("2027-03-08"), std::string::npos);
  EXPECT_NE(asked[2].find(ui::tr("ENDLESS_WEEKLY_REGULAR")), std::string::npos);
  EXPECT_EQ(asked[2].find("%s"), std::string::npos);
  EXPECT_EQ(asked[3], ui::tr("CHALLENGE_OPEN"));
  EXPECT_EQ(asked[4], ui::tr("CHALLENGE_CLOSE"));
  // While it is asked, another link waits.
  page.tab["velmor.pending_challenge"] = WeeklyChallenge::url("2027-03-29", true);
  online.shell.frames(120);
  EXPECT_EQ(ui.questions.size(), 1u);

  // Closed: the next look offers the waiting one; confirmed, it opens its route.
  ui.answer(false);
  ASSERT_TRUE(online.frames_until([&] { return ui.questions.size() == 2; }));
  EXPECT_NE(ui.questions.back()[2].find(ui::tr("ENDLESS_CONTINUOUS")), std::string::npos);
  const size_t opened = online.shell.endless.openings.size();
  ui.answer(true);
  ASSERT_TRUE(online.frames_until([&] { return online.shell.endless.openings.size() > opened; }));
  const EndlessOpening& o = online.shell.endless.openings.back();
  EXPECT_EQ(o.route["id"], "2027-03-29");
  EXPECT_TRUE(o.continuous);
  EXPECT_FALSE(o.archived);

  // A link that is not a challenge is dropped without a question.
  online.shell.endless.close(false);
  ui.current = "menu";
  page.fragment = "#velmor-desafio=https%3A%2F%2Felsewhere.example%2F";
  online.shell.frames(150);
  EXPECT_TRUE(page.fragment.empty());
  EXPECT_EQ(ui.questions.size(), 2u);
  online.shell.platform.set_page(nullptr);
}

TEST_F(OnlineEndless, AWeeksReservationPlaysThatWeeksRoute) {
  // The server hands a week's run that week's seed, so the screen accepts it as the route's.
  struct Case {
    const char* season;
    int64_t seed;
  };
  for (const Case& c : {Case{"2027-03-08", 500002}, Case{"2027-03-29", 500001}}) {
    SCOPED_TRACE(c.season);
    std::optional<RequestResult> reply = online.await(online.competition->client().send(
        HttpMethod::POST, "/v1/runs", Json{{"board", "endless"}, {"season", c.season}}));
    ASSERT_TRUE(reply && reply->ok);
    EXPECT_EQ(reply->data["seed"], c.seed);
  }
}

TEST(OfflineEndless, WithoutAServerTheHubHasNoRouteAndAChallengeCannotBePlayed) {
  ASSERT_GT(Localization::load_tables(), 0);
  ShellWorld world;
  Main& main = world.start();
  world.ui.signals.game_mode_requested.emit("endless");
  ASSERT_FALSE(world.ui.endless_pages.empty());
  EXPECT_TRUE(world.ui.endless_pages.back()["routes"].empty());
  // "regular" plays local practice; "ranking" has no board to show.
  world.ui.signals.endless_card_requested.emit("regular", Json::object());
  ASSERT_EQ(world.endless.openings.size(), 1u);
  EXPECT_TRUE(world.endless.openings.back().route.empty());
  EXPECT_EQ(world.endless.openings.back().controller, nullptr);
  world.endless.close(false);
  main.online_roads()._open_weekly_challenge("2027-03-29", false);
  ASSERT_FALSE(world.ui.notices.empty());
  EXPECT_EQ(world.endless.openings.size(), 1u);
  Localization::apply("pt_BR");
}

}  // namespace
}  // namespace velmor::testing
