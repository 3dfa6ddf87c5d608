#pragma once
// What the main controller asks of the services around it: the game UI, the 3D board, the audio
// director, the attempt review, the map gesture reader, the start-up and loading covers and the
// device. Each is a small interface whose default answers as nothing at all would (no screen,
// no board, silence), so the controller runs headless and in tests with recording stand-ins;
// the scene wires the real objects in through thin adapters.

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "domain/grid_cell.h"
#include "domain/mode_access.h"
#include "engine/core/json_util.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "shell/atelier/main_map_editor_host.h"

namespace velmor {

class VelmorSession;
class Competition;

// Every intention the game UI reports; the controller connects each to its one handler.
struct ShellUiSignals {
  Signal<> play_requested;
  Signal<const std::string&> competition_requested;  // section
  Signal<int> level_selected;
  Signal<> planning_requested;
  Signal<GridCell> move_requested;
  Signal<> go_requested;
  Signal<bool> car_camera_requested;
  Signal<double> map_view_scale_requested;
  Signal<double> map_side_hud_requested;
  Signal<double, double> map_hud_band_requested;  // shares of the height: top bar, bottom bar
  Signal<> undo_requested;
  Signal<> clear_requested;
  Signal<> pause_requested;
  Signal<> resume_requested;
  Signal<> collision_replay_requested;
  Signal<> collision_replay_closed;
  Signal<double> collision_replay_seeked;
  Signal<> collision_replay_last_order_requested;
  Signal<> collision_replay_pause_requested;
  Signal<> collision_replay_speed_requested;
  Signal<> collision_replay_camera_requested;
  Signal<> restart_requested;
  Signal<> menu_requested;
  Signal<> pause_home_requested;
  Signal<> next_requested;
  Signal<> editor_requested;
  Signal<int> editor_campaign_requested;
  Signal<> editor_closed;
  Signal<int, int, const std::string&, const Json&> editor_cell_requested;
  Signal<int, int, const Json&> editor_resize_requested;
  Signal<const Json&> editor_save_requested;
  Signal<const Json&> editor_export_requested;
  Signal<> editor_import_requested;
  Signal<const std::string&> editor_load_requested;
  Signal<const Json&> editor_play_requested;
  Signal<int> editor_template_requested;
  Signal<const std::string&, const Json&> editor_environment_requested;
  Signal<bool, const Json&> editor_history_requested;
  Signal<const Json&> editor_duplicate_requested;
  Signal<> map_recenter_requested;
  Signal<const std::string&> device_profile_requested;
  Signal<const std::string&> android_orientation_requested;
  Signal<const std::string&> language_requested;
  Signal<const std::string&> game_mode_requested;
  Signal<const std::string&, const Json&> endless_card_requested;  // action, route
  Signal<bool> traffic_routes_toggled;
  Signal<> logs_requested;
  Signal<> logs_closed;
  Signal<> home_presented;
  Signal<> share_delivery_result_requested;
};

// The callables the UI asks whenever it builds the screens that need them.
struct ShellUiProviders {
  std::function<Json()> menu_summary;
  std::function<bool()> android_rotation_locked;
  std::function<bool(bool enabled, bool portrait)> city_menu_presenter;
  std::function<bool()> developer_tools;
  std::function<bool()> atelier_access;
  std::function<bool(int index, const std::string& mode)> campaign_grant;
  std::function<std::string()> phase_tip_profile;
  std::function<ModeAccess::Status(const std::string& mode)> mode_status;
};

// The game UI: screen switching, the screens the controller opens and the copies of the
// preferences the screens read. Screen names: "", "menu", "options", "howto", "logs", "modes",
// "endless_routes", "selection", "preview", "game", "pause", "result", "collision_replay",
// "editor".
class ShellUi {
 public:
  virtual ~ShellUi() = default;

  ShellUiSignals signals;

  virtual std::string screen() const { return ""; }
  virtual bool visible() const { return true; }
  virtual void set_visible(bool /*visible*/) {}

  // ---- What the screens read.
  virtual void set_providers(ShellUiProviders /*providers*/) {}
  virtual void set_levels(const Json& /*levels*/) {}
  virtual void set_editor_templates(const Json& /*levels*/) {}
  virtual void set_campaign_chapters(const Json& /*chapters*/) {}
  virtual void set_device_profile(const std::string& /*profile*/) {}
  virtual void set_language(const std::string& /*locale*/) {}
  virtual void set_android_orientation(const std::string& /*orientation*/) {}
  virtual void set_car_camera_enabled(bool /*enabled*/) {}
  virtual void set_selected_game_mode(const std::string& /*mode*/) {}
  virtual int campaign_current_tab() const { return 0; }
  virtual int campaign_chapter_for_level(int /*index*/) const { return 0; }
  virtual bool phase_tip_overlay_open() const { return false; }
  virtual bool phase_tips_need_intro(const Json& /*level*/) const { return false; }
  // Whether a map gesture may start at a screen point (no control catches it there).
  virtual bool map_gesture_available_at(glm::vec2 /*point*/) const { return false; }

  // ---- Menus and options.
  virtual void show_menu() {}
  virtual void update_home_profile(const Json& /*summary*/) {}
  virtual void reveal_prepared_city_menu() {}
  virtual void show_modes() {}
  // A weekly endless page ("hub", "archive" or "route") with the routes answer ({} when none
  // could be loaded), the past route of the route page, and whether a load is under way.
  virtual void show_endless_routes(const std::string& /*page*/, const Json& /*routes*/,
                                   const Json& /*archived*/, bool /*waiting*/) {}
  virtual void show_options() {}
  virtual void close_options() {}
  virtual void refresh_android_rotation_tip() {}
  virtual void show_logs(const Json& /*entries*/, const std::string& /*log_path*/) {}
  // Draws a sample of the UI once so its materials are ready; once per run.
  virtual Task<void> prepare_loading_visuals() { co_return; }

  // ---- A map and its attempt.
  virtual void show_selection(const Json& /*progress_view*/, int /*requested_chapter*/) {}
  virtual void show_preview(const Json& /*level*/, int /*index*/, bool /*preparing*/) {}
  virtual void reveal_prepared_preview() {}
  virtual void show_game(VelmorSession& /*session*/, int /*level_index*/) {}
  virtual void update_game(VelmorSession& /*session*/) {}
  virtual void show_pause() {}
  virtual void show_result(bool /*won*/, const std::string& /*reason*/,
                           VelmorSession& /*session*/) {}
  virtual void set_result_rank_status(const std::string& /*text*/) {}
  // Over the result of the campaign's last map: the campaign is done; its action goes back to
  // the maps (menu_requested).
  virtual void show_campaign_complete() {}
  // The result card's leaderboard status is the server's confirmation of the score.
  virtual bool result_rank_confirmed() const { return false; }
  // Opens the share dialog of the attempt over the result card; false when no card shows or
  // the dialog is already open. `rank_lookup` (may be empty) answers the player's rank.
  virtual bool open_result_share(const Json& /*data*/, std::function<Task<int>()> /*rank_lookup*/) {
    return false;
  }
  virtual void show_map_reset(bool /*shown*/) {}

  // ---- The editor's screen.
  virtual void show_map_editor(const Json& /*map*/, const std::vector<std::string>& /*saved*/,
                               const std::string& /*status*/) {}
  virtual void request_editor_history(bool /*redo*/) {}
  virtual void set_editor_history_available(bool /*can_undo*/, bool /*can_redo*/) {}
  virtual void set_editor_traffic_handler(MainEditorHost::TrafficCommit /*commit*/) {}
  // Empty callbacks withdraw the controls.
  virtual void set_editor_campaign_publish(MainEditorHost::PublishRequest /*publish*/,
                                           bool /*pending*/,
                                           MainEditorHost::AdoptSaved /*adopt_saved*/,
                                           const std::string& /*title*/) {}
  virtual void set_editor_campaign_organizer(MainEditorHost::OrganizerOpen /*organise*/,
                                             bool /*busy*/) {}
  virtual void set_editor_publish_status(const std::string& /*message*/) {}
  virtual bool open_campaign_organizer(MainEditorHost::SnapshotProvider /*load_snapshot*/,
                                       MainEditorHost::OrganizerSubmit /*submit*/,
                                       const std::string& /*draft_name*/,
                                       const std::string& /*initial_id*/) {
    return false;
  }
  virtual bool campaign_organizer_open() const { return false; }
  virtual void close_campaign_organizer() {}
  // The small notice pop-up, by name.
  virtual bool notice_open(const std::string& /*name*/) const { return false; }
  virtual void open_notice(const std::string& /*name*/, const std::string& /*title*/,
                           const std::string& /*text*/) {}
  // A question by name (false while one of that name is open): `answered` gets whether it was
  // confirmed, once. Texts are shown as given.
  virtual bool open_confirmation(const std::string& /*name*/, const std::string& /*title*/,
                                 const std::string& /*text*/, const std::string& /*confirm*/,
                                 const std::string& /*cancel*/,
                                 std::function<void(bool)> /*answered*/) {
    return false;
  }
};

// The 3D board view.
class ShellBoard {
 public:
  virtual ~ShellBoard() = default;

  // Shown, and running its per-frame work and unconsumed input; the two go together where the
  // board is built step by step.
  virtual bool visible() const { return _visible; }
  virtual void set_visible(bool visible) { _visible = visible; }
  virtual bool processing() const { return _processing; }
  virtual void set_processing(bool processing) { _processing = processing; }

  // The level record shown ({} for none), an identity of the built board's root (0 for none)
  // and the environment of the build.
  virtual const Json& level() const { return _level; }
  virtual uint64_t root_identity() const { return 0; }
  virtual std::string current_theme() const { return ""; }
  virtual std::string current_lighting() const { return ""; }
  virtual std::string current_biome() const { return ""; }

  virtual void show_level(const Json& level) { _level = level; }
  // True when the step-by-step build completed; false when cancelled, replaced or failed.
  virtual Task<bool> show_level_incremental(Json level) {
    _level = std::move(level);
    co_return true;
  }
  virtual void cancel_level_build() {}
  virtual Task<void> request_level_prewarm(Json /*level*/) { co_return; }
  virtual void cancel_level_prewarm() {}
  virtual Task<void> warm_gameplay_draw(bool /*include_effects*/, bool /*split_batches*/) {
    co_return;
  }

  virtual void update_session(VelmorSession& /*session*/) {}
  virtual void set_suggested_route_visible(bool /*visible*/) {}
  virtual void set_traffic_routes_visible(bool /*enabled*/) {}
  virtual bool navigation_overview() const { return false; }
  virtual void set_navigation_overview(bool /*active*/) {}
  virtual bool manual_map_framing() const { return false; }
  virtual void recenter_overview() {}
  virtual void set_overview_focus(GridCell /*from*/, GridCell /*to*/) {}
  virtual void set_drive_camera(bool /*active*/) {}
  virtual void set_vehicle_moving(bool /*active*/) {}
  // Answers the preference in force (the web presentation refuses the follow camera).
  virtual bool set_car_camera_preference(bool enabled) { return enabled; }
  virtual bool set_city_menu_composition(bool /*enabled*/, bool /*portrait*/) { return false; }
  virtual void set_mobile_map_scale(double /*scale*/) {}
  virtual void set_side_hud_fraction(double /*fraction_per_side*/) {}
  // Shares of the height the top and bottom bars cover; the map is fitted between them.
  virtual void set_hud_band(double /*top*/, double /*bottom*/) {}
  virtual bool move_map_under_fingers(glm::vec2 /*previous_center*/, glm::vec2 /*next_center*/,
                                      double /*zoom*/) {
    return false;
  }
  virtual void tap_traffic_vehicle(glm::vec2 /*point*/) {}

 private:
  Json _level = Json::object();
  bool _visible = true;
  bool _processing = true;
};

// The audio director: named sounds and cues, the engine loop and the staged loading.
class ShellAudio {
 public:
  virtual ~ShellAudio() = default;

  virtual void play_arrow() {}
  virtual void play_pickup(const std::string& /*kind*/) {}
  virtual void play_trap() {}
  virtual void play_collision() {}
  virtual void play_checkpoint() {}
  virtual void play_launch() {}
  virtual void play_step(bool /*turning*/) {}
  virtual void play_delivery_complete() {}
  virtual void play_delivery_failed() {}
  virtual void play_cue(const std::string& /*cue*/) {}
  virtual void set_engine_active(bool /*active*/) {}
  virtual Task<bool> prepare_for_loading() { co_return true; }
  virtual Task<bool> prepare_stage_audio(std::string /*level_id*/, std::string /*play_mode*/,
                                         int64_t /*challenge*/) {
    co_return true;
  }
};

// The attempt review: recording of the live attempt and its replay.
class ShellReview {
 public:
  virtual ~ShellReview() = default;

  virtual bool playing() const { return false; }
  virtual void tick(double /*delta*/) {}
  virtual void sample_live(VelmorSession& /*session*/) {}
  virtual void capture_state(VelmorSession& /*session*/) {}
  virtual void before_order(VelmorSession& /*session*/) {}
  virtual void open() {}
  virtual void close() {}
  virtual void seek(double /*progress_fraction*/) {}
  virtual void last_order() {}
  virtual void pause() {}
  virtual void cycle_speed() {}
  virtual void toggle_camera() {}
};

// The map gesture reader: pans, pinches and taps on the board.
struct ShellGestureCallbacks {
  std::function<bool()> can_gesture;
  std::function<bool(glm::vec2)> available_at;
  std::function<bool(glm::vec2, glm::vec2, double)> move_map;
  std::function<void(glm::vec2)> tap_vehicle;
};

struct InputEvent;

class ShellGestures {
 public:
  virtual ~ShellGestures() = default;

  virtual void configure(ShellGestureCallbacks /*callbacks*/) {}
  // True when the reader used the event.
  virtual bool handle(const InputEvent& /*event*/) { return false; }
  virtual bool gesture_active() const { return false; }
  virtual void cancel() {}
};

// The full-screen overlays that hide work: the start-up intro, the preparation cover (a caption
// and a bar) and the web map-loading cover. A cover is named by a number, 0 for none.
class ShellCovers {
 public:
  virtual ~ShellCovers() = default;

  // Plays the intro and calls `finished` once when it ends; false when it cannot be shown.
  virtual bool open_startup_intro(std::function<void()> /*finished*/) { return false; }
  virtual int open_preparation_cover() { return ++_last_cover; }
  virtual void set_preparation_step(int /*cover*/, const std::string& /*caption*/,
                                    int /*completed*/, int /*total*/) {}
  virtual void close_preparation_cover(int /*cover*/) {}
  virtual int open_web_map_loading(int /*tip_index*/) { return ++_last_cover; }
  virtual void close_web_map_loading(int /*cover*/) {}

 private:
  int _last_cover = 0;
};

// How the endless screen opens: for a ranked ticket, or on a weekly route (empty for local
// play) in the classic or the non-stop variant, current or archived.
struct EndlessOpening {
  Json ticket = Json::object();
  Json route = Json::object();
  bool continuous = false;
  bool archived = false;
  // The competition controller that sends a weekly run; none offline (local practice).
  Competition* controller = nullptr;
  // A ranked run's result: its run id and journal events, once.
  std::function<void(const std::string&, const Json&)> ranked_finished;
};

// The endless screen over the game UI: made when it opens and freed when it closes. The silent
// stand-in opens nothing.
class ShellEndless {
 public:
  virtual ~ShellEndless() = default;

  // Opens the screen; `closed` is called once, when it closes, with whether the player left
  // for the home menu. False when a screen is open already or none can be made.
  virtual bool open(const EndlessOpening& /*opening*/,
                    std::function<void(bool exit_to_home)> /*closed*/) {
    return false;
  }
  virtual bool is_open() const { return false; }
  // The window lost the focus or the system paused the game: a run under way pauses.
  virtual void focus_lost() {}
  // The answer to a ranked run's submission, for its result card.
  virtual void show_ranked_status(const std::string& /*message*/) {}
  // What play time reads while the screen is open: its state, whether the run is non-stop and
  // the serial of the run staged last (0 before the first).
  virtual std::string state() const { return ""; }
  virtual bool continuous() const { return false; }
  virtual int64_t run_serial() const { return 0; }
};

// Device services without a desktop equivalent: screen orientation and the rotation lock on
// Android, the page's flags, storage and statistics in the web build. Desktop answers
// "unavailable" plainly.
class ShellDevice {
 public:
  virtual ~ShellDevice() = default;

  // "sensor_landscape", "portrait" or "sensor".
  virtual void set_screen_orientation(const std::string& /*orientation*/) {}
  // The system's "accelerometer_rotation" setting; -1 when it cannot be read.
  virtual int rotation_setting() const { return -1; }
  virtual bool page_touch_viewport() const { return false; }
  virtual bool page_has_diagnostics() const { return false; }
  virtual double page_render_scale() const { return 1.0; }
  virtual void page_store(const std::string& /*key*/, const std::string& /*value*/) {}
  // Merges the record into the page's statistics object.
  virtual void page_merge_stats(const Json& /*values*/) {}
  // Milliseconds since the page started.
  virtual int64_t page_clock_ms() const { return 0; }
};

}  // namespace velmor
