#include "main_online_roads.h"

#include "main_services.h"
#include "persistence/competition_guest.h"
#include "presentation/competition/competition.h"
#include "shell_roads_host.h"

namespace velmor {

MainOnlineRoads::MainOnlineRoads(MainServices& services, ShellRoadsHost& host,
                                 Competition& competition)
    : _services(services), _host(host), _offline(services, host), _competition(competition) {
  _closed = _competition.closed.connect([this] { _close_competition(); });
}

MainOnlineRoads::~MainOnlineRoads() = default;

// ------------------------------------------------------------------ the player

bool MainOnlineRoads::_signed_in() const { return !_competition.client().token().empty(); }

std::string MainOnlineRoads::_profile_name() const {
  const CompetitionClient& client = _competition.client();
  if (!client.token().empty()) {
    std::string name = json::get_text(client.profile(), "display_name");
    if (!name.empty()) return name;
  }
  return CompetitionGuest::read_name();
}

Json MainOnlineRoads::_profile_stats() const { return _competition.home_profile_summary(); }

std::string MainOnlineRoads::_profile_type() const {
  const CompetitionClient& client = _competition.client();
  return client.token().empty() ? "" : json::get_text(client.profile(), "account_type");
}

bool MainOnlineRoads::_resume_saved_session() {
  return _competition.client().resume_saved_session();
}

void MainOnlineRoads::_refresh_home_profile() { _competition.refresh_home_profile(); }

void MainOnlineRoads::_show_feedback(int64_t chapter) {
  _competition.show_feedback(static_cast<int>(chapter));
}

// ------------------------------------------------------------------ the competition screens

void MainOnlineRoads::_open_competition(const std::string& section, bool official_first) {
  // The screen covers the game, which stops its own frame work under it.
  _services.ui().set_visible(false);
  _competition.open(section, official_first);
}

bool MainOnlineRoads::_competition_open() const { return _competition.screen() != nullptr; }

void MainOnlineRoads::_close_competition() {
  _services.ui().set_visible(true);
  _services.ui().show_menu();
}

void MainOnlineRoads::_leave_ranked_map() {
  _host.end_ranked_run();
  _open_competition("boards", true);
}

}  // namespace velmor
