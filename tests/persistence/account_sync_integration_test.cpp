/*
 * Runs the campaign sync and the play time tracker against a test game server, through a real
 * client node and HTTP exchanges. The fixture registers one player with the server, and sign_in()
 * hands the client the matching token and profile. Since replies arrive over later frames, the
 * tests pump the world with frames_until() before looking at results. They then compare what the
 * server stored, the requests it received and what the client side kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "persistence/campaign_progress_sync.h"
#include "persistence/competition_client.h"
#include "persistence/playtime_tracker.h"
#include "support/online_test_world.h"

namespace velmor {
namespace {

using testing::ApiUrl;
using testing::OnlineTestWorld;
using testing::TestGameServer;

const std::string TOKEN = TestGameServer::word('k', 43);
const std::string PLAYER = TestGameServer::word('q', 24);

class AccountSyncTest : public ::testing::Test {
 protected:
  AccountSyncTest() : api(world.server.base_url()) {
    world.server.add_player(TOKEN, {{"id", PLAYER}, {"display_name", "Rita"}});
    client = world.tree.root()->make_child<CompetitionClient>(world.http);
  }
  void sign_in() { ASSERT_TRUE(client->adopt({{"token", TOKEN}, {"profile", {{"id", PLAYER}}}})); }

  // Declared before api, which is built from the server's address and so needs the world to exist
  // first.
  OnlineTestWorld world;
  ApiUrl api;
  CompetitionClient* client = nullptr;
};

TEST_F(AccountSyncTest, CampaignProgressMeetsTheServersRows) {
  Json levels = {{{"id", "a"}, {"development_status", "campaign"}},
                 {{"id", "b"}, {"development_status", "campaign"}}};
  auto* sync = world.tree.root()->make_child<CampaignSync>();
  Json device = Json::object();
  sync->configure(client, levels, [&]() -> const Json& { return device; });
  // Another device already sent b with 4 stars.
  world.server.set_progress(PLAYER, {{"b", 4}});
  // Signing in comes after the server's row is set, so the first fetch already finds b.
  sign_in();
  ASSERT_TRUE(world.frames_until([&] { return sync->status() == "synced"; }));
  EXPECT_EQ(CampaignProgressStore::completed(sync->local(), sync->campaign_set()),
            Json({{"b", 4}}));

  // A win here goes up and is merged with the server's rows.
  CampaignProgressStore::apply(sync->local(), {{"a", 5}, {"b", 2}}, sync->campaign_set());
  // The win offers b only 2 stars against the 4 already held, so the merge keeps 4 and adds a with
  // 5.
  sync->save_and_sync();
  // "synced" was already reached once above, so the wait also asks that no exchange is still
  // running.
  ASSERT_TRUE(world.frames_until([&] { return sync->status() == "synced" && !sync->busy(); }));
  EXPECT_EQ(world.server.progress_of(PLAYER), Json({{"a", 5}, {"b", 4}}));
  auto exchanges = testing::requests_to(world.server.http(), "/v1/profile/progress");
  ASSERT_EQ(exchanges.size(), 2u);
  EXPECT_EQ(exchanges[0].method, "GET");
  EXPECT_EQ(exchanges[1].method, "POST");
  EXPECT_EQ(exchanges[1].body, R"({"completed":{"a":5,"b":4}})");
  EXPECT_EQ(exchanges[1].header("Authorization"), "Bearer " + TOKEN);
  // Read back from the account file, which shows the merge was saved and not just held in memory.
  EXPECT_EQ(CampaignProgressStore::completed(
                CampaignProgressStore::load_account(sync->selected_path()), sync->campaign_set()),
            Json({{"a", 5}, {"b", 4}}));
}

TEST_F(AccountSyncTest, PlayTimeReachesTheServerAndLeavesTheQueue) {
  sign_in();
  auto* tracker = world.tree.root()->make_child<PlaytimeTracker>();
  tracker->configure(client);
  // 124 steps of 0.25 s make 31 s of active play, of which 30 are expected at the server.
  for (int i = 0; i < 124; ++i) {
    world.tree.process_frame(0.25);
    tracker->update_attempt("run-1", "endless", "", true, 0.25);
  }
  std::string id = tracker->attempt_id();
  ASSERT_TRUE(world.frames_until([&] { return world.server.playtime().count(id) == 1; }));
  EXPECT_EQ(world.server.playtime().at(id), 30);
  // The server records the time before the client has handled the reply, so the queue is checked
  // only once the upload has ended.
  ASSERT_TRUE(world.frames_until([&] { return !tracker->uploading(); }));
  EXPECT_TRUE(tracker->queue().empty());
  auto upload = testing::requests_to(world.server.http(), "/v1/profile/playtime").at(0);
  EXPECT_EQ(upload.body, R"({"attempts":[{"active_seconds":30,"id":")" + id +
                             R"(","map":"","mode":"endless"}]})");
}

}  // namespace
}  // namespace velmor
