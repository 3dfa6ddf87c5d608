#pragma once
// The board behind the screens: the builds that share one serial (the menu's city, a preview,
// a restart), which screens show the board, and the city composed behind the home menu.

#include <cstdint>
#include <string>

#include "engine/core/json_util.h"
#include "engine/core/task.h"
#include "shell_board_builds.h"

namespace velmor {

class ShellMaps;
class ShellOnlineRoads;
class MainServices;

class MainBackdrop : public ShellBoardBuilds {
 public:
  MainBackdrop(MainServices& services, ShellOnlineRoads& online, const ShellMaps& maps);

  // ---- ShellBoardBuilds.
  bool _uses_progressive_board() const override;
  void _set_native_board_visible(bool value) override;
  void _cancel_native_board() override;
  uint64_t claim_native_board(const std::string& purpose, const std::string& origin) override;
  void release_native_board() override;
  uint64_t native_board_serial() const override { return _native_board_serial; }
  const std::string& native_board_purpose() const override { return _native_board_purpose; }
  uint64_t reusable_preview() const override { return _reusable_preview; }
  void set_reusable_preview(uint64_t identity) override { _reusable_preview = identity; }

  // The board shows and works on the screens that need it and stops under the others; a build
  // asked from another screen is abandoned.
  void _update_native_board_visibility();

  // ---- The city behind the home menu.
  // The day city with the most wall styles (the first level when there is none).
  static Json city_showcase_level(const Json& levels);
  Json _city_showcase_level() const;
  // The UI's presenter: true when the city is composed behind the menu now.
  bool _present_city_menu(bool enabled, bool portrait);
  const Json& displayed_menu_level() const { return _native_displayed_menu_level; }
  // Builds the showcase city during the start-up and composes it behind the menu.
  Task<void> show_startup_city();

 private:
  Task<void> _prepare_native_menu(Json level, uint64_t serial);

  MainServices& _services;
  ShellOnlineRoads& _online;
  const ShellMaps& _maps;
  uint64_t _native_board_serial = 0;
  std::string _native_board_purpose;
  std::string _native_board_origin;
  uint64_t _reusable_preview = 0;
  Json _native_displayed_menu_level = Json::object();
};

}  // namespace velmor
