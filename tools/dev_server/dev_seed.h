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
// their cards, standings on the first campaign maps, a developer account that may edit the
// campaign from the atelier, and the campaign catalogue that account edits.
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
  // The developer account (account type "devMaster"): it publishes campaign maps and chapters
  // through the atelier, as the campaign's authors do on the real server. No standings.
  static const Account& developer();

  static Json capabilities();
  // Fills a server that holds nothing yet; `map_ids` are the campaign maps to give standings.
  static void plant(testing::TestGameServer& server, const std::vector<std::string>& map_ids);
  // The weekly endless routes at Unix time `now`: the week under way (weeks begin on Mondays at
  // 03:00 UTC, the first on 7 December 2026) and every week before it, newest first, as the
  // routes page GET /v1/endless/seasons answers. Empty before the first week.
  static Json weekly_routes(int64_t now);
  // The campaign catalogue a server starts from: the packaged campaign maps (`campaign_levels`,
  // the level records in their packaged order) at revision 1, in the chapters the game gives
  // them itself (the packaged exclusive-mode list's, else six maps a chapter), made explicit so
  // that a published map can join a chapter.
  static Json catalog(const Json& campaign_levels, const Json& exclusive_mode_maps);
};

}  // namespace velmor::dev
