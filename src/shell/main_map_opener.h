#pragma once
// Opening a map by one of four roads: under the preparation cover (the desktop game), step by
// step behind the preview ("--no-preparacao"), at once (headless, the web page), or behind the
// web map-loading cover (a touch page). The covered road measures its steps and prints them
// with "--loading-diagnostics".

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <set>
#include <string>

#include "engine/core/json_util.h"
#include "engine/core/task.h"

namespace velmor {

class ShellBoardBuilds;
class ShellMaps;
class ShellPreparation;
class MainServices;

class MainMapOpener {
 public:
  static constexpr int MAP_STEPS = 3;

  MainMapOpener(MainServices& services, ShellMaps& maps, ShellBoardBuilds& builds,
                ShellPreparation& preparation);
  // Where a road that cannot build its board goes back to.
  void link(std::function<void()> return_to_selection) {
    _return_to_selection = std::move(return_to_selection);
  }
  // Reads "--no-map-warm-fx" (when the runtime starts).
  void read_arguments();

  // The map the player chose on the level selection, by the road of this run.
  void _open_level_from_ui(int index);
  // The next map's opening road.
  void _open_level(int index);
  // The plain opening, after the catalogue the server sent meanwhile.
  void _select_level(int index);

  bool opening_web_map() const { return _opening_web_map; }
  // Where "--loading-diagnostics" prints its line (standard output unless set).
  void set_loading_output(std::ostream* out) { _loading_output = out; }
  const Json& last_loading_timings() const { return _last_loading_timings; }

 private:
  // The map's index again after a pending catalogue update, by its id (-1 when gone).
  int look_up_again(int index);
  Task<void> _open_prepared_map(int index);
  void open_native_preview(int index);
  Task<void> _finish_native_preview(Json level, uint64_t serial);
  Task<void> open_web_map(int index);

  MainServices& _services;
  ShellMaps& _maps;
  ShellBoardBuilds& _builds;
  ShellPreparation& _preparation;
  std::function<void()> _return_to_selection;
  bool _map_warm_fx_enabled = true;
  std::set<std::string> _prepared_map_fx;
  bool _opening_web_map = false;
  int _web_map_tip_index = 0;
  std::ostream* _loading_output = nullptr;
  Json _last_loading_timings = Json::object();
};

}  // namespace velmor
