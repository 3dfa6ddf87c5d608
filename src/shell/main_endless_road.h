#pragma once
// The endless road of the main controller: the weekly route pages that the mode list's endless
// card and the pages' own cards lead to, the endless screen opened over the game UI (on a weekly
// route, for local practice or for a ranked ticket from the boards) and closed again, and a
// friend's weekly challenge opened on its route. The routes answer comes from `load_routes`;
// without one (the offline game) no route is known, and the pages' classic and non-stop cards
// open local practice.

#include <cstdint>
#include <functional>
#include <optional>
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
  // A ranked run's submission: the message for its result card ("" for none).
  using RankedSender = std::function<Task<std::string>(std::string run_id, Json events)>;

  MainEndlessRoad(MainServices& services, ShellRoadsHost& host);

  RoutesLoader load_routes;
  RankedSender send_ranked;
  // The controller that the endless screen sends a weekly run with; none offline.
  Competition* controller = nullptr;
  // The leaderboards a ranked ticket returns to.
  std::function<void()> open_boards;
  // The weekly board of a route, opened from "ranking" ({"archived", "label"} added to the
  // route); the boards come back to the same page when closed. Without it, `open_boards`.
  std::function<void(const Json& ranking)> open_ranking;

  // The mode list's endless card: the weekly hub, or the mode list again while the mode is not
  // open.
  void open_hub();
  // A card or button of the weekly pages ("back", "archive", "archive_page", "past",
  // "regular", "continuous", "ranking").
  void action(const std::string& action, const Json& route);
  // Opens the endless screen; false while the mode is not open or a screen is open already.
  bool open_pilot(const EndlessOpening& opening);
  // A ranked ticket of an endless board: the screen plays it and its verdict is shown on it.
  bool open_ticket(const Json& ticket);
  bool is_open() const;
  // The pages as they were left (the hub loaded again when its route has ended).
  void restore_pages();
  // A received challenge link, looked for at most once a second while one may be offered (the
  // web page's; no other platform here hands one over): a valid one is offered, and opened when
  // the player confirms.
  void check_weekly_challenge();
  // Whether the competition's screens are up (they keep a challenge waiting); none offline.
  std::function<bool()> competition_open;
  // A friend's weekly challenge: the route with that id (the current one, or one of the
  // history) opens on the endless screen in the requested variant; when it cannot be found, or
  // endless is closed, the "CHALLENGE_UNAVAILABLE" notice.
  void open_weekly_challenge(const std::string& route_id, bool continuous);
  // The current route's week has ended since its answer arrived.
  bool cycle_expired() const;

  const std::string& page() const { return _page; }
  const Json& routes() const { return _routes; }
  // Counts the endless screens opened: names the one open now.
  uint64_t opened() const { return _opened; }

 private:
  // Shows a page in its waiting state, loads the routes and shows them (at once without a
  // loader).
  void show_page(const std::string& page, int64_t offset = 0);
  Task<void> load_page(uint64_t serial, int64_t offset);
  Task<void> find_challenge(std::string route_id, bool continuous);
  Task<void> send_ranked_run(uint64_t opened, std::string run_id, Json events);
  void show_challenge_unavailable();
  bool challenge_can_show() const;
  void offer_weekly_challenge(const std::string& route_id, bool continuous);
  void keep_routes(const Json& answer);
  void pilot_closed(bool exit_to_home, bool ranked);
  // The current route with the tick of its week's end, for the endless screen.
  Json with_closing_tick(const Json& route) const;
  int64_t now_ms() const;
  bool hub_route_ended() const;

  MainServices& _services;
  ShellRoadsHost& _host;
  std::string _page = "hub";
  Json _routes = Json::object();
  Json _archived = Json::object();
  int64_t _arrived_ms = 0;
  uint64_t _load_serial = 0;
  uint64_t _opened = 0;
  bool _challenge_pending = false;
  int64_t _next_challenge_look_ms = 0;
};

}  // namespace velmor
