#pragma once
// The core link of the main controller `Main`: the state every flow reads (the level list, the
// current map and mode, the attempt, the preferences, the progress), the settings, the level
// catalogue and progress loading, the modes and campaign availability, and the attempt from
// planning to result with its proof events and play log. It answers as an offline game: the
// online answers come from the top link (main.h), which overrides the hooks marked below.
//
// The controller is one object written in links, each built on the previous one:
//   MainEditorHost  what the atelier's link needs, with offline defaults (main_map_editor_host.h)
//   MainCore        this link
//   MainMapEditor   the atelier's controller (main_map_editor.h)
//   Main            start-up, the main loop, map opening, input and the online roads (main.h)
//
// Screens, board, sound, review, gestures, covers and device services are reached through the
// interfaces of main_core_ports.h; set_services() hands in the real ones (or recording
// stand-ins), and each that is not handed in answers as nothing at all would.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/mode_access.h"
#include "domain/move_recording.h"
#include "domain/session_logger.h"
#include "domain/session_move.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "main_core_ports.h"
#include "shell/atelier/main_map_editor_host.h"

namespace velmor {

class Platform;

// Facts of the build and of this run that change what the controller does.
struct ShellRun {
  bool headless = false;
  bool web_build = false;
  bool mobile_build = false;  // a phone or tablet build (Android)
  bool android = false;
  std::string system_locale;  // the system's language, as the platform names it
};

class MainCore : public Node, public MainEditorHost {
 public:
  static constexpr std::string_view LEVELS_PATH = "data/levels.json";
  static constexpr std::string_view SAVE_PATH = "progress.json";
  static constexpr std::string_view SETTINGS_PATH = "settings.cfg";
  static constexpr std::string_view CUSTOM_MAP_DIR = "custom_maps";
  // A proof holds at most this many events; later inputs are not recorded.
  static constexpr size_t MAX_MAP_PROOF_EVENTS = 30000;
  static constexpr int CAMPAIGN_CHAPTER_SIZE = 6;
  // The names of the catalogue notice shown when the packaged catalogue had faults.
  static constexpr std::string_view CATALOG_NOTICE = "LevelCatalogNotice";

  struct Services {
    ShellUi* ui = nullptr;
    ShellBoard* board = nullptr;
    ShellAudio* audio = nullptr;  // none: no sound is asked for
    ShellReview* review = nullptr;
    ShellGestures* gestures = nullptr;
    ShellCovers* covers = nullptr;
    ShellDevice* device = nullptr;
    Platform* platform = nullptr;  // the window; none in a run without one
  };

  MainCore();
  ~MainCore() override;

  void set_services(const Services& services);
  void set_run(ShellRun run) { _run = std::move(run); }
  const ShellRun& run_facts() const { return _run; }
  // The level catalogue file; the packaged "data/levels.json" unless set.
  void set_levels_path(std::filesystem::path path) { _levels_path = std::move(path); }

  // ---- Notifications (answered by the online roads).
  Signal<const std::string&, const Json&> ranked_map_finished;  // run id, proof events
  Signal<const Json&> ordinary_map_finished;                    // proof events

  // ---- Shared state (the editor host's fields are there too: editor_map,
  // testing_custom_map, current_level_index, session).
  Json bundled_exclusive_mode_maps = Json::object();
  Json dev_levels = Json::array();
  Json progress = default_progress();
  std::string language = "pt_BR";
  std::string device_profile = "desktop";
  std::string android_orientation = "landscape";
  std::string game_mode = "classic";
  Json mode_access_rules = Json::object();
  bool car_camera_enabled = true;
  Json ranked_map_ticket = Json::object();
  std::string _pre_rank_mode = "classic";
  VelmorSessionLogger session_logger;

  static Json default_progress();

  const Json& levels() const override { return _levels; }
  const Json& editor_templates() const override { return _editor_templates; }
  // The level list's faults found at loading (reported once, shown to the player as a notice).
  const std::vector<std::string>& catalog_errors() const { return _catalog_errors; }
  const Json& ranked_map_events() const { return _ranked_map_events; }
  bool recording_ordinary_map() const { return _record_ordinary_map; }
  const Json& prepared_campaign_level() const { return _prepared_campaign_level; }

  // ---- Settings.
  void _load_user_settings();
  void _set_language(const std::string& locale);
  virtual void _set_android_orientation(const std::string& value);
  static std::string _normalize_android_orientation(std::string_view value);
  void _apply_android_orientation();
  bool _is_android_rotation_locked() const;
  void _refresh_rotation_tip();
  void _set_device_profile(const std::string& profile);
  void _apply_window_profile();
  void _set_car_camera(bool enabled);
  std::filesystem::path settings_path() const;

  // ---- Catalogue, progress, modes, availability.
  void _load_levels();
  void _load_progress();
  void _save_progress();
  std::filesystem::path progress_path() const;
  void _open_selection();
  ModeAccess::Status _mode_status(const std::string& mode) const;
  bool _mode_available(const std::string& mode) const;
  void _set_game_mode(const std::string& mode);
  Json _progress_for_mode() const;
  // The record that serves a mode: an account's campaign copy for classic while one is active,
  // else the local record.
  Json& _progress_source(const std::string& mode);
  const Json& _progress_source(const std::string& mode) const;
  bool _campaign_level_available(int index, const std::vector<int>& order,
                                 const Json& completed) const;
  // The mode's map order and whether the level at `index` may be opened in the current mode.
  std::vector<int> _mode_order() const;
  bool _level_open(int index) const;
  Json _prepare_campaign_level(int index);
  Json _campaign_level_for_mode(int index) const;
  virtual void _select_level(int index);
  Json _menu_summary() const;
  void _refresh_developer_access();
  void _queue_campaign_redraw();
  void _flush_campaign_redraw(const std::string& origin);
  // Replaces the level list (a campaign catalogue's maps), keeping the editor templates in step.
  void replace_levels(Json levels);
  // The notice that tells the player the packaged catalogue had faults; once per run.
  void _show_catalog_notice();

  // ---- The attempt.
  virtual void _begin_planning();
  void _queue_move(GridCell direction);
  void _execute_order();
  void _undo();
  void _clear_queue();
  void _pause_game();
  void _resume_game();
  void _session_changed();
  virtual void _session_finished(bool won, const std::string& reason);
  void _restart_level();
  void _return_from_paused_campaign();
  void _return_to_selection();
  void _next_level();
  void _focus_camera_for_next_leg();
  // On a large map, planning shows the whole map in the free overview (unless framed by hand).
  void _show_large_map_for_planning();
  void _log_session_state(const std::string& source);
  // Records a proof event for a ranked or scored attempt (never during a test drive, at most
  // MAX_MAP_PROOF_EVENTS).
  void _rank_map_event(const Json& event);
  static GridCell _cell(const Json& value);
  // True when a new attempt was created.
  bool _begin_core_planning();
  void _end_core_attempt(bool won, const std::string& reason);

  // ---- The backdrop builds that share one serial (menu city, preview, restart).
  bool _uses_progressive_board() const;
  void _set_native_board_visible(bool value);
  void _cancel_native_board();
  uint64_t native_board_serial() const { return _native_board_serial; }
  const std::string& native_board_purpose() const { return _native_board_purpose; }

  // ---- Hooks that the top link answers online; these are the offline answers.
  virtual bool _campaign_granted(int /*index*/, const std::string& /*mode*/) const { return false; }
  // An account's campaign progress copy while one is active for the session, else none.
  virtual Json* _account_campaign_progress() { return nullptr; }
  virtual const Json* _account_campaign_progress() const { return nullptr; }
  virtual void _save_account_campaign_progress() {}
  virtual void _refresh_account_progress_if_due() {}
  // Whether the campaign catalogue excludes the map from ranking.
  virtual bool _map_ranked_disabled(const std::string& /*map_id*/) const { return false; }
  // Asks for a score attempt on the map's board; false when none can be held (offline).
  virtual bool _reserve_ordinary_score_attempt(const std::string& /*board_key*/,
                                               int64_t /*catalog_revision*/) {
    return false;
  }
  virtual void _forget_ordinary_score_attempt() {}
  virtual bool _holds_ordinary_score_attempt() const { return false; }
  // A ranked map whose run is left for the competition boards.
  virtual void _leave_ranked_map();
  virtual void _restart_ranked_map() { _leave_ranked_map(); }
  // The competition screens on a section ("entry", "profile", "boards"); offline, the home menu.
  virtual void _open_competition(const std::string& section, bool official_first = false);
  virtual bool _signed_in() const { return active_profile_local_id() != "visitor"; }
  // The competition's feedback question for a chapter completed for the first time.
  virtual void _show_feedback(int64_t /*chapter*/) {}
  // The result card's rank status, translated.
  void _show_map_rank_status(const std::string& key);

  // ---- Roads the editor's link answers (offline here: no editor).
  virtual void _restart_editor_test() {}
  virtual void _leave_editor_test();
  virtual void _refresh_editor_campaign_controls() {}
  // The next map's opening road; the plain one here.
  virtual void _open_level(int index) { _select_level(index); }

  // ---- The services.
  ShellUi& ui() const { return *_ui; }
  ShellBoard& board() const { return *_board; }
  ShellReview& attempt_review() const { return *_review; }
  ShellGestures& map_navigation() const { return *_gestures; }
  ShellCovers& covers() const { return *_covers; }
  ShellDevice& device() const { return *_device; }
  Platform* platform() const { return _platform; }
  bool has_audio() const { return _audio != nullptr; }
  ShellAudio& audio() const { return _audio ? *_audio : _silence; }

  // ---- The editor host's services, answered through the ports.
  std::string ui_screen() const override { return _ui->screen(); }
  void show_map_editor(const Json& map, const std::vector<std::string>& saved,
                       const std::string& status) override {
    _ui->show_map_editor(map, saved, status);
  }
  void set_editor_history_available(bool can_undo, bool can_redo) override {
    _ui->set_editor_history_available(can_undo, can_redo);
  }
  void show_menu() override { _ui->show_menu(); }
  void show_level_selection() override;
  bool phase_tips_need_intro(const Json& level) const override {
    return _ui->phase_tips_need_intro(level);
  }
  void show_preview(const Json& level, int level_index) override {
    _ui->show_preview(level, level_index, false);
  }
  void show_game(VelmorSession& attempt, int level_index) override {
    _ui->show_game(attempt, level_index);
  }
  bool notice_open(const std::string& name) const override { return _ui->notice_open(name); }
  void open_notice(const std::string& name, const std::string& title,
                   const std::string& text) override {
    _ui->open_notice(name, title, text);
  }
  void set_editor_traffic_handler(TrafficCommit commit) override {
    _ui->set_editor_traffic_handler(std::move(commit));
  }
  void set_editor_campaign_publish(PublishRequest publish, bool pending, AdoptSaved adopt_saved,
                                   const std::string& title) override {
    _ui->set_editor_campaign_publish(std::move(publish), pending, std::move(adopt_saved), title);
  }
  void set_editor_campaign_organizer(OrganizerOpen organise, bool busy) override {
    _ui->set_editor_campaign_organizer(std::move(organise), busy);
  }
  void set_editor_publish_status(const std::string& message) override {
    _ui->set_editor_publish_status(message);
  }
  bool open_campaign_organizer(SnapshotProvider load_snapshot, OrganizerSubmit submit,
                               const std::string& draft_name,
                               const std::string& initial_id) override {
    return _ui->open_campaign_organizer(std::move(load_snapshot), std::move(submit), draft_name,
                                        initial_id);
  }
  bool campaign_organizer_open() const override { return _ui->campaign_organizer_open(); }
  void close_campaign_organizer() override { _ui->close_campaign_organizer(); }
  void board_show_level(const Json& level) override { _board->show_level(level); }
  void board_set_suggested_route_visible(bool visible) override {
    _board->set_suggested_route_visible(visible);
  }
  void board_update_session(VelmorSession& attempt) override { _board->update_session(attempt); }
  void play_audio_cue(std::string_view cue) override {
    if (_audio) _audio->play_cue(std::string(cue));
  }
  void start_test_attempt(std::unique_ptr<VelmorSession> test_session) override;
  void drop_session() override;

 protected:
  // The session takes its handlers, the change marks take its current values.
  void adopt_session(std::unique_ptr<VelmorSession> attempt);
  void reset_change_marks();
  // Applies one input through the session's move entry; the proof records it only when taken.
  MoveResult apply_move(SessionMove::Op op, GridCell direction = {});

  Json _levels = Json::array();
  Json _editor_templates = Json::array();
  std::vector<std::string> _catalog_errors;
  bool _catalog_notice_shown = false;

  Json _prepared_campaign_level = Json::object();
  int _prepared_campaign_index = -1;
  std::string _prepared_campaign_mode;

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
  bool _campaign_redraw_queued = false;

  uint64_t _native_board_serial = 0;
  std::string _native_board_purpose;
  std::string _native_board_origin;

 private:
  Task<void> run_restart_build(Json level, uint64_t serial);
  void begin_attempt_after_restart();

  ShellRun _run;
  std::filesystem::path _levels_path;
  std::vector<Connection> _session_connections;
  MoveRecorder _move_recorder;

  ShellUi _silent_ui;
  ShellBoard _silent_board;
  ShellReview _silent_review;
  ShellGestures _silent_gestures;
  ShellCovers _silent_covers;
  ShellDevice _silent_device;
  mutable ShellAudio _silence;
  ShellUi* _ui = &_silent_ui;
  ShellBoard* _board = &_silent_board;
  ShellAudio* _audio = nullptr;
  ShellReview* _review = &_silent_review;
  ShellGestures* _gestures = &_silent_gestures;
  ShellCovers* _covers = &_silent_covers;
  ShellDevice* _device = &_silent_device;
  Platform* _platform = nullptr;
};

}  // namespace velmor
