// Leaving an attempt (restarting the map, going home from the pause screen, back to the level
// selection, on to the next map of the mode, the end of a ranked run), the result's share card
// and the play logs.

#include <algorithm>

#include "domain/game_session.h"
#include "domain/mode_catalog.h"
#include "engine/core/files.h"
#include "engine/core/text_util.h"
#include "engine/ui/translation_server.h"
#include "main_attempt.h"
#include "main_services.h"
#include "presentation/ui/localization.h"
#include "shell_board_builds.h"
#include "shell_maps.h"
#include "shell_online_roads.h"

namespace velmor {

// Three kinds of attempt are told apart in a fixed order: a ranked ticket goes to the online road,
// a test drive to its own link, and only then is the map at the current index rebuilt here. The
// rebuild goes through _prepare_campaign_level, so a mode or map that is no longer open yields an
// empty level and nothing is shown.
void MainAttempt::_restart_level() {
  if (!_ranked_map_ticket.empty()) {
    _online._restart_ranked_map();
    return;
  }
  if (_testing_custom_map) {
    _links.restart_test_drive();
    return;
  }
  const int index = _maps.current_level_index();
  if (index < 0 || static_cast<size_t>(index) >= _maps.levels().size()) return;
  // While a restart build holds the claim, another press changes nothing. Going on would cancel
  // that build and begin it again.
  if (_builds.native_board_purpose() == "restart") return;
  _session_logger.close();
  Json level = _maps._prepare_campaign_level(index);
  if (level.empty()) return;
  // A menu or preview build may still be running on the same board, so its claim is dropped before
  // the board is used for the restart.
  _builds._cancel_native_board();
  if (_builds._uses_progressive_board() && _services.in_tree()) {
    // The claim is taken before the task starts and its serial is passed by value, which lets the
    // coroutine find out later whether the build is still wanted. The current screen becomes the
    // origin, so moving to another screen makes the backdrop abandon the build.
    const uint64_t serial = _builds.claim_native_board("restart", _services.ui().screen());
    _builds._set_native_board_visible(false);
    _services.start(run_restart_build(std::move(level), serial));
    return;
  }
  _services.board().show_level(level);
  begin_attempt_after_restart();
}

Task<void> MainAttempt::run_restart_build(Json level, uint64_t serial) {
  bool built = co_await _services.board().show_level_incremental(std::move(level));
  // The serial is tested before anything else is touched. If the build claimed 5 and a cancel
  // raised the serial to 6, the purpose may already belong to another build, and releasing it here
  // would wipe that claim.
  if (serial != _builds.native_board_serial()) co_return;
  _builds.release_native_board();
  if (!built) {
    _return_to_selection();
    co_return;
  }
  begin_attempt_after_restart();
}

// Shared end of both restart paths. The progressive path hid the board when it claimed it, so it
// has to be shown again before planning begins.
void MainAttempt::begin_attempt_after_restart() {
  _services.board().set_suggested_route_visible(false);
  _builds._set_native_board_visible(true);
  _begin_planning();
}

// Goes straight home from the pause screen whichever kind of attempt was running, clearing the
// ordinary, ranked and test-drive state in one pass. On another screen it does nothing.
void MainAttempt::_return_from_paused_campaign() {
  if (_services.ui().screen() != "pause") return;
  _builds._cancel_native_board();
  _services.gestures().cancel();
  _session_logger.close();
  _online._forget_ordinary_score_attempt();
  _record_ordinary_map = false;
  _ranked_map_events = Json::array();
  // The earlier mode is put back only when a ticket was held, because _pre_rank_mode belongs to a
  // ranked run and would otherwise replace the mode the player has chosen.
  if (!_ranked_map_ticket.empty()) {
    _ranked_map_ticket = Json::object();
    _maps.assign_game_mode(_pre_rank_mode);
  }
  _testing_custom_map = false;
  drop_session();
  _services.board().set_suggested_route_visible(false);
  _services.ui().show_menu();
}

void MainAttempt::_return_to_selection() {
  _builds._cancel_native_board();
  if (!_ranked_map_ticket.empty()) {
    _online._leave_ranked_map();
    return;
  }
  if (_testing_custom_map) {
    drop_session();
    _links.leave_test_drive();
    return;
  }
  drop_session();
  _services.board().set_suggested_route_visible(false);
  _maps.show_level_selection();
}

// Follows the order of maps in the current mode, not the raw index. With an order of 4, 7, 9,
// finishing 7 opens 9, while finishing 9 leads to the campaign notice or back to the selection.
void MainAttempt::_next_level() {
  if (!_ranked_map_ticket.empty()) {
    _online._leave_ranked_map();
    return;
  }
  if (_testing_custom_map) {
    _return_to_selection();
    return;
  }
  std::vector<int> order = _maps._mode_order();
  auto here = std::find(order.begin(), order.end(), _maps.current_level_index());
  // The campaign's last delivery: a moment to say it is done, not a silent return to the atlas
  // (the notice's action goes back to the maps).
  if (here != order.end() && here + 1 == order.end() && _session &&
      _session->game_mode() == GameMode::CLASSIC && _services.ui().screen() == "result") {
    _services.ui().show_campaign_complete();
    return;
  }
  // The first test also covers a current map that is not in this mode's order, and it must precede
  // here + 1, since an end iterator may not be advanced.
  if (here == order.end() || here + 1 == order.end()) {
    _return_to_selection();
    return;
  }
  const int next = *(here + 1);
  if (!_maps._level_open(next)) {
    _return_to_selection();
    return;
  }
  _links.open_level(next);
}

// A non-empty ticket is what marks the run as ranked for restart, next map and return, so no
// separate flag is kept.
void MainAttempt::begin_ranked_run(Json ticket) {
  // A ticket taken over another keeps the mode from before the first.
  if (_ranked_map_ticket.empty()) _pre_rank_mode = _maps.game_mode();
  _ranked_map_ticket = std::move(ticket);
}

void MainAttempt::end_ranked_run() {
  _ranked_map_ticket = Json::object();
  _maps.assign_game_mode(_pre_rank_mode);
  drop_session();
}

void MainAttempt::_show_map_rank_status(const std::string& key) {
  _services.ui().set_result_rank_status(ui::tr(key));
}

// ---------------------------------------------------------------- the result's share card

void MainAttempt::_share_delivery_result() {
  if (!_session || _services.ui().screen() != "result") return;
  const VelmorSession& s = *_session;
  const std::string own_mode(game_mode_name(s.game_mode()));
  // The fallback to CLASSIC affects the shown title alone. The rank lookup below builds its board
  // key from the session's own mode.
  const std::string_view shown_mode =
      ModeCatalog::is_map_mode(own_mode) ? std::string_view(own_mode) : ModeCatalog::CLASSIC;
  const std::string map_id = json::get_text(s.level(), "id");
  const int64_t score = s.official_score();
  const int64_t stars = json::get_int(VelmorSession::evaluate_stars(&s), "stars", 0);
  Json data{{"map_id", map_id},
            {"title", json::get_text(s.level(), "name")},
            {"score", score},
            {"mode", ui::tr(std::string(ModeCatalog::title_key(shown_mode)))},
            {"alias", _online._signed_in() ? _online._profile_name() : ""},
            {"detail", text::fill(Localization::plural("RESULT_SHARE_STARS", stars), {stars})}};
  // The rank is asked for only once the server has confirmed this very score.
  std::function<Task<int>()> rank_lookup;
  if (_services.ui().result_rank_confirmed()) {
    rank_lookup = _online._share_rank_lookup(ModeCatalog::map_board_key(map_id, own_mode), score);
  }
  _services.ui().open_result_share(data, std::move(rank_lookup));
}

// ---------------------------------------------------------------- the play logs

void MainAttempt::_show_session_logs() {
  if (!_online.can_access_developer_tools()) return;
  std::filesystem::path folder =
      files::user_data_dir() / std::string(VelmorSessionLogger::LOG_DIR_NAME);
  // With an error code the path lookup reports failure instead of throwing, and the folder is then
  // shown as it was first composed.
  std::error_code ec;
  std::filesystem::path shown = std::filesystem::absolute(folder, ec);
  _services.ui().show_logs(_session_logger.history_entries(),
                           ui::tr("Últimos arquivos em ") + (ec ? folder : shown).string());
}

}  // namespace velmor
