// The main controller's construction and the links between its parts, the runtime
// initialisation that loads settings, catalogue and progress and hands them to the screens, the
// per-frame work, raw input before the controls see it, and the application's pause and focus
// notifications.

#include "main.h"

#include <algorithm>
#include <initializer_list>
#include <system_error>

#include "domain/game_session.h"
#include "engine/core/files.h"
#include "engine/core/input_event.h"
#include "engine/core/scene_tree.h"
#include "main_offline_roads.h"

namespace velmor {
namespace {

bool one_of(const std::string& screen, std::initializer_list<std::string_view> names) {
  return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return n == screen; });
}

// Never returns null: an empty factory, or one that returns nothing, falls back to the offline
// roads. The constructor relies on this when it hands *_online to the parts.
std::unique_ptr<ShellOnlineRoads> make_roads(const Main::OnlineRoadsFactory& roads,
                                             MainServices& services, ShellRoadsHost& host) {
  if (roads) {
    if (std::unique_ptr<ShellOnlineRoads> made = roads(services, host)) return made;
  }
  return std::make_unique<MainOfflineRoads>(services, host);
}

}  // namespace

// The initialisers follow the declaration order in the header, because each part takes references
// to earlier ones. The roads receive this object as their host before the catalogue and the
// attempt exist, so they may keep the reference but must not call it while being made.
Main::Main(FileDialogService& dialogs, const OnlineRoadsFactory& roads)
    : Node("Main"),
      _services(*this),
      _online(make_roads(roads, _services, *this)),
      _settings(_services),
      _catalog(_services, *_online),
      _backdrop(_services, *_online, _catalog),
      _startup(_services, *_online),
      _opener(_services, _catalog, _backdrop, _startup),
      _attempt(_services, _catalog, *_online, _backdrop),
      _atelier(*this, dialogs) {
  // Links come last because they join parts in both directions, such as the catalogue to the
  // attempt built after it.
  link_parts();
}

// Drops the UI connections while every part their handlers use still exists.
Main::~Main() { _ui_connections.clear(); }

void Main::link_parts() {
  MainCatalog::Links catalog;
  catalog.end_attempt = [this] {
    // Both steps are needed: without the second, the next attempt would still count as an editor
    // test.
    _attempt.drop_session();
    _attempt.set_testing_custom_map(false);
  };
  catalog.refresh_editor_campaign_controls = [this] {
    _atelier._refresh_editor_campaign_controls();
  };
  _catalog.link(std::move(catalog));

  MainStartup::Links startup;
  // Lets the startup run the initialisation itself when preparation is enabled; enter_tree runs it
  // directly when it is not.
  startup.initialize_runtime = [this] { _initialize_runtime(); };
  startup.build_menu_city = [this] { return _backdrop.show_startup_city(); };
  _startup.link(std::move(startup));

  _opener.link([this] { _attempt._return_to_selection(); });

  MainAttempt::Links attempt;
  attempt.open_level = [this](int index) { _opener._open_level(index); };
  attempt.restart_test_drive = [this] { _atelier._restart_editor_test(); };
  attempt.leave_test_drive = [this] { _atelier._leave_editor_test(); };
  attempt.car_camera_enabled = [this] { return _settings.car_camera_enabled(); };
  _attempt.link(std::move(attempt));
  // A won ranked or scored attempt's proof goes to the roads, which answer on the result card.
  _attempt.ranked_map_finished.connect_forever([this](const std::string& run, const Json& events) {
    _online->_submit_ranked_map(run, events);
  });
  _attempt.ordinary_map_finished.connect_forever(
      [this](const Json& events) { _online->_submit_ordinary_map(events); });
}

// ---------------------------------------------------------------- entering the scene

void Main::enter_tree() {
  // Without preparation the settings, levels and progress must be in place before the first screen
  // opens.
  if (!_startup._preparation_enabled()) _initialize_runtime();
  _startup._open_startup();
}

void Main::_initialize_runtime() {
  // Reached from enter_tree or from the startup's link; a call after completion does nothing.
  if (_runtime_initialized) return;
  _opener.read_arguments();
  _services.read_page_facts();

  // Saves killed before their rename left their temporary files; none of a live game is touched.
  files::remove_stale_temporaries(files::user_data_dir());
  // Loading comes before the block below, which copies the loaded settings and levels into the UI.
  _settings._load_user_settings();
  _catalog._load_levels();
  _catalog._load_progress();

  ShellUi& ui = _services.ui();
  _settings._apply_car_camera();
  ui.set_levels(levels());
  ui.set_device_profile(_settings.device_profile());
  ui.set_android_orientation(_settings.android_orientation());
  ui.set_language(_settings.language());
  _catalog._reset_editor_templates();

  // The providers are called when the UI needs a value, so they give the current state and not a
  // copy from start-up. They capture this object, which must outlive their use.
  ShellUiProviders providers;
  providers.menu_summary = [this] { return _catalog._home_summary(); };
  providers.android_rotation_locked = [this] { return _settings._is_android_rotation_locked(); };
  providers.city_menu_presenter = [this](bool enabled, bool portrait) {
    return _backdrop._present_city_menu(enabled, portrait);
  };
  providers.developer_tools = [this] { return _online->can_access_developer_tools(); };
  providers.atelier_access = [this] { return _online->can_access_atelier(); };
  providers.campaign_grant = [this](int index, const std::string& mode) {
    return _online->_campaign_granted(index, mode);
  };
  providers.phase_tip_profile = [this] { return _online->active_profile_local_id(); };
  providers.mode_status = [this](const std::string& mode) { return _catalog._mode_status(mode); };
  ui.set_providers(std::move(providers));

  // The competition, the syncs and the play-time tracker (nothing offline).
  _online->_start_online_services();
  // A catalogue the sync already holds (a cached revision, or the structure of the packaged
  // exclusive-mode maps) replaces the packaged list before the first screen asks for it.
  if (_online->_campaign_catalog_update()) {
    _catalog._queue_campaign_catalog_update();
    _catalog._apply_campaign_catalog_update();
  }
  _online->_refresh_catalog_sync();

  _connect_ui();
  ShellGestureCallbacks gestures;
  gestures.can_gesture = [this] { return _map_can_gesture(); };
  gestures.available_at = [this](glm::vec2 point) {
    return _services.ui().map_gesture_available_at(point);
  };
  gestures.move_map = [this](glm::vec2 from, glm::vec2 to, double zoom) {
    return _services.board().move_map_under_fingers(from, to, zoom);
  };
  gestures.tap_vehicle = [this](glm::vec2 point) { _services.board().tap_traffic_vehicle(point); };
  _services.gestures().configure(std::move(gestures));

  _settings._apply_android_orientation();
  // With an error code, exists reports a failure as false instead of throwing. A desktop run with
  // no settings file yet therefore keeps the window as it is.
  std::error_code ec;
  if (!run_facts().mobile_build && std::filesystem::exists(_settings.settings_path(), ec)) {
    _settings._apply_window_profile();
  }
  // Set last, since process and input hold back until it is true and would otherwise work with
  // half-loaded parts.
  _runtime_initialized = true;
}

// ---------------------------------------------------------------- the main loop

void Main::process(double delta) {
  if (!_runtime_initialized) return;
  // These two come before the early returns below, so they also run during a review, endless play
  // or the competition.
  _online->_sample_playtime(delta);
  _online->_check_weekly_challenge();
  ShellBoard& board = _services.board();
  const std::string screen = _services.ui().screen();
  // A new catalogue can change the list under an open map, so it waits for a list or menu screen
  // with no cover, map opening, endless run or competition in the way. Until then it stays pending
  // and is tested again each frame.
  if (_catalog.catalog_update_pending() && !_opener.opening_web_map() &&
      _startup.preparation_cover() == 0 && !_online->_competition_open() &&
      !_online->_endless_open() && one_of(screen, {"menu", "modes", "selection", ""})) {
    _catalog._apply_campaign_catalog_update();
    _catalog._queue_campaign_redraw();
  }
  _backdrop._update_native_board_visibility();
  // Runs after the backdrop's own visibility update, so on web touch devices this has the last
  // word: a hidden board is shown again on any screen not listed. The screen is read afresh
  // because the catalogue update above may have changed it.
  if (_services.web_touch() && !board.visible() &&
      !one_of(_services.ui().screen(),
              {"menu", "modes", "options", "selection", "endless_routes", "logs", ""})) {
    board.set_visible(true);
    board.set_processing(true);
  }
  if (_services.web_diagnostics()) {
    _diag_elapsed += delta;
    if (_diag_elapsed >= DIAGNOSTICS_PERIOD) {
      // The excess is dropped, not carried over. With frames of 0.2 s the sum reaches 0.8 on the
      // fourth, one sample is sent, and counting restarts from 0.
      _diag_elapsed = 0.0;
      sample_web_diagnostics();
    }
  }
  // Endless play and the competition take over from here: the attempt, the review and the map
  // gestures get no tick.
  if (_online->_endless_open() || _online->_competition_open()) return;
  ShellReview& review = _services.review();
  // The attempt stands still while a review plays.
  if (review.playing()) {
    review.tick(delta);
    return;
  }
  ShellGestures& gestures = _services.gestures();
  // A gesture can outlive the state that allowed it, for instance when the attempt leaves planning
  // with a finger still down.
  if (gestures.gesture_active() && !_map_can_gesture()) gestures.cancel();
  apply_map_reset_visibility();
  _attempt.tick(delta);
}

void Main::apply_map_reset_visibility() {
  bool shown = _map_can_gesture() && _services.board().manual_map_framing();
  // The optional starts empty and so equals neither value: the first call always tells the UI, and
  // later ones only when the answer changes.
  if (_map_reset_shown == shown) return;
  _map_reset_shown = shown;
  _services.ui().show_map_reset(shown);
}

void Main::sample_web_diagnostics() {
  Json sample{{"screen", _services.ui().screen()}};
  // The page clock is recorded once, at the first sample taken on the menu. As sampling is
  // periodic, the mark can trail the menu's appearance by about one period.
  if (!_web_menu_marked && _services.ui().screen() == "menu") {
    _web_menu_marked = true;
    sample["menu"] = _services.device().page_clock_ms();
  }
  _services.device().page_merge_stats(sample);
}

void Main::_on_application_paused(bool paused) {
  // Stored on resume as well, because in_background combines it with the window focus. Only going
  // to the background saves the play time.
  _playtime_in_background = paused;
  if (!paused) return;
  _online->_playtime_checkpoint();
  _services.endless().focus_lost();
}

void Main::_on_focus_changed(bool focused) {
  _window_focused = focused;
  if (!focused) {
    _online->_playtime_checkpoint();
    return;
  }
  // Focus can return before settings and catalogue are loaded, and the refreshes below need them.
  if (!_runtime_initialized) return;
  _settings._refresh_rotation_tip();
  _online->_refresh_catalog_sync();
  if (_services.ui().visible() && _services.ui().screen() == "menu") {
    _online->_refresh_home_profile();
  }
}

// Decides whether fingers may move the map: always in the preview, but in a game only while an
// unpaused attempt is planning. The gestures, their cancelling in process and the map reset button
// all follow this one answer.
bool Main::_map_can_gesture() const {
  const std::string screen = _services.ui().screen();
  if (screen == "preview") return true;
  const VelmorSession* attempt = _attempt.session();
  return screen == "game" && attempt && attempt->phase() == SessionPhase::PLANNING &&
         !attempt->paused();
}

void Main::_recenter_map_overview() { _services.board().recenter_overview(); }

// ---------------------------------------------------------------- raw input

void Main::input(const InputEvent& event) {
  // Window events are dealt with ahead of every guard below, so the focus flag stays right even
  // under the preparation cover. They are not marked as handled.
  switch (event.type) {
    case InputEventType::FOCUS_IN:
      _on_focus_changed(true);
      return;
    case InputEventType::FOCUS_OUT:
      _on_focus_changed(false);
      return;
    case InputEventType::WINDOW_RESIZED:
      // The fingers' earlier points belong to the old window size.
      _services.gestures().cancel();
      return;
    default:
      break;
  }
  SceneTree* scene = tree();
  if (!scene) return;
  // Everything is swallowed here, so a press cannot reach a control behind the cover.
  if (!_runtime_initialized || _startup.preparation_cover() != 0) {
    scene->set_input_as_handled();
    return;
  }
  // Returns without marking the event, which leaves it to the controls of those screens.
  if (_online->_endless_open() || _online->_competition_open()) return;
  ShellReview& review = _services.review();
  if (review.playing()) {
    // Pointer events pass on to the controls during a review, but every key stops here, including
    // releases and repeats that do nothing. Otherwise Space or Escape would also reach the
    // shortcuts.
    if (event.type != InputEventType::KEY) return;
    if (event.pressed && !event.echo) {
      if (event.key == Key::ESCAPE) {
        review.close();
      } else if (event.key == Key::SPACE) {
        review.pause();
      }
    }
    scene->set_input_as_handled();
    return;
  }
  // In this phase neither gestures nor movement keys are taken; the event goes on to the controls.
  if (session() && session()->phase() == SessionPhase::IR_CONTINUE) return;
  // Gestures see the event first; the movement keys get only what they leave.
  if (_services.gestures().handle(event)) {
    scene->set_input_as_handled();
    return;
  }
  if (key_map_move(event)) scene->set_input_as_handled();
}

bool Main::key_map_move(const InputEvent& event) {
  // Repeats are ignored, so holding a key down queues one move and each further move needs a new
  // press.
  if (event.type != InputEventType::KEY || !event.pressed || event.echo) return false;
  if (!session() || _services.ui().screen() != "game") return false;
  // The first number is the row and the second the column, with rows growing downwards: Up from
  // row 4, column 2 leads to row 3, column 2.
  GridCell move;
  switch (event.key) {
    case Key::UP:
    case Key::W:
      move = {-1, 0};
      break;
    case Key::DOWN:
    case Key::S:
      move = {1, 0};
      break;
    case Key::LEFT:
    case Key::A:
      move = {0, -1};
      break;
    case Key::RIGHT:
    case Key::D:
      move = {0, 1};
      break;
    default:
      return false;
  }
  _services.audio().play_arrow();
  _attempt._queue_move(move);
  return true;
}

void Main::unhandled_input(const InputEvent& event) {
  // Marked as handled only if a shortcut took the key; the tree is checked because the shortcut
  // may have run without one.
  if (_handle_shortcut(event) && tree()) tree()->set_input_as_handled();
}

}  // namespace velmor
