/*
 * Drives the weekly endless pages and the runs started from them. show_page puts up a waiting
 * page, load_page fills it once the routes answer arrives, and action turns the page's buttons
 * into page changes or an EndlessOpening for open_pilot. When the endless screen closes,
 * pilot_closed brings back the menu, the boards or the page left behind. Two counters tell late
 * coroutine results from current ones: _load_serial for pages, _opened for endless screens. A
 * friend's challenge, once confirmed and found, joins the same open_pilot path.
 */
#include "main_endless_road.h"

#include "domain/mode_catalog.h"
#include "engine/core/frame_clock.h"
#include "engine/core/node.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/page_bridge.h"
#include "engine/platform/platform.h"
#include "engine/ui/translation_server.h"
#include "main_services.h"
#include "presentation/endless/weekly_challenge.h"
#include "presentation/menu/endless_route_pages.h"
#include "shell_roads_host.h"

namespace velmor {
namespace {

constexpr const char* CHALLENGE_NOTICE = "WeeklyChallengeUnavailable";
constexpr const char* CHALLENGE_OFFER = "WeeklyChallengeOffer";

}  // namespace

MainEndlessRoad::MainEndlessRoad(MainServices& services, ShellRoadsHost& host)
    : _services(services), _host(host) {}

bool MainEndlessRoad::is_open() const { return _services.endless().is_open(); }

int64_t MainEndlessRoad::now_ms() const {
  const SceneTree* tree = _services.node().tree();
  return tree ? static_cast<int64_t>(tree->clock_now(Clock::REAL) * 1000.0) : 0;
}

void MainEndlessRoad::open_hub() {
  if (!_host._mode_available(std::string(ModeCatalog::ENDLESS))) {
    _services.ui().show_modes();
    return;
  }
  // Drops the past week picked earlier, so it does not carry over to a fresh hub.
  _archived = Json::object();
  show_page("hub");
}

void MainEndlessRoad::keep_routes(const Json& answer) {
  _routes = answer.is_object() ? answer : Json::object();
  // The arrival time belongs to this answer: cycle_expired and with_closing_tick age the answer's
  // "now" by it, so the two are replaced together.
  _arrived_ms = now_ms();
}

void MainEndlessRoad::show_page(const std::string& page, int64_t offset) {
  // A new serial makes any load still under way stale, so after quick page changes the last page
  // asked for wins.
  const uint64_t serial = ++_load_serial;
  _page = page;
  _services.board().cancel_level_build();
  _services.gestures().cancel();
  _services.board().set_visible(false);
  _services.ui().set_visible(true);
  if (!load_routes) {
    keep_routes(Json::object());
    _services.ui().show_endless_routes(_page, _routes, _archived, false);
    return;
  }
  _services.ui().show_endless_routes(_page, Json::object(), _archived, true);
  // Outside the tree no load is started and the page stays in its waiting state.
  if (_services.in_tree()) _services.start(load_page(serial, offset));
}

Task<void> MainEndlessRoad::load_page(uint64_t serial, int64_t offset) {
  Json answer = co_await load_routes(offset);
  // The answer is dropped when another page was asked for, or the route pages were left, during
  // the wait.
  if (serial != _load_serial || _services.ui().screen() != "endless_routes") co_return;
  keep_routes(answer);
  _services.ui().show_endless_routes(_page, _routes, _archived, false);
}

// Estimates the server's time as the answer's "now" plus the whole seconds since it arrived. With
// "now" 1000 and "ends_at" 1060, 59.9 s after arrival gives 1059 and the week still runs; at 60 s
// it has ended. Without a current route or a server time nothing counts as expired.
bool MainEndlessRoad::cycle_expired() const {
  const Json& current = json::get_object(_routes, "current");
  const int64_t server_now = json::get_int(_routes, "now", 0);
  if (current.empty() || server_now <= 0) return false;
  const int64_t elapsed = (now_ms() - _arrived_ms) / 1000;
  return server_now + elapsed >= json::get_int(current, "ends_at", 0);
}

bool MainEndlessRoad::hub_route_ended() const { return _page == "hub" && cycle_expired(); }

Json MainEndlessRoad::with_closing_tick(const Json& route) const {
  Json out = route.is_object() ? route : Json::object();
  const int64_t server_now = json::get_int(_routes, "now", 0);
  if (_page == "hub" && !out.empty() && server_now > 0) {
    // Moves the end from server seconds to this clock's milliseconds: arrival at 5000, "now" 1000
    // and "ends_at" 1060 give 5000 + 1000 * 60 = 65000. A past week gets no tick, since _page is
    // then "route".
    out["closes_tick_ms"] = _arrived_ms + 1000 * (json::get_int(out, "ends_at", 0) - server_now);
  }
  return out;
}

void MainEndlessRoad::action(const std::string& action, const Json& route) {
  const Json& current = json::get_object(_routes, "current");
  if (action == "back") {
    // Raised even where no load follows, so an answer still on its way cannot replace the page
    // shown next.
    ++_load_serial;
    if (_page == "route") {
      // _routes still holds the answer the past week came from, so its archive page is shown again
      // without loading.
      _page = "archive";
      _services.ui().show_endless_routes(_page, _routes, _archived, false);
    } else if (_page == "archive") {
      show_page("hub");
    } else {
      _services.ui().show_modes();
    }
  } else if (action == "archive") {
    show_page("archive", 0);
  } else if (action == "archive_page") {
    show_page("archive", json::get_int(route, "offset", 0));
  } else if (action == "past") {
    _archived = route.is_object() ? route : Json::object();
    _page = "route";
    _services.ui().show_endless_routes(_page, _routes, _archived, false);
  } else if (action == "ranking" || action == "regular" || action == "continuous") {
    // A week that has ended (or, for its board, a hub without a route) shows the hub afresh.
    if (hub_route_ended() || (action == "ranking" && _page == "hub" && current.empty())) {
      show_page("hub");
      return;
    }
    if (action == "ranking") {
      Json ranking = route.is_object() ? route : Json::object();
      ranking["archived"] = _page == "route";
      ranking["label"] = EndlessRoutePages::date_range(ranking);
      if (open_ranking) {
        open_ranking(ranking);
      } else if (open_boards) {
        open_boards();
      }
      return;
    }
    EndlessOpening opening;
    opening.route = with_closing_tick(route);
    opening.continuous = action == "continuous";
    opening.archived = _page == "route";
    opening.controller = controller;
    open_pilot(opening);
  }
}

bool MainEndlessRoad::open_pilot(const EndlessOpening& opening) {
  // A ticket marks a ranked run. The closing callback captures the flag, which lets pilot_closed
  // return to the boards instead of the weekly pages.
  const bool ranked = !opening.ticket.empty();
  if (!_host._mode_available(std::string(ModeCatalog::ENDLESS))) {
    if (ranked && open_boards) open_boards();
    return false;
  }
  if (is_open()) return false;
  _services.board().cancel_level_build();
  _services.gestures().cancel();
  _services.ui().set_visible(false);
  _services.board().set_visible(false);
  _services.board().set_processing(false);
  const bool opened = _services.endless().open(
      opening, [this, ranked](bool exit_to_home) { pilot_closed(exit_to_home, ranked); });
  if (opened) ++_opened;
  return opened;
}

bool MainEndlessRoad::open_ticket(const Json& ticket) {
  EndlessOpening opening;
  opening.ticket = ticket;
  opening.controller = controller;
  // The screen being opened now is the one whose verdict is awaited.
  const uint64_t next = _opened + 1;
  // open_pilot raises _opened only when the screen opens, so the number captured here is that of
  // the screen carrying this callback: after 3 openings it is 4.
  opening.ranked_finished = [this, next](const std::string& run_id, const Json& events) {
    if (send_ranked && _services.in_tree()) _services.start(send_ranked_run(next, run_id, events));
  };
  return open_pilot(opening);
}

// The id and events are taken by value because the coroutine can outlive the references the
// callback received.
Task<void> MainEndlessRoad::send_ranked_run(uint64_t opened, std::string run_id, Json events) {
  std::string message = co_await send_ranked(std::move(run_id), std::move(events));
  // A screen closed (or replaced) meanwhile hears nothing.
  if (opened != _opened || !is_open()) co_return;
  _services.endless().show_ranked_status(message);
}

void MainEndlessRoad::pilot_closed(bool exit_to_home, bool ranked) {
  _services.ui().set_visible(true);
  // Going home wins over the return to the boards; a ranked run without open_boards ends on the
  // weekly pages like an unranked one.
  if (exit_to_home) {
    _services.ui().show_menu();
  } else if (ranked && open_boards) {
    open_boards();
  } else {
    restore_pages();
  }
}

void MainEndlessRoad::restore_pages() {
  _services.ui().set_visible(true);
  if (hub_route_ended()) {
    show_page("hub");
    return;
  }
  _services.ui().show_endless_routes(_page, _routes, _archived, false);
}

// ---------------------------------------------------------------- a friend's challenge

bool MainEndlessRoad::challenge_can_show() const {
  ShellUi& ui = _services.ui();
  const std::string screen = ui.screen();
  return ui.visible() && (screen == "menu" || screen == "modes") && !_host.in_background() &&
         !_host.covered() && !is_open() && !(competition_open && competition_open());
}

void MainEndlessRoad::check_weekly_challenge() {
  Platform* platform = _services.platform();
  PageBridge* page = platform ? platform->page() : nullptr;
  // These checks come before take_pending_url, so the page is not asked for a link while an offer
  // could not be shown.
  if (!page || _challenge_pending || !challenge_can_show()) return;
  const int64_t now = now_ms();
  if (now < _next_challenge_look_ms) return;
  _next_challenge_look_ms = now + 1000;
  std::optional<WeeklyChallenge::Request> request =
      WeeklyChallenge::parse(WeeklyChallenge::take_pending_url(*page));
  if (request) offer_weekly_challenge(request->route, request->continuous);
}

void MainEndlessRoad::offer_weekly_challenge(const std::string& route_id, bool continuous) {
  std::string text = ui::tr("CHALLENGE_RECEIVED");
  // Each pass fills the first "%s" left: the mode's text goes into the first mark, the route id
  // into the second. A text without a mark stays as it is.
  for (const std::string& piece : {ui::tr(WeeklyChallenge::mode_key(continuous)), route_id}) {
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, piece);
  }
  // Keeps check_weekly_challenge from making a second offer while this one is open. After a yes it
  // stays set until find_challenge has its first answer.
  _challenge_pending = true;
  const bool asked = _services.ui().open_confirmation(
      CHALLENGE_OFFER, ui::tr("CHALLENGE_FRIEND"), text, ui::tr("CHALLENGE_OPEN"),
      ui::tr("CHALLENGE_CLOSE"), [this, route_id, continuous](bool open) {
        if (!open) {
          _challenge_pending = false;
          return;
        }
        open_weekly_challenge(route_id, continuous);
      });
  if (!asked) _challenge_pending = false;
}

void MainEndlessRoad::open_weekly_challenge(const std::string& route_id, bool continuous) {
  if (!load_routes || !_services.in_tree()) {
    _challenge_pending = false;
    show_challenge_unavailable();
    return;
  }
  _services.start(find_challenge(route_id, continuous));
}

void MainEndlessRoad::show_challenge_unavailable() {
  _services.ui().open_notice(CHALLENGE_NOTICE, ui::tr("CHALLENGE_FRIEND"),
                             ui::tr("CHALLENGE_UNAVAILABLE"));
}

Task<void> MainEndlessRoad::find_challenge(std::string route_id, bool continuous) {
  Json answer = co_await load_routes(0);
  // Cleared ahead of every return below, so a later link can be offered however this search ends.
  _challenge_pending = false;
  // The player went on to a run or the competition meanwhile: the challenge waits no more.
  if (is_open() || !_services.ui().visible()) co_return;
  Json catalogue = answer.is_object() ? answer : Json::object();
  const Json& current = json::get_object(catalogue, "current");
  Json chosen = Json::object();
  bool archived = false;
  if (!current.empty() && json::get_text(current, "id") == route_id) {
    chosen = current;
  } else if (!current.empty()) {
    const int64_t place = WeeklyChallenge::history_offset(json::get_text(current, "id"), route_id);
    // The place serves as an offset into the past weeks; a negative one, or one not below "total",
    // skips the search and ends in the notice.
    if (place >= 0 && place < json::get_int(catalogue, "total", 0)) {
      // The first page holds the twelve newest past weeks; older ones are asked for.
      if (place >= EndlessRoutePages::ARCHIVE_PAGE_SIZE) {
        Json older = co_await load_routes(place);
        // The older answer also becomes the one kept below, so going back from the past week shows
        // the archive page it was found on.
        if (older.is_object()) catalogue = older;
      }
      const Json& history = catalogue.contains("history") && catalogue["history"].is_array()
                                ? catalogue["history"]
                                : Json::array();
      // The place only chooses which page to search; the route itself is picked by its id.
      for (const Json& route : history) {
        if (route.is_object() && json::get_text(route, "id") == route_id) {
          chosen = route;
          archived = true;
          break;
        }
      }
    }
  }
  if (chosen.empty() || !_host._mode_available(std::string(ModeCatalog::ENDLESS))) {
    show_challenge_unavailable();
    co_return;
  }
  // The page and routes are set before the opening is built, because with_closing_tick reads both.
  // They are also what restore_pages shows after the run.
  _page = archived ? "route" : "hub";
  keep_routes(catalogue);
  _archived = archived ? chosen : Json::object();
  EndlessOpening opening;
  opening.route = with_closing_tick(chosen);
  opening.continuous = continuous;
  opening.archived = archived;
  opening.controller = controller;
  open_pilot(opening);
}

}  // namespace velmor
