// The start-up of the main controller: the intro once per process, the preparation cover with
// its four steps, and the runtime initialisation that loads settings, catalogue and progress and
// hands them to the screens.

#include "main.h"

#include "engine/core/files.h"
#include "engine/core/scene_tree.h"
#include "engine/core/user_args.h"
#include "engine/platform/platform.h"
#include "persistence/settings_file.h"

namespace velmor {
namespace {

bool g_startup_shown = false;

}  // namespace

Main::Main(FileDialogService& dialogs) : MainMapEditor(dialogs) {}

Main::~Main() { _ui_connections.clear(); }

bool Main::startup_shown() { return g_startup_shown; }
void Main::reset_startup_shown() { g_startup_shown = false; }

bool Main::_preparation_enabled() const {
  return !run_facts().web_build && !run_facts().headless && !has_user_arg("--no-preparacao");
}

int Main::_begin_preparation(const std::string& caption, int total) {
  int cover = covers().open_preparation_cover();
  _preparation_cover = cover;
  covers().set_preparation_step(cover, caption, 0, total);
  return cover;
}

void Main::_set_preparation_step(int cover, const std::string& caption, int completed, int total) {
  if (cover != 0 && cover == _preparation_cover) {
    covers().set_preparation_step(cover, caption, completed, total);
  }
}

void Main::_end_preparation(int cover) {
  if (cover == 0 || cover != _preparation_cover) return;
  _preparation_cover = 0;
  covers().close_preparation_cover(cover);
}

Task<void> Main::drawn_frame() {
  co_await frame_drawn();
  co_await next_frame();
}

bool Main::viewport_portrait() const {
  if (!platform()) return false;
  glm::ivec2 size = platform()->window_size();
  return size.y > size.x;
}

// ---------------------------------------------------------------- entering the scene

void Main::enter_tree() {
  if (!_preparation_enabled()) _initialize_runtime();
  _open_startup();
}

void Main::_open_startup() {
  if (g_startup_shown || run_facts().headless || run_facts().web_build) {
    _after_startup_intro();
    return;
  }
  auto once = std::make_shared<bool>(false);
  std::weak_ptr<void> life = life_token();
  bool opened = covers().open_startup_intro([this, once, life] {
    if (*once || life.expired()) return;
    *once = true;
    _after_startup_intro();
  });
  if (opened) {
    g_startup_shown = true;
  } else {
    _after_startup_intro();
  }
}

void Main::_after_startup_intro() {
  if (_preparation_enabled()) {
    if (tree()) tree()->start(_prepare_startup(), this);
  } else {
    _open_entry_or_menu();
  }
}

Task<void> Main::_prepare_startup() {
  int cover = _begin_preparation("Preparando o Velmor…", STARTUP_STEPS);
  co_await drawn_frame();
  _initialize_runtime();
  _set_preparation_step(cover, "Preparando interface e animações…", 1, STARTUP_STEPS);
  co_await ui().prepare_loading_visuals();
  _set_preparation_step(cover, "Preparando sons e música…", 2, STARTUP_STEPS);
  if (has_audio()) co_await audio().prepare_for_loading();
  _set_preparation_step(cover, "Preparando modelos, texturas e materiais…", 3, STARTUP_STEPS);
  co_await next_frame();
  Json showcase = _city_showcase_level();
  if (!showcase.empty()) {
    bool built = co_await board().show_level_incremental(showcase);
    if (built) {
      _native_displayed_menu_level = showcase;
      board().set_city_menu_composition(true, viewport_portrait());
      _set_native_board_visible(true);
      co_await drawn_frame();
    }
  }
  _open_entry_or_menu();
  co_await drawn_frame();
  _set_preparation_step(cover, "Tudo pronto", STARTUP_STEPS, STARTUP_STEPS);
  _end_preparation(cover);
}

void Main::_open_entry_or_menu() {
  if (run_facts().headless && !has_user_arg("--show-entry")) {
    ui().show_menu();
    return;
  }
  if (_resume_saved_session()) {
    ui().show_menu();
    return;
  }
  _open_competition("entry");
}

// ---------------------------------------------------------------- runtime initialisation

void Main::_initialize_runtime() {
  if (_runtime_initialized) return;
  _map_warm_fx_enabled = !has_user_arg("--no-map-warm-fx");
  if (run_facts().web_build) {
    _web_touch = device().page_touch_viewport();
    _web_diagnostics = device().page_has_diagnostics();
  }

  // Saves killed before their rename left their temporary files; none of a live game is touched.
  files::remove_stale_temporaries(files::user_data_dir());
  _load_user_settings();
  _load_levels();
  _load_progress();

  car_camera_enabled = board().set_car_camera_preference(car_camera_enabled);
  ui().set_car_camera_enabled(car_camera_enabled);
  ui().set_levels(levels());
  ui().set_device_profile(device_profile);
  ui().set_android_orientation(android_orientation);
  ui().set_language(language);
  _editor_templates = levels();
  ui().set_editor_templates(_editor_templates);

  ShellUiProviders providers;
  providers.menu_summary = [this] { return _home_summary(); };
  providers.android_rotation_locked = [this] { return _is_android_rotation_locked(); };
  providers.city_menu_presenter = [this](bool enabled, bool portrait) {
    return _present_city_menu(enabled, portrait);
  };
  providers.developer_tools = [this] { return can_access_developer_tools(); };
  providers.atelier_access = [this] { return can_access_atelier(); };
  providers.campaign_grant = [this](int index, const std::string& mode) {
    return _campaign_granted(index, mode);
  };
  providers.phase_tip_profile = [this] { return active_profile_local_id(); };
  providers.mode_status = [this](const std::string& mode) { return _mode_status(mode); };
  ui().set_providers(std::move(providers));

  // A catalogue the sync already holds (a cached revision, or the structure of the packaged
  // exclusive-mode maps) replaces the packaged list before the first screen asks for it.
  if (_campaign_catalog_update()) {
    _catalog_update_pending = true;
    _apply_campaign_catalog_update();
  }
  _refresh_catalog_sync();

  _connect_ui();
  ShellGestureCallbacks gestures;
  gestures.can_gesture = [this] { return _map_can_gesture(); };
  gestures.available_at = [this](glm::vec2 point) { return ui().map_gesture_available_at(point); };
  gestures.move_map = [this](glm::vec2 from, glm::vec2 to, double zoom) {
    return board().move_map_under_fingers(from, to, zoom);
  };
  gestures.tap_vehicle = [this](glm::vec2 point) { board().tap_traffic_vehicle(point); };
  map_navigation().configure(std::move(gestures));

  _apply_android_orientation();
  std::error_code ec;
  if (!run_facts().mobile_build && std::filesystem::exists(settings_path(), ec)) {
    _apply_window_profile();
  }
  _runtime_initialized = true;
}

}  // namespace velmor
