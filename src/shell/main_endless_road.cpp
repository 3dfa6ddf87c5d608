#include "main_endless_road.h"

#include "domain/mode_catalog.h"
#include "main_services.h"
#include "shell_roads_host.h"

namespace velmor {

MainEndlessRoad::MainEndlessRoad(MainServices& services, ShellRoadsHost& host)
    : _services(services), _host(host) {}

bool MainEndlessRoad::is_open() const { return _services.endless().is_open(); }

void MainEndlessRoad::open_hub() {
  if (!_host._mode_available(std::string(ModeCatalog::ENDLESS))) {
    _services.ui().show_modes();
    return;
  }
  _archived = Json::object();
  show_page("hub");
}

void MainEndlessRoad::show_page(const std::string& page, int64_t offset) {
  const uint64_t serial = ++_load_serial;
  _page = page;
  _services.board().cancel_level_build();
  _services.gestures().cancel();
  _services.board().set_visible(false);
  _services.ui().set_visible(true);
  if (!load_routes) {
    _routes = Json::object();
    _services.ui().show_endless_routes(_page, _routes, _archived, false);
    return;
  }
  _services.ui().show_endless_routes(_page, Json::object(), _archived, true);
  if (_services.in_tree()) _services.start(load_page(serial, offset));
}

Task<void> MainEndlessRoad::load_page(uint64_t serial, int64_t offset) {
  Json answer = co_await load_routes(offset);
  if (serial != _load_serial || _services.ui().screen() != "endless_routes") co_return;
  _routes = answer.is_object() ? answer : Json::object();
  _services.ui().show_endless_routes(_page, _routes, _archived, false);
}

void MainEndlessRoad::action(const std::string& action, const Json& route) {
  const Json& current = json::get_object(_routes, "current");
  if (action == "back") {
    ++_load_serial;
    if (_page == "route") {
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
  } else if (action == "ranking") {
    // Without a route there is no weekly board to show: the hub again.
    if (_page == "hub" && current.empty()) {
      show_page("hub");
    } else if (open_boards) {
      open_boards();
    }
  } else if (action == "regular" || action == "continuous") {
    EndlessOpening opening;
    opening.route = route.is_object() ? route : Json::object();
    opening.continuous = action == "continuous";
    opening.archived = _page == "route";
    open_pilot(opening);
  }
}

bool MainEndlessRoad::open_pilot(const EndlessOpening& opening) {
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
  return _services.endless().open(
      opening, [this, ranked](bool exit_to_home) { pilot_closed(exit_to_home, ranked); });
}

void MainEndlessRoad::pilot_closed(bool exit_to_home, bool ranked) {
  _services.ui().set_visible(true);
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
  _services.ui().show_endless_routes(_page, _routes, _archived, false);
}

}  // namespace velmor
