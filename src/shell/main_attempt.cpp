// One attempt from "begin" to its end: the session is created, every request of the play screen
// becomes one move through the session's move entry (with its pulse, cue, play-log entry and
// proof event), every change of the session drives the board, sounds, review, HUD and log, and
// the end records the win and shows the result.

#include "main_attempt.h"

#include "domain/game_session.h"
#include "domain/map_performance.h"
#include "domain/mode_catalog.h"
#include "domain/player_access.h"
#include "engine/core/files.h"
#include "main_services.h"
#include "persistence/feedback_chapters.h"
#include "presentation/audio/android_haptics.h"
#include "shell_board_builds.h"
#include "shell_maps.h"
#include "shell_online_roads.h"

namespace velmor {
namespace {

// Row comes first, then column, the same order _cell reads back, so a cell at row 3, column 5 is
// written as [3, 5].
Json cell_json(GridCell cell) { return Json::array({cell.row, cell.col}); }

bool is_campaign(const Json& level) {
  return json::get_text(level, "development_status") == "campaign";
}

}  // namespace

MainAttempt::MainAttempt(MainServices& services, ShellMaps& maps, ShellOnlineRoads& online,
                         ShellBoardBuilds& builds)
    : _services(services), _maps(maps), _online(online), _builds(builds) {}

MainAttempt::~MainAttempt() {
  // The session's handlers point back here: cut them before the members go.
  _session_connections.clear();
}

// ---------------------------------------------------------------- the session

void MainAttempt::adopt_session(std::unique_ptr<VelmorSession> attempt) {
  // The old handlers are cut before the next line destroys the old session, so nothing it raises
  // while going away can reach this object.
  _session_connections.clear();
  _session = std::move(attempt);
  // A fresh recorder means its event list holds only moves of the session just taken over.
  _move_recorder = MoveRecorder();
  // A null session is accepted and simply leaves no attempt. The serial and the change marks then
  // keep their old values.
  if (!_session) return;
  // The serial only ever rises, and drop_session leaves it alone, so a value saved earlier tells
  // later work whether the attempt has been replaced since.
  ++_session_serial;
  VelmorSession* current = _session.get();
  // The captured pointer is only compared, not followed: a signal from a session that is no longer
  // the held one is ignored.
  _session_connections.push_back(current->changed.connect([this, current] {
    if (_session.get() == current) _session_changed();
  }));
  _session_connections.push_back(
      current->finished.connect([this, current](bool won, const std::string& reason) {
        if (_session.get() == current) _session_finished(won, reason);
      }));
  // Buying the extra continue does not pass through apply_move, so its proof event is built here
  // from the tick the signal carries.
  _session_connections.push_back(current->ir_continue_purchased.connect([this](int64_t at_tick) {
    _rank_map_event(SessionMove::of(at_tick, SessionMove::Op::ACCEPT_EXTRA).to_json());
  }));
  reset_change_marks();
}

// The marks take the new session's present values so that the first change is measured against its
// start, not against the previous attempt. Without this, a collision count left over from the last
// attempt could hide the first pulse. The empty heading keeps the first step from sounding like a
// turn.
void MainAttempt::reset_change_marks() {
  if (!_session) return;
  _last_audio_event_sequence = _session->event_sequence();
  _last_logged_event_sequence = _session->event_sequence();
  _last_haptic_collision_count = _session->collision_count();
  _last_audio_shield_blocks = _session->shield_block_count();
  _last_audio_history_size = _session->history().size();
  _last_audio_checkpoint_count = 0;
  _last_audio_heading = {};
  _last_logged_position = _session->position();
  _last_logged_phase = std::string(phase_name(_session->phase()));
  _last_camera_phase = _session->phase();
}

// Takes over a session built elsewhere, clearing the proof and the recording flag first. The
// custom-map flag is not set here; it has its own setter.
void MainAttempt::start_test_attempt(std::unique_ptr<VelmorSession> test_session) {
  if (!test_session) return;
  _ranked_map_events = Json::array();
  _record_ordinary_map = false;
  // The log names the mode the test drive plays, which the map decides, whatever the menu's.
  const std::string mode(game_mode_name(test_session->game_mode()));
  // The log must read the level before the hand-over below, because test_session is null once it
  // has been moved from.
  _session_logger.start_session(test_session->level(), mode, true);
  adopt_session(std::move(test_session));
}

// Handlers go first, then the session. The ticket, the proof events and the serial stay as they
// are, so this ends the attempt without ending a ranked run.
void MainAttempt::drop_session() {
  _session_connections.clear();
  _session.reset();
}

MoveResult MainAttempt::apply_move(SessionMove::Op op, GridCell direction) {
  if (!_session) return {MoveRefusal::ATTEMPT_OVER};
  MoveResult result = _move_recorder.apply(*_session, op, direction);
  // A taken move has just been added to the recorder, so the last entry is this move. A refused
  // move must not reach this line, or the previous event would be written to the proof twice.
  if (result.taken()) _rank_map_event(_move_recorder.events().back());
  return result;
}

// Events pass only under a ticket or while an ordinary scored attempt is recording. Once the list
// is full, further events are dropped while play itself goes on.
void MainAttempt::_rank_map_event(const Json& event) {
  if (_testing_custom_map) return;
  bool recording = !_ranked_map_ticket.empty() || _record_ordinary_map;
  if (!recording || _ranked_map_events.size() >= MAX_MAP_PROOF_EVENTS) return;
  _ranked_map_events.push_back(event);
}

void MainAttempt::tick(double delta) {
  if (!_session) return;
  _session->tick(delta);
  // The session's tick can raise signals that end or drop the attempt or change the screen, so
  // both are checked again before the board and review are fed.
  if (!_session || _services.ui().screen() != "game") return;
  _services.board().update_session(*_session);
  _services.review().sample_live(*_session);
}

// Accepts an array whose first two entries are numbers; further entries are ignored and fractions
// are cut off, so [2.0, 3.7] gives row 2, column 3. Anything else gives a default cell rather than
// an error.
GridCell MainAttempt::_cell(const Json& value) {
  if (value.is_array() && value.size() >= 2 && value[0].is_number() && value[1].is_number()) {
    return {static_cast<int>(value[0].get<double>()), static_cast<int>(value[1].get<double>())};
  }
  return {};
}

// ---------------------------------------------------------------- beginning

void MainAttempt::_begin_planning() {
  if (_builds.native_board_purpose() == "preview") return;
  _builds.set_reusable_preview(0);
  if (!begin_session()) return;
  // Forgotten only after a new attempt exists: when begin_session refuses, the earlier reservation
  // is left untouched.
  _online._forget_ordinary_score_attempt();
  const std::string& game_mode = _maps.game_mode();
  if (_testing_custom_map || !ModeCatalog::has_map_leaderboard(game_mode)) return;
  if (!_ranked_map_ticket.empty() || !_session) return;
  const Json& level = _session->level();
  const std::string id = json::get_text(level, "id");
  if (json::get_text(level, "development_status") != "campaign" || id.empty()) return;
  const int64_t revision = _maps._campaign_catalog_revision();
  // The disabled check counts only when the catalogue revision is negative. With a revision of 0
  // or more, the reservation call alone decides.
  if (revision < 0 && _online._map_ranked_disabled(id)) return;
  if (_online._reserve_ordinary_score_attempt(ModeCatalog::map_board_key(id, game_mode),
                                              revision)) {
    // This has to follow begin_session, which resets the flag to false. Recording starts only when
    // a reservation was obtained.
    _record_ordinary_map = true;
  }
}

// Checks that the map may be played, then builds the session, opens its log, adopts it and starts
// planning. A refusal happens before anything of the current attempt is touched, so the session
// already held survives it.
bool MainAttempt::begin_session() {
  const std::string& game_mode = _maps.game_mode();
  if (!_maps._mode_available(game_mode)) {
    _services.ui().show_modes();
    return false;
  }
  const int index = _maps.current_level_index();
  if (index < 0 || static_cast<size_t>(index) >= _maps.levels().size()) return false;
  // The lock is checked only when coming from the preview screen, and not for a ranked ticket or a
  // test drive. A begin from another screen skips it.
  if (_ranked_map_ticket.empty() && !_testing_custom_map && _services.ui().screen() == "preview" &&
      !_maps._level_open(index)) {
    _maps.show_level_selection();
    return false;
  }
  Json level = _maps.planning_level(index, _services.board().level());

  auto attempt = std::make_unique<VelmorSession>(level, true);
  // Outside ranked play the roads' one switch (the one the server's reservation follows too);
  // under a ticket, the ticket's score model alone.
  bool pace = _ranked_map_ticket.empty()
                  ? _online._campaign_pace_enabled()
                  : json::get_text(_ranked_map_ticket, "score_model") == MapPerformance::PACE_MODEL;
  // Whatever the switch or the ticket says, pace stays off on a map that is not a campaign map and
  // during a test drive.
  attempt->set_campaign_pace_enabled(pace && is_campaign(level) && !_testing_custom_map);

  // The proof is emptied and the new log opened before the session is adopted and planning begins,
  // so whatever begin_planning sets off is recorded under the new attempt.
  _ranked_map_events = Json::array();
  _record_ordinary_map = false;
  _session_logger.start_session(level, game_mode, _testing_custom_map);
  adopt_session(std::move(attempt));
  _show_large_map_for_planning();

  _session->begin_planning();
  // Starting to plan can run handlers that remove the session. The answer is still true, since an
  // attempt was created.
  if (!_session) return true;
  _log_session_state("planning_started");
  _services.board().set_suggested_route_visible(false);
  // Framing done by hand is left alone, and so is the overview that _show_large_map_for_planning
  // may have just switched on.
  if (!_services.board().manual_map_framing() && !_services.board().navigation_overview()) {
    _focus_camera_for_next_leg();
  }
  _services.ui().show_game(*_session, index);
  _services.board().update_session(*_session);
  return true;
}

// ---------------------------------------------------------------- the play screen's requests

void MainAttempt::_queue_move(GridCell direction) {
  if (!_session) return;
  const size_t before = _session->queue().size();
  apply_move(SessionMove::Op::QUEUE, direction);
  // Growth of the queue, not the move's result, decides on the pulse and the log entry: going from
  // 3 moves to 4 gives both, staying at 3 gives neither.
  if (!_session || _session->queue().size() <= before) return;
  AndroidHaptics::arrow();
  _session_logger.record("movement_queued",
                         Json{{"tick", _session->sim_tick()},
                              {"direction", cell_json(direction)},
                              {"queue_size", static_cast<int64_t>(_session->queue().size())}});
}

void MainAttempt::_execute_order() {
  if (!_session) return;
  // The same rule the session applies: what happens before the launch happens exactly when the
  // launch will be taken, and the proof's go is written only when it was.
  if (_session->can_execute_order()) {
    Json directions = Json::array();
    // The directions are copied before GO is applied, because the queue is not certain to hold
    // them once the launch has been taken.
    for (GridCell move : _session->queue()) directions.push_back(cell_json(move));
    _session_logger.record("order_executed",
                           Json{{"tick", _session->sim_tick()}, {"directions", directions}});
    _services.review().before_order(*_session);
    // The link may never have been set, and calling an empty std::function throws, so it is tested
    // before it is called.
    if (_links.car_camera_enabled && _links.car_camera_enabled()) {
      _services.board().set_navigation_overview(false);
      _focus_camera_for_next_leg();
      _services.board().set_drive_camera(true);
    }
  }
  MoveResult result = apply_move(SessionMove::Op::GO);
  if (!result.taken() || !_session) return;
  _log_session_state("order_started");
  // A taken launch may already have left the driving phase by the time it returns, so the pulse
  // and launch sound depend on the phase now.
  if (_session && _session->phase() == SessionPhase::DRIVING) {
    AndroidHaptics::pulse(false);
    _services.audio().play_launch();
  }
}

void MainAttempt::_undo() {
  if (!_session) return;
  const size_t before = _session->queue().size();
  apply_move(SessionMove::Op::UNDO);
  // Undoing with nothing queued changes no size, so it makes no cue and no log entry.
  if (!_session || _session->queue().size() >= before) return;
  if (_services.has_audio()) _services.audio().play_cue("queue_undo");
  _session_logger.record("queue_undo",
                         Json{{"tick", _session->sim_tick()},
                              {"queue_size", static_cast<int64_t>(_session->queue().size())}});
}

void MainAttempt::_clear_queue() {
  if (!_session) return;
  // Remembered before the move, since afterwards an emptied queue looks the same as one that was
  // empty all along.
  const bool had_moves = !_session->queue().empty();
  apply_move(SessionMove::Op::CLEAR);
  if (!_session || !had_moves || !_session->queue().empty()) return;
  if (_services.has_audio()) _services.audio().play_cue("queue_clear");
  _session_logger.record("queue_cleared", Json{{"tick", _session->sim_tick()}});
}

void MainAttempt::_pause_game() {
  if (!_session || _services.ui().screen() != "game") return;
  // The continue offer cannot be paused; the request is dropped and the session stays as it is.
  if (_session->phase() == SessionPhase::IR_CONTINUE) return;
  _session->set_paused(true);
  if (!_session) return;
  _session_logger.record("paused", Json{{"tick", _session->sim_tick()}});
  _services.ui().show_pause();
}

void MainAttempt::_resume_game() {
  if (!_session) return;
  _session->set_paused(false);
  if (!_session) return;
  _session_logger.record("resumed", Json{{"tick", _session->sim_tick()}});
  _services.ui().show_game(*_session, _maps.current_level_index());
}

// ---------------------------------------------------------------- changes of the session

void MainAttempt::_session_changed() {
  if (!_session) return;
  VelmorSession& s = *_session;
  const bool on_game = _services.ui().screen() == "game";

  if (s.collision_count() > _last_haptic_collision_count && on_game) AndroidHaptics::pulse(true);
  // Renewed even off the play screen: a collision that happens there gives no pulse, and gives no
  // late one when the player returns.
  _last_haptic_collision_count = s.collision_count();

  // A paused drive counts as not driving, so the drive camera, the moving vehicle and the engine
  // sound all stop together.
  const bool driving = s.phase() == SessionPhase::DRIVING && !s.paused();
  _services.board().set_drive_camera(driving);
  _services.board().set_vehicle_moving(driving);
  if (_services.has_audio()) _services.audio().set_engine_active(driving);

  const bool new_event = s.event_sequence() != _last_audio_event_sequence;
  const bool new_checkpoint = s.reached_checkpoints().size() > _last_audio_checkpoint_count;
  const bool new_step = s.history().size() > _last_audio_history_size;
  // Step, event and checkpoint cues are held back at a final phase, where end_session plays the
  // delivery sound.
  const bool terminal = is_final(s.phase());
  const bool blocked = s.shield_block_count() > _last_audio_shield_blocks;
  if (_services.has_audio()) {
    // A shield block takes the place of the event's own cue. If several events arrived since the
    // last change, only the newest one is heard.
    if (blocked && !terminal) {
      _services.audio().play_cue("shield_block");
    } else if (new_event && !terminal) {
      const std::string& type = s.last_event_type();
      if (type == "pickup") {
        _services.audio().play_pickup(s.last_event_kind());
      } else if (type == "trap") {
        _services.audio().play_trap();
      } else if (type == "hazard") {
        if (s.last_event_kind() == "barricade") {
          _services.audio().play_collision();
        } else {
          _services.audio().play_trap();
        }
      } else if (type == "collision") {
        _services.audio().play_collision();
      }
    }
    // A checkpoint replaces the step sound, and so do an event or a block. Stepping onto a pickup
    // that is no checkpoint therefore plays the pickup cue alone.
    if (new_checkpoint && !terminal) {
      _services.audio().play_checkpoint();
    } else if (new_step && !terminal && !new_event && !blocked) {
      // A turn needs an earlier heading that differs: going from (0, 1) to (1, 0) is a turn, while
      // the first step of an attempt is not.
      bool turned = !_last_audio_heading.is_zero() && _last_audio_heading != s.heading();
      _services.audio().play_step(turned);
    }
  }
  if (new_step) _last_audio_heading = s.heading();
  _last_audio_event_sequence = s.event_sequence();
  _last_audio_checkpoint_count = s.reached_checkpoints().size();
  _last_audio_history_size = s.history().size();
  _last_audio_shield_blocks = s.shield_block_count();

  // Planning again after a drive (at a stop, or where the order ran out) is framed the way the
  // first planning was.
  const bool planning_again =
      s.phase() == SessionPhase::PLANNING && _last_camera_phase == SessionPhase::DRIVING;
  _last_camera_phase = s.phase();
  // Runs before the camera focus below, which is skipped once the overview is on.
  if (planning_again) _show_large_map_for_planning();

  _services.board().update_session(s);
  _services.review().capture_state(s);
  if (!driving && !_services.board().navigation_overview()) _focus_camera_for_next_leg();
  if (on_game) _services.ui().update_game(s);
  _log_session_state("state_changed");
}

// Writes at most one kind of record per call: new events first, otherwise a new cell, otherwise a
// new phase. If cell and phase change together, only cell_reached is written, with the new phase
// inside its snapshot. If nothing changed, nothing is written.
void MainAttempt::_log_session_state(const std::string& source) {
  if (!_session) return;
  const VelmorSession& s = *_session;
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
      Json entry = snapshot;
      entry["message"] = event.value("message", Json(""));
      entry["event_type"] = event.value("type", Json(""));
      entry["event_kind"] = event.value("kind", Json(""));
      entry["event_sequence"] = event.value("sequence", Json(0));
      // The snapshot shows the session as it is now, while an event in the batch may be older. Its
      // own values replace the snapshot's wherever it carries them.
      for (const char* key : {"tick", "position", "lives", "score", "fuel", "orders_left"}) {
        if (event.contains(key)) entry[key] = event[key];
      }
      _session_logger.record("game_event", entry);
    }
    _last_logged_event_sequence = s.event_sequence();
  } else if (s.position() != _last_logged_position) {
    _session_logger.record("cell_reached", snapshot);
  } else if (phase != _last_logged_phase) {
    _session_logger.record("phase_changed", snapshot);
  }
  _last_logged_position = s.position();
  _last_logged_phase = phase;
}

void MainAttempt::_show_large_map_for_planning() {
  if (!_session || _services.board().manual_map_framing()) return;
  const Json& level = _session->level();
  // One long side is enough: a 7 by 4 map gets the overview, a 6 by 6 map does not. A missing size
  // counts as 0.
  if (json::get_int(level, "rows", 0) >= 7 || json::get_int(level, "cols", 0) >= 7) {
    _services.board().set_navigation_overview(true);
  }
}

// The focus spans the vehicle and its next target: the first checkpoint in the level's order that
// is not yet reached, otherwise the goal, otherwise the last cell of the route. With the first of
// two checkpoints reached, the second is the target.
void MainAttempt::_focus_camera_for_next_leg() {
  if (!_session) return;
  const Json& level = _session->level();
  GridCell target;
  if (level.contains("goal")) {
    target = _cell(level["goal"]);
  } else {
    const Json& route = json::get_array(level, "route");
    if (!route.empty()) target = _cell(route.back());
  }
  for (const Json& checkpoint : json::get_array(level, "checkpoints")) {
    // A checkpoint may be an object holding its cell under "at" or the bare cell itself.
    GridCell at = _cell(checkpoint.is_object() ? checkpoint.value("at", Json()) : checkpoint);
    if (!_session->reached_checkpoints().count(at)) {
      target = at;
      break;
    }
  }
  _services.board().set_overview_focus(_session->position(), target);
}

// ---------------------------------------------------------------- the end

void MainAttempt::_session_finished(bool won, const std::string& reason) {
  if (!_session) return;
  // A copy, not a reference: it is read again after end_session, whose signals may already have
  // replaced the session.
  const Json level = _session->level();
  const bool campaign = json::get_text(level, "development_status") == "campaign";
  const bool counted = won && !_testing_custom_map && _ranked_map_ticket.empty() && campaign;
  int64_t chapter = 0;
  if (counted && _maps.game_mode() == ModeCatalog::CLASSIC) {
    Json completed = json::get_array(_maps._progress_for_mode(), "completed");
    // Worked out before end_session records the win, so the completed list does not yet hold what
    // this win adds.
    chapter = FeedbackChapters::newly_completed(_maps.levels(), _maps._mode_order(), completed,
                                                _maps.current_level_index(),
                                                ShellMaps::CAMPAIGN_CHAPTER_SIZE);
  }
  // Read before end_session, because handlers of the finished proof may give the reservation up.
  const bool reserved = _online._holds_ordinary_score_attempt();
  end_session(won, reason);
  if (counted && !reserved) {
    // The order decides which message wins: a map with ranking disabled says so even to a player
    // who is not signed in.
    if (_online._map_ranked_disabled(json::get_text(level, "id"))) {
      _show_map_rank_status("COMP_LOCAL_UNAVAILABLE");
    } else if (!_online._signed_in()) {
      _show_map_rank_status("COMP_LOCAL_LOGIN");
    } else {
      _show_map_rank_status("COMP_SCORE_LOCAL");
    }
  }
  // The offer is marked only for a newly completed chapter, and the feedback screen opens only if
  // that marking succeeds.
  if (chapter > 0 && FeedbackChapters::mark_first_offer(
                         _online.active_profile_local_id(), chapter,
                         files::user_data_dir() / std::string(FeedbackChapters::FILE_NAME))) {
    _online._show_feedback(chapter);
  }
}

void MainAttempt::end_session(bool won, const std::string& reason) {
  if (!_session) return;
  VelmorSession& s = *_session;
  if (won) {
    _services.audio().play_delivery_complete();
  } else {
    _services.audio().play_delivery_failed();
  }
  // Writes the last events still unlogged, so they stand before the closing record. Both must come
  // before the log is closed.
  _log_session_state("session_finished");
  _session_logger.record("session_finished", Json{{"tick", s.sim_tick()},
                                                  {"won", won},
                                                  {"reason", reason},
                                                  {"score", s.official_score()},
                                                  {"fuel", s.fuel()},
                                                  {"lives", s.lives()},
                                                  {"items", s.collectibles_found()}});
  _session_logger.close();

  if (won && !_testing_custom_map && _ranked_map_ticket.empty()) {
    int64_t stars = json::get_int(VelmorSession::evaluate_stars(&s), "stars", 0);
    std::string id = PlayerAccess::level_key(_maps.levels(), _maps.current_level_index());
    const std::string level_id = json::get_text(s.level(), "id");
    // The level's own id wins; the key made from the map's position in the list serves only when
    // the level has none.
    if (!level_id.empty()) id = level_id;
    _maps.record_win(id, s.official_score(), stars, s.seconds_left(), s.fuel());
  }
  _services.ui().show_result(won, reason, s);
  // A lost attempt hands on no proof, and showing the result may itself have removed the session.
  if (!won || !_session) return;
  if (!_ranked_map_ticket.empty()) {
    apply_move(SessionMove::Op::FINISH);
    // Taken after FINISH so the proof includes it, and copied so that a handler which begins a new
    // attempt, emptying the list, cannot change what is being delivered.
    const Json events = _ranked_map_events;
    ranked_map_finished.emit(json::get_text(_ranked_map_ticket, "run_id"), events);
  } else if (_record_ordinary_map && !_testing_custom_map) {
    apply_move(SessionMove::Op::FINISH);
    // Cleared only after FINISH, since _rank_map_event would otherwise drop that event, and before
    // the signal, so the handlers already find recording ended.
    _record_ordinary_map = false;
    const Json events = _ranked_map_events;
    ordinary_map_finished.emit(events);
  }
}

}  // namespace velmor
