#pragma once
// The attempt part of the main controller: one attempt from planning to its result. The session
// is created on the map the catalogue prepared; every request of the play screen becomes one
// move through the session's move entry (with its pulse, cue, play-log entry and proof event);
// every change of the session drives the board, sounds, review, HUD and play log; the end
// records the win, shows the result and hands a scored or ranked run's proof on. It also leaves
// an attempt (restart, home, the selection, the next map), shares the result and shows the play
// logs. A test drive's session comes from the atelier through start_test_attempt.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "domain/grid_cell.h"
#include "domain/move_recording.h"
#include "domain/session_logger.h"
#include "domain/session_move.h"
#include "domain/session_phase.h"
#include "engine/core/json_util.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"

namespace velmor {

class ShellBoardBuilds;
class ShellMaps;
class ShellOnlineRoads;
class MainServices;
class VelmorSession;

class MainAttempt {
 public:
  // A proof holds at most this many events; later inputs are not recorded.
  static constexpr size_t MAX_MAP_PROOF_EVENTS = 30000;

  // Where leaving an attempt goes in the other parts.
  struct Links {
    std::function<void(int index)> open_level;  // the next map's opening road
    std::function<void()> restart_test_drive;   // a test drive played again
    std::function<void()> leave_test_drive;     // a test drive ended: back to the atelier
    std::function<bool()> car_camera_enabled;   // the player's follow-camera preference
  };

  MainAttempt(MainServices& services, ShellMaps& maps, ShellOnlineRoads& online,
              ShellBoardBuilds& builds);
  ~MainAttempt();
  MainAttempt(const MainAttempt&) = delete;
  MainAttempt& operator=(const MainAttempt&) = delete;
  void link(Links links) { _links = std::move(links); }

  // ---- Notifications (answered by the online roads).
  Signal<const std::string&, const Json&> ranked_map_finished;  // run id, proof events
  Signal<const Json&> ordinary_map_finished;                    // proof events

  // ---- The attempt's state.
  VelmorSession* session() const { return _session.get(); }
  // Names the attempt held now: raised with every new session (0 before the first).
  uint64_t session_serial() const { return _session_serial; }
  // An editor map is being test-played.
  bool testing_custom_map() const { return _testing_custom_map; }
  void set_testing_custom_map(bool testing) { _testing_custom_map = testing; }
  // The ranked run's ticket ({} outside ranked play).
  const Json& ranked_map_ticket() const { return _ranked_map_ticket; }
  void set_ranked_map_ticket(Json ticket) { _ranked_map_ticket = std::move(ticket); }
  VelmorSessionLogger& session_logger() { return _session_logger; }
  const VelmorSessionLogger& session_logger() const { return _session_logger; }
  const Json& ranked_map_events() const { return _ranked_map_events; }
  bool recording_ordinary_map() const { return _record_ordinary_map; }

  // ---- Beginning, and the play screen's requests.
  // Creates the session on the prepared map and shows the play screen; a campaign map of a
  // mode with a leaderboard also asks for a score attempt. Nothing while the preview's board is
  // still being built.
  void _begin_planning();
  void _queue_move(GridCell direction);
  void _execute_order();
  void _undo();
  void _clear_queue();
  void _pause_game();
  void _resume_game();
  // The attempt on the frame clock, and the board and review following it on the play screen.
  void tick(double delta);

  // ---- Changes of the session and the end.
  void _session_changed();
  void _session_finished(bool won, const std::string& reason);
  void _focus_camera_for_next_leg();
  // On a large map, planning shows the whole map in the free overview (unless framed by hand).
  void _show_large_map_for_planning();
  void _log_session_state(const std::string& source);
  // Records a proof event for a ranked or scored attempt (never during a test drive, at most
  // MAX_MAP_PROOF_EVENTS).
  void _rank_map_event(const Json& event);
  static GridCell _cell(const Json& value);
  // The result card's rank status, translated.
  void _show_map_rank_status(const std::string& key);

  // ---- Leaving an attempt.
  void _restart_level();
  void _return_from_paused_campaign();
  void _return_to_selection();
  void _next_level();
  // A ranked run begins under `ticket`: the mode in force is the one to return to afterwards.
  void begin_ranked_run(Json ticket);
  // The ticket handed back and the mode from before the ranked run restored; no attempt left.
  void end_ranked_run();

  // ---- The result's share card and the play logs.
  void _share_delivery_result();
  void _show_session_logs();

  // ---- The session hand-over. A test drive's session starts the play log with the
  // custom-map flag and records no proof.
  void start_test_attempt(std::unique_ptr<VelmorSession> test_session);
  void drop_session();

 private:
  // The session takes its handlers, the change marks take its current values.
  void adopt_session(std::unique_ptr<VelmorSession> attempt);
  void reset_change_marks();
  // Applies one input through the session's move entry; the proof records it only when taken.
  MoveResult apply_move(SessionMove::Op op, GridCell direction = {});
  // True when a new attempt was created.
  bool begin_session();
  void end_session(bool won, const std::string& reason);
  Task<void> run_restart_build(Json level, uint64_t serial);
  void begin_attempt_after_restart();

  MainServices& _services;
  ShellMaps& _maps;
  ShellOnlineRoads& _online;
  ShellBoardBuilds& _builds;
  Links _links;

  std::unique_ptr<VelmorSession> _session;
  uint64_t _session_serial = 0;
  bool _testing_custom_map = false;
  Json _ranked_map_ticket = Json::object();
  std::string _pre_rank_mode = "classic";
  VelmorSessionLogger _session_logger;
  std::vector<Connection> _session_connections;
  MoveRecorder _move_recorder;

  Json _ranked_map_events = Json::array();
  bool _record_ordinary_map = false;
  int64_t _last_logged_event_sequence = -1;
  int64_t _last_audio_event_sequence = -1;
  int _last_haptic_collision_count = 0;
  int _last_audio_shield_blocks = 0;
  size_t _last_audio_history_size = 0;
  size_t _last_audio_checkpoint_count = 0;
  GridCell _last_audio_heading;
  GridCell _last_logged_position{-9999, -9999};
  std::string _last_logged_phase;
  SessionPhase _last_camera_phase = SessionPhase::PREVIEW;
};

}  // namespace velmor
