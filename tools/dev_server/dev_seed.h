#pragma once
#include <string>
#include <vector>

#include "engine/core/json_util.h"

namespace velmor::testing {
class TestGameServer;
}

namespace velmor::dev {

// What a fresh development server starts with: the capabilities of a server that signs players
// up by e-mail with short codes, 26 players (three of them with accounts to sign in with) and
// their cards, and standings on the first campaign maps.
class DevSeed {
 public:
  DevSeed() = delete;

  struct Account {
    const char* email;
    const char* password;
    const char* name;
  };
  // The accounts a developer can sign in with (development only: the server is on 127.0.0.1).
  static const std::vector<Account>& accounts();

  static Json capabilities();
  // Fills a server that holds nothing yet; `map_ids` are the campaign maps to give standings.
  static void plant(testing::TestGameServer& server, const std::vector<std::string>& map_ids);
  // The weekly endless routes at Unix time `now`: the week under way (weeks begin on Mondays at
  // 03:00 UTC, the first on 7 December 2026) and every week before it, newest first, as the
  // routes page GET /v1/endless/seasons answers. Empty before the first week.
  static Json weekly_routes(int64_t now);
};

}  // namespace velmor::dev
