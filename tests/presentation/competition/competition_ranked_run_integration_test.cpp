// A packaged campaign map played through the main controller (its HUD entries, its main loop
// and its proof recording) with the competition controller answering its online hooks, scored
// as a ranked run and as an ordinary score attempt against the local test game server, whose
// side verifies every submitted proof with the game's own map verifier.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "domain/competition/map_proof.h"
#include "domain/session_move.h"
#include "engine/net/curl_http_client.h"
#include "engine/ui/translation_server.h"
#include "presentation/competition/competition.h"
#include "shell/shell_fakes.h"
#include "support/online_test_world.h"

namespace velmor {
namespace {

const std::string TOKEN(43, 'R');
const std::string PLAYER(24, 'r');

// The player's plan: the arrows of each order, as the packaged solution of the map has them.
std::vector<std::vector<GridCell>> orders_of_solution(const std::string& map) {
  Json solution =
      Json::parse(testing::read_text(testing::fixture_path("solutions") / (map + ".json")));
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

int index_of(const Json& levels, const std::string& id) {
  for (size_t i = 0; i < levels.size(); ++i) {
    if (json::get_text(levels[i], "id") == id) return static_cast<int>(i);
  }
  return -1;
}

// The main controller's online roads with the answers a score needs given by the competition
// controller, as the online roads give them.
class OnlineRoads : public testing::TestRoads {
 public:
  using TestRoads::TestRoads;
  Competition* competition = nullptr;
  std::shared_ptr<ScoreAttempt> attempt;

  bool _reserve_ordinary_score_attempt(const std::string& board, int64_t revision) override {
    attempt = competition->begin_score_attempt(board, 0, "", revision);
    return attempt != nullptr;
  }
  void _forget_ordinary_score_attempt() override { attempt.reset(); }
  bool _holds_ordinary_score_attempt() const override { return attempt != nullptr; }
  bool _signed_in() const override { return competition->can_score_ordinary_run(); }
};

class RankedRun : public ::testing::Test {
 protected:
  RankedRun()
      : shell(testing::ShellRunOptions::headless_run(
            Json::parse(testing::read_text(testing::source_dir() / "data" / "levels.json")))) {}

  void SetUp() override {
    ASSERT_TRUE(server.start());
    api.emplace(server.base_url());
    http.attach(shell.tree);
    // The server checks every finished run with the game's own verifier.
    server.set_verifier([this](const Json& ticket, const Json& events) {
      Json verdict = MapProof::verify({{"board", ticket["board"]}, {"events", events}});
      verdicts.push_back(verdict);
      return verdict;
    });
    server.add_player(TOKEN, {{"id", PLAYER}, {"display_name", "Rita"}});

    auto online =
        std::make_unique<Main>(shell.dialogs, [this](MainServices& services, ShellRoadsHost& host) {
          auto made = std::make_unique<OnlineRoads>(services, host);
          roads = made.get();
          return made;
        });
    online->set_levels_path(shell.data / "levels.json");
    online->set_run(shell.run);
    online->set_services({&shell.ui, &shell.board, &shell.audio, &shell.review, &shell.gestures,
                          &shell.covers, &shell.device, &shell.platform});
    shell.main = std::move(online);
    shell.roads = roads;
    competition = shell.tree.root()->make_child<Competition>(http);
    competition->boards_provider = [this] { return main->_competitive_boards(); };
    main = &shell.start();
    roads->competition = competition;
    ASSERT_TRUE(competition->client().adopt({{"token", TOKEN}, {"profile", {{"id", PLAYER}}}}));
    frames_until([] { return false; }, 0.05);
  }
  void TearDown() override { shell.tree.root()->free_children(); }

  // Frames of 1/60 s, a moment apart so replies arrive, until done() or the wall time is up.
  bool frames_until(const std::function<bool()>& done, double max_seconds = 10.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(max_seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      shell.frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  Json last_reservation() {
    auto sent = testing::requests_to(server.http(), "/v1/runs");
    return sent.empty() ? Json() : Json::parse(sent.back().body);
  }
  template <typename T>
  std::optional<T> await(Task<T> task) {
    std::optional<T> out;
    shell.tree.start(testing::store_result(std::move(task), &out));
    frames_until([&out] { return out.has_value(); }, 20.0);
    return out;
  }

  // Opens the map and plays it from the HUD as a player would: at each planning phase the
  // order's arrows, `pause` frames apart (the clock runs while planning), then the order; the
  // main loop drives the van.
  void play(const std::string& map, int pause) {
    int index = index_of(main->levels(), map);
    ASSERT_GE(index, 0);
    if (main->attempt().ranked_map_ticket().empty()) {
      main->_select_level(index);
    } else {
      // A ticket opens its map whether or not the campaign has reached it yet.
      main->catalog().set_current_level_index(index);
    }
    main->_begin_planning();
    ASSERT_TRUE(main->session());
    ASSERT_EQ(json::get_text(main->session()->level(), "id"), map);
    for (const std::vector<GridCell>& order : orders_of_solution(map)) {
      ASSERT_TRUE(frames_until([&] { return main->session()->phase() == SessionPhase::PLANNING; }));
      for (GridCell arrow : order) {
        main->_queue_move(arrow);
        shell.frames(pause);
      }
      main->_execute_order();
    }
    ASSERT_TRUE(frames_until([&] { return main->session()->phase() != SessionPhase::DRIVING; }));
    ASSERT_EQ(main->session()->phase(), SessionPhase::WON) << main->session()->feedback();
    seen_score = main->session()->official_score();
  }

  CurlHttpClient http;  // outlives the tree of the shell, which holds its exchanges
  testing::ShellWorld shell;
  testing::TestGameServer server;
  std::optional<testing::ApiUrl> api;
  Competition* competition = nullptr;
  Main* main = nullptr;
  OnlineRoads* roads = nullptr;
  std::vector<Json> verdicts;
  int64_t seen_score = -1;
};

TEST_F(RankedRun, ARankedRunIsVerifiedToTheScoreThePlayerSaw) {
  const std::string map = "cidade_avenida_do_semaforo";
  const std::string board = "map:" + map;
  // The player picks the map's board and asks for a ranked run on it; the ticket opens the map.
  std::optional<Json> ticket;
  auto started = competition->ranked_started.connect([&](const Json& t) { ticket = t; });
  competition->open("boards", true);
  ASSERT_TRUE(frames_until([&] { return !competition->busy(); }));
  competition->handle_action("filters", {{"board", board}, {"period", "all"}, {"metric", "score"}});
  ASSERT_TRUE(frames_until([&] { return !competition->busy(); }));
  competition->_request_ranked();
  ASSERT_TRUE(frames_until([&] { return ticket.has_value(); }));
  EXPECT_EQ(competition->screen(), nullptr);  // closed for the run, without `closed`
  EXPECT_EQ((*ticket)["board"], board);
  main->attempt().set_ranked_map_ticket(*ticket);

  std::optional<std::pair<std::string, Json>> finished;
  auto hook = main->attempt().ranked_map_finished.connect(
      [&](const std::string& run_id, const Json& events) { finished.emplace(run_id, events); });
  // On a map with signals the plan needs its timing: each order goes as soon as planning opens.
  play(map, 0);
  ASSERT_TRUE(finished.has_value());
  ASSERT_GT(seen_score, 0);
  EXPECT_EQ(finished->first, (*ticket)["run_id"]);
  EXPECT_EQ(finished->second.back(), Json::array({main->session()->sim_tick(), 4}));

  std::optional<std::string> message =
      await(competition->submit(finished->first, finished->second));
  EXPECT_EQ(message, ui::tr("COMP_SCORE_SENT"));
  ASSERT_EQ(verdicts.size(), 1u);
  EXPECT_EQ(verdicts[0]["ok"], true) << verdicts[0].dump();
  EXPECT_EQ(verdicts[0]["score"], seen_score);
  Json run = server.runs()[finished->first];
  EXPECT_EQ(run["events"], finished->second);
  EXPECT_EQ(run["status"], "verified");
  // A ranked run leaves the local progress alone.
  EXPECT_FALSE(std::filesystem::exists(shell.data / "progress.json"));

  // The board now holds the score as the player's own row, and the shared rank is its rank.
  competition->open("boards", true);
  ASSERT_TRUE(frames_until([&] { return !competition->busy(); }));
  EXPECT_EQ(competition->snapshot().values["me"]["score"], seen_score);
  EXPECT_EQ(await(competition->share_result_rank(board, seen_score)), 1);
}

TEST_F(RankedRun, AnOrdinaryAttemptReservedAtPlanningIsScoredTheSameWay) {
  const std::string map = "cidade_rua_das_janelas";
  std::optional<Json> finished;
  auto hook =
      main->attempt().ordinary_map_finished.connect([&](const Json& events) { finished = events; });
  play(map, 3);
  ASSERT_TRUE(finished.has_value());
  EXPECT_GT(finished->at(finished->size() - 2)[0], 0);  // the order went after some ticks
  ASSERT_NE(roads->attempt, nullptr);  // reserved when planning began, as Main does
  std::optional<std::string> message =
      await(competition->finish_score_attempt(roads->attempt, *finished));
  EXPECT_EQ(message, ui::tr("COMP_SCORE_SENT"));
  EXPECT_EQ(last_reservation(), Json({{"board", "map:" + map}}));
  ASSERT_EQ(verdicts.size(), 1u);
  EXPECT_EQ(verdicts[0]["score"], seen_score);
  // A second finish of the same attempt says nothing and sends nothing.
  EXPECT_EQ(await(competition->finish_score_attempt(roads->attempt, *finished)), "");
  EXPECT_EQ(verdicts.size(), 1u);

  // A proof that does not replay to a win is refused by the verifier and told to the player.
  auto cheat = competition->begin_score_attempt("map:" + map);
  Json cut = *finished;
  cut.erase(cut.size() - 2);  // the order never launched
  message = await(competition->finish_score_attempt(cheat, cut));
  EXPECT_EQ(message, ui::tr("COMP_RUN_INVALID"));
  EXPECT_EQ(verdicts.back()["ok"], false);
}

}  // namespace
}  // namespace velmor
