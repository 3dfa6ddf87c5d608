#pragma once
// The main controller `Main`: one node that owns its concerns as parts and wires them together.
//   MainServices      the screens, board, sound, review, gestures, covers, device and window it
//                     is handed (main_core_ports.h), the run's facts and the node's frame
//   MainOfflineRoads  the online roads (ShellOnlineRoads) as the offline game answers them;
//                     the online services replace it
//   MainSettings      the player's preferences
//   MainCatalog       the level catalogue, the progress file, modes and availability, preparing
//                     a map, the home summary, the server's campaign catalogue
//   MainBackdrop      the board's step-by-step builds and the city behind the menu
//   MainStartup       the intro, the preparation cover and the first screen
//   MainMapOpener     the four roads that open a map
//   MainAttempt       the attempt from planning to result, with its proof events and play log
//   MainMapEditor     the atelier's controller (shell/atelier), which reaches the rest only
//                     through MainEditorHost, answered here
// Main itself runs the frame loop, reads raw input and the keyboard shortcuts, follows the
// window's focus, and connects every request of the game UI to its handler. The parts reach each
// other only through the interfaces they are handed (ShellMaps, ShellBoardBuilds,
// ShellPreparation, ShellOnlineRoads, ShellRoadsHost) and the links Main sets; the operations the
// game scene, the tools and the tests call keep their names here and forward to the parts.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/platform/file_dialog.h"
#include "main_attempt.h"
#include "main_backdrop.h"
#include "main_catalog.h"
#include "main_map_opener.h"
#include "main_services.h"
#include "main_settings.h"
#include "main_startup.h"
#include "shell/atelier/main_map_editor.h"
#include "shell/atelier/main_map_editor_host.h"
#include "shell_online_roads.h"
#include "shell_roads_host.h"

namespace velmor {

struct InputEvent;

class Main : public Node, public MainEditorHost, public ShellRoadsHost {
 public:
  using Services = ShellServices;
  using CatalogUpdate = ShellOnlineRoads::CatalogUpdate;
  // Makes the online roads; the offline answers unless given (tests answer some online).
  using OnlineRoadsFactory =
      std::function<std::unique_ptr<ShellOnlineRoads>(MainServices&, ShellRoadsHost&)>;

  static constexpr std::string_view LEVELS_PATH = MainCatalog::LEVELS_PATH;
  static constexpr std::string_view SAVE_PATH = MainCatalog::SAVE_PATH;
  static constexpr std::string_view SETTINGS_PATH = MainSettings::SETTINGS_PATH;
  static constexpr std::string_view CUSTOM_MAP_DIR = "custom_maps";
  static constexpr size_t MAX_MAP_PROOF_EVENTS = MainAttempt::MAX_MAP_PROOF_EVENTS;
  static constexpr int CAMPAIGN_CHAPTER_SIZE = ShellMaps::CAMPAIGN_CHAPTER_SIZE;
  static constexpr std::string_view CATALOG_NOTICE = MainCatalog::CATALOG_NOTICE;
  static constexpr std::string_view STARTUP_INTRO_SCENE = MainStartup::STARTUP_INTRO_SCENE;
  static constexpr int STARTUP_STEPS = MainStartup::STARTUP_STEPS;
  static constexpr int MAP_STEPS = MainMapOpener::MAP_STEPS;
  static constexpr double DIAGNOSTICS_PERIOD = 0.75;

  explicit Main(FileDialogService& dialogs = platform_file_dialogs(),
                const OnlineRoadsFactory& roads = {});
  ~Main() override;

  void set_services(const Services& services) { _services.set(services); }
  void set_run(ShellRun run) { _services.set_run(std::move(run)); }
  const ShellRun& run_facts() const { return _services.run(); }
  // The level catalogue file; the packaged "data/levels.json" unless set.
  void set_levels_path(std::filesystem::path path) { _catalog.set_levels_path(std::move(path)); }

  static bool startup_shown() { return MainStartup::startup_shown(); }
  static void reset_startup_shown() { MainStartup::reset_startup_shown(); }
  static Json default_progress() { return MainCatalog::default_progress(); }
  static Json city_showcase_level(const Json& levels) {
    return MainBackdrop::city_showcase_level(levels);
  }

  // ---- The parts.
  MainServices& services() { return _services; }
  ShellOnlineRoads& online_roads() { return *_online; }
  MainSettings& settings() { return _settings; }
  MainCatalog& catalog() { return _catalog; }
  MainBackdrop& backdrop() { return _backdrop; }
  MainStartup& startup() { return _startup; }
  MainMapOpener& map_opener() { return _opener; }
  MainAttempt& attempt() { return _attempt; }
  MainMapEditor& atelier() { return _atelier; }

  // ---- Start-up and the runtime.
  void _initialize_runtime();
  bool runtime_initialized() const { return _runtime_initialized; }
  int preparation_cover() const { return _startup.preparation_cover(); }
  void _open_entry_or_menu() { _startup._open_entry_or_menu(); }

  // ---- The main loop, the city backdrop, application notifications.
  void _on_application_paused(bool paused);
  void _on_focus_changed(bool focused);
  bool in_background() const override { return _playtime_in_background || !_window_focused; }
  bool covered() const override { return _startup.preparation_cover() != 0; }
  bool _map_can_gesture() const;
  void _recenter_map_overview();
  const Json& displayed_menu_level() const { return _backdrop.displayed_menu_level(); }
  uint64_t native_board_serial() const { return _backdrop.native_board_serial(); }
  const std::string& native_board_purpose() const { return _backdrop.native_board_purpose(); }

  // ---- Opening a map.
  void _open_level_from_ui(int index) { _opener._open_level_from_ui(index); }
  void _open_level(int index) { _opener._open_level(index); }
  void _select_level(int index) { _opener._select_level(index); }
  bool opening_web_map() const { return _opener.opening_web_map(); }
  // Where "--loading-diagnostics" prints its line (standard output unless set).
  void set_loading_output(std::ostream* out) { _opener.set_loading_output(out); }
  const Json& last_loading_timings() const { return _opener.last_loading_timings(); }

  // ---- Settings.
  void _load_user_settings() { _settings._load_user_settings(); }
  void _set_language(const std::string& locale) { _settings._set_language(locale); }
  void _set_android_orientation(const std::string& value) {
    _settings._set_android_orientation(value);
  }
  bool _is_android_rotation_locked() const { return _settings._is_android_rotation_locked(); }
  void _set_device_profile(const std::string& profile) { _settings._set_device_profile(profile); }
  void _set_car_camera(bool enabled) { _settings._set_car_camera(enabled); }

  // ---- Catalogue, modes, availability, the home summary.
  const std::vector<std::string>& catalog_errors() const { return _catalog.catalog_errors(); }
  void _open_selection() { _catalog._open_selection(); }
  void _set_game_mode(const std::string& mode) override { _catalog._set_game_mode(mode); }
  bool _level_open(int index) const { return _catalog._level_open(index); }
  Json _campaign_level_for_mode(int index) const {
    return _catalog._campaign_level_for_mode(index);
  }
  Json _menu_summary() const { return _catalog._menu_summary(); }
  Json _home_summary() const override { return _catalog._home_summary(); }
  Json _local_scorecards() const { return _catalog._local_scorecards(); }
  Json _competitive_boards() const { return _catalog._competitive_boards(); }
  void _queue_campaign_redraw() override { _catalog._queue_campaign_redraw(); }
  void _queue_campaign_catalog_update() override { _catalog._queue_campaign_catalog_update(); }
  void _apply_campaign_catalog_update() { _catalog._apply_campaign_catalog_update(); }
  bool catalog_update_pending() const { return _catalog.catalog_update_pending(); }

  // ---- The attempt.
  void _begin_planning() { _attempt._begin_planning(); }
  void _queue_move(GridCell direction) { _attempt._queue_move(direction); }
  void _execute_order() { _attempt._execute_order(); }
  void _undo() { _attempt._undo(); }
  void _clear_queue() { _attempt._clear_queue(); }
  void _pause_game() { _attempt._pause_game(); }
  void _resume_game() { _attempt._resume_game(); }
  void _restart_level() { _attempt._restart_level(); }
  void _return_from_paused_campaign() { _attempt._return_from_paused_campaign(); }
  void _return_to_selection() { _attempt._return_to_selection(); }
  void _next_level() { _attempt._next_level(); }
  void _share_delivery_result() { _attempt._share_delivery_result(); }
  void _show_session_logs() { _attempt._show_session_logs(); }
  const Json& ranked_map_events() const { return _attempt.ranked_map_events(); }
  bool recording_ordinary_map() const { return _attempt.recording_ordinary_map(); }

  // ---- The atelier.
  void _open_map_editor() { _atelier._open_map_editor(); }
  void _play_editor_map(const Json& map_data, bool show_intro = true) {
    _atelier._play_editor_map(map_data, show_intro);
  }

  // ---- Wiring and keys.
  void _connect_ui();
  // The keyboard table for key presses that no control used; true when the key was taken.
  bool _handle_shortcut(const InputEvent& event);

  // ---- MainEditorHost: what the atelier's controller reaches (main_hosts.cpp).
  bool can_access_atelier() const override;
  bool can_access_developer_tools() const override;
  std::string active_profile_local_id() const override;
  std::string _atelier_denial_key() const override;
  std::filesystem::path user_data_dir() const override;
  const Json& levels() const override;
  const Json& editor_templates() const override;
  void set_current_level_index(int index) override;
  int64_t _campaign_catalog_revision() const override;
  bool testing_custom_map() const override;
  void set_testing_custom_map(bool testing) override;
  VelmorSession* session() const override;
  void start_test_attempt(std::unique_ptr<VelmorSession> test_session) override;
  void drop_session() override;
  std::string ui_screen() const override;
  void show_map_editor(const Json& map, const std::vector<std::string>& saved,
                       const std::string& status) override;
  void set_editor_history_available(bool can_undo, bool can_redo) override;
  void set_editor_traffic_handler(TrafficCommit commit) override;
  void set_editor_campaign_publish(PublishRequest publish, bool pending, AdoptSaved adopt_saved,
                                   const std::string& title) override;
  void set_editor_campaign_organizer(OrganizerOpen organise, bool busy) override;
  void set_editor_publish_status(const std::string& message) override;
  void show_menu() override;
  void show_level_selection() override;
  bool phase_tips_need_intro(const Json& level) const override;
  void show_preview(const Json& level, int level_index) override;
  void show_game(VelmorSession& attempt, int level_index) override;
  bool notice_open(const std::string& name) const override;
  void open_notice(const std::string& name, const std::string& title,
                   const std::string& text) override;
  bool open_campaign_organizer(SnapshotProvider load_snapshot, OrganizerSubmit submit,
                               const std::string& draft_name,
                               const std::string& initial_id) override;
  bool campaign_organizer_open() const override;
  void close_campaign_organizer() override;
  void board_show_level(const Json& level) override;
  void board_set_suggested_route_visible(bool visible) override;
  void board_update_session(VelmorSession& attempt) override;
  void play_audio_cue(std::string_view cue) override;
  void _submit_campaign_map(const std::string& id, int64_t expected_revision, const Json& payload,
                            PublishCompleted completed) override;
  Json _campaign_editor_snapshot() const override;
  void _send_editor_catalog(const std::string& method, const std::string& path, const Json& payload,
                            CatalogReply done) override;

  // ---- ShellRoadsHost (with _set_game_mode, the summary and the queues above; main_hosts.cpp).
  bool _mode_available(const std::string& mode) const override {
    return _catalog._mode_available(mode);
  }
  const std::string& game_mode() const override { return _catalog.game_mode(); }
  const Json& local_progress() const override { return _catalog.progress(); }
  const Json& bundled_exclusive_mode_maps() const override {
    return _catalog.bundled_exclusive_mode_maps();
  }
  void begin_ranked_map(const Json& ticket, const std::string& mode, int index) override;
  void end_ranked_run() override { _attempt.end_ranked_run(); }
  const Json& ranked_map_ticket() const override { return _attempt.ranked_map_ticket(); }
  uint64_t session_serial() const override { return _attempt.session_serial(); }
  void _refresh_developer_access() override { _catalog._refresh_developer_access(); }
  void _refresh_player_access() override;
  void cancel_board_work() override;

 protected:
  void enter_tree() override;
  void process(double delta) override;
  void input(const InputEvent& event) override;
  void unhandled_input(const InputEvent& event) override;

 private:
  // Hands each part the links to the others it reaches.
  void link_parts();
  bool key_map_move(const InputEvent& event);
  void sample_web_diagnostics();
  void apply_map_reset_visibility();

  MainServices _services;
  std::unique_ptr<ShellOnlineRoads> _online;
  MainSettings _settings;
  MainCatalog _catalog;
  MainBackdrop _backdrop;
  MainStartup _startup;
  MainMapOpener _opener;
  MainAttempt _attempt;
  MainMapEditor _atelier;

  bool _runtime_initialized = false;
  double _diag_elapsed = 0.0;
  bool _web_menu_marked = false;
  bool _playtime_in_background = false;
  bool _window_focused = true;
  std::optional<bool> _map_reset_shown;
  std::vector<Connection> _ui_connections;
};

}  // namespace velmor
