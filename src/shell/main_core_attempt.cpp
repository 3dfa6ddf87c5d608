// One attempt from "begin" to its end: the session is created, every request of the play screen
// becomes one move through the session's move entry (with its pulse, cue, play-log entry and
// proof event), every change of the session drives the board, sounds, review, HUD and log, and
// the end records the win and shows the result.

#include "domain/game_session.h"
#include "domain/map_performance.h"
#include "domain/mode_catalog.h"
#include "domain/player_access.h"
#include "engine/core/build_settings.h"
#include "main_core.h"
#include "persistence/progress_store.h"
#include "presentation/audio/android_haptics.h"

namespace velmor {
namespace {

// Written as [row, col], the order _cell reads back.
Json cell_json(GridCell cell) { return Json::array({cell.row, cell.col}); }

// Only the exact status "campaign" counts. A map that _load_levels marked "DEV" fails this test
// and so gets no pace bonus in _begin_core_planning.
bool is_campaign(const Json& level) {
  return json::get_text(level, "development_status") == "campaign";
}

// The pace bonus of campaign maps follows this build's setting outside ranked play.
bool campaign_pace_build_setting() { return build_settings::has_feature("campaign_pace"); }

}  // namespace

// Fractions are cut toward zero, so [2.0, 3.7] becomes row 2, col 3, and elements after the second
// are ignored. Anything that is not a pair of numbers gives a default GridCell instead of an
// error.
GridCell MainCore::_cell(const Json& value) {
  if (value.is_array() && value.size() >= 2 && value[0].is_number() && value[1].is_number()) {
    return {static_cast<int>(value[0].get<double>()), static_cast<int>(value[1].get<double>())};
  }
  return {};
}

// ---------------------------------------------------------------- beginning

void MainCore::_begin_planning() { _begin_core_planning(); }

// Returns false when the start is refused (mode closed, index out of range, map locked) and true
// once a session has been adopted.
bool MainCore::_begin_core_planning() {
  if (!_mode_available(game_mode)) {
    ui().show_modes();
    return false;
  }
  const int index = current_level_index;
  if (index < 0 || static_cast<size_t>(index) >= _levels.size()) return false;
  // The lock applies only to an ordinary start from the preview screen. Ranked tickets, custom map
  // tests and starts from other screens skip it. A refusal returns to the selection at this map's
  // chapter.
  if (ranked_map_ticket.empty() && !testing_custom_map && ui().screen() == "preview" &&
      !_level_open(index)) {
    ui().set_selected_game_mode(game_mode);
    ui().show_selection(_progress_for_mode(), ui().campaign_chapter_for_level(index));
    return false;
  }
  Json level;
  // The prepared map is reused only while index, mode and the level on the board all still match,
  // so what was previewed is what gets played. Otherwise the level is built again and kept for the
  // next start.
  if (_prepared_campaign_index == index && _prepared_campaign_mode == game_mode &&
      !_prepared_campaign_level.empty() && board().level() == _prepared_campaign_level) {
    level = _prepared_campaign_level;
  } else {
    level = _campaign_level_for_mode(index);
    _prepared_campaign_level = level;
    _prepared_campaign_index = index;
    _prepared_campaign_mode = game_mode;
  }

  auto attempt = std::make_unique<VelmorSession>(level, true);
  // A ranked ticket decides the pace model through its own score_model, and the build setting is
  // ignored there. Either way, custom maps and maps without campaign status stay without it.
  bool pace = ranked_map_ticket.empty()
                  ? campaign_pace_build_setting()
                  : json::get_text(ranked_map_ticket, "score_model") == MapPerformance::PACE_MODEL;
  attempt->set_campaign_pace_enabled(pace && is_campaign(level) && !testing_custom_map);

  // The move proof belongs to one attempt, so it starts empty here. Since _record_ordinary_map is
  // cleared too, a caller that wants an ordinary map recorded has to set it after this point.
  _ranked_map_events = Json::array();
  _record_ordinary_map = false;
  session_logger.start_session(level, game_mode, testing_custom_map);
  adopt_session(std::move(attempt));
  _show_large_map_for_planning();

  // The session may be gone when begin_planning returns, hence the check before it is used again.
  // The result is still true because the attempt did start.
  session->begin_planning();
  if (!session) return true;
  _log_session_state("planning_started");
  board().set_suggested_route_visible(false);
  // Runs after _show_large_map_for_planning, so a large map that has just been put into overview
  // keeps it, and the player's own framing is left alone.
  if (!board().manual_map_framing() && !board().navigation_overview()) {
    _focus_camera_for_next_leg();
  }
  ui().show_game(*session, index);
  board().update_session(*session);
  return true;
}

// ---------------------------------------------------------------- the play screen's requests

void MainCore::_queue_move(GridCell direction) {
  if (!session) return;
  // Whether the move was accepted is read from the queue's growth: 2 before and 2 after means it
  // was refused, and then there is no pulse and no log entry.
  const size_t before = session->queue().size();
  apply_move(SessionMove::Op::QUEUE, direction);
  if (!session || session->queue().size() <= before) return;
  AndroidHaptics::arrow();
  session_logger.record("movement_queued",
                        Json{{"tick", session->sim_tick()},
                             {"direction", cell_json(direction)},
                             {"queue_size", static_cast<int64_t>(session->queue().size())}});
}

void MainCore::_execute_order() {
  if (!session) return;
  // The same rule the session applies: what happens before the launch happens exactly when the
  // launch will be taken, and the proof's go is written only when it was.
  if (session->can_execute_order()) {
    // The directions are copied before GO is applied, so the log names the order as it was
    // launched, whatever the launch does to the queue.
    Json directions = Json::array();
    for (GridCell move : session->queue()) directions.push_back(cell_json(move));
    session_logger.record("order_executed",
                          Json{{"tick", session->sim_tick()}, {"directions", directions}});
    attempt_review().before_order(*session);
    // Done before the launch, while the session's position is still the cell the drive starts
    // from.
    if (car_camera_enabled) {
      board().set_navigation_overview(false);
      _focus_camera_for_next_leg();
      board().set_drive_camera(true);
    }
  }
  MoveResult result = apply_move(SessionMove::Op::GO);
  if (!result.taken() || !session) return;
  _log_session_state("order_started");
  // An order that is taken but is no longer in the driving phase by now gets neither the launch
  // pulse nor the sound.
  if (session && session->phase() == SessionPhase::DRIVING) {
    AndroidHaptics::pulse(false);
    audio().play_launch();
  }
}

void MainCore::_undo() {
  if (!session) return;
  // The cue and the log entry depend on the queue getting shorter, so undo on an empty queue stays
  // silent.
  const size_t before = session->queue().size();
  apply_move(SessionMove::Op::UNDO);
  if (!session || session->queue().size() >= before) return;
  play_audio_cue("queue_undo");
  session_logger.record("queue_undo",
                        Json{{"tick", session->sim_tick()},
                             {"queue_size", static_cast<int64_t>(session->queue().size())}});
}

void MainCore::_clear_queue() {
  if (!session) return;
  // Remembered before the clear because afterwards an empty queue no longer tells whether there
  // was anything to remove.
  const bool had_moves = !session->queue().empty();
  apply_move(SessionMove::Op::CLEAR);
  if (!session || !had_moves || !session->queue().empty()) return;
  play_audio_cue("queue_clear");
  session_logger.record("queue_cleared", Json{{"tick", session->sim_tick()}});
}

void MainCore::_pause_game() {
  if (!session || ui().screen() != "game") return;
  // The IR_CONTINUE phase cannot be paused; the request is dropped without a log entry.
  if (session->phase() == SessionPhase::IR_CONTINUE) return;
  session->set_paused(true);
  if (!session) return;
  session_logger.record("paused", Json{{"tick", session->sim_tick()}});
  ui().show_pause();
}

// Unlike _pause_game this does not ask for the "game" screen, since it is show_game at the end
// that brings that screen back.
void MainCore::_resume_game() {
  if (!session) return;
  session->set_paused(false);
  if (!session) return;
  session_logger.record("resumed", Json{{"tick", session->sim_tick()}});
  ui().show_game(*session, current_level_index);
}

// ---------------------------------------------------------------- changes of the session

void MainCore::_session_changed() {
  // News is found by comparing the session's counters with the _last_ values kept from the
  // previous call. Every comparison has to come before its _last_ value is overwritten, or the
  // change is lost. The values are stored even without audio or off the game screen, so old
  // changes are not played late.
  if (!session) return;
  VelmorSession& s = *session;
  const bool on_game = ui().screen() == "game";

  if (s.collision_count() > _last_haptic_collision_count && on_game) AndroidHaptics::pulse(true);
  _last_haptic_collision_count = s.collision_count();

  // Pausing makes this false even in the driving phase, so camera, vehicle and engine sound stop
  // together and come back together.
  const bool driving = s.phase() == SessionPhase::DRIVING && !s.paused();
  board().set_drive_camera(driving);
  board().set_vehicle_moving(driving);
  if (has_audio()) audio().set_engine_active(driving);

  const bool new_event = s.event_sequence() != _last_audio_event_sequence;
  const bool new_checkpoint = s.reached_checkpoints().size() > _last_audio_checkpoint_count;
  const bool new_step = s.history().size() > _last_audio_history_size;
  const bool terminal = is_final(s.phase());
  const bool blocked = s.shield_block_count() > _last_audio_shield_blocks;
  if (has_audio()) {
    // A shield block wins over the event reported with it, so only one of the two is heard. Final
    // phases play nothing here because _end_core_attempt plays the closing sound.
    if (blocked && !terminal) {
      audio().play_cue("shield_block");
    } else if (new_event && !terminal) {
      const std::string& type = s.last_event_type();
      if (type == "pickup") {
        audio().play_pickup(s.last_event_kind());
      } else if (type == "trap") {
        audio().play_trap();
      } else if (type == "hazard") {
        if (s.last_event_kind() == "barricade") {
          audio().play_collision();
        } else {
          audio().play_trap();
        }
      } else if (type == "collision") {
        audio().play_collision();
      }
    }
    // Tested apart from the events, so a checkpoint can sound together with a pickup. The step
    // sound is the last resort: history growing from 4 to 5 is heard as a step only if no event,
    // checkpoint or block came with it.
    if (new_checkpoint && !terminal) {
      audio().play_checkpoint();
    } else if (new_step && !terminal && !new_event && !blocked) {
      // A zero heading means no earlier step to compare with, so the first step never sounds like
      // a turn.
      bool turned = !_last_audio_heading.is_zero() && _last_audio_heading != s.heading();
      audio().play_step(turned);
    }
  }
  // Updated only on a new step, after the turn test above. A heading that changes without a step
  // therefore still counts as a turn at the next one.
  if (new_step) _last_audio_heading = s.heading();
  _last_audio_event_sequence = s.event_sequence();
  _last_audio_checkpoint_count = s.reached_checkpoints().size();
  _last_audio_history_size = s.history().size();
  _last_audio_shield_blocks = s.shield_block_count();

  // Planning again after a drive (at a stop, or where the order ran out) is framed the way the
  // first planning was.
  const bool planning_again =
      s.phase() == SessionPhase::PLANNING && _last_camera_phase == SessionPhase::DRIVING;
  // Stored on every call, so only a direct change from driving to planning reframes the map; a
  // phase reported in between, such as IR_CONTINUE, prevents it.
  _last_camera_phase = s.phase();
  if (planning_again) _show_large_map_for_planning();

  board().update_session(s);
  attempt_review().capture_state(s);
  if (!driving && !board().navigation_overview()) _focus_camera_for_next_leg();
  if (on_game) ui().update_game(s);
  _log_session_state("state_changed");
}

// Writes one kind of record per call: new events first, else a new cell, else a new phase. If none
// of them changed, nothing is written.
void MainCore::_log_session_state(const std::string& source) {
  if (!session) return;
  const VelmorSession& s = *session;
  const std::string phase(phase_name(s.phase()));
  Json snapshot{{"source", source},
                {"tick", s.sim_tick()},
                {"phase", phase},
                {"position", cell_json(s.position())},
                {"fuel", s.fuel()},
                {"score", s.official_score()},
                {"lives", s.lives()},
                {"orders_left", s.orders_left()},
                {"queue_size", static_cast<int64_t>(s.queue().size())}};
  if (s.event_sequence() != _last_logged_event_sequence) {
    for (const Json& event : s.events_since(_last_logged_event_sequence)) {
      // Each event starts from the current snapshot and then overrides it with the values it
      // carries. Several events logged in one call thus keep their own tick and position, while
      // source, phase and queue size come from now.
      Json entry = snapshot;
      entry["message"] = event.value("message", Json(""));
      entry["event_type"] = event.value("type", Json(""));
      entry["event_kind"] = event.value("kind", Json(""));
      entry["event_sequence"] = event.value("sequence", Json(0));
      for (const char* key : {"tick", "position", "lives", "score", "fuel", "orders_left"}) {
        if (event.contains(key)) entry[key] = event[key];
      }
      session_logger.record("game_event", entry);
    }
    _last_logged_event_sequence = s.event_sequence();
  } else if (s.position() != _last_logged_position) {
    session_logger.record("cell_reached", snapshot);
  } else if (phase != _last_logged_phase) {
    session_logger.record("phase_changed", snapshot);
  }
  // Stored whichever branch ran, so a move or phase change that arrived with an event gets no
  // record of its own later.
  _last_logged_position = s.position();
  _last_logged_phase = phase;
}

void MainCore::_show_large_map_for_planning() {
  if (!session || board().manual_map_framing()) return;
  const Json& level = session->level();
  // One long side is enough: 6 by 7 opens in overview, 6 by 6 does not. The overview is never
  // switched off here.
  if (json::get_int(level, "rows", 0) >= 7 || json::get_int(level, "cols", 0) >= 7) {
    board().set_navigation_overview(true);
  }
}

void MainCore::_focus_camera_for_next_leg() {
  if (!session) return;
  const Json& level = session->level();
  GridCell target;
  if (level.contains("goal")) {
    target = _cell(level["goal"]);
  } else {
    const Json& route = json::get_array(level, "route");
    if (!route.empty()) target = _cell(route.back());
  }
  // The first checkpoint not yet reached, in list order, replaces the goal. With A reached and B
  // open the camera aims at B; with both reached it aims at the goal, or at the end of the route
  // if the level has none.
  for (const Json& checkpoint : json::get_array(level, "checkpoints")) {
    // A checkpoint may be an object holding its cell under "at" or the bare cell itself.
    GridCell at = _cell(checkpoint.is_object() ? checkpoint.value("at", Json()) : checkpoint);
    if (!session->reached_checkpoints().count(at)) {
      target = at;
      break;
    }
  }
  board().set_overview_focus(session->position(), target);
}

// ---------------------------------------------------------------- the end

void MainCore::_session_finished(bool won, const std::string& reason) {
  _end_core_attempt(won, reason);
}

void MainCore::_end_core_attempt(bool won, const std::string& reason) {
  if (!session) return;
  VelmorSession& s = *session;
  if (won) {
    audio().play_delivery_complete();
  } else {
    audio().play_delivery_failed();
  }
  // Runs before the closing record so that events not yet logged come ahead of it. Both must
  // precede close().
  _log_session_state("session_finished");
  session_logger.record("session_finished", Json{{"tick", s.sim_tick()},
                                                 {"won", won},
                                                 {"reason", reason},
                                                 {"score", s.official_score()},
                                                 {"fuel", s.fuel()},
                                                 {"lives", s.lives()},
                                                 {"items", s.collectibles_found()}});
  session_logger.close();

  if (won && !testing_custom_map && ranked_map_ticket.empty()) {
    int64_t stars = json::get_int(VelmorSession::evaluate_stars(&s), "stars", 0);
    std::string id = PlayerAccess::level_key(_levels, current_level_index);
    // The id of the level actually played takes precedence; the key from the catalogue position
    // serves only when that id is empty.
    const std::string level_id = json::get_text(s.level(), "id");
    if (!level_id.empty()) id = level_id;
    // Must stay a reference: record_win changes the stored progress through it, and its address
    // tells whether the local file or the account copy has to be saved.
    Json& record = _progress_source(game_mode);
    ProgressStore::record_win(record, game_mode, id, s.official_score(), stars, s.seconds_left(),
                              s.fuel());
    if (&record == &progress) {
      _save_progress();
    } else {
      _save_account_campaign_progress();
    }
  }
  ui().show_result(won, reason, s);
  // The member is tested again because showing the result may have dropped the session, and s
  // would then no longer be valid.
  if (!won || !session) return;
  if (!ranked_map_ticket.empty()) {
    // FINISH is applied before the events are copied so that the copy includes whatever it adds.
    // The copy also keeps the emitted list intact if a listener starts a new attempt, which
    // empties the member.
    apply_move(SessionMove::Op::FINISH);
    const Json events = _ranked_map_events;
    ranked_map_finished.emit(json::get_text(ranked_map_ticket, "run_id"), events);
  } else if (_record_ordinary_map && !testing_custom_map) {
    apply_move(SessionMove::Op::FINISH);
    // Cleared before the signal, so a listener already finds the recording closed.
    _record_ordinary_map = false;
    const Json events = _ranked_map_events;
    ordinary_map_finished.emit(events);
  }
}

}  // namespace velmor
