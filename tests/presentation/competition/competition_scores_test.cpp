// Score attempts, submissions and weekly routes on a fake HTTP client and a fake clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/text_util.h"
#include "engine/ui/translation_server.h"
#include "persistence/competition_session_store.h"
#include "presentation/competition/competition_unit.h"

namespace velmor {
namespace {

// A reservation reply that fits an endless request with seed 642817, season 2026-12-07 and layout
// 7. The tests below copy it and change one key at a time, so a refusal can be traced to that key.
const Json WEEKLY_TICKET = {{"run_id", "run-7"},      {"rules", 2},
                            {"board", "endless"},     {"seed", 642817},
                            {"season", "2026-12-07"}, {"layout_version", 7}};

// Builds on the shared competition unit, which supplies `competition`, `http`, `run`, `reply` and
// `frame`. No reply arrives by itself: a test has to answer each request by its index in
// `http.sent`.
class CompetitionScores : public testing::CompetitionUnit {
 protected:
  // Finishes `attempt` in the background; the message lands in `out`.
  void finish(std::shared_ptr<ScoreAttempt> attempt, std::optional<std::string>& out,
              Json events = Json::array({{0, 3}})) {
    // Taking the attempt by value means a caller that passes an lvalue keeps its own reference and
    // can look at the attempt, or finish it again, afterwards.
    run(competition->finish_score_attempt(std::move(attempt), std::move(events)), out);
    // One frame is enough for a finish that needs no reply, which is why the callers can read the
    // local messages straight after this helper.
    frame();
  }
};

// Checks the same body twice, once from the static builder and once as sent by
// `begin_score_attempt`, so the two cannot drift apart.
TEST_F(CompetitionScores, TheReservationBodyCarriesOnlyWhatTheBoardNeeds) {
  struct Case {
    std::string board, season;
    int64_t revision, layout;
    bool pace;
    Json body;
  };
  // A revision of -1 leaves `catalog_revision` out while 0 is a real revision and is sent. The
  // last row asks for layout 7 without a season and sends the board alone; layout 3 is not sent in
  // any row. With pace on, the two map rows with a revision carry `score_model`, but the endless
  // row does not.
  const std::vector<Case> cases = {
      {"map:a", "", -1, 3, false, {{"board", "map:a"}}},
      {"map:a",
       "",
       4,
       3,
       true,
       {{"board", "map:a"}, {"catalog_revision", 4}, {"score_model", "pace_v1"}}},
      {"map:oneshot:a",
       "",
       0,
       3,
       true,
       {{"board", "map:oneshot:a"}, {"catalog_revision", 0}, {"score_model", "pace_v1"}}},
      {"endless", "2026-12-07", -1, 3, true, {{"board", "endless"}, {"season", "2026-12-07"}}},
      {"endless_continuous",
       "2026-12-07",
       -1,
       7,
       false,
       {{"board", "endless_continuous"}, {"season", "2026-12-07"}, {"layout_version", 7}}},
      {"endless", "", -1, 7, false, {{"board", "endless"}}},
  };
  // Without a session `begin_score_attempt` returns null, so the loop would stop at its first
  // assertion.
  sign_in();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board + " " + c.season);
    EXPECT_EQ(Competition::reservation_body(c.board, c.season, c.revision, c.layout, c.pace),
              c.body);
    // The static builder takes pace as an argument, but the attempt reads it from this member, so
    // it has to be set before the attempt begins.
    competition->campaign_pace_enabled = c.pace;
    auto attempt = competition->begin_score_attempt(c.board, 0, c.season, c.revision, c.layout);
    // The replies are left out on purpose here: the request goes out as soon as the attempt
    // begins, so its route and body can be read without running a frame.
    ASSERT_NE(attempt, nullptr);
    EXPECT_EQ(route(http.sent.size() - 1), "/v1/runs");
    EXPECT_EQ(body(http.sent.size() - 1), c.body);
  }
}

// The refusal is a null pointer rather than an attempt with an error, and the empty request list
// proves that it is decided before the network is touched.
TEST_F(CompetitionScores, NoAttemptWithoutASessionOrAServer) {
  EXPECT_EQ(competition->begin_score_attempt("map:a"), nullptr);
  EXPECT_FALSE(competition->can_score_ordinary_run());
  EXPECT_TRUE(http.sent.empty());
}

// All reservations here are answered with 200. A ticket that differs from the request is therefore
// no reservation error; it shows later, when finishing keeps the score on the device.
TEST_F(CompetitionScores, ATicketThatDoesNotMatchKeepsTheScoreLocal) {
  struct Case {
    std::string name;
    std::string board;
    int64_t seed, revision, layout;
    std::string season;
    bool pace;
    Json ticket;
    bool submits;
  };
  // The ticket comes in by value, so the shared constants stay whole for the next row. A null
  // value means that the key is removed, not that it is set to null.
  auto with = [](Json ticket, const char* key, Json value) {
    if (value.is_null()) {
      ticket.erase(key);
    } else {
      ticket[key] = std::move(value);
    }
    return ticket;
  };
  const Json map_ticket = {
      {"run_id", "run-1"}, {"rules", 2}, {"board", "map:a"}, {"catalog_revision", 4}};
  // Seed 0 accepts whatever seed the ticket has: 5 passes there but fails against 642817. Revision
  // -1 accepts a ticket without a revision, while 4 demands one. The score model has to agree in
  // both directions: pace on without the model fails, and so does the model with pace off.
  const std::vector<Case> cases = {
      {"weekly match", "endless", 642817, -1, 7, "2026-12-07", false, WEEKLY_TICKET, true},
      {"old rules", "endless", 642817, -1, 7, "2026-12-07", false, with(WEEKLY_TICKET, "rules", 1),
       false},
      {"other board", "endless", 642817, -1, 7, "2026-12-07", false,
       with(WEEKLY_TICKET, "board", "endless_continuous"), false},
      {"other seed", "endless", 642817, -1, 7, "2026-12-07", false, with(WEEKLY_TICKET, "seed", 5),
       false},
      {"any seed", "endless", 0, -1, 7, "2026-12-07", false, with(WEEKLY_TICKET, "seed", 5), true},
      {"other season", "endless", 642817, -1, 7, "2026-12-07", false,
       with(WEEKLY_TICKET, "season", "2026-11-30"), false},
      {"layout absent", "endless", 642817, -1, 7, "2026-12-07", false,
       with(WEEKLY_TICKET, "layout_version", nullptr), false},
      {"map match", "map:a", 0, 4, 3, "", false, map_ticket, true},
      {"revision absent", "map:a", 0, 4, 3, "", false,
       with(map_ticket, "catalog_revision", nullptr), false},
      {"no revision asked", "map:a", 0, -1, 3, "", false,
       with(map_ticket, "catalog_revision", nullptr), true},
      {"pace without model", "map:a", 0, 4, 3, "", true, map_ticket, false},
      {"pace with model", "map:a", 0, 4, 3, "", true, with(map_ticket, "score_model", "pace_v1"),
       true},
      {"model not asked", "map:a", 0, 4, 3, "", false, with(map_ticket, "score_model", "pace_v1"),
       false},
  };
  sign_in();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the reservation, since the expected `score_model` depends on it and the cases
    // switch it on and off.
    competition->campaign_pace_enabled = c.pace;
    auto attempt =
        competition->begin_score_attempt(c.board, c.seed, c.season, c.revision, c.layout);
    reply(http.sent.size() - 1, 200, c.ticket);
    // The reply settles the attempt at once, and the error stays empty even for the tickets that
    // do not match.
    EXPECT_FALSE(attempt->pending);
    EXPECT_EQ(attempt->reservation_error, "");
    // Counted after the reservation, so the finish request, if there is one, has exactly this
    // index.
    size_t sent = http.sent.size();
    std::optional<std::string> message;
    finish(attempt, message);
    if (c.submits) {
      // An assertion that stops, because the lines below index the request that must have been
      // sent.
      ASSERT_EQ(http.sent.size(), sent + 1);
      EXPECT_EQ(route(sent), "/v1/runs/finish");
      EXPECT_EQ(body(sent), Json({{"run_id", c.ticket["run_id"]}, {"events", {{0, 3}}}}));
      reply(sent, 200, {{"status", "verified"}, {"score", 10}});
      EXPECT_EQ(message, ui::tr("COMP_SCORE_SENT"));
      http.reply(http.sent.size() - 1, 200, "{}");  // the summary reload that follows
    } else {
      // No finish request at all: the mismatch is found on the device and the server is not asked.
      EXPECT_EQ(http.sent.size(), sent);
      EXPECT_EQ(message, ui::tr("COMP_SCORE_LOCAL"));
    }
  }
}

// The replies use fixed indexes 0 to 3, one for each reservation in order. This holds because none
// of the steps between them sends another request; a new step that does would shift the later
// indexes.
TEST_F(CompetitionScores, RefusedReservationsTellWhy) {
  sign_in();
  int catalog_changes = 0;
  auto hook = competition->ranked_catalog_changed.connect([&] { ++catalog_changes; });

  auto changed = competition->begin_score_attempt("map:a", 0, "", 4);
  reply(0, 409, {{"error", "campaign_revision_changed"}});
  // The server's code is kept on the attempt, and finishing it later picks the message from that
  // code.
  EXPECT_EQ(changed->reservation_code, "campaign_revision_changed");
  // The catalog signal fires when the reply arrives, before the attempt is finished.
  EXPECT_EQ(catalog_changes, 1);
  std::optional<std::string> first, second;
  finish(changed, first);
  finish(changed, second);
  EXPECT_EQ(first, ui::tr("COMP_CATALOG_REOPEN"));
  // The request to reopen the catalog is given once per attempt. A second finish returns an empty
  // message, fires no second signal and sends nothing.
  EXPECT_EQ(second, "");
  EXPECT_EQ(catalog_changes, 1);
  EXPECT_EQ(http.sent.size(), 1u);

  auto unranked = competition->begin_score_attempt("map:a");
  reply(1, 403, {{"error", "campaign_map_not_ranked"}});
  std::optional<std::string> local;
  finish(unranked, local);
  // An unranked map has a message of its own, not the general one with a reason filled in.
  EXPECT_EQ(local, ui::tr("COMP_LOCAL_UNAVAILABLE"));

  auto down = competition->begin_score_attempt("map:a");
  reply(2, 503, {{"error", "service_unavailable"}});
  std::optional<std::string> reason;
  finish(down, reason);
  // Other refusals go through the general text, with the translated reason put in its gap.
  EXPECT_EQ(reason, text::fill(ui::tr("COMP_LOCAL_REASON"), {ui::tr("COMP_AUTH_SERVICE")}));

  // Finishing before the reservation settles waits for it; another account gets nothing.
  auto pending = competition->begin_score_attempt("map:a");
  std::optional<std::string> waited;
  finish(pending, waited);
  // No value, as opposed to an empty message, means that the finish is still waiting for the
  // reservation.
  EXPECT_FALSE(waited.has_value());
  // Signing out comes before the reply on purpose. The ticket that then arrives has the right
  // rules and board, so the changed account alone keeps the score from being submitted.
  client().sign_out();
  reply(3, 200, {{"run_id", "x"}, {"rules", 2}, {"board", "map:a"}});
  EXPECT_EQ(waited, ui::tr("COMP_LOCAL_LOGIN"));
  EXPECT_EQ(count_to("/v1/runs/finish"), 0u);
}

// A session read back from storage counts as signed in, but the reservation is held until
// `/v1/profile` has answered for it.
TEST_F(CompetitionScores, AReservationWaitsForTheResumedSessionToBeConfirmed) {
  SessionStore::save(BASE, TOKEN, {{"id", PLAYER}, {"display_name", "Rui"}}, 2000000000);
  client().set_unix_clock([] { return int64_t{2000000000}; });
  ASSERT_TRUE(client().resume_saved_session());
  frame();
  auto attempt = competition->begin_score_attempt("map:a");
  // The attempt is handed out at once although its request cannot go yet, so a run can start
  // without waiting for the check.
  ASSERT_NE(attempt, nullptr);
  frame();
  EXPECT_EQ(count_to("/v1/runs"), 0u);
  // The check fails: no reservation is asked for and the score stays local for that reason.
  http.fail(last_to("/v1/profile"), HttpResult::CONNECT_FAILED);
  // Two frames let the failed check reach the attempt that is waiting on it.
  frame();
  frame();
  EXPECT_FALSE(attempt->pending);
  EXPECT_EQ(count_to("/v1/runs"), 0u);
  std::optional<std::string> message;
  finish(attempt, message);
  // The reason comes from the failed profile check, since no reservation was ever sent that could
  // have failed.
  EXPECT_EQ(message, text::fill(ui::tr("COMP_LOCAL_REASON"), {ui::tr("COMP_OFFLINE")}));
}

// Plays the server inside the frame loop: each finish request is answered in the pass that first
// sees it, so the gaps between the recorded times are the client's own waits.
TEST_F(CompetitionScores, AFullQueueIsTriedFourTimesAfterOneThreeAndSixSeconds) {
  sign_in();
  std::optional<std::string> message;
  run(competition->submit("run-9", Json::array({{0, 3}, {80, 4}})), message);
  std::vector<double> sent_at;
  // The bound is 600 frames of 0.05 s, or 30 s, well over the 10 s that the three waits add up to.
  // It ends the loop if no message ever comes.
  for (int i = 0; i < 600 && !message; ++i) {
    for (size_t r = 0; r < http.sent.size(); ++r) {
      if (answered(r) || route(r) != "/v1/runs/finish") continue;
      sent_at.push_back(tree.clock_now(Clock::REAL));
      // The time is pushed first, so the size is the number of this try: 1 to 3 get a full queue
      // and 4 is verified.
      http.reply(r, sent_at.size() < 4 ? 503 : 200,
                 sent_at.size() < 4 ? R"({"error":"queue_full"})" : R"({"status":"verified"})");
    }
    frame(0.05);
  }
  // Has to stop the test on a wrong count, because a fifth try would read past the three waits
  // below.
  ASSERT_EQ(sent_at.size(), 4u);
  // A retry must repeat the same run id and events, or the server would judge a different run.
  for (size_t r = 0; r < http.sent.size(); ++r) {
    if (route(r) == "/v1/runs/finish") {
      EXPECT_EQ(body(r), Json({{"run_id", "run-9"}, {"events", {{0, 3}, {80, 4}}}}));
    }
  }
  const double waits[] = {1.0, 3.0, 6.0};
  for (size_t i = 1; i < sent_at.size(); ++i) {
    // A wait can end only on a frame, and the request is seen on the next pass. The tolerance of
    // 0.11 s covers two frames of 0.05 s.
    EXPECT_NEAR(sent_at[i] - sent_at[i - 1], waits[i - 1], 0.11) << i;
  }
  EXPECT_EQ(message, ui::tr("COMP_SCORE_SENT"));
  EXPECT_EQ(count_to("/v1/runs/status/"), 0u);
}

// Feeds one receipt per request and checks both the message and how many status requests it took
// to get there.
TEST_F(CompetitionScores, ReceiptsAreWaitedForUpTo24Seconds) {
  struct Case {
    std::string name;
    std::vector<Json> receipts;  // the finish reply, then each status reply
    std::string expected;
    size_t polls;
  };
  const Json checking = {{"status", "checking"}};
  // The first receipt answers the finish request, so the polls are one fewer than the receipts. A
  // receipt with a score and no status counts as verified. Of the two errors, `not_found` ends the
  // wait while `rate_limited` lets it go on.
  const std::vector<Case> cases = {
      {"verified at once", {{{"status", "verified"}}}, "COMP_SCORE_SENT", 0},
      {"rejected later",
       {{{"status", "queued"}}, checking, {{"status", "rejected"}}},
       "COMP_RUN_INVALID",
       2},
      {"failed", {checking, {{"status", "failed"}}}, "COMP_VERIFY_UNAVAILABLE", 1},
      {"score without status", {checking, {{"score", 5}}}, "COMP_SCORE_SENT", 1},
      {"neither", {checking, {{"run", 1}}}, "COMP_NETWORK_ERROR", 1},
      {"status gone", {checking, {{"error", "not_found"}}}, "COMP_NETWORK_ERROR", 1},
      {"server busy keeps waiting",
       {checking, {{"error", "rate_limited"}}, {{"status", "verified"}}},
       "COMP_SCORE_SENT",
       2},
  };
  sign_in();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier cases stay in `http.sent` and use the same run id, so counting from 0 would add
    // their polls to this case.
    size_t first = http.sent.size();
    std::optional<std::string> message;
    run(competition->submit("run-1", Json::array()), message);
    size_t answered_count = 0;
    for (int i = 0; i < 400 && !message; ++i) {
      for (size_t r = first; r < http.sent.size(); ++r) {
        // The prefix takes in both finish and status requests. Others, such as the summary reload,
        // stay open until the end of the case.
        if (answered(r) || route(r).rfind("/v1/runs", 0) != 0) continue;
        // The index stops at the last receipt, so it would be repeated if the client asked more
        // often than the case expects; the poll count then shows the difference.
        const Json& next = c.receipts.at(std::min(answered_count++, c.receipts.size() - 1));
        // A receipt without an error is a 200, `not_found` is a 404, and the remaining error is a
        // 429.
        int status = !next.contains("error") ? 200 : next["error"] == "not_found" ? 404 : 429;
        http.reply(r, status, next.dump());
      }
      frame(0.1);
    }
    EXPECT_EQ(message, ui::tr(c.expected));
    size_t polls = 0;
    for (size_t r = first; r < http.sent.size(); ++r) polls += route(r) == "/v1/runs/status/run-1";
    EXPECT_EQ(polls, c.polls);
    // Answers what the case left open, so that it is not still waiting when the next case begins.
    for (size_t r = first; r < http.sent.size(); ++r) {
      if (!answered(r)) http.reply(r, 200, "{}");
    }
    frame();
  }
}

// Each request gets the same undecided receipt, so nothing but the time limit can end the wait.
TEST_F(CompetitionScores, AReceiptStillCheckingAfter24SecondsIsPending) {
  sign_in();
  std::optional<std::string> message;
  run(competition->submit("run-2", Json::array()), message);
  double finish_reply_at = -1;
  double message_at = -1;
  size_t polls = 0;
  for (int i = 0; i < 400 && message_at < 0; ++i) {
    for (size_t r = 0; r < http.sent.size(); ++r) {
      if (answered(r)) continue;
      // The 24 seconds are measured from the finish reply, which is sent in this same pass.
      if (route(r) == "/v1/runs/finish") finish_reply_at = tree.clock_now(Clock::REAL);
      polls += route(r) == "/v1/runs/status/run-2";
      http.reply(r, 200, R"({"status":"checking"})");
    }
    frame(0.1);
    if (message) message_at = tree.clock_now(Clock::REAL);
  }
  EXPECT_EQ(message, ui::tr("COMP_SCORE_PENDING"));
  // If no message came, `message_at` is still -1 and this check fails too.
  EXPECT_GE(message_at - finish_reply_at, 24.0);
  // The upper bound leaves room for one more interval of 2 s and a few frames.
  EXPECT_LT(message_at - finish_reply_at, 26.5);
  EXPECT_EQ(polls, 12u);  // every 2 s
}

// The first summary is loaded and answered just before the score, with no frames run in between by
// the test, so a second request proves that the verified score does not wait for the throttle.
TEST_F(CompetitionScores, AVerifiedScoreReloadsTheSummaryPastItsThrottle) {
  sign_in();
  competition->refresh_home_profile();
  reply(last_to("/v1/profile/summary"), 200, {{"classic_maps", 1}});
  std::optional<std::string> message;
  run(competition->submit("run-3", Json::array()), message);
  reply(last_to("/v1/runs/finish"), 200, {{"status", "verified"}});
  EXPECT_EQ(message, ui::tr("COMP_SCORE_SENT"));
  EXPECT_EQ(count_to("/v1/profile/summary"), 2u);
  reply(last_to("/v1/profile/summary"), 200, {{"classic_maps", 2}});
  // The reply of the second request replaces the first summary.
  EXPECT_EQ(competition->home_profile_summary()["classic_maps"], 2);
}

TEST_F(CompetitionScores, OnlyValidWeeklyRoutesAreKept) {
  const Json good = {{"id", "2026-12-07"},  {"seed", 100},       {"seed_continuous", 200},
                     {"layout_version", 7}, {"starts_at", 1000}, {"ends_at", 2000}};
  // Copies the valid route and changes one key; null removes it.
  auto with = [&good](const char* key, Json value) {
    Json route = good;
    if (value.is_null()) {
      route.erase(key);
    } else {
      route[key] = std::move(value);
    }
    return route;
  };
  // Needs two changes, no continuous seed and layout 6, so it cannot come from one call of the
  // helper.
  Json v6_alone = with("seed_continuous", nullptr);
  v6_alone["layout_version"] = 6;
  struct Case {
    std::string name;
    Json route;
    bool valid;
  };
  // Layout 7 needs a continuous seed that differs from the plain one, so 100 beside 100 fails.
  // Layout 6 passes without it, and so does a missing layout, which counts as 3. The end must lie
  // after the start: 1000 to 1000 is refused.
  const std::vector<Case> cases = {
      {"whole", good, true},
      {"not a record", Json::array({good}), false},
      {"no id", with("id", ""), false},
      {"seed 0", with("seed", 0), false},
      {"v7 same seeds", with("seed_continuous", 100), false},
      {"v7 no continuous seed", with("seed_continuous", nullptr), false},
      {"v6 needs no continuous seed", v6_alone, true},
      {"layout absent is 3", with("layout_version", nullptr), true},
      {"layout 4", with("layout_version", 4), false},
      {"layout 8", with("layout_version", 8), false},
      {"ends at the start", with("ends_at", 1000), false},
      {"no start", with("starts_at", 0), false},
      {"text seed", with("seed", "100"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Competition::valid_route(c.route), c.valid);
  }

  // A page keeps the valid history rows in order; an invalid current route is no page at all.
  sign_in();
  std::optional<Json> page;
  // The argument is the offset, not a page number; the limit of 12 is added by the client.
  run(competition->load_endless_routes(12), page);
  EXPECT_EQ(route(last_to("/v1/endless")), "/v1/endless/seasons?limit=12&offset=12");
  // The middle history row has equal seeds under layout 7 and is dropped. The total stays at the
  // server's 30 and is not lowered for it, and the offset, which the reply lacks, comes from the
  // call.
  reply(last_to("/v1/endless"), 200,
        {{"current", good},
         {"history",
          {with("id", "2026-11-30"), with("seed_continuous", 100), with("id", "2026-11-16")}},
         {"total", 30},
         {"now", 1500}});
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(*page, Json({{"current", good},
                         {"history", {with("id", "2026-11-30"), with("id", "2026-11-16")}},
                         {"total", 30},
                         {"offset", 12},
                         {"now", 1500}}));
  std::optional<Json> none;
  run(competition->load_endless_routes(0), none);
  reply(last_to("/v1/endless"), 200, {{"current", with("layout_version", 4)}, {"history", {}}});
  EXPECT_EQ(*none, Json::object());
}

}  // namespace
}  // namespace velmor
