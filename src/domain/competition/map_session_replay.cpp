#include "domain/competition/map_replay.h"

namespace velmor {

// Until the delivery session is in the build, no map proof can be replayed.
std::unique_ptr<MapReplay> MapReplay::for_session(const Json&) { return nullptr; }

Json MapReplay::setup_campaign_mode(const Json& level, const std::string& mode) {
  Json prepared = level;
  prepared.erase("__campaign_slots");
  prepared["game_mode"] = mode;
  return prepared;
}

}  // namespace velmor
