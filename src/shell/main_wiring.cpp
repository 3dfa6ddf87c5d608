// Every request of the game UI connected to its one handler, and the keyboard shortcuts for
// key presses that no control used.

#include "domain/game_session.h"
#include "engine/core/input_event.h"
#include "engine/platform/platform.h"
#include "main.h"

namespace velmor {

// The list is emptied first, so after another call it holds only that call's connections. The
// handlers capture this and look up _online, the services and the attempt when a signal fires, not
// when it is connected, so Main has to outlive the connections.
void Main::_connect_ui() {
  _ui_connections.clear();
  ShellUiSignals& s = _services.ui().signals;
  auto keep = [this](Connection c) { _ui_connections.push_back(std::move(c)); };
  // Menus, modes and maps.
  keep(s.play_requested.connect([this] { _catalog._open_selection(); }));
  // The false is the official_first argument of _open_competition; a request from the UI passes
  // only the section.
  keep(s.competition_requested.connect(
      [this](const std::string& section) { _online->_open_competition(section, false); }));
  keep(s.level_selected.connect([this](int index) { _opener._open_level_from_ui(index); }));
  // Planning is ignored while the phase tip overlay is open, which also blocks the shortcuts
  // below. A test drive begins through the atelier because its map is not an entry of the level
  // list (ShellMaps gives it index -1).
  keep(s.planning_requested.connect([this] {
    if (_services.ui().phase_tip_overlay_open()) return;
    if (_attempt.testing_custom_map()) {
      _atelier._begin_editor_planning();
    } else {
      _attempt._begin_planning();
    }
  }));
  keep(s.game_mode_requested.connect(
      [this](const std::string& mode) { _online->_open_mode(mode); }));
  keep(s.logs_requested.connect([this] { _attempt._show_session_logs(); }));
  // Closing the logs leads to the menu rather than back to the screen they were asked from.
  keep(s.logs_closed.connect([this] { _services.ui().show_menu(); }));
  keep(s.home_presented.connect([this] { _online->_refresh_home_profile(); }));
  // The attempt.
  keep(s.move_requested.connect([this](GridCell delta) { _attempt._queue_move(delta); }));
  // Go, undo, clear, pause, resume and restart reach the same _attempt methods as the keys in
  // _handle_shortcut, but without the screen and session checks made there.
  keep(s.go_requested.connect([this] { _attempt._execute_order(); }));
  keep(s.undo_requested.connect([this] { _attempt._undo(); }));
  keep(s.clear_requested.connect([this] { _attempt._clear_queue(); }));
  keep(s.pause_requested.connect([this] { _attempt._pause_game(); }));
  keep(s.resume_requested.connect([this] { _attempt._resume_game(); }));
  keep(s.restart_requested.connect([this] { _attempt._restart_level(); }));
  keep(s.menu_requested.connect([this] { _attempt._return_to_selection(); }));
  keep(s.pause_home_requested.connect([this] { _attempt._return_from_paused_campaign(); }));
  keep(s.next_requested.connect([this] { _attempt._next_level(); }));
  keep(s.share_delivery_result_requested.connect([this] { _attempt._share_delivery_result(); }));
  // The board's view.
  keep(
      s.car_camera_requested.connect([this](bool enabled) { _settings._set_car_camera(enabled); }));
  // Unlike the car camera, which goes through _settings, the scale, side HUD, HUD band and traffic
  // route requests are handed straight to the board.
  keep(s.map_view_scale_requested.connect(
      [this](double scale) { _services.board().set_mobile_map_scale(scale); }));
  keep(s.map_side_hud_requested.connect(
      [this](double fraction) { _services.board().set_side_hud_fraction(fraction); }));
  keep(s.map_hud_band_requested.connect(
      [this](double top, double bottom) { _services.board().set_hud_band(top, bottom); }));
  keep(s.map_recenter_requested.connect([this] { _recenter_map_overview(); }));
  keep(s.traffic_routes_toggled.connect(
      [this](bool enabled) { _services.board().set_traffic_routes_visible(enabled); }));
  // The attempt replay.
  keep(s.collision_replay_requested.connect([this] { _services.review().open(); }));
  // The replay's controls act on the review service alone; none of them goes through _attempt.
  keep(s.collision_replay_closed.connect([this] { _services.review().close(); }));
  keep(s.collision_replay_seeked.connect(
      [this](double fraction) { _services.review().seek(fraction); }));
  keep(
      s.collision_replay_last_order_requested.connect([this] { _services.review().last_order(); }));
  keep(s.collision_replay_pause_requested.connect([this] { _services.review().pause(); }));
  keep(s.collision_replay_speed_requested.connect([this] { _services.review().cycle_speed(); }));
  keep(s.collision_replay_camera_requested.connect([this] { _services.review().toggle_camera(); }));
  // Preferences.
  keep(s.device_profile_requested.connect(
      [this](const std::string& profile) { _settings._set_device_profile(profile); }));
  keep(s.android_orientation_requested.connect(
      [this](const std::string& orientation) { _settings._set_android_orientation(orientation); }));
  keep(s.language_requested.connect(
      [this](const std::string& locale) { _settings._set_language(locale); }));
  keep(s.endless_card_requested.connect([this](const std::string& action, const Json& route) {
    _online->_endless_action(action, route);
  }));
  // The atelier.
  _atelier._configure_editor_transfer();
  keep(s.editor_requested.connect([this] { _atelier._open_map_editor(); }));
  keep(s.editor_campaign_requested.connect(
      [this](int index) { _atelier._edit_campaign_from_atlas(index); }));
  keep(s.editor_closed.connect([this] { _atelier._close_map_editor(); }));
  // The editing requests carry the map along with the change, so the atelier is handed the map to
  // work on. Load, template and import carry none, since they bring a map in.
  keep(s.editor_cell_requested.connect(
      [this](int row, int col, const std::string& tool, const Json& map) {
        _atelier._edit_map_cell(row, col, tool, map);
      }));
  keep(s.editor_resize_requested.connect([this](int rows, int cols, const Json& map) {
    _atelier._resize_editor_map(rows, cols, map);
  }));
  keep(
      s.editor_save_requested.connect([this](const Json& map) { _atelier._save_editor_map(map); }));
  // Export and import share the transfer object configured above, ahead of these connections.
  keep(s.editor_export_requested.connect(
      [this](const Json& map) { _atelier.editor_transfer().export_map(map); }));
  keep(s.editor_import_requested.connect([this] { _atelier.editor_transfer().import_map(); }));
  keep(s.editor_load_requested.connect(
      [this](const std::string& file) { _atelier._load_editor_map(file); }));
  keep(
      s.editor_play_requested.connect([this](const Json& map) { _atelier._play_editor_map(map); }));
  keep(s.editor_template_requested.connect(
      [this](int index) { _atelier._use_level_template(index); }));
  keep(s.editor_environment_requested.connect([this](const std::string& profile, const Json& map) {
    _atelier._set_editor_environment(profile, map);
  }));
  // The flag is false for undo and true for redo, as in the editor shortcuts below.
  keep(s.editor_history_requested.connect(
      [this](bool redo, const Json& map) { _atelier._restore_editor_change(redo, map); }));
  keep(s.editor_duplicate_requested.connect(
      [this](const Json& map) { _atelier._duplicate_editor_map(map); }));
}

// Returns true only for the editor's undo and redo. The other shortcuts act and still return
// false: P on the "game" screen pauses, yet the caller is told false.
bool Main::_handle_shortcut(const InputEvent& event) {
  // Echoes of a held key are dropped, so holding Backspace calls _undo once.
  if (event.type != InputEventType::KEY || !event.pressed || event.echo) return false;
  // In this phase no shortcut works, not even F11. The session may be null, hence the test before
  // its phase is read.
  if (session() && session()->phase() == SessionPhase::IR_CONTINUE) return false;
  // A cover number other than 0 means preparation is under way, and keys must not change the
  // screens behind it.
  if (!_runtime_initialized || _startup.preparation_cover() != 0) return false;
  ShellUi& ui = _services.ui();
  // With one of these layers open, a key would otherwise act on the game beneath it.
  if (_online->_endless_open() || _online->_competition_open() || ui.phase_tip_overlay_open()) {
    return false;
  }
  const std::string screen = ui.screen();
  const KeyModifiers& mods = event.modifiers;
  // Modifiers are read only in this block. A Ctrl key that matches neither case goes on to the
  // switch, where Ctrl+F11 works as F11 does.
  if (screen == "editor" && mods.ctrl) {
    if (event.key == Key::Z && !mods.shift) {
      ui.request_editor_history(false);
      return true;
    }
    // Ctrl+Shift+Z redoes because the undo test above refuses Shift; Ctrl+Y redoes with or without
    // it.
    if (event.key == Key::Y || (event.key == Key::Z && mods.shift)) {
      ui.request_editor_history(true);
      return true;
    }
  }
  switch (event.key) {
    case Key::F11:
      // Without a platform window the key does nothing.
      if (Platform* window = _services.platform()) window->set_fullscreen(!window->is_fullscreen());
      break;
    case Key::F8:
      _attempt._show_session_logs();
      break;
    case Key::ESCAPE:
    case Key::P:
      // One press takes one branch, so the same key pauses from "game" and resumes from "pause".
      // Only Escape closes the options; P does nothing there.
      if (screen == "pause") {
        _attempt._resume_game();
      } else if (screen == "game") {
        _attempt._pause_game();
      } else if (screen == "options" && event.key == Key::ESCAPE) {
        ui.close_options();
      }
      break;
    case Key::R:
      // Restart also works from the pause screen, unlike the order keys below.
      if (screen == "game" || screen == "pause") _attempt._restart_level();
      break;
    case Key::SPACE:
    case Key::ENTER:
    case Key::KP_ENTER:
      // These keys need both the "game" screen and a session, so Enter on the pause screen neither
      // executes the order nor resumes.
      if (screen == "game" && session()) _attempt._execute_order();
      break;
    case Key::BACKSPACE:
      if (screen == "game" && session()) _attempt._undo();
      break;
    case Key::DELETE:
      // Delete clears the queue, while Backspace goes through _undo.
      if (screen == "game" && session()) _attempt._clear_queue();
      break;
    default:
      break;
  }
  return false;
}

}  // namespace velmor
