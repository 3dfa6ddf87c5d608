// The core link's construction, its services, the attempt's session hand-over and the backdrop
// builds that share one serial.

#include "main_core.h"

#include "domain/game_session.h"
#include "engine/ui/translation_server.h"

namespace velmor {

MainCore::MainCore() : Node("Main") {}

MainCore::~MainCore() {
  // The session's handlers point back here: cut them before the members go.
  _session_connections.clear();
}

Json MainCore::default_progress() {
  return Json{{"completed", Json::array()}, {"best_scores", Json::object()}};
}

void MainCore::set_services(const Services& services) {
  _ui = services.ui ? services.ui : &_silent_ui;
  _board = services.board ? services.board : &_silent_board;
  _audio = services.audio;
  _review = services.review ? services.review : &_silent_review;
  _gestures = services.gestures ? services.gestures : &_silent_gestures;
  _covers = services.covers ? services.covers : &_silent_covers;
  _device = services.device ? services.device : &_silent_device;
  _platform = services.platform;
}

// ---------------------------------------------------------------- the attempt's session

void MainCore::adopt_session(std::unique_ptr<VelmorSession> attempt) {
  // The old handlers are cut before the assignment destroys the old session, and a new recorder
  // starts the move record empty. A null attempt is allowed and leaves no session.
  _session_connections.clear();
  session = std::move(attempt);
  _move_recorder = MoveRecorder();
  if (!session) return;
  VelmorSession* current = session.get();
  // The pointer check makes a signal from a session that is no longer the current one do nothing.
  _session_connections.push_back(current->changed.connect([this, current] {
    if (session.get() == current) _session_changed();
  }));
  _session_connections.push_back(
      current->finished.connect([this, current](bool won, const std::string& reason) {
        if (session.get() == current) _session_finished(won, reason);
      }));
  _session_connections.push_back(current->ir_continue_purchased.connect([this](int64_t at_tick) {
    _rank_map_event(SessionMove::of(at_tick, SessionMove::Op::ACCEPT_EXTRA).to_json());
  }));
  reset_change_marks();
}

// Takes what the session already holds as seen: with an event sequence of 5, both sequence marks
// start at 5. The checkpoint count and heading start from zero values instead.
void MainCore::reset_change_marks() {
  if (!session) return;
  _last_audio_event_sequence = session->event_sequence();
  _last_logged_event_sequence = session->event_sequence();
  _last_haptic_collision_count = session->collision_count();
  _last_audio_shield_blocks = session->shield_block_count();
  _last_audio_history_size = session->history().size();
  _last_audio_checkpoint_count = 0;
  _last_audio_heading = {};
  _last_logged_position = session->position();
  _last_logged_phase = std::string(phase_name(session->phase()));
  _last_camera_phase = session->phase();
}

void MainCore::start_test_attempt(std::unique_ptr<VelmorSession> test_session) {
  if (!test_session) return;
  _ranked_map_events = Json::array();
  _record_ordinary_map = false;
  // The level is read here, before the move below empties test_session; a level without game_mode
  // uses the current mode.
  std::string mode = json::get_text(test_session->level(), "game_mode", game_mode);
  session_logger.start_session(test_session->level(), mode, true);
  adopt_session(std::move(test_session));
}

void MainCore::drop_session() {
  _session_connections.clear();
  session.reset();
}

MoveResult MainCore::apply_move(SessionMove::Op op, GridCell direction) {
  if (!session) return {MoveRefusal::ATTEMPT_OVER};
  MoveResult result = _move_recorder.apply(*session, op, direction);
  // Only a taken move has its own event at the back of the recorder, so a refused one adds nothing
  // to the proof.
  if (result.taken()) _rank_map_event(_move_recorder.events().back());
  return result;
}

void MainCore::_rank_map_event(const Json& event) {
  if (testing_custom_map) return;
  // Events count only while a ticket is held or an ordinary map is recorded. At the cap the first
  // 30000 stay and later ones are dropped.
  bool recording = !ranked_map_ticket.empty() || _record_ordinary_map;
  if (!recording || _ranked_map_events.size() >= MAX_MAP_PROOF_EVENTS) return;
  _ranked_map_events.push_back(event);
}

// ---------------------------------------------------------------- backdrop builds

bool MainCore::_uses_progressive_board() const { return !_run.web_build && !_run.headless; }

void MainCore::_set_native_board_visible(bool value) {
  _board->set_visible(value);
  if (_uses_progressive_board()) _board->set_processing(value);
}

void MainCore::_cancel_native_board() {
  // An empty purpose means nothing to cancel, and the serial stays. Otherwise the serial moves on,
  // say from 4 to 5, so work started under 4 no longer matches it. The purpose is cleared before
  // the board is called, so a nested call returns at once.
  if (_native_board_purpose.empty()) return;
  _native_board_purpose.clear();
  _native_board_origin.clear();
  ++_native_board_serial;
  _board->cancel_level_build();
}

// ---------------------------------------------------------------- offline answers

void MainCore::_leave_ranked_map() {
  // With the ticket gone, _rank_map_event no longer takes this run as ranked. The mode is restored
  // and the session dropped before the competition hook, which a derived link may override, opens
  // the next screen.
  ranked_map_ticket = Json::object();
  game_mode = _pre_rank_mode;
  drop_session();
  _open_competition("boards", true);
}

void MainCore::_open_competition(const std::string& /*section*/, bool /*official_first*/) {
  // No competition screens offline: the home menu stands in for them.
  _ui->set_visible(true);
  _ui->show_menu();
}

void MainCore::_leave_editor_test() {
  testing_custom_map = false;
  _ui->show_menu();
}

void MainCore::_show_map_rank_status(const std::string& key) {
  _ui->set_result_rank_status(ui::tr(key));
}

void MainCore::show_level_selection() {
  _ui->set_selected_game_mode(game_mode);
  _ui->show_selection(_progress_for_mode(), _ui->campaign_chapter_for_level(current_level_index));
}

}  // namespace velmor
