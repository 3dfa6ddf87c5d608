#pragma once
// The endless road of the main controller: the weekly route pages that the mode list's endless
// card and the pages' own cards lead to, and the endless screen opened over the game UI and
// closed again. The routes answer comes from `load_routes`; without one (the offline game) no
// route is known, and the pages' classic and non-stop cards open local practice.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/json_util.h"
#include "engine/core/task.h"
#include "main_core_ports.h"

namespace velmor {

class MainServices;
class ShellRoadsHost;

class MainEndlessRoad {
 public:
  // Loads a routes answer: {"current", "history", "total", "offset", "now"}, {} when it failed.
  using RoutesLoader = std::function<Task<Json>(int64_t offset)>;

  MainEndlessRoad(MainServices& services, ShellRoadsHost& host);

  RoutesLoader load_routes;
  // The leaderboards a ranked ticket returns to, and that "ranking" opens.
  std::function<void()> open_boards;

  // The mode list's endless card: the weekly hub, or the mode list again while the mode is not
  // open.
  void open_hub();
  // A card or button of the weekly pages ("back", "archive", "archive_page", "past",
  // "regular", "continuous", "ranking").
  void action(const std::string& action, const Json& route);
  // Opens the endless screen; false while the mode is not open or a screen is open already.
  bool open_pilot(const EndlessOpening& opening);
  bool is_open() const;

  const std::string& page() const { return _page; }
  const Json& routes() const { return _routes; }

 private:
  // Shows a page in its waiting state, loads the routes and shows them (at once without a
  // loader).
  void show_page(const std::string& page, int64_t offset = 0);
  Task<void> load_page(uint64_t serial, int64_t offset);
  void restore_pages();
  void pilot_closed(bool exit_to_home, bool ranked);

  MainServices& _services;
  ShellRoadsHost& _host;
  std::string _page = "hub";
  Json _routes = Json::object();
  Json _archived = Json::object();
  uint64_t _load_serial = 0;
};

}  // namespace velmor
