// Leaving an attempt: restarting the map, going home from the pause screen, back to the level
// selection, or on to the next map of the mode.

#include <algorithm>

#include "domain/game_session.h"
#include "engine/core/scene_tree.h"
#include "main_core.h"

namespace velmor {

// Routes the player out of an attempt. Restart, selection and next test for a ranked ticket first,
// then for an editor test, and take the campaign path last, since the other two have their own
// exits. A campaign restart builds the board at once or in a coroutine, and both ways end in
// begin_attempt_after_restart. The pause exit instead clears ranked, editor and session state in
// one pass and shows the menu.
void MainCore::_restart_level() {
  if (!ranked_map_ticket.empty()) {
    _restart_ranked_map();
    return;
  }
  if (testing_custom_map) {
    _restart_editor_test();
    return;
  }
  const int index = current_level_index;
  if (index < 0 || static_cast<size_t>(index) >= _levels.size()) return;
  // A repeated request during a stepwise restart stops here, before the log is closed or a level
  // prepared again.
  if (_native_board_purpose == "restart") return;
  session_logger.close();
  Json level = _prepare_campaign_level(index);
  if (level.empty()) return;
  _cancel_native_board();
  if (_uses_progressive_board() && tree()) {
    // The build keeps its own copy of the counter: if it takes 5 and something later moves the
    // counter to 6, its ending is ignored.
    const uint64_t serial = ++_native_board_serial;
    _native_board_purpose = "restart";
    _native_board_origin = ui().screen();
    _set_native_board_visible(false);
    tree()->start(run_restart_build(std::move(level), serial), this);
    return;
  }
  board().show_level(level);
  begin_attempt_after_restart();
}

Task<void> MainCore::run_restart_build(Json level, uint64_t serial) {
  bool built = co_await board().show_level_incremental(std::move(level));
  // Must precede the clearing below, because purpose and origin may already belong to a newer
  // build.
  if (serial != _native_board_serial) co_return;
  _native_board_purpose.clear();
  _native_board_origin.clear();
  if (!built) {
    _return_to_selection();
    co_return;
  }
  begin_attempt_after_restart();
}

void MainCore::begin_attempt_after_restart() {
  board().set_suggested_route_visible(false);
  _set_native_board_visible(true);
  _begin_planning();
}

void MainCore::_return_from_paused_campaign() {
  if (ui().screen() != "pause") return;
  _cancel_native_board();
  map_navigation().cancel();
  session_logger.close();
  _forget_ordinary_score_attempt();
  _record_ordinary_map = false;
  _ranked_map_events = Json::array();
  if (!ranked_map_ticket.empty()) {
    ranked_map_ticket = Json::object();
    game_mode = _pre_rank_mode;
  }
  testing_custom_map = false;
  drop_session();
  board().set_suggested_route_visible(false);
  ui().show_menu();
}

void MainCore::_return_to_selection() {
  _cancel_native_board();
  if (!ranked_map_ticket.empty()) {
    _leave_ranked_map();
    return;
  }
  if (testing_custom_map) {
    drop_session();
    _leave_editor_test();
    return;
  }
  drop_session();
  board().set_suggested_route_visible(false);
  show_level_selection();
}

void MainCore::_next_level() {
  if (!ranked_map_ticket.empty()) {
    _leave_ranked_map();
    return;
  }
  if (testing_custom_map) {
    _return_to_selection();
    return;
  }
  std::vector<int> order = _mode_order();
  auto here = std::find(order.begin(), order.end(), current_level_index);
  // With order 4, 7, 9, map 7 leads to 9, while 9 or an unlisted map goes to the selection.
  // Testing for end first keeps here + 1 valid.
  if (here == order.end() || here + 1 == order.end()) {
    _return_to_selection();
    return;
  }
  const int next = *(here + 1);
  if (!_level_open(next)) {
    _return_to_selection();
    return;
  }
  _open_level(next);
}

}  // namespace velmor
