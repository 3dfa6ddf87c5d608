/*
 * Turns a won attempt into a line on the result card, and a ranked ticket into a map to play. Both
 * submissions work in two halves: a plain call shows the sending text and starts a routine, which
 * waits for the competition controller and writes the answer only if the player is still on the
 * same run. Ordinary attempts are recognised by the session serial, ranked ones by the ticket's
 * run id.
 */
#include "main_online_scores.h"

#include <vector>

#include "domain/game_session.h"
#include "domain/mode_catalog.h"
#include "engine/core/node.h"
#include "engine/ui/translation_server.h"
#include "main_services.h"
#include "presentation/competition/competition.h"
#include "shell_roads_host.h"

namespace velmor {
namespace {

// A translation key, which show_status passes through ui::tr before it is shown.
constexpr std::string_view SENDING = "COMP_SCORE_SENDING";

// Keeps empty pieces, so the result always has at least one element and back() on it is valid:
// "map:a:b" gives three parts, "map:" gives "map" and an empty one, and empty text gives one empty
// part.
std::vector<std::string> split_board(const std::string& board) {
  std::vector<std::string> parts(1);
  for (char c : board) {
    if (c == ':') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// Its parameters are copied into the routine's frame: the card may drop the callable while the
// question is still out.
Task<int> ask_rank(NodeRef<Competition> competition, std::string board, int64_t score) {
  // Resolved when the routine's body runs, so a controller that is gone by then gives rank 0.
  Competition* controller = competition.get();
  if (!controller) co_return 0;
  int64_t rank = co_await controller->share_result_rank(std::move(board), score);
  co_return static_cast<int>(rank);
}

}  // namespace

MainOnlineScores::MainOnlineScores(MainServices& services, ShellRoadsHost& host,
                                   Competition& competition)
    : _services(services), _host(host), _competition(competition) {}

MainOnlineScores::~MainOnlineScores() = default;

// Translates what it is given; the finish routines write the controller's message directly
// instead.
void MainOnlineScores::show_status(const std::string& key_or_text) {
  _services.ui().set_result_rank_status(ui::tr(key_or_text));
}

// ---------------------------------------------------------------- ordinary score attempts

bool MainOnlineScores::reserve(const std::string& board_key, int64_t catalog_revision) {
  // Assigned before the test, so a refused reservation also drops the attempt held until now, and
  // holds() agrees with the returned value.
  _attempt = _competition.begin_score_attempt(board_key, 0, "", catalog_revision);
  return _attempt != nullptr;
}

void MainOnlineScores::submit_ordinary(const Json& events) {
  if (!_attempt || !_services.in_tree()) return;
  show_status(std::string(SENDING));
  // The routine shares ownership of the attempt, so forget() or a new reserve() during the wait
  // cannot destroy it. The serial is read now, to be compared with the one found after the wait.
  _services.start(finish_ordinary(_attempt, events, _host.session_serial()));
}

Task<void> MainOnlineScores::finish_ordinary(std::shared_ptr<ScoreAttempt> attempt, Json events,
                                             uint64_t session_serial) {
  std::string message = co_await _competition.finish_score_attempt(attempt, std::move(events));
  // The session may have been closed or replaced during the wait: sent under serial 7 and answered
  // under serial 8, the message is dropped.
  if (message.empty() || !_host.session() || _host.session_serial() != session_serial) co_return;
  const std::string screen = _services.ui().screen();
  // An answer that arrives during the replay is still handed to the UI, whereas finish_ranked
  // accepts only the result screen.
  if (!_services.ui().visible() || (screen != "result" && screen != "collision_replay")) co_return;
  _services.ui().set_result_rank_status(message);
}

// ---------------------------------------------------------------- ranked runs

void MainOnlineScores::open_ranked(const Json& ticket) {
  std::string board = json::get_text(ticket, "board", "endless");
  if (board.rfind("map:", 0) != 0) {
    if (open_endless_ticket) open_endless_ticket(ticket);
    return;
  }
  std::vector<std::string> parts = split_board(board);
  // "map:m:x" means map x in mode m; "map:x", like any other number of parts, means the last part
  // in classic mode.
  const std::string mode = parts.size() == 3 ? parts[1] : std::string(ModeCatalog::CLASSIC);
  const std::string& id = parts.back();
  if (!_host._mode_available(mode)) {
    if (open_boards) open_boards();
    return;
  }
  const Json& levels = _host.levels();
  for (int index : VelmorSession::map_indices_for_mode(levels, mode)) {
    const Json& level = levels[static_cast<size_t>(index)];
    // The id alone is not enough: a level with another development status is passed over, and the
    // search ends at the boards.
    if (json::get_text(level, "id") == id &&
        json::get_text(level, "development_status") == "campaign") {
      _host.begin_ranked_map(ticket, mode, index);
      return;
    }
  }
  if (open_boards) open_boards();
}

void MainOnlineScores::submit_ranked(const std::string& run_id, const Json& events) {
  if (!_services.in_tree()) return;
  show_status(std::string(SENDING));
  _services.start(finish_ranked(run_id, events));
}

// Both parameters are copies, since the caller's references may end while the answer is awaited.
Task<void> MainOnlineScores::finish_ranked(std::string run_id, Json events) {
  std::string message = co_await _competition.submit(run_id, std::move(events));
  // A run left, played again or replaced meanwhile says nothing; nor does one whose result
  // screen has gone (the attempt replay included).
  if (json::get_text(_host.ranked_map_ticket(), "run_id") != run_id) co_return;
  if (_services.ui().screen() != "result") co_return;
  _services.ui().set_result_rank_status(message);
}

void MainOnlineScores::leave_ranked() {
  _host.end_ranked_run();
  if (open_boards) open_boards();
}

void MainOnlineScores::restart_ranked() {
  // Tested before anything is left, so a busy controller leaves the current run and its card in
  // place.
  if (_competition.busy()) {
    show_status("COMP_BUSY");
    return;
  }
  leave_ranked();
  _competition._request_ranked();
}

// ---------------------------------------------------------------- the share card

std::function<Task<int>()> MainOnlineScores::rank_lookup(const std::string& board, int64_t score) {
  // The callable holds this reference and its own copies, not `this`, so it may outlive the object
  // that made it.
  NodeRef<Competition> competition(&_competition);
  return [competition, board, score] { return ask_rank(competition, board, score); };
}

}  // namespace velmor
