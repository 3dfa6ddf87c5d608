// The controller's frame on a fake HTTP client: sections and their snapshots, the action table
// and its busy rule, closing, the health probe, the feedback post and the summary throttle.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui/translation_server.h"
#include "persistence/campaign_progress_sync.h"
#include "presentation/competition/competition_unit.h"

namespace velmor {
namespace {

using testing::keys_of;

// Tests the controller alone: the fake HTTP client keeps each request open until the test answers
// or fails it, so every in-between state can be inspected. Actions go in through the recording
// screen, and the results are read from its log of presented snapshots and from the list of sent
// requests. Opening an account section starts a health probe that keeps the controller busy, so a
// test must answer it before most actions have any effect. Time moves only as the test passes it,
// which lets the throttle and timeout limits be checked closely.
class CompetitionFrame : public testing::CompetitionUnit {
 protected:
  void SetUp() override {
    CompetitionUnit::SetUp();
    competition->boards_provider = [] {
      return Json::array({{{"id", "map:a"}, {"name", "A"}}, {{"id", "map:b"}, {"name", "B"}}});
    };
    competition->local_provider = [] { return Json::array({{{"name", "A"}, {"score", -1}}}); };
    competition->level_name_provider = [](const std::string& id) { return "Map " + id; };
  }
};

TEST_F(CompetitionFrame, EachSectionPresentsItsOwnKeys) {
  // The sets are compared for equality, so a key that is added to a section, dropped from it or
  // leaked from another one fails the test. A new snapshot key has to be entered here as well.
  const std::set<std::string> common = {"error", "busy", "weekly"};
  const std::set<std::string> account = {
      "available",           "online",         "profile",           "registration",
      "terms_version",       "email_recovery", "email_code_length", "social_auth",
      "social_profile_link", "account_stage",  "social_link",       "social_provider",
      "restoring_campaign"};
  const std::set<std::string> profile_only = {
      "guest_name", "profile_summary", "signed_in", "level_name_provider", "campaign_progress",
      "self_card",  "card_status",     "card_busy", "deletion_notice"};
  const std::set<std::string> boards_only = {
      "available", "online",  "profile", "boards",         "metric",       "period",
      "offset",    "total",   "board",   "demo_enabled",   "demo",         "period_end",
      "seed",      "entries", "me",      "official_first", "board_loaded", "local"};
  const std::set<std::string> player_only = {"level_name_provider", "public_card", "player_label",
                                             "card_status", "boards"};
  // Starts from a copy of the common keys on each call, so the sections do not collect one
  // another's keys.
  auto join = [&common](std::initializer_list<std::set<std::string>> parts) {
    std::set<std::string> out = common;
    for (const auto& part : parts) out.insert(part.begin(), part.end());
    return out;
  };

  competition->open("entry");
  answer_probe();
  EXPECT_EQ(log.last().section, "entry");
  EXPECT_EQ(keys_of(log.last_values()), join({account}));
  EXPECT_FALSE(log.last().has_level_names);

  competition->open("profile");
  answer_probe();
  EXPECT_EQ(keys_of(log.last_values()), join({account, profile_only}));
  EXPECT_TRUE(log.last().has_level_names);

  // Opened without the official flag, the section shows the local scores and needs no server
  // reply, so period_end is still null.
  competition->open("boards");
  EXPECT_EQ(keys_of(log.last_values()), join({boards_only}));
  EXPECT_EQ(log.last_values()["board"], "map:a");  // the first descriptor by default
  EXPECT_EQ(log.last_values()["local"], competition->local_provider());
  EXPECT_TRUE(log.last_values()["period_end"].is_null());

  // The player section is reached from a row of the official standings.
  competition->open("boards", true);
  // The row for p1 has to be on the loaded page, because a player card opens only for an id shown
  // there.
  reply(
      last_to("/v1/leaderboard"), 200,
      {{"entries", Json::array({{{"profile_id", "p1"}, {"display_name", "Rui"}}})}, {"total", 1}});
  screen()->act("player_open", {{"id", "p1"}, {"name", "Rui"}});
  EXPECT_EQ(log.last().section, "player");
  EXPECT_EQ(keys_of(log.last_values()), join({player_only}));
  EXPECT_EQ(log.last_values()["player_label"], "Rui");
  // The card's request is deliberately left unanswered, which holds the section in its loading
  // state.
  EXPECT_EQ(log.last_values()["card_status"], "loading");
}

TEST_F(CompetitionFrame, OpeningKeepsOrResetsTheBoardsState) {
  auto shown = [this] { return log.last_values(); };
  // No campaign board at all: nothing to ask the server for.
  competition->boards_provider = [] { return Json::array(); };
  competition->open("boards", true);
  EXPECT_EQ(shown()["board"], "");
  EXPECT_EQ(shown()["board_loaded"], false);
  EXPECT_EQ(count_to("/v1/leaderboard"), 0u);
  competition->boards_provider = [] { return Json::array({{{"id", "map:a"}, {"name", "A"}}}); };

  // The section already showing, opened again plainly, keeps its page and asks for nothing.
  competition->open("boards", true);
  reply(last_to("/v1/leaderboard"), 200,
        {{"entries", Json::array({{{"profile_id", "p1"}}})}, {"total", 1}});
  // Moves away from the default metric and loads a different row, so that a reset or a reload by
  // the plain opening below would show up as "score" or as a missing p2.
  screen()->act("category", {{"metric", "time"}});
  reply(last_to("/v1/leaderboard"), 200,
        {{"entries", Json::array({{{"profile_id", "p2"}}})}, {"total", 1}});
  size_t sent = http.sent.size();
  competition->open("boards");
  EXPECT_EQ(http.sent.size(), sent);
  EXPECT_EQ(shown()["metric"], "time");
  EXPECT_EQ(shown()["entries"], Json::array({{{"profile_id", "p2"}}}));

  // A weekly route starts on the plain endless board; the same route keeps the board chosen.
  const Json week1 = {{"id", "2026-12-07"}, {"seed", 11}};
  // Only the id and seed differ from the first week. That is enough to count as another route and
  // to reset the board and metric.
  const Json week2 = {{"id", "2026-12-14"}, {"seed", 12}};
  competition->open("boards", true, week1);
  EXPECT_EQ(shown()["board"], "endless");
  EXPECT_EQ(shown()["metric"], "score");
  EXPECT_EQ(shown()["weekly"], week1);
  // Each load must be answered before the next action: with a request still open the controller is
  // busy and would ignore the change of metric or board.
  reply(last_to("/v1/leaderboard"), 200, {{"entries", Json::array()}, {"total", 0}});
  screen()->act("category", {{"metric", "deliveries"}});
  reply(last_to("/v1/leaderboard"), 200, {{"entries", Json::array()}, {"total", 0}});
  // Changing the weekly board keeps the metric, so "deliveries" is still set when the same route
  // is opened again below.
  screen()->act("weekly_board", {{"board", "endless_continuous"}});
  reply(last_to("/v1/leaderboard"), 200, {{"entries", Json::array()}, {"total", 0}});
  EXPECT_NE(route(last_to("/v1/leaderboard")).find("&season=2026-12-07"), std::string::npos);
  competition->open("boards", true, week1);
  EXPECT_EQ(shown()["board"], "endless_continuous");
  EXPECT_EQ(shown()["metric"], "deliveries");
  reply(last_to("/v1/leaderboard"), 200, {{"entries", Json::array()}, {"total", 0}});
  competition->open("boards", true, week2);
  EXPECT_EQ(shown()["board"], "endless");
  EXPECT_EQ(shown()["metric"], "score");
  reply(last_to("/v1/leaderboard"), 200, {{"entries", Json::array()}, {"total", 0}});

  // Any other opening leaves the weekly ranking.
  competition->open("profile");
  EXPECT_EQ(shown()["weekly"], Json::object());
}

TEST_F(CompetitionFrame, WhileBusyOnlyCloseCancelAndFeedbackGetThrough) {
  int dialogs = 0;
  competition->feedback_factory = [&dialogs](int, Competition::FeedbackSender) {
    ++dialogs;
    return std::make_unique<Node>("Feedback");
  };
  competition->open("profile");
  // The probe is left unanswered for the whole test, since an answer would end the busy state that
  // is being tested.
  ASSERT_TRUE(competition->busy());  // the health probe runs
  size_t sent = http.sent.size();
  size_t shown = log.presented.size();
  // For each kind, three things must stay as they were: the number of requests, the number of
  // presented snapshots and the section. Checking the snapshots also catches an action that merely
  // redraws or shows an error.
  const std::vector<std::pair<std::string, Json>> ignored = {
      {"section", {{"section", "boards"}}},
      {"refresh", {}},
      {"guest", {{"display_name", "Rui"}}},
      {"login", {{"email", "a@b.c"}, {"password", "12345678"}}},
      {"register", {{"email", "a@b.c"}}},
      {"rename", {{"display_name", "Rui"}}},
      {"logout", {}},
      {"verify", {{"code", "ABCDEF"}}},
      {"reset", {{"code", "ABCDEF"}}},
      {"recover", {{"email", "a@b.c"}}},
      {"verify_resend", {{"email", "a@b.c"}}},
      {"resume_email_verification", {}},
      {"social_start", {{"provider", "google"}}},
      {"delete_account", {{"password", "12345678"}, {"confirm", true}}},
      {"my_card_retry", {}},
      {"card_privacy", {{"public_profile", true}, {"show_last_login", true}}},
      {"board_view", {}},
      {"filters", {{"board", "map:b"}, {"period", "all"}, {"metric", "score"}}},
      {"category", {{"metric", "time"}}},
      {"page", {{"offset", 20}}},
      {"player_open", {{"id", "p1"}}},
  };
  for (const auto& [kind, payload] : ignored) {
    SCOPED_TRACE(kind);
    screen()->act(kind, payload);
    EXPECT_EQ(http.sent.size(), sent);
    EXPECT_EQ(log.presented.size(), shown);
    EXPECT_EQ(competition->section(), "profile");
  }
  EXPECT_EQ(competition->busy(), true);

  screen()->act("feedback");
  EXPECT_EQ(dialogs, 1);
  screen()->act("cancel_account_stage");  // not in a provider stage: waits like the others
  EXPECT_EQ(log.presented.size(), shown);
  // Closing does not wait for the probe: the screen goes and the busy state ends although no reply
  // has come.
  screen()->act("close");
  EXPECT_EQ(competition->screen(), nullptr);
  EXPECT_FALSE(competition->busy());
}

TEST_F(CompetitionFrame, CloseDependsOnTheSection) {
  int closed = 0;
  // Keeps the connection in a variable for the length of the test, so the counter follows each
  // closing.
  auto hook = competition->closed.connect([&closed] { ++closed; });

  // From a player card back to the standings, with no request and no close.
  competition->open("boards", true);
  reply(last_to("/v1/leaderboard"), 200,
        {{"entries", Json::array({{{"profile_id", "p1"}}})}, {"total", 1}});
  screen()->act("player_open", {{"id", "p1"}, {"name", "Rui"}});
  // Taken after the card was opened, so that the card's own request is not mistaken for one made
  // by going back.
  size_t sent = http.sent.size();
  screen()->act("close");
  EXPECT_EQ(log.last().section, "boards");
  EXPECT_EQ(log.last_values()["official_first"], true);
  EXPECT_EQ(log.last_values()["entries"].size(), 1u);  // the earlier standings
  EXPECT_EQ(http.sent.size(), sent);
  EXPECT_EQ(closed, 0);

  // From the boards out of the screen; the section is remembered.
  screen()->act("close");
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(competition->screen(), nullptr);
  EXPECT_EQ(log.screens_hidden, 1);
  EXPECT_EQ(competition->section(), "boards");

  // From the entry page: the session ends here and on the server.
  sign_in();
  competition->open("entry");
  answer_probe();
  screen()->act("close");
  EXPECT_EQ(closed, 2);
  // The local token is gone before the server has answered the logout. The request must still
  // carry the old token, as the server could not tell otherwise which session to end.
  EXPECT_TRUE(client().token().empty());
  size_t logout = last_to("/v1/auth/logout");
  EXPECT_EQ(header(logout, "Authorization"), "Bearer " + TOKEN);
}

TEST_F(CompetitionFrame, CloseWaitsWhileTheCampaignIsRestored) {
  CampaignSync* sync = tree.root()->make_child<CampaignSync>();
  Json guest = Json::object();
  // The sync reads the guest progress through a reference to the test's own object, so the
  // explicit return type matters: without it the lambda would return a copy.
  sync->configure(&client(), Json::array({{{"id", "a"}, {"development_status", "campaign"}}}),
                  [&guest]() -> const Json& { return guest; });
  competition->campaign_sync = sync;
  competition->open("entry");
  answer_probe();
  screen()->act("login", {{"email", "a@b.c"}, {"password", "12345678"}});
  reply(last_to("/v1/auth/login"), 200, {{"token", TOKEN}, {"profile", {{"id", PLAYER}}}});
  ASSERT_TRUE(log.last_values()["restoring_campaign"]);
  // Shows that the restore is really under way. These requests stay unanswered; once they were
  // finished, the close below would no longer meet a running restore.
  ASSERT_GT(open_requests("/v1/profile/progress"), 0u);

  screen()->act("close");
  EXPECT_NE(competition->screen(), nullptr);
  // On the entry page a close would normally sign the player out, so the kept token shows that the
  // whole action was ignored, not just the hiding of the screen.
  EXPECT_EQ(client().token(), TOKEN);
}

TEST_F(CompetitionFrame, AProbeWhoseScreenWasReopenedChangesNothing) {
  competition->open("entry");
  // Keeps the index of this request, because last_to will point to the second probe once the
  // screen is reopened.
  size_t first = last_to("/v1/health");
  screen()->act("close");
  competition->open("entry");
  size_t second = last_to("/v1/health");
  ASSERT_NE(first, second);
  EXPECT_TRUE(competition->busy());

  reply(first, 200, {{"registration", "open"}});
  // Read straight from the controller, since a late reply should not present anything. "closed" is
  // the value held before any probe has succeeded; taking over the old reply would make it "open".
  EXPECT_EQ(competition->snapshot().values["registration"], "closed");
  EXPECT_TRUE(competition->busy());  // the new screen's own probe still runs

  reply(second, 200, {{"registration", "email"}});
  EXPECT_FALSE(competition->busy());
  EXPECT_EQ(log.last_values()["registration"], "email");
  // One screen for each opening: the closed one is not used again.
  EXPECT_EQ(log.screens_made, 2);

  // A failed probe after a successful one keeps the capabilities and tells the player.
  screen()->act("refresh");
  http.fail(last_to("/v1/health"), HttpResult::CONNECT_FAILED);
  frame();
  frame();
  EXPECT_EQ(log.last_values()["registration"], "email");
  EXPECT_EQ(log.last_values()["error"], ui::tr("COMP_OFFLINE"));
  EXPECT_EQ(log.last_values()["online"], false);
}

TEST_F(CompetitionFrame, ProvidersAreOfferedOnlyWhenTheHandoffIsExactlyTrue) {
  const Json providers = {{"google", true}, {"tiktok", false}};
  // The string "true" and the number 1 are refused like false. When the handoff does hold, the
  // provider map is passed on whole, including the entry for tiktok that is false.
  const std::vector<std::pair<Json, Json>> cases = {
      {true, providers},       {"true", Json::object()},  {1, Json::object()},
      {false, Json::object()}, {nullptr, Json::object()},
  };
  for (const auto& [handoff, expected] : cases) {
    SCOPED_TRACE(handoff.dump());
    Json capabilities = {{"social_auth", providers}};
    // A null case stands for a server that does not send the field at all, so the key is left out
    // rather than sent as null.
    if (!handoff.is_null()) capabilities["social_handoff"] = handoff;
    competition->open("entry");
    // In the first round the opening has already started a probe, so this refresh arrives while
    // busy and is dropped.
    screen()->act("refresh");
    answer_probe(capabilities);
    EXPECT_EQ(log.last_values()["social_auth"], expected);
  }
}

TEST_F(CompetitionFrame, FeedbackIsOkOnlyFor200WithOkExactlyTrue) {
  Competition::FeedbackSender sender;
  int dialogs = 0;
  competition->feedback_factory = [&](int chapter, Competition::FeedbackSender send) {
    EXPECT_EQ(chapter, 3);
    // Takes the sender out of the dialog factory, so the test can post feedback through the same
    // path as a dialog.
    sender = std::move(send);
    ++dialogs;
    return std::make_unique<Node>("Feedback");
  };
  competition->show_feedback(3);
  competition->show_feedback(5);  // one dialog at a time
  ASSERT_EQ(dialogs, 1);
  // With a session in place, the empty Authorization header below shows that feedback leaves the
  // token out on purpose, not for want of one.
  sign_in();

  struct Case {
    int status;
    std::string body;
    Json expected;
  };
  // An object without an exact true gives ok false, with the server's error text or an empty one.
  // A body that is not a JSON object counts as "offline" whatever its status: both the array with
  // 200 and the HTML page with 502 end there.
  const std::vector<Case> cases = {
      {200, R"({"ok":true})", {{"ok", true}, {"error", ""}}},
      {201, R"({"ok":true})", {{"ok", false}, {"error", ""}}},
      {200, R"({})", {{"ok", false}, {"error", ""}}},
      {200, R"({"ok":"true"})", {{"ok", false}, {"error", ""}}},
      {429, R"({"ok":false,"error":"rate_limited"})", {{"ok", false}, {"error", "rate_limited"}}},
      {200, R"([true])", {{"ok", false}, {"error", "offline"}}},
      {502, "<html>bad gateway</html>", {{"ok", false}, {"error", "offline"}}},
  };
  const Json payload = {{"chapter", 3}, {"rating", 9}, {"comment", "boa"}, {"nonce", "n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // Declared anew in each round, so that has_value cannot be satisfied by the result of an
    // earlier case.
    std::optional<Json> result;
    run(sender(payload), result);
    const HttpRequest& request = http.sent.back().request;
    EXPECT_EQ(request.url, std::string(BASE) + "/v1/feedback");
    EXPECT_EQ(request.max_body_bytes, 4096u);
    EXPECT_EQ(header(http.sent.size() - 1, "Authorization"), "");
    EXPECT_EQ(*json::parse(request.body), payload);
    http.reply(http.sent.size() - 1, c.status, c.body);
    frame();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.expected);
  }
  std::optional<Json> failed;
  run(sender(payload), failed);
  // A timeout gives the same result as an unreadable body, so the dialog has one offline case to
  // handle.
  http.fail(http.sent.size() - 1, HttpResult::TIMED_OUT);
  frame();
  EXPECT_EQ(*failed, Json({{"ok", false}, {"error", "offline"}}));
}

TEST_F(CompetitionFrame, FeedbackWithoutAServerIsNotConfigured) {
  ::unsetenv("VELMOR_API_URL");
  testing::FakeHttpClient other;
  // A second controller with its own client, so that the list of sent requests holds nothing from
  // the fixture's controller.
  auto* alone = tree.root()->make_child<Competition>(other);
  std::optional<Json> result;
  run(alone->_send_feedback({{"rating", 1}}), result);
  EXPECT_EQ(*result, Json({{"ok", false}, {"error", "not_configured"}}));
  EXPECT_TRUE(other.sent.empty());
  alone->open("entry");  // no server: no probe
  EXPECT_FALSE(alone->busy());
}

TEST_F(CompetitionFrame, TheSummaryIsLoadedAtMostEvery12Seconds) {
  int changes = 0;
  auto hook = competition->profile_summary_changed.connect([&changes] { ++changes; });
  sign_in();
  // Signing in may itself report a change, so counting starts again here and covers the summary
  // alone.
  changes = 0;
  competition->refresh_home_profile();
  // The second call comes while the first request is still open and must not add another.
  competition->refresh_home_profile();
  ASSERT_EQ(count_to("/v1/profile/summary"), 1u);
  reply(last_to("/v1/profile/summary"), 200, {{"classic_maps", 4}});
  EXPECT_EQ(competition->home_profile_summary(), Json({{"classic_maps", 4}}));
  EXPECT_EQ(changes, 1);

  // 11.5 seconds is still inside the limit; with the next 0.6 it makes 12.1, just past 12, and the
  // second load goes out.
  pass(11.5);
  competition->refresh_home_profile();
  EXPECT_EQ(count_to("/v1/profile/summary"), 1u);
  pass(0.6);
  competition->refresh_home_profile();
  EXPECT_EQ(count_to("/v1/profile/summary"), 2u);
  // A failed load changes nothing and still counts for the throttle.
  http.fail(last_to("/v1/profile/summary"), HttpResult::CONNECT_FAILED);
  frame();
  EXPECT_EQ(competition->home_profile_summary(), Json({{"classic_maps", 4}}));
  competition->refresh_home_profile();
  EXPECT_EQ(count_to("/v1/profile/summary"), 2u);

  // A session change clears it at once.
  client().sign_out();
  EXPECT_EQ(competition->home_profile_summary(), Json::object());
  // Only the first load and the sign-out were reported: the failed load in between raised no
  // change.
  EXPECT_EQ(changes, 2);
}

TEST_F(CompetitionFrame, ANativeSignInThatNeverAnswersFallsBackAfterAtLeastTenSeconds) {
  testing::FakeGoogleSignIn google;
  competition->google_sign_in = &google;
  competition->android_build = true;
  competition->open("entry");
  // The native path needs the handoff, the google provider and the native flag together, besides
  // the plug-in and the Android setting made before.
  answer_probe({{"social_handoff", true},
                {"social_auth", {{"google", true}}},
                {"google_android_native", true}});
  screen()->act("social_start", {{"provider", "google"}});
  // expires_in is 3 seconds, below the ten-second minimum, so the minimum decides: after 9.8
  // seconds the stage still waits, and after 9.8 + 0.4 = 10.2 it has fallen back.
  reply(last_to("/v1/auth/google/native/start"), 200,
        {{"nonce", std::string(43, 'n')}, {"server_client_id", "c"}, {"expires_in", 3}});
  ASSERT_EQ(google.requests.size(), 1u);
  EXPECT_EQ(log.last_values()["account_stage"], "google_native_wait");
  pass(9.8);
  EXPECT_EQ(log.last_values()["account_stage"], "google_native_wait");
  pass(0.4);
  EXPECT_EQ(log.last_values()["account_stage"], "google_native_fallback");
  EXPECT_EQ(log.last_values()["error"], ui::tr("COMP_SOCIAL_RETRY"));
  EXPECT_EQ(google.cancels, 1);
  // The answer that comes too late changes nothing.
  google.answer("token");
  EXPECT_EQ(count_to("/v1/auth/google/native/finish"), 0u);
  // The plug-in is a local object and is destroyed before the fixture's controller, which must not
  // keep a pointer to it.
  competition->google_sign_in = nullptr;
}

}  // namespace
}  // namespace velmor
