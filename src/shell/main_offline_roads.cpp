/*
 * Answers the road calls from this device alone. Calls meant for the server complete at once on
 * the caller's stack with a failure, and requests for a competition screen end on the home menu.
 * Endless goes through its own road object, whose way to the boards also leads back here.
 */
#include "main_offline_roads.h"

#include "domain/map_performance.h"
#include "domain/mode_catalog.h"
#include "engine/core/build_settings.h"
#include "main_services.h"
#include "persistence/competition_guest.h"
#include "shell_roads_host.h"

namespace velmor {

// The callback captures this object, so it has to stay at one address while _endless can call it.
MainOfflineRoads::MainOfflineRoads(MainServices& services, ShellRoadsHost& host)
    : _services(services), _host(host), _endless(services, host) {
  _endless.open_boards = [this] { _open_competition("boards", true); };
}

std::string MainOfflineRoads::_profile_name() const { return CompetitionGuest::read_name(); }

bool MainOfflineRoads::_campaign_pace_enabled() const {
  return build_settings::has_feature(MapPerformance::PACE_FEATURE);
}

// The run ends before the menu is shown; a restart takes this same path.
void MainOfflineRoads::_leave_ranked_map() {
  _host.end_ranked_run();
  _open_competition("boards", true);
}

void MainOfflineRoads::_open_competition(const std::string& /*section*/, bool /*official_first*/) {
  _services.ui().set_visible(true);
  _services.ui().show_menu();
}

void MainOfflineRoads::_open_mode(const std::string& mode) {
  if (mode == ModeCatalog::ENDLESS) {
    _endless.open_hub();
    return;
  }
  _host._set_game_mode(mode);
}

void MainOfflineRoads::_submit_campaign_map(const std::string& /*id*/,
                                            int64_t /*expected_revision*/, const Json& /*payload*/,
                                            PublishCompleted completed) {
  if (completed) completed(false, -1, "network");
}

// Revision -1 means that no server catalogue is known, and the failed publish above reports the
// same number.
Json MainOfflineRoads::_campaign_editor_snapshot() const {
  return Json{{"revision", -1},
              {"maps", Json::array()},
              {"chapters", Json::array()},
              {"placements", Json::array()}};
}

void MainOfflineRoads::_send_editor_catalog(const std::string& /*method*/,
                                            const std::string& /*path*/, const Json& /*payload*/,
                                            CatalogReply done) {
  if (done) done(Json{{"ok", false}, {"error", "network"}});
}

}  // namespace velmor
