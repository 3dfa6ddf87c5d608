// The main controller's online score roads against the local test game server, whose side
// replays every proof with the game's own map verifier: a campaign map and a OneShot map won by
// a signed-in player are reserved when planning begins, sent with their proof, confirmed and
// ranked on the result card; a ranked run from the boards opens its map, is sent and leads back
// to the boards; and a run made while the server is down, or stopped mid-run, stays local.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ui/translation_server.h"
#include "presentation/ui/localization.h"
#include "shell/online_shell.h"

namespace velmor::testing {
namespace {

const std::string MAP = "cidade_rua_das_janelas";

class OnlineScores : public ::testing::Test {
 protected:
  OnlineScores() : online(ShellRunOptions::headless_run(packaged_catalogue())) {}
  void SetUp() override {
    ASSERT_GT(Localization::load_tables(), 0);
    online.verify_with_the_game();
    main = &online.start();
    online.sign_in(
        OnlineShell::token('R'),
        {{"id", OnlineShell::player('r')}, {"display_name", "Rita"}, {"account_type", "player"}});
  }
  void TearDown() override { Localization::apply("pt_BR"); }

  // The map prepared in its mode, as the level selection opens it.
  void open(const std::string& mode, const std::string& id) {
    main->catalog().assign_game_mode(mode);
    main->_select_level(level_index(main->levels(), id));
    ASSERT_EQ(online.shell.ui.screen(), "preview");
  }
  // Whether the map is among the wins of the record that serves the mode (the account's copy
  // for the classic campaign of a signed-in player).
  bool won_in(const std::string& mode, const std::string& id) {
    const std::string kept = main->catalog().game_mode();
    main->catalog().assign_game_mode(mode);
    Json completed = json::get_array(main->catalog()._progress_for_mode(), "completed");
    main->catalog().assign_game_mode(kept);
    for (const Json& entry : completed) {
      if (entry == id) return true;
    }
    return false;
  }
  bool status_settled() {
    const std::string last = online.last_status();
    return !last.empty() && last != ui::tr("COMP_SCORE_SENDING");
  }

  OnlineShell online;
  Main* main = nullptr;
};

TEST_F(OnlineScores, AWonCampaignMapIsSentConfirmedAndRanked) {
  open("classic", MAP);
  ASSERT_TRUE(online.play(MAP, 2));
  const int64_t score = main->session()->official_score();
  ASSERT_EQ(online.reservations().size(), 1u);
  EXPECT_EQ(online.reservations()[0], Json({{"board", "map:" + MAP}}));
  // The card says the score is on its way, then what the server answered.
  ASSERT_FALSE(online.shell.ui.rank_status.empty());
  EXPECT_EQ(online.shell.ui.rank_status.front(), ui::tr("COMP_SCORE_SENDING"));
  ASSERT_TRUE(online.frames_until([&] { return status_settled(); }));
  EXPECT_EQ(online.last_status(), ui::tr("COMP_SCORE_SENT"));
  ASSERT_EQ(online.verdicts.size(), 1u);
  EXPECT_EQ(online.verdicts[0]["score"], score) << online.verdicts[0].dump();
  // The win is kept in the account's campaign copy too.
  EXPECT_TRUE(won_in("classic", MAP));

  // The share card asks for the rank once the card reads "sent"; it is the player's rank.
  online.shell.ui.rank_confirmed = true;
  main->_share_delivery_result();
  ASSERT_EQ(online.shell.ui.shares.size(), 1u);
  EXPECT_TRUE(online.shell.ui.shares[0].second);
  EXPECT_EQ(online.shell.ui.shares[0].first["alias"], "Rita");
  EXPECT_EQ(online.await(online.roads->_share_rank_lookup("map:" + MAP, score)()), 1);
  // The ranking page shows it as the player's own row.
  online.competition->open("boards", true);
  ASSERT_TRUE(online.frames_until([&] { return !online.competition->busy(); }));
  online.competition->handle_action(
      "filters", {{"board", "map:" + MAP}, {"period", "all"}, {"metric", "score"}});
  ASSERT_TRUE(online.frames_until([&] {
    return !online.competition->busy() &&
           online.competition->snapshot().values["board_loaded"] == true;
  }));
  EXPECT_EQ(online.competition->snapshot().values["me"]["score"], score);
}

TEST_F(OnlineScores, AConfirmationInAnotherLanguageStillRefreshesTheSummary) {
  // The verdict arrives after a poll; meanwhile the player switches the game to English.
  online.server.http().reply("GET", "/v1/runs/status/R1rrrrrrrrrrrrrrrrrrrrrr",
                             HttpReply::json(200, R"({"status":"checking"})"));
  open("classic", MAP);
  ASSERT_TRUE(online.play(MAP, 2));
  ASSERT_TRUE(online.frames_until(
      [&] { return !requests_to(online.server.http(), "/v1/runs/finish").empty(); }));
  Localization::apply("en");
  const size_t summaries = requests_to(online.server.http(), "/v1/profile/summary").size();
  online.server.http().clear_reply("GET", "/v1/runs/status/R1rrrrrrrrrrrrrrrrrrrrrr");
  // The card reads the English confirmation, and the confirmed score refreshes the summary.
  const std::string sent = ui::tr("COMP_SCORE_SENT");
  ASSERT_TRUE(online.frames_until([&] { return online.last_status() == sent; }))
      << online.last_status();
  EXPECT_TRUE(online.frames_until(
      [&] { return requests_to(online.server.http(), "/v1/profile/summary").size() > summaries; }));
}

TEST_F(OnlineScores, AOneShotRunIsReservedOnItsOwnBoard) {
  open("oneshot", MAP);
  ASSERT_TRUE(online.play(MAP + ".oneshot"));
  ASSERT_EQ(online.reservations().size(), 1u);
  EXPECT_EQ(online.reservations()[0]["board"], "map:oneshot:" + MAP);
  ASSERT_TRUE(online.frames_until([&] { return status_settled(); }));
  EXPECT_EQ(online.last_status(), ui::tr("COMP_SCORE_SENT"));
  ASSERT_EQ(online.verdicts.size(), 1u);
  EXPECT_EQ(online.verdicts[0]["ok"], true) << online.verdicts[0].dump();
}

TEST_F(OnlineScores, WithThePaceSwitchOnTheGameAndTheReservationScoreThePaceModel) {
  online.competition->campaign_pace_enabled = true;
  open("classic", MAP);
  // Played under the pace model, the server's replay scores what the player saw.
  ASSERT_TRUE(online.play(MAP, 2));
  EXPECT_TRUE(main->session()->campaign_pace_enabled());
  ASSERT_EQ(online.reservations().size(), 1u);
  EXPECT_EQ(online.reservations()[0]["score_model"], "pace_v1");
  const int64_t score = main->session()->official_score();
  ASSERT_TRUE(online.frames_until([&] { return status_settled(); }));
  EXPECT_EQ(online.last_status(), ui::tr("COMP_SCORE_SENT"));
  ASSERT_FALSE(online.verdicts.empty());
  EXPECT_EQ(online.verdicts.back()["score"], score);

  // Switched off, neither scores with it.
  online.competition->campaign_pace_enabled = false;
  open("classic", MAP);
  main->_begin_planning();
  EXPECT_FALSE(main->session()->campaign_pace_enabled());
  ASSERT_TRUE(online.frames_until([&] { return online.reservations().size() == 2; }));
  EXPECT_FALSE(online.reservations().back().contains("score_model"));
}

TEST_F(OnlineScores, ARunMadeWhileTheServerIsDownStaysLocal) {
  online.server.http().stop();
  open("classic", MAP);
  ASSERT_TRUE(online.play(MAP, 2));
  ASSERT_TRUE(online.frames_until([&] { return status_settled(); }));
  const std::string local = online.last_status();
  EXPECT_NE(local.find(ui::tr("COMP_OFFLINE")), std::string::npos) << local;
  for (const std::string& status : online.shell.ui.rank_status) {
    EXPECT_NE(status, ui::tr("COMP_SCORE_SENT"));
  }
  // The win is kept, and the share card asks no rank for it.
  EXPECT_TRUE(won_in("classic", MAP));
  main->_share_delivery_result();
  ASSERT_EQ(online.shell.ui.shares.size(), 1u);
  EXPECT_FALSE(online.shell.ui.shares[0].second);
}

TEST_F(OnlineScores, AServerStoppedMidRunLeavesTheRunUnranked) {
  open("classic", MAP);
  main->_begin_planning();
  // Reserved while the server answered...
  ASSERT_TRUE(online.roads->scores().attempt());
  ASSERT_TRUE(online.frames_until([&] { return !online.roads->scores().attempt()->pending; }));
  EXPECT_FALSE(online.roads->scores().attempt()->ticket.empty());
  // ...and gone before the van delivers: the finish is tried four times, then told.
  online.server.http().stop();
  ASSERT_TRUE(online.play(MAP, 2, false));
  ASSERT_TRUE(online.frames_until([&] { return status_settled(); }, 30.0));
  EXPECT_EQ(online.last_status(), ui::tr("COMP_OFFLINE"));
  for (const std::string& status : online.shell.ui.rank_status) {
    EXPECT_NE(status, ui::tr("COMP_SCORE_SENT"));
  }
  EXPECT_TRUE(won_in("classic", MAP));
}

TEST_F(OnlineScores, ARankedRunFromTheBoardsOpensItsMapIsSentAndLeadsBack) {
  // The player asks the boards for a ranked OneShot run; the ticket opens the map's preview.
  const std::string board = "map:oneshot:" + MAP;
  online.competition->open("boards", true);
  ASSERT_TRUE(online.frames_until([&] { return !online.competition->busy(); }));
  online.competition->handle_action("filters",
                                    {{"board", board}, {"period", "all"}, {"metric", "score"}});
  ASSERT_TRUE(online.frames_until([&] { return !online.competition->busy(); }));
  online.competition->_request_ranked();
  ASSERT_TRUE(online.frames_until([&] { return !main->attempt().ranked_map_ticket().empty(); }));
  EXPECT_EQ(online.competition->screen(), nullptr);
  EXPECT_EQ(online.shell.ui.screen(), "preview");
  EXPECT_TRUE(online.shell.ui.visible());
  EXPECT_EQ(main->catalog().game_mode(), "oneshot");
  EXPECT_EQ(
      json::get_text(
          main->catalog().levels()[static_cast<size_t>(main->catalog().current_level_index())],
          "id"),
      MAP);

  ASSERT_TRUE(online.play(MAP + ".oneshot"));
  ASSERT_TRUE(online.frames_until([&] { return status_settled(); }));
  EXPECT_EQ(online.last_status(), ui::tr("COMP_SCORE_SENT"));
  EXPECT_EQ(online.verdicts.back()["ok"], true);
  // A ranked run keeps the progress as it was.
  EXPECT_FALSE(won_in("oneshot", MAP));

  // Back to the selection leaves the run: the mode from before it, and the boards again.
  main->_return_to_selection();
  EXPECT_TRUE(main->attempt().ranked_map_ticket().empty());
  EXPECT_EQ(main->catalog().game_mode(), "classic");
  ASSERT_NE(online.competition->screen(), nullptr);
  EXPECT_EQ(online.competition->section(), "boards");
  EXPECT_FALSE(online.shell.ui.visible());
}

TEST_F(OnlineScores, ATicketOpensOnlyACampaignMapOfAnOpenMode) {
  struct Case {
    std::string board;
    std::string screen;  // "preview", or "" for the boards again
    std::string mode;
  };
  const Case cases[] = {
      {"map:" + MAP, "preview", "classic"},
      {"map:oneshot:" + MAP, "preview", "oneshot"},
      {"map:nowhere", "", "classic"},
      {"map:oneshot:nowhere", "", "classic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board);
    main->_return_to_selection();  // leaves any run of the case before
    online.competition->open("boards", false);
    online.shell.ui.set_visible(false);
    online.shell.ui.current = "";
    online.roads->scores().open_ranked({{"run_id", "run-1"}, {"rules", 2}, {"board", c.board}});
    EXPECT_EQ(online.shell.ui.screen(), c.screen);
    if (c.screen.empty()) {
      EXPECT_TRUE(main->attempt().ranked_map_ticket().empty());
      ASSERT_NE(online.competition->screen(), nullptr);
      EXPECT_EQ(online.competition->section(), "boards");
    } else {
      EXPECT_EQ(main->attempt().ranked_map_ticket()["board"], c.board);
      EXPECT_EQ(main->catalog().game_mode(), c.mode);
    }
  }
}

TEST_F(OnlineScores, AVerdictIsShownOnlyWhileItsResultIsShowing) {
  // An ordinary map's verdict reaches the card under the attempt replay too.
  open("classic", MAP);
  ASSERT_TRUE(online.play(MAP, 2));
  online.shell.ui.current = "collision_replay";
  ASSERT_TRUE(online.frames_until([&] { return status_settled(); }));
  EXPECT_EQ(online.last_status(), ui::tr("COMP_SCORE_SENT"));

  // A ranked map's verdict does not.
  online.shell.ui.rank_status.clear();
  main->begin_ranked_map({{"run_id", "run-x"}, {"board", "map:" + MAP}}, "classic",
                         level_index(main->levels(), MAP));
  online.server.http().reply("POST", "/v1/runs/finish",
                             HttpReply::json(200, R"({"status":"verified"})"));
  online.roads->_submit_ranked_map("run-x", Json::array());
  online.shell.ui.current = "collision_replay";
  ASSERT_TRUE(online.frames_until(
      [&] { return requests_to(online.server.http(), "/v1/runs/finish").size() == 2; }));
  online.shell.frames(60);
  EXPECT_EQ(online.shell.ui.rank_status, std::vector<std::string>{ui::tr("COMP_SCORE_SENDING")});
}

TEST_F(OnlineScores, AgainOnARankedMapAsksForANewRunUnlessTheControllerIsBusy) {
  const int index = level_index(main->levels(), MAP);
  main->begin_ranked_map({{"run_id", "run-1"}, {"board", "map:" + MAP}, {"rules", 2}}, "classic",
                         index);
  // While the profile's health probe is out the card says so and the run stays.
  online.server.http().reply("GET", "/v1/health",
                             HttpReply::json(200, R"({"ok":true})").after_ms(400));
  online.competition->open("profile");
  ASSERT_TRUE(online.competition->busy());
  main->_restart_level();
  EXPECT_EQ(online.last_status(), ui::tr("COMP_BUSY"));
  EXPECT_EQ(main->attempt().ranked_map_ticket()["run_id"], "run-1");
  ASSERT_TRUE(online.frames_until([&] { return !online.competition->busy(); }));
  online.server.http().clear_reply("GET", "/v1/health");
  // Then "again" leaves the run for the boards and asks for a new ticket there, which opens the
  // map again.
  const size_t asked = online.reservations().size();
  main->_restart_level();
  EXPECT_TRUE(main->attempt().ranked_map_ticket().empty());
  ASSERT_TRUE(online.frames_until([&] { return online.reservations().size() == asked + 1; }));
  EXPECT_EQ(online.reservations().back()["board"], "map:" + MAP);
  ASSERT_TRUE(online.frames_until([&] { return !main->attempt().ranked_map_ticket().empty(); }));
  EXPECT_NE(main->attempt().ranked_map_ticket()["run_id"], "run-1");
  EXPECT_EQ(online.shell.ui.screen(), "preview");
}

}  // namespace
}  // namespace velmor::testing
