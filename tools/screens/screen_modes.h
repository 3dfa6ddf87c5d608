#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/json_util.h"
#include "engine/platform/fake_device_queries.h"

namespace velmor {
class VelmorGameUI;
}

namespace velmor::screens {

class ScreenBoard;

// What a screen is shown with: the packaged levels and a player in one of a few situations.
struct Fixture {
  Json levels = Json::array();
  // "new" (nothing played), "returning" (a few maps done, as a guest), "signed-in",
  // "developer" (signed in with developer tools), "finished" (every map done).
  std::string player = "returning";
  // The map a screen about one map shows (its "id"); the first packaged map when empty.
  std::string level_id;
  // The moment of the attempt the play screen shows: "planning" (arrows queued), "empty"
  // (nothing queued), "one" (a single arrow queued), "leg" (the first order has reached the
  // first stop and the next leg is being planned), "routes" (arrows queued, the traffic routes
  // shown), "driving" (an order under way), "crash" (an order that just hit something, its
  // toast showing) or "collapsed" (the mobile bars folded away).
  std::string state = "planning";
  // The board behind the screens; a screen about one map shows that map on it.
  ScreenBoard* board = nullptr;
  // The device the screens are laid out for.
  const DeviceQueries* device = nullptr;
  // The home summary the menu provider answers for that player.
  Json summary() const;
};

// One --screen mode: shows its screen on a game UI that is already in the tree. Later screens
// add a row to modes() (screen_modes.cpp).
struct ScreenMode {
  std::string name;
  std::string about;
  std::function<void(VelmorGameUI& ui, const Fixture& fixture)> show;
};
const std::vector<ScreenMode>& modes();
// The screens between the home and play (screen_menus.cpp).
std::vector<ScreenMode> menu_modes();
std::vector<ScreenMode> review_modes();
// The screens around an attempt (screen_modes_result.cpp).
std::vector<ScreenMode> result_modes();
// The endless screens (screen_endless.cpp).
std::vector<ScreenMode> endless_modes();
// The competition's screens (screen_competition.cpp).
std::vector<ScreenMode> competition_modes();
// The atelier's editor screen (screen_editor.cpp).
std::vector<ScreenMode> editor_modes();
const ScreenMode* find_mode(const std::string& name);

// The device a --platform name stands for, at a layout size.
bool device_for(const std::string& platform, glm::ivec2 size, FakeDeviceQueries& out);

}  // namespace velmor::screens
