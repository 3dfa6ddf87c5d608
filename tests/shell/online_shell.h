#pragma once
// A main controller made with the game's own online roads (MainOnlineRoads) over a competition
// controller that talks to the local test game server through real sockets, in the recording
// world of shell_fakes.h: what the roads ask of the screens lands in the shell's journal and
// stand-ins, what they ask of the server in its request log.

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
#include "persistence/campaign_catalog_sync.h"
#include "persistence/campaign_progress_sync.h"
#include "persistence/competition_client.h"
#include "persistence/playtime_tracker.h"
#include "presentation/competition/competition.h"
#include "shell/main_online_roads.h"
#include "shell/shell_fakes.h"
#include "support/online_test_world.h"
#include "support/test_game_server.h"

namespace velmor::testing {

// The packaged catalogue, for maps whose proofs the game's own verifier replays.
inline Json packaged_catalogue() {
  return Json::parse(read_text(source_dir() / "data" / "levels.json"));
}

// The arrows of each order of a map's packaged solution ("map" or "map.oneshot").
inline std::vector<std::vector<GridCell>> solution_orders(const std::string& file) {
  Json solution = Json::parse(read_text(fixture_path("solutions") / (file + ".json")));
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

inline int level_index(const Json& levels, const std::string& id) {
  for (size_t i = 0; i < levels.size(); ++i) {
    if (json::get_text(levels[i], "id") == id) return static_cast<int>(i);
  }
  return -1;
}

class OnlineShell {
 public:
  // A bearer token and a player id of the server's forms.
  static std::string token(char c) { return std::string(43, c); }
  static std::string player(char c) { return std::string(24, c); }

  // With a server of its own, or one `shared` with another shell made after it (the two may
  // not live at once: each takes the process's user data folder).
  explicit OnlineShell(ShellRunOptions options = ShellRunOptions::headless_run(),
                       TestGameServer* shared = nullptr)
      : own_server(shared ? nullptr : std::make_unique<TestGameServer>()),
        server(shared ? *shared : *own_server),
        api(started(server)),
        shell(std::move(options)) {
    http.attach(shell.tree);
    auto owned = std::make_unique<Competition>(http);
    competition = owned.get();
    auto made = std::make_unique<Main>(
        shell.dialogs, [this, &owned](MainServices& services, ShellRoadsHost& host) {
          auto online = std::make_unique<MainOnlineRoads>(services, host, *competition,
                                                          std::move(owned), http);
          roads = online.get();
          return online;
        });
    made->set_levels_path(shell.data / "levels.json");
    made->set_run(shell.run);
    made->set_services({&shell.ui, &shell.board, &shell.audio, &shell.review, &shell.gestures,
                        &shell.covers, &shell.device, &shell.platform, &shell.endless});
    Main* controller = made.get();
    competition->local_provider = [controller] { return controller->_local_scorecards(); };
    competition->boards_provider = [controller] { return controller->_competitive_boards(); };
    competition->level_name_provider = [controller](const std::string& id) {
      return controller->catalog()._campaign_map_name(id);
    };
    shell.main = std::move(made);
  }
  ~OnlineShell() { shell.tree.root()->free_children(); }

  Main& start() {
    main = &shell.start();
    return *main;
  }

  // A player the server knows, signed in as a login reply would sign them in, with their
  // account type confirmed.
  void sign_in(const std::string& token, Json profile) {
    server.add_player(token, profile);
    ASSERT_TRUE(competition->client().adopt({{"token", token}, {"profile", profile}}));
    bool checked = false;
    shell.tree.start(mark_done(competition->client().refresh_account_authority(), &checked));
    ASSERT_TRUE(frames_until([&] { return checked; }));
  }
  // The server verifies every map proof with the game's own verifier.
  void verify_with_the_game() {
    server.set_verifier([this](const Json& ticket, const Json& events) {
      Json proof{{"board", ticket["board"]}, {"events", events}};
      if (ticket.contains("score_model")) proof["score_model"] = ticket["score_model"];
      Json verdict = MapProof::verify(proof);
      verdicts.push_back(verdict);
      return verdict;
    });
  }

  // Frames of 1/60 s a moment apart, so replies arrive, until done() or the wall time is up.
  bool frames_until(const std::function<bool()>& done, double max_seconds = 15.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(max_seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      shell.frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool await(Task<void> task, double max_seconds = 20.0) {
    bool done = false;
    shell.tree.start(mark_done(std::move(task), &done));
    return frames_until([&done] { return done; }, max_seconds);
  }
  template <typename T>
  std::optional<T> await(Task<T> task, double max_seconds = 20.0) {
    std::optional<T> out;
    shell.tree.start(store_result(std::move(task), &out));
    frames_until([&out] { return out.has_value(); }, max_seconds);
    return out;
  }

  // Plays the attempt that is about to begin (the map prepared, or a ranked map's preview; or
  // the one begun already, without `begin`) with
  // the orders of `solution` from the HUD as a player would: each order's arrows `pause` frames
  // apart once planning opens, then the order; the main loop drives the van. True when won.
  bool play(const std::string& solution, int pause = 0, bool begin = true) {
    if (begin) main->_begin_planning();
    if (!main->session()) return false;
    for (const std::vector<GridCell>& order : solution_orders(solution)) {
      if (!frames_until([&] { return main->session()->phase() == SessionPhase::PLANNING; })) {
        return false;
      }
      for (GridCell arrow : order) {
        main->_queue_move(arrow);
        shell.frames(pause);
      }
      main->_execute_order();
    }
    frames_until([&] { return main->session()->phase() != SessionPhase::DRIVING; });
    return main->session()->phase() == SessionPhase::WON;
  }
  // The reservation bodies the server received, in order.
  std::vector<Json> reservations() {
    std::vector<Json> out;
    for (const RecordedRequest& r : requests_to(server.http(), "/v1/runs")) {
      out.push_back(Json::parse(r.body));
    }
    return out;
  }
  std::string last_status() const {
    return shell.ui.rank_status.empty() ? std::string() : shell.ui.rank_status.back();
  }

  std::unique_ptr<TestGameServer> own_server;  // none when the server is shared
  TestGameServer& server;
  ApiUrl api;
  CurlHttpClient http;  // outlives the shell's tree, which holds its exchanges
  ShellWorld shell;
  Competition* competition = nullptr;
  MainOnlineRoads* roads = nullptr;
  Main* main = nullptr;
  std::vector<Json> verdicts;

 private:
  // A shared server is started by its owner.
  static std::string started(TestGameServer& server) {
    if (server.http().port() == 0) server.start();
    return server.base_url();
  }
};

}  // namespace velmor::testing
