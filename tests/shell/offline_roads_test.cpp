#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "shell_fakes.h"

namespace velmor::testing {
namespace {

// The atelier's calls to the game server, as the offline game answers them (the atelier's own
// tests stand in for the server and check what the editor makes of these answers).
TEST(OfflineRoads, TheAtelierServerCallsAnswerNetwork) {
  ShellWorld world;
  Main& main = world.start();
  std::optional<std::tuple<bool, int64_t, std::string>> published;
  main._submit_campaign_map("campanha_1", 4, Json::object(),
                            [&](bool ok, int64_t revision, const std::string& error) {
                              published.emplace(ok, revision, error);
                            });
  ASSERT_TRUE(published);
  EXPECT_EQ(*published, std::make_tuple(false, int64_t{-1}, std::string("network")));
  Json reply;
  main._send_editor_catalog("POST", "/v1/campaign/chapters", Json::object(),
                            [&](const Json& r) { reply = r; });
  EXPECT_EQ(reply, (Json{{"ok", false}, {"error", "network"}}));
  EXPECT_EQ(main._campaign_editor_snapshot(), (Json{{"revision", -1},
                                                    {"maps", Json::array()},
                                                    {"chapters", Json::array()},
                                                    {"placements", Json::array()}}));
  EXPECT_EQ(main._atelier_denial_key(), "COMP_ATELIER_BLOCKED");
  EXPECT_TRUE(main.can_access_atelier());
  EXPECT_EQ(main._campaign_catalog_revision(), -1);
}

}  // namespace
}  // namespace velmor::testing
