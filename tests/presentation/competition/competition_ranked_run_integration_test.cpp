// A packaged campaign map played through a delivery session the way the main controller plays
// it (frames of 1/60 s, arrows and orders recorded as the session takes them), scored as a
// ranked run and as an ordinary score attempt through the competition controller, and verified
// on the server's side by the real map verifier to the score the player saw.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "domain/competition/map_proof.h"
#include "domain/game_session.h"
#include "domain/level_catalog.h"
#include "domain/move_recording.h"
#include "presentation/competition/competition_online.h"

namespace velmor {
namespace {

const std::string MAP = "cidade_avenida_do_semaforo";
const std::string BOARD = "map:" + MAP;
const std::string TOKEN(43, 'R');
const std::string PLAYER(24, 'r');

// The player's plan: the arrows of each order, as the packaged solution of the map has them.
std::vector<std::vector<GridCell>> orders_of_solution() {
  Json solution =
      Json::parse(testing::read_text(testing::fixture_path("solutions") / (MAP + ".json")));
  std::vector<std::vector<GridCell>> orders(1);
  for (const Json& event : solution["events"]) {
    std::optional<SessionMove> move = SessionMove::from_json(event);
    if (!move) continue;
    if (move->op == SessionMove::Op::QUEUE) orders.back().push_back(move->direction);
    if (move->op == SessionMove::Op::GO) orders.emplace_back();
  }
  orders.pop_back();
  return orders;
}

class RankedRun : public testing::CompetitionOnline {
 protected:
  void SetUp() override {
    CompetitionOnline::SetUp();
    competition->boards_provider = [] { return Json::array({{{"id", BOARD}, {"name", "Av."}}}); };
    // The server checks every finished run with the game's own verifier.
    world.server.set_verifier([this](const Json& ticket, const Json& events) {
      Json verdict = MapProof::verify({{"board", ticket["board"]}, {"events", events}});
      verdicts.push_back(verdict);
      return verdict;
    });
    world.server.add_player(TOKEN, {{"id", PLAYER}, {"display_name", "Rita"}});
    ASSERT_TRUE(client().adopt({{"token", TOKEN}, {"profile", {{"id", PLAYER}}}}));
    world.settle();
  }

  // Plays the map as the game does: the session runs on the frame clock; at each planning
  // phase the player queues the order's arrows a few frames apart and launches it.
  Json play() {
    Json catalog = Json::parse(testing::read_text(testing::source_dir() / "data" / "levels.json"));
    Json level;
    for (const Json& entry : catalog["levels"]) {
      if (entry.value("id", "") == MAP) level = entry;
    }
    VelmorLevelCatalog::normalize_cells(level);
    VelmorSession session(VelmorSession::setup_campaign_mode(level, "classic"), true);
    session.begin_planning();
    MoveRecorder recorder;
    auto frames = [&](int count) {
      for (int i = 0; i < count; ++i) {
        session.tick(1.0 / 60.0);
        world.tree.process_frame(1.0 / 60.0);
      }
    };
    for (const std::vector<GridCell>& order : orders_of_solution()) {
      for (int i = 0; i < 5000 && session.phase() != SessionPhase::PLANNING; ++i) frames(1);
      EXPECT_EQ(session.phase(), SessionPhase::PLANNING);
      for (GridCell arrow : order) {
        EXPECT_TRUE(recorder.apply(session, SessionMove::Op::QUEUE, arrow).taken());
        frames(3);
      }
      EXPECT_TRUE(recorder.apply(session, SessionMove::Op::GO).taken());
    }
    for (int i = 0; i < 5000 && session.phase() == SessionPhase::DRIVING; ++i) frames(1);
    EXPECT_EQ(session.phase(), SessionPhase::WON);
    EXPECT_TRUE(recorder.apply(session, SessionMove::Op::FINISH).taken());
    seen_score = session.official_score();
    return recorder.events();
  }

  std::vector<Json> verdicts;
  int64_t seen_score = -1;
};

TEST_F(RankedRun, ARankedRunIsVerifiedToTheScoreThePlayerSaw) {
  // The player asks for a ranked run on the board shown.
  std::optional<Json> ticket;
  auto hook = competition->ranked_started.connect([&ticket](const Json& t) { ticket = t; });
  open("boards");
  competition->_request_ranked();
  ASSERT_TRUE(world.frames_until([&] { return ticket.has_value(); }));
  EXPECT_EQ(competition->screen(), nullptr);  // closed for the run, without `closed`
  EXPECT_EQ((*ticket)["board"], BOARD);
  EXPECT_EQ(last_body("/v1/runs"), Json({{"board", BOARD}}));

  Json events = play();
  ASSERT_GT(seen_score, 0);
  std::optional<std::string> message =
      world.await(competition->submit((*ticket)["run_id"], events), 20.0);
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(*message, ui::tr("COMP_SCORE_SENT"));
  ASSERT_EQ(verdicts.size(), 1u);
  EXPECT_EQ(verdicts[0]["ok"], true) << verdicts[0].dump();
  EXPECT_EQ(verdicts[0]["score"], seen_score);
  Json run = world.server.runs()[(*ticket)["run_id"].get<std::string>()];
  EXPECT_EQ(run["events"], events);
  EXPECT_EQ(run["status"], "verified");

  // The board now holds the score, as the player's own row.
  competition->open("boards", true);
  idle();
  EXPECT_EQ(shown()["me"]["score"], seen_score);
  EXPECT_EQ(world.await(competition->share_result_rank(BOARD, seen_score)), 1);
}

TEST_F(RankedRun, AnOrdinaryAttemptReservedAtPlanningIsScoredTheSameWay) {
  std::shared_ptr<ScoreAttempt> attempt = competition->begin_score_attempt(BOARD, 0, "", -1);
  ASSERT_NE(attempt, nullptr);
  Json events = play();  // the reservation runs on while the player plays
  std::optional<std::string> message =
      world.await(competition->finish_score_attempt(attempt, events), 20.0);
  EXPECT_EQ(message, ui::tr("COMP_SCORE_SENT"));
  EXPECT_FALSE(attempt->pending);
  EXPECT_FALSE(attempt->ticket.empty());
  ASSERT_EQ(verdicts.size(), 1u);
  EXPECT_EQ(verdicts[0]["score"], seen_score);

  // A proof that does not replay to a win is refused by the verifier and told to the player.
  std::shared_ptr<ScoreAttempt> cheat = competition->begin_score_attempt(BOARD, 0, "", -1);
  Json cut = events;
  cut.erase(cut.size() - 2);  // the last order never launched
  world.settle(20);
  message = world.await(competition->finish_score_attempt(cheat, cut), 20.0);
  EXPECT_EQ(message, ui::tr("COMP_RUN_INVALID"));
  EXPECT_EQ(verdicts.back()["ok"], false);
}

}  // namespace
}  // namespace velmor
