#pragma once
// The top link of the main controller `Main`: the start-up (intro, preparation cover, runtime
// initialisation), the main loop with the city backdrop behind the menu, the four roads that open
// a map, raw input and the keyboard shortcuts, the wiring of the game UI's requests, and the
// online roads. Where the lower links answer as an offline game, this link answers with what the
// online services say; until those services are handed in it keeps the offline answers.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>

#include "shell/atelier/main_map_editor.h"

namespace velmor {

struct InputEvent;

class Main : public MainMapEditor {
 public:
  static constexpr std::string_view STARTUP_INTRO_SCENE = "scenes/startup_intro";
  static constexpr int STARTUP_STEPS = 4;
  static constexpr int MAP_STEPS = 3;
  static constexpr double DIAGNOSTICS_PERIOD = 0.75;

  explicit Main(FileDialogService& dialogs = platform_file_dialogs());
  ~Main() override;

  // The intro is shown once per run of the process, whatever scene is made after it.
  static bool startup_shown();
  static void reset_startup_shown();  // a new process, as far as the intro knows

  // ---- Start-up.
  bool _preparation_enabled() const;
  int _begin_preparation(const std::string& caption, int total);
  void _set_preparation_step(int cover, const std::string& caption, int completed, int total);
  void _end_preparation(int cover);
  void _initialize_runtime();
  void _open_startup();
  void _after_startup_intro();
  Task<void> _prepare_startup();
  virtual void _open_entry_or_menu();
  bool runtime_initialized() const { return _runtime_initialized; }
  int preparation_cover() const { return _preparation_cover; }

  // ---- The main loop, the city backdrop, application notifications.
  void _on_application_paused(bool paused);
  void _on_focus_changed(bool focused);
  bool in_background() const { return _playtime_in_background || !_window_focused; }
  bool _map_can_gesture() const;
  bool _present_city_menu(bool enabled, bool portrait);
  Json _city_showcase_level() const;
  static Json city_showcase_level(const Json& levels);
  void _update_native_board_visibility();
  void _recenter_map_overview();
  const Json& displayed_menu_level() const { return _native_displayed_menu_level; }

  // ---- Opening a map.
  void _open_level_from_ui(int index);
  bool opening_web_map() const { return _opening_web_map; }
  // Where "--loading-diagnostics" prints its line (standard output unless set).
  void set_loading_output(std::ostream* out) { _loading_output = out; }
  const Json& last_loading_timings() const { return _last_loading_timings; }

  // ---- The catalogue from the server.
  void _queue_campaign_catalog_update() { _catalog_update_pending = true; }
  void _apply_campaign_catalog_update();
  bool catalog_update_pending() const { return _catalog_update_pending; }
  int64_t _campaign_catalog_revision() const override { return _active_catalog_revision; }

  // ---- Wiring and keys.
  void _connect_ui();
  // The keyboard table for key presses that no control used; true when the key was taken.
  bool _handle_shortcut(const InputEvent& event);

  // ---- What the top link replaces in the lower links.
  void _select_level(int index) override;
  void _begin_planning() override;
  void _session_finished(bool won, const std::string& reason) override;
  void _set_android_orientation(const std::string& value) override;
  void _return_to_atlas_after_editor() override;
  void _open_map_editor() override;
  void _refresh_map_editor(const std::string& message = "") override;
  void _restart_editor_test() override;
  void _leave_editor_test() override;
  void _refresh_editor_campaign_controls() override;
  void _open_level(int index) override;

  // ---- The home summary and the competition's local views.
  Json _home_summary() const;
  std::string _campaign_map_name(const std::string& id) const;
  Json _local_scorecards() const;
  Json _competitive_boards() const;
  void _show_session_logs();

  // ---- Online hooks answered offline until the online services are handed in.
  virtual bool _resume_saved_session() { return false; }
  virtual std::string _profile_name() const;
  virtual Json _profile_stats() const { return Json::object(); }
  virtual std::string _profile_type() const { return ""; }
  virtual bool _competition_open() const { return false; }
  virtual bool _endless_open() const { return false; }
  virtual void _sample_playtime(double /*delta*/) {}
  virtual void _playtime_checkpoint() {}
  virtual void _check_weekly_challenge() {}
  virtual void _refresh_catalog_sync() {}
  virtual void _refresh_home_profile() {}
  // The campaign catalogue the sync holds and has not applied yet, or none.
  struct CatalogUpdate {
    Json maps = Json::array();
    Json chapters = Json::array();
    int64_t revision = -1;
    bool explicit_structure = false;
  };
  virtual std::optional<CatalogUpdate> _campaign_catalog_update() const { return std::nullopt; }
  virtual void _replace_official_catalog(const Json& /*maps*/) {}
  // A mode chosen on the mode list: a map mode opens its level selection; endless its weekly
  // pages, which need the endless screens (the mode list again until they exist).
  virtual void _open_mode(const std::string& mode);
  virtual void _endless_action(const std::string& /*action*/, const Json& /*route*/) {}
  // The result card's share button: the share dialog of the attempt over the card.
  virtual void _share_delivery_result();
  // Answers the player's rank on `board` for a confirmed `score`; none offline.
  virtual std::function<Task<int>()> _share_rank_lookup(const std::string& /*board*/,
                                                        int64_t /*score*/) {
    return {};
  }

 protected:
  void enter_tree() override;
  void process(double delta) override;
  void input(const InputEvent& event) override;
  void unhandled_input(const InputEvent& event) override;

 private:
  // The map's index again after a pending catalogue update, by its id (-1 when gone).
  int look_up_again(int index);
  Task<void> _open_prepared_map(int index);
  void open_native_preview(int index);
  Task<void> _finish_native_preview(Json level, uint64_t serial);
  Task<void> open_web_map(int index);
  Task<void> _prepare_native_menu(Json level, uint64_t serial);
  Task<void> drawn_frame();
  bool viewport_portrait() const;
  bool key_map_move(const InputEvent& event);
  void sample_web_diagnostics();
  void apply_map_reset_visibility();

  bool _runtime_initialized = false;
  int _preparation_cover = 0;
  bool _map_warm_fx_enabled = true;
  bool _web_touch = false;
  bool _web_diagnostics = false;
  double _diag_elapsed = 0.0;
  bool _web_menu_marked = false;
  bool _opening_web_map = false;
  int _web_map_tip_index = 0;
  std::set<std::string> _prepared_map_fx;
  uint64_t _reusable_preview = 0;
  Json _native_displayed_menu_level = Json::object();
  bool _catalog_update_pending = false;
  int64_t _active_catalog_revision = -1;
  bool _playtime_in_background = false;
  bool _window_focused = true;
  std::string _atelier_paused_for;
  std::string _atelier_editor_for;
  std::optional<bool> _map_reset_shown;
  std::ostream* _loading_output = nullptr;
  Json _last_loading_timings = Json::object();
  std::vector<Connection> _ui_connections;
};

}  // namespace velmor
