// Leaderboards, the own and public player cards and the rank for sharing, against the local test
// game server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/competition/competition_online.h"

namespace velmor {
namespace {

using testing::HttpReply;

// Drives the controller against a running test server, checking which leaderboard and card
// requests go out and what the screen then shows. Each test changes the server's state or its
// canned replies, sends screen actions, then reads the shown values and the recorded requests. The
// scores added during set-up fix the ranks the tests rely on. A canned reply hides the server's
// stored data until it is cleared, so the moment of clearing matters.
Json row(const std::string& id, int64_t score) {
  return {{"profile_id", id}, {"display_name", "P" + id}, {"score", score}, {"ticks", 100 - score},
          {"stars", 3},       {"deliveries", 1}};
}

class Boards : public testing::CompetitionOnline {
 protected:
  void SetUp() override {
    CompetitionOnline::SetUp();
    competition->boards_provider = [] {
      return Json::array({{{"id", "map:a"}, {"name", "A"}}, {{"id", "map:oneshot:a"}}});
    };
    // Player i scores 500 - i and so has rank i + 1: player 3 has 497 points and rank 4. With 20
    // rows to a page, the 45 rows fill two pages and leave 5 at offset 40.
    for (int i = 0; i < 45; ++i) world.server.add_score("map:a", row(std::to_string(i), 500 - i));
  }
  std::vector<testing::RecordedRequest> board_requests() {
    return testing::requests_to(world.server.http(), "/v1/leaderboard");
  }
  void open_boards() {
    competition->open("boards", true);
    idle();
  }
  void sign_in_as(const std::string& player_id) {
    // Client and server must hold the same token, or the server could not tie the client's
    // requests to this player. A failed ASSERT here leaves only this helper, not the calling test.
    ASSERT_TRUE(client().adopt({{"token", std::string(43, 'T')},
                                {"profile", {{"id", player_id}, {"display_name", "Me"}}}}));
    world.server.add_player(std::string(43, 'T'), {{"id", player_id}, {"display_name", "Me"}});
    world.settle();
  }
};

TEST_F(Boards, APagePastTheEndOfAShrunkBoardGoesBackToTheFirst) {
  open_boards();
  EXPECT_EQ(board_requests().back().target,
            "/v1/leaderboard?board=map%3Aa&metric=score&period=all&limit=20&offset=0");
  EXPECT_EQ(shown()["total"], 45);
  EXPECT_EQ(shown()["entries"].size(), 20u);
  EXPECT_EQ(shown()["board_loaded"], true);

  act("page", {{"offset", 40}});
  EXPECT_EQ(shown()["offset"], 40);
  EXPECT_EQ(shown()["entries"].size(), 5u);

  // Meanwhile the board lost rows: the page asked for lies past its end.
  world.server.http().reply("GET", "/v1/leaderboard",
                            HttpReply::json(200, R"({"entries":[],"total":30})"));
  world.server.http().clear_requests();
  screen()->act("page", {{"offset", 40}});
  // Waits until the request for offset 40 is recorded, so that it meets the canned empty page. If
  // that reply stayed in place, the follow-up request would meet it too and show no rows instead
  // of 20.
  ASSERT_TRUE(world.frames_until([&] { return board_requests().size() == 1; }));
  world.server.http().clear_reply("GET", "/v1/leaderboard");
  idle();
  ASSERT_EQ(board_requests().size(), 2u);
  EXPECT_NE(board_requests()[1].target.find("&offset=0"), std::string::npos);
  EXPECT_EQ(shown()["offset"], 0);
  EXPECT_EQ(shown()["entries"].size(), 20u);
}

TEST_F(Boards, ANewWeekSendsThePageBackToTheFirst) {
  world.server.set_period_end("week", 1800000000);
  open_boards();
  act("filters", {{"board", "map:a"}, {"period", "week"}, {"metric", "score"}});
  EXPECT_EQ(shown()["period"], "week");
  EXPECT_EQ(shown()["period_end"], 1800000000);
  act("page", {{"offset", 20}});
  EXPECT_EQ(shown()["offset"], 20);

  // The new end lies 604800 seconds, seven days, after the old one. The request for offset 20
  // brings the changed end back, and the controller then sends a second one for offset 0.
  world.server.set_period_end("week", 1800604800);
  world.server.http().clear_requests();
  act("page", {{"offset", 20}});
  ASSERT_EQ(board_requests().size(), 2u);
  EXPECT_EQ(shown()["offset"], 0);
  EXPECT_EQ(shown()["period_end"], 1800604800);
}

TEST_F(Boards, AReplyAfterASignOutIsDroppedAndTheOfficialPageLoadsAgain) {
  sign_in_as("7");
  world.server.http().reply(
      "GET", "/v1/leaderboard",
      HttpReply::json(200, R"({"entries":[],"total":0,"me":{"rank":8}})").after_ms(300));
  competition->open("boards", true);
  // Long enough for the request to leave, too short for the reply held back for 300 ms, so the
  // sign-out falls while the load is in flight.
  world.settle(2);
  ASSERT_TRUE(competition->busy());
  client().sign_out();
  world.server.http().clear_reply("GET", "/v1/leaderboard");
  idle();
  auto sent = board_requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_TRUE(sent[0].has_header("Authorization"));
  EXPECT_FALSE(sent[1].has_header("Authorization"));
  // 45 comes from the second reply; the dropped one carried a total of 0 and rank 8.
  EXPECT_EQ(shown()["total"], 45);
  EXPECT_EQ(shown()["me"], Json::object());
}

TEST_F(Boards, ASignOutTakesTheOwnRowOffTheShownPageAtOnce) {
  sign_in_as("3");
  open_boards();
  ASSERT_EQ(shown()["me"]["rank"], 4);
  size_t presented = log.presented.size();
  size_t loads = board_requests().size();
  client().sign_out();
  // Shown again without waiting for a frame or a new page: the rest of the page stays.
  EXPECT_GT(log.presented.size(), presented);
  EXPECT_EQ(shown()["me"], Json::object());
  EXPECT_EQ(shown()["entries"].size(), 20u);
  EXPECT_EQ(board_requests().size(), loads);
}

TEST_F(Boards, FiltersAndPlayerIdsOutsideTheRulesAreRefused) {
  world.server.add_score("map:a", row(std::string(65, 'x'), 1));
  open_boards();
  size_t loads = board_requests().size();
  // Refused in turn for an unknown period, a metric that map boards lack, a map the provider does
  // not list, the endless board, which it does not list either, and a choice already in effect.
  const std::vector<Json> refused = {
      {{"board", "map:a"}, {"period", "year"}, {"metric", "score"}},
      {{"board", "map:a"}, {"period", "all"}, {"metric", "deliveries"}},
      {{"board", "map:b"}, {"period", "all"}, {"metric", "score"}},
      {{"board", "endless"}, {"period", "all"}, {"metric", "score"}},
      {{"board", "map:a"}, {"period", "all"}, {"metric", "score"}},  // nothing changes
  };
  for (const Json& filters : refused) {
    SCOPED_TRACE(filters.dump());
    act("filters", filters);
    EXPECT_EQ(board_requests().size(), loads);
  }
  act("filters", {{"board", "map:oneshot:a"}, {"period", "month"}, {"metric", "time"}});
  EXPECT_EQ(board_requests().back().target,
            "/v1/leaderboard?board=map%3Aoneshot%3Aa&metric=time&period=month&limit=20&offset=0");
  EXPECT_EQ(shown()["board"], "map:oneshot:a");
  EXPECT_EQ(shown()["board_loaded"], true);
  act("category", {{"metric", "deliveries"}});  // not a map board's metric
  EXPECT_EQ(shown()["metric"], "score");
  // Returns to the first page of map:a, with players 0 to 19, which the id checks below depend on.
  act("filters", {{"board", "map:a"}, {"period", "all"}, {"metric", "score"}});

  // Player cards open only for an id of the page on show, of at most 64 characters.
  act("player_open", {{"id", "44"}, {"name", "P44"}});  // on page 3, not this one
  act("player_open", {{"id", std::string(65, 'x')}});
  EXPECT_EQ(competition->section(), "boards");
  EXPECT_EQ(count("GET", "/v1/players/44"), 0u);

  act("player_open", {{"id", "3"}, {"name", "P3"}});
  EXPECT_EQ(competition->section(), "player");
  EXPECT_EQ(shown()["card_status"], "unavailable");  // the server has no card for it
  // The card now exists, but the canned 500 hides it, so this retry ends in "error" rather than
  // "unavailable"; the retry after clearing finds the card.
  world.server.set_card("3", {{"display_name", "P3"}});
  world.server.http().reply("GET", "/v1/players/3",
                            HttpReply::json(500, R"({"error":"server_error"})"));
  act("player_retry");
  EXPECT_EQ(shown()["card_status"], "error");
  world.server.http().clear_reply("GET", "/v1/players/3");
  act("player_retry");
  EXPECT_EQ(shown()["card_status"], "");
  EXPECT_EQ(shown()["public_card"]["display_name"], "P3");
  act("close");
  EXPECT_EQ(competition->section(), "boards");
}

TEST_F(Boards, ThePrivacyOfTheOwnCardIsSavedOnlyWithTwoBooleans) {
  sign_in_as("7");
  world.server.set_card("7", {{"display_name", "Me"}});
  open("profile");
  ASSERT_EQ(shown()["self_card"]["display_name"], "Me");
  // Only JSON booleans count: 1 and 0 are refused rather than converted, and a missing field is
  // not filled in.
  const std::vector<Json> refused = {
      {{"public_profile", "yes"}, {"show_last_login", true}},
      {{"public_profile", true}},
      {{"public_profile", 1}, {"show_last_login", 0}},
      {{"public_profile", nullptr}, {"show_last_login", false}},
  };
  for (const Json& payload : refused) {
    SCOPED_TRACE(payload.dump());
    act("card_privacy", payload);
    EXPECT_EQ(count("PATCH", "/v1/profile/card/privacy"), 0u);
  }
  // The unknown field does not block the save, but it is left out of the body sent.
  act("card_privacy", {{"public_profile", false}, {"show_last_login", true}, {"extra", 1}});
  EXPECT_EQ(last_body("/v1/profile/card/privacy"),
            Json({{"public_profile", false}, {"show_last_login", true}}));
  EXPECT_EQ(shown()["card_status"], "saved");
  EXPECT_EQ(shown()["self_card"]["privacy"]["public_profile"], false);
}

TEST_F(Boards, TheSharedRankIsTheRankOfThatVeryScore) {
  sign_in_as("3");
  auto rank_of = [&](int64_t score) {
    // -1 stands for no value coming back, which keeps it apart from 0, the answer when there is no
    // rank to share.
    return world.await(competition->share_result_rank("map:a", score)).value_or(-1);
  };
  EXPECT_EQ(rank_of(497), 4);
  EXPECT_EQ(rank_of(400), 0);  // the board holds a better score of this player
  EXPECT_EQ(testing::requests_to(world.server.http(), "/v1/leaderboard").back().target,
            "/v1/leaderboard?board=map%3Aa&metric=score&period=all&limit=1");
  client().sign_out();
  EXPECT_EQ(rank_of(497), 0);
}

}  // namespace
}  // namespace velmor
