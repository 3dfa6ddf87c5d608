/*
 * Decides what the board shows behind the screens and lets several kinds of build take turns on
 * it. A build claims the board with a purpose, an origin screen and a new serial; a cancel or a
 * newer claim raises the serial, and a suspended build compares its own copy before it goes on.
 * The visibility update abandons claims whose screen has gone and hides or shows the board to
 * match. The menu city uses the same claim, built over several frames where the platform allows it
 * and in one call elsewhere.
 */
#include "main_backdrop.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "main_services.h"
#include "shell_maps.h"
#include "shell_online_roads.h"

namespace velmor {
namespace {

bool one_of(const std::string& screen, std::initializer_list<std::string_view> names) {
  return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return n == screen; });
}

}  // namespace

MainBackdrop::MainBackdrop(MainServices& services, ShellOnlineRoads& online, const ShellMaps& maps)
    : _services(services), _online(online), _maps(maps) {}

// ---------------------------------------------------------------- builds that share one serial

bool MainBackdrop::_uses_progressive_board() const {
  return !_services.run().web_build && !_services.run().headless;
}

void MainBackdrop::_set_native_board_visible(bool value) {
  _services.board().set_visible(value);
  // Processing follows visibility only for progressive boards; in web and headless runs this
  // method leaves it as it is.
  if (_uses_progressive_board()) _services.board().set_processing(value);
}

void MainBackdrop::_cancel_native_board() {
  if (_native_board_purpose.empty()) return;
  _native_board_purpose.clear();
  _native_board_origin.clear();
  // Raising the serial is what tells a suspended build that it has lost: one that claimed 7 finds
  // 8 when it resumes and stops. Without a claim the method returns early, so the serial does not
  // move.
  ++_native_board_serial;
  _services.board().cancel_level_build();
}

uint64_t MainBackdrop::claim_native_board(const std::string& purpose, const std::string& origin) {
  const uint64_t serial = ++_native_board_serial;
  _native_board_purpose = purpose;
  _native_board_origin = origin;
  return serial;
}

// The serial stays as it is, so the task that releases its claim can still pass its own serial
// checks afterwards.
void MainBackdrop::release_native_board() {
  _native_board_purpose.clear();
  _native_board_origin.clear();
}

// ---------------------------------------------------------------- the board's visibility

void MainBackdrop::_update_native_board_visibility() {
  if (!_uses_progressive_board()) return;
  ShellBoard& board = _services.board();
  const std::string screen = _services.ui().screen();
  const bool overlay =
      !_services.ui().visible() || _online._competition_open() || _online._endless_open();
  // A claim lives only while its origin screen is showing with nothing over it. A build claimed
  // from "menu" is cancelled as soon as the screen is "selection".
  if (!_native_board_purpose.empty() && (overlay || screen != _native_board_origin)) {
    _cancel_native_board();
  }
  if (overlay || one_of(screen, {"modes", "selection", "endless_routes", "logs"})) {
    if (board.visible() || board.processing()) _set_native_board_visible(false);
    return;
  }
  // An unfinished claim keeps the board hidden here, so a half-built map is not revealed; the
  // build's owner shows it when it is ready.
  if (_native_board_purpose.empty() && one_of(screen, {"game", "pause", "result", "editor"}) &&
      !board.visible()) {
    _set_native_board_visible(true);
  }
}

// ---------------------------------------------------------------- the city behind the menu

Json MainBackdrop::city_showcase_level(const Json& levels) {
  if (!levels.is_array() || levels.empty()) return Json::object();
  const Json* best = nullptr;
  size_t best_styles = 0;
  for (const Json& level : levels) {
    if (json::get_text(level, "theme") != "city") continue;
    // A level that names no lighting counts as a day level.
    if (json::get_text(level, "lighting", "day") != "day") continue;
    size_t styles = json::get_array(level, "wall_styles").size();
    // The strict comparison keeps the earliest level on a tie: with 3, 5 and 5 styles the second
    // one is chosen.
    if (!best || styles > best_styles) {
      best = &level;
      best_styles = styles;
    }
  }
  return best ? *best : levels[0];
}

Json MainBackdrop::_city_showcase_level() const { return city_showcase_level(_maps.levels()); }

bool MainBackdrop::_present_city_menu(bool enabled, bool portrait) {
  ShellBoard& board = _services.board();
  if (_services.web_touch() && enabled) {
    board.set_visible(false);
    board.set_processing(false);
    return false;
  }
  Json showcase = enabled ? _city_showcase_level() : Json::object();
  if (enabled && !showcase.empty()) {
    // The finished city is reused without a build only if the board still holds that very level
    // and it was also the last one prepared for the menu.
    if (_native_board_purpose.empty() && board.level() == showcase &&
        _native_displayed_menu_level == showcase) {
      _set_native_board_visible(true);
      return board.set_city_menu_composition(true, portrait);
    }
    if (_uses_progressive_board()) {
      // The menu may ask again while its city is being built. The existing claim is kept then, and
      // the answer stays false until _prepare_native_menu reveals the result.
      if (_native_board_purpose != "menu") {
        _cancel_native_board();
        const uint64_t serial = claim_native_board("menu", "menu");
        _set_native_board_visible(false);
        // The showcase and serial are captured by copy because this runs after the method has
        // returned. The tree is checked again at that point, as it may have been left in between.
        _services.defer([this, showcase, serial] {
          if (_services.in_tree()) _services.start(_prepare_native_menu(showcase, serial));
        });
      }
      return false;
    }
    if (json::get_text(showcase, "id") != json::get_text(board.level(), "id")) {
      board.show_level(showcase);
    }
  }
  return board.set_city_menu_composition(enabled, portrait);
}

Task<void> MainBackdrop::_prepare_native_menu(Json level, uint64_t serial) {
  // The claim is lost through a newer serial, a change of screen or a hidden UI. It is tested
  // after each wait, since any of these can happen while the coroutine is suspended.
  auto claim_lost = [this, serial] {
    return serial != _native_board_serial || _services.ui().screen() != "menu" ||
           !_services.ui().visible();
  };
  co_await next_frame();
  if (claim_lost()) co_return;
  bool built = co_await _services.board().show_level_incremental(level);
  if (!built) {
    // A failed build clears the claim only if it is still its own; after a cancel the purpose may
    // belong to a newer build.
    if (serial == _native_board_serial) release_native_board();
    co_return;
  }
  if (claim_lost()) co_return;
  release_native_board();
  _native_displayed_menu_level = level;
  if (_services.board().set_city_menu_composition(true, _services.viewport_portrait())) {
    _set_native_board_visible(true);
    _services.ui().reveal_prepared_city_menu();
  }
}

Task<void> MainBackdrop::show_startup_city() {
  Json showcase = _city_showcase_level();
  if (showcase.empty()) co_return;
  bool built = co_await _services.board().show_level_incremental(showcase);
  if (!built) co_return;
  _native_displayed_menu_level = showcase;
  _services.board().set_city_menu_composition(true, _services.viewport_portrait());
  _set_native_board_visible(true);
  co_await MainServices::drawn_frame();
}

}  // namespace velmor
