// The per-frame work of the main controller, the board's visibility rule, the city backdrop
// behind the home menu, raw input before the controls see it, and the application's pause and
// focus notifications.

#include <algorithm>

#include "domain/game_session.h"
#include "engine/core/input_event.h"
#include "engine/core/scene_tree.h"
#include "main.h"

namespace velmor {
namespace {

// The empty name in some lists matches a UI that has no screen yet.
bool one_of(const std::string& screen, std::initializer_list<std::string_view> names) {
  return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return n == screen; });
}

}  // namespace

void Main::process(double delta) {
  // Until the start-up has finished, no step of the frame runs, not even the play time count.
  if (!_runtime_initialized) return;
  _sample_playtime(delta);
  _check_weekly_challenge();
  const std::string screen = ui().screen();
  // A waiting catalogue is taken in only on screens that hold no open map, and not while one is
  // being opened. Replacing the list moves indices, and a map on its way could then turn into
  // another one. Otherwise the update stays pending and is tried again on the next frame.
  if (_catalog_update_pending && !_opening_web_map && _preparation_cover == 0 &&
      !_competition_open() && !_endless_open() &&
      one_of(screen, {"menu", "modes", "selection", ""})) {
    _apply_campaign_catalog_update();
    _queue_campaign_redraw();
  }
  _update_native_board_visibility();
  // On touch in a web page, _present_city_menu switches the board off for the menu. This switches
  // it on again once a screen that needs it is up. The screen is asked for anew because the steps
  // above may have changed it.
  if (_web_touch && !board().visible() &&
      !one_of(ui().screen(),
              {"menu", "modes", "options", "selection", "endless_routes", "logs", ""})) {
    board().set_visible(true);
    board().set_processing(true);
  }
  if (_web_diagnostics) {
    _diag_elapsed += delta;
    if (_diag_elapsed >= DIAGNOSTICS_PERIOD) {
      // Set back to zero instead of reduced by the period: a very long frame gives one sample, not
      // a burst of late ones.
      _diag_elapsed = 0.0;
      sample_web_diagnostics();
    }
  }
  // Leaving here stops the session's clock while one of these screens covers the game.
  if (_endless_open() || _competition_open()) return;
  // A replay takes the whole frame, so the live session does not advance behind it.
  if (attempt_review().playing()) {
    attempt_review().tick(delta);
    return;
  }
  // A gesture begun while the map could move must not outlive that state, for example when
  // planning ends with a finger still down.
  if (map_navigation().gesture_active() && !_map_can_gesture()) map_navigation().cancel();
  apply_map_reset_visibility();
  if (!session) return;
  session->tick(delta);
  // The tick may end the attempt or lead to another screen, so both are checked again before the
  // session is used.
  if (!session || ui().screen() != "game") return;
  board().update_session(*session);
  attempt_review().sample_live(*session);
}

void Main::apply_map_reset_visibility() {
  bool shown = _map_can_gesture() && board().manual_map_framing();
  // This runs each frame, so the UI is called only when the answer changes.
  if (_map_reset_shown == shown) return;
  _map_reset_shown = shown;
  ui().show_map_reset(shown);
}

void Main::sample_web_diagnostics() {
  Json sample{{"screen", ui().screen()}};
  // The page clock at the first menu sample is sent once. Being taken on a sampling step, it can
  // lag the menu's appearance by up to one period.
  if (!_web_menu_marked && ui().screen() == "menu") {
    _web_menu_marked = true;
    sample["menu"] = device().page_clock_ms();
  }
  device().page_merge_stats(sample);
}

void Main::_on_application_paused(bool paused) {
  _playtime_in_background = paused;
  if (paused) _playtime_checkpoint();
}

void Main::_on_focus_changed(bool focused) {
  _window_focused = focused;
  // Play time is saved on losing focus even before the start-up is done, whereas the refreshes on
  // regaining it wait for the runtime.
  if (!focused) {
    _playtime_checkpoint();
    return;
  }
  if (!_runtime_initialized) return;
  _refresh_rotation_tip();
  _refresh_catalog_sync();
  if (ui().visible() && ui().screen() == "menu") _refresh_home_profile();
}

bool Main::_map_can_gesture() const {
  const std::string screen = ui().screen();
  if (screen == "preview") return true;
  // During play the map can be moved only while planning and not paused. The preview above needs
  // no session.
  return screen == "game" && session && session->phase() == SessionPhase::PLANNING &&
         !session->paused();
}

void Main::_recenter_map_overview() { board().recenter_overview(); }

// ---------------------------------------------------------------- the board's visibility

void Main::_update_native_board_visibility() {
  if (!_uses_progressive_board()) return;
  const std::string screen = ui().screen();
  const bool overlay = !ui().visible() || _competition_open() || _endless_open();
  // A build belongs to the screen that asked for it. Once that screen is left or covered, its
  // claim is given up, so that it cannot show its board elsewhere.
  if (!_native_board_purpose.empty() && (overlay || screen != _native_board_origin)) {
    _cancel_native_board();
  }
  if (overlay || one_of(screen, {"modes", "selection", "endless_routes", "logs"})) {
    if (board().visible() || board().processing()) _set_native_board_visible(false);
    return;
  }
  // A named purpose means a build is under way, and its coroutine decides when the board may be
  // seen. Showing it here would reveal a half-built map.
  if (_native_board_purpose.empty() && one_of(screen, {"game", "pause", "result", "editor"}) &&
      !board().visible()) {
    _set_native_board_visible(true);
  }
}

// ---------------------------------------------------------------- the city behind the menu

Json Main::city_showcase_level(const Json& levels) {
  if (!levels.is_array() || levels.empty()) return Json::object();
  const Json* best = nullptr;
  size_t best_styles = 0;
  for (const Json& level : levels) {
    if (json::get_text(level, "theme") != "city") continue;
    // A level that names no lighting counts as a day level.
    if (json::get_text(level, "lighting", "day") != "day") continue;
    size_t styles = json::get_array(level, "wall_styles").size();
    // The strict comparison keeps the first of equals: with 3, 5 and 5 wall styles, the second
    // level wins. If no daytime city exists, the first level in the list serves.
    if (!best || styles > best_styles) {
      best = &level;
      best_styles = styles;
    }
  }
  return best ? *best : levels[0];
}

Json Main::_city_showcase_level() const { return city_showcase_level(levels()); }

bool Main::_present_city_menu(bool enabled, bool portrait) {
  // No city is drawn behind the menu on touch in a web page. False tells the caller that there is
  // no backdrop.
  if (_web_touch && enabled) {
    board().set_visible(false);
    board().set_processing(false);
    return false;
  }
  Json showcase = enabled ? _city_showcase_level() : Json::object();
  if (enabled && !showcase.empty()) {
    // The board still holds this very city, so it is shown at once without a build. The whole
    // level is compared, so an edited map under the same id is built again.
    if (_native_board_purpose.empty() && board().level() == showcase &&
        _native_displayed_menu_level == showcase) {
      _set_native_board_visible(true);
      return board().set_city_menu_composition(true, portrait);
    }
    if (_uses_progressive_board()) {
      // The menu may ask repeatedly while its city is being built. A claim already made for the
      // menu is left to finish, and false means not ready yet.
      if (_native_board_purpose != "menu") {
        _cancel_native_board();
        const uint64_t serial = ++_native_board_serial;
        _native_board_purpose = "menu";
        _native_board_origin = "menu";
        _set_native_board_visible(false);
        // The level and the serial are captured by value, as both must outlast this call. The tree
        // is checked when the deferred call runs, since Main may have left it by then.
        call_deferred([this, showcase, serial] {
          if (tree()) tree()->start(_prepare_native_menu(showcase, serial), this);
        });
      }
      return false;
    }
    // Without the progressive board a build happens at once, so it is skipped when the board
    // already shows a map with this id.
    if (json::get_text(showcase, "id") != json::get_text(board().level(), "id")) {
      board().show_level(showcase);
    }
  }
  return board().set_city_menu_composition(enabled, portrait);
}

Task<void> Main::_prepare_native_menu(Json level, uint64_t serial) {
  // The claim is lost once a newer one raises the serial or the menu is no longer in view. It is
  // tested after each wait, because anything may have happened meanwhile.
  auto claim_lost = [this, serial] {
    return serial != _native_board_serial || ui().screen() != "menu" || !ui().visible();
  };
  co_await next_frame();
  if (claim_lost()) co_return;
  bool built = co_await board().show_level_incremental(level);
  if (!built) {
    // Only the current holder may clear the purpose. A build overtaken by another would otherwise
    // wipe the newer claim.
    if (serial == _native_board_serial) {
      _native_board_purpose.clear();
      _native_board_origin.clear();
    }
    co_return;
  }
  if (claim_lost()) co_return;
  _native_board_purpose.clear();
  _native_board_origin.clear();
  // Remembered so that the next return to the menu can take the short way in _present_city_menu.
  _native_displayed_menu_level = level;
  if (board().set_city_menu_composition(true, viewport_portrait())) {
    _set_native_board_visible(true);
    ui().reveal_prepared_city_menu();
  }
}

// ---------------------------------------------------------------- raw input

void Main::input(const InputEvent& event) {
  // Focus and size changes are dealt with before the checks below, so they get through during the
  // start-up and under a cover.
  switch (event.type) {
    case InputEventType::FOCUS_IN:
      _on_focus_changed(true);
      return;
    case InputEventType::FOCUS_OUT:
      _on_focus_changed(false);
      return;
    case InputEventType::WINDOW_RESIZED:
      map_navigation().cancel();
      return;
    default:
      break;
  }
  SceneTree* scene = tree();
  if (!scene) return;
  // Input is swallowed here, so a click cannot reach controls under the preparation cover.
  if (!_runtime_initialized || _preparation_cover != 0) {
    scene->set_input_as_handled();
    return;
  }
  // Left unhandled on purpose of the flow: these screens receive the event through the controls.
  if (_endless_open() || _competition_open()) return;
  if (attempt_review().playing()) {
    // Pointer events go on to the replay's controls, while keys are all consumed, so none of them
    // can steer the attempt behind it.
    if (event.type != InputEventType::KEY) return;
    if (event.pressed && !event.echo) {
      if (event.key == Key::ESCAPE) {
        attempt_review().close();
      } else if (event.key == Key::SPACE) {
        attempt_review().pause();
      }
    }
    scene->set_input_as_handled();
    return;
  }
  if (session && session->phase() == SessionPhase::IR_CONTINUE) return;
  if (map_navigation().handle(event)) {
    scene->set_input_as_handled();
    return;
  }
  if (key_map_move(event)) scene->set_input_as_handled();
}

bool Main::key_map_move(const InputEvent& event) {
  // Key repeats are ignored, so holding a key down queues one move.
  if (event.type != InputEventType::KEY || !event.pressed || event.echo) return false;
  if (!session || ui().screen() != "game") return false;
  GridCell move;
  switch (event.key) {
    case Key::UP:
    case Key::W:
      // Cells are given as row and column, with rows growing downwards: up is {-1, 0} and right is
      // {0, 1}.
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
  audio().play_arrow();
  _queue_move(move);
  return true;
}

void Main::unhandled_input(const InputEvent& event) {
  // The event is marked as handled only if a shortcut took it.
  if (_handle_shortcut(event) && tree()) tree()->set_input_as_handled();
}

}  // namespace velmor
