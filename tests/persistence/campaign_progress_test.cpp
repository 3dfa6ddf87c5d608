/*
 * Checks how campaign progress is stored and how it is exchanged with the server. The first tests
 * call CampaignProgressStore directly: its rows map a map id to 0 to 5 stars, and merging rows
 * into a record can add or raise but not lower. The ProgressSyncTest cases put a CampaignSync and
 * a CompetitionClient in a scene tree over a fake HTTP client, so each request waits in a list
 * until the test answers it and runs a frame. Sign-in starts the first exchange, and the tests
 * follow it through replies, retries and account changes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/files.h"
#include "engine/core/scene_tree.h"
#include "persistence/campaign_progress_store.h"
#include "persistence/campaign_progress_sync.h"
#include "support/fake_http_client.h"
#include "support/test_support.h"

namespace velmor {
namespace {

using Store = CampaignProgressStore;

const std::string TOKEN(43, 't');
const std::string PLAYER(24, 'p');
const Store::MapSet CAMPAIGN = {"a", "b", "c"};

Json levels() {
  Json out = Json::array();
  for (const char* id : {"a", "b", "c"}) {
    out.push_back({{"id", id}, {"development_status", "campaign"}});
  }
  out.push_back({{"id", "dev"}, {"development_status", "DEV"}});
  return out;
}

// A row is kept or dropped, not corrected: 2.5 is not whole, 6 is above 5, "dev" and "x" are not
// in the set. Strings and booleans are dropped as well, and input that is not an object gives an
// empty one.
TEST(ProgressRows, SanitizeKeepsWholeStarsOfCampaignMaps) {
  Json rows = {{"a", 3}, {"b", 2.5}, {"c", 6}, {"dev", 4}, {"x", 1}};
  EXPECT_EQ(Store::sanitize(rows, CAMPAIGN), Json({{"a", 3}}));
  EXPECT_EQ(Store::sanitize({{"a", 0}, {"b", 5.0}, {"c", -1}}, CAMPAIGN),
            Json({{"a", 0}, {"b", 5}}));
  EXPECT_EQ(Store::sanitize({{"a", "3"}, {"b", true}}, CAMPAIGN), Json::object());
  EXPECT_EQ(Store::sanitize(Json::array(), CAMPAIGN), Json::object());
}

TEST(ProgressRows, CompletedTakesTheBetterOfBothStarRecords) {
  // Only the top-level lists (a record from before per-mode statistics).
  Json old_record = {{"completed", {"a", "dev", 7}}, {"best_stars", {{"a", 4}, {"dev", 5}}}};
  EXPECT_EQ(Store::completed(old_record, CAMPAIGN), Json({{"a", 4}}));
  // "a" has 2 stars at the top level and 3 in classic, so 3 wins. "b" is completed in classic
  // alone, and its 9 is cut to 5, where sanitize would drop the row.
  Json record = {
      {"completed", {"a"}},
      {"best_stars", {{"a", 2}, {"b", 9}}},
      {"mode_stats",
       {{"classic", {{"completed", {"a", "b"}}, {"best_stars", {{"a", 3}, {"b", 9}}}}}}}};
  EXPECT_EQ(Store::completed(record, CAMPAIGN), Json({{"a", 3}, {"b", 5}}));
  EXPECT_EQ(Store::completed({{"completed", {"c"}}}, CAMPAIGN), Json({{"c", 0}}));
}

TEST(ProgressRows, StarsNeverGoDown) {
  Json record = {{"completed", {"a"}}, {"best_stars", {{"a", 2}}}};
  EXPECT_TRUE(Store::apply(record, {{"a", 3}}, CAMPAIGN));
  EXPECT_EQ(record["best_stars"]["a"], 3);
  EXPECT_EQ(record["mode_stats"]["classic"]["best_stars"]["a"], 3);
  EXPECT_EQ(record["schema_version"], 1);
  Json before = record;
  // No row here can change anything: 1 is below the held 3, 9 is out of range and "zz" is unknown.
  // The result is false and the record stays equal to its copy.
  EXPECT_FALSE(Store::apply(record, {{"a", 1}, {"b", 9}, {"zz", 5}}, CAMPAIGN));
  EXPECT_EQ(record, before);
  // Zero stars still count as a change when the map was not completed before.
  EXPECT_TRUE(Store::apply(record, {{"c", 0}}, CAMPAIGN));
  EXPECT_EQ(record["completed"], Json({"a", "c"}));
  EXPECT_EQ(record["mode_stats"]["classic"]["completed"], Json({"a", "c"}));

  // Statistics made by a merge keep the maps the top-level lists already held.
  Json legacy = {{"completed", {"a", "b"}}, {"best_stars", {{"a", 1}, {"b", 4}}}};
  EXPECT_TRUE(Store::apply(legacy, {{"c", 2}}, CAMPAIGN));
  EXPECT_EQ(Store::completed(legacy, CAMPAIGN), Json({{"a", 1}, {"b", 4}, {"c", 2}}));
}

TEST(ProgressRows, AccountFilesPerServerAndPlayer) {
  testing::TempDir dir;
  files::set_user_data_dir_override(dir.path());
  auto path = Store::account_path("https://game.example", PLAYER);
  EXPECT_EQ(path.parent_path(), dir.path() / "account_campaign");
  EXPECT_NE(path, Store::account_path("https://other.example", PLAYER));
  EXPECT_TRUE(Store::load_account(path).empty());
  ASSERT_TRUE(Store::save_account(path, {{"completed", {"a"}}, {"schema_version", 1}}));
  EXPECT_EQ(testing::read_text(path), R"({"completed":["a"],"schema_version":1})");
  EXPECT_EQ(Store::load_account(path)["completed"], Json({"a"}));
  // The override lasts beyond this test unless it is cleared, and it would send later tests to
  // this folder.
  files::set_user_data_dir_override({});
}

// Two games signed in to one account on one folder: the account copy keeps the wins of both.
TEST(ProgressRows, AnAccountSaveKeepsWhatAnotherGameSaved) {
  testing::TempDir dir;
  auto path = dir / "account_campaign" / "copy.json";
  Json mine = Store::load_account(path);
  ASSERT_TRUE(Store::apply(mine, Json{{"a", 2}}, CAMPAIGN));
  Json other = Store::load_account(path);
  ASSERT_TRUE(Store::apply(other, Json{{"b", 3}, {"a", 4}}, CAMPAIGN));
  ASSERT_TRUE(Store::save_account(path, other));
  // `mine` was loaded before the other save and knows just "a" with 2 stars. Saving merges with
  // the file, 4 stars winning over 2, and updates `mine` as well as the file.
  ASSERT_TRUE(Store::save_account(path, mine));
  EXPECT_EQ(Store::completed(mine, CAMPAIGN), Json({{"a", 4}, {"b", 3}}));
  EXPECT_EQ(Store::completed(Store::load_account(path), CAMPAIGN), Json({{"a", 4}, {"b", 3}}));
}

class ProgressSyncTest : public ::testing::Test {
 protected:
  // The folder and the address are set before the nodes are made, because the client reads its
  // address when it enters the tree.
  void SetUp() override {
    files::set_user_data_dir_override(dir.path());
    ::setenv("VELMOR_API_URL", "https://game.example", 1);
    client = tree.root()->make_child<CompetitionClient>(http);
    sync = tree.root()->make_child<CampaignSync>();
    // The guest record is handed over as a callback, so a test can assign `guest` later and the
    // sync sees the new value.
    sync->configure(client, levels(), [this]() -> const Json& { return guest; });
    hooks.push_back(sync->progress_changed.connect([this] { ++raised; }));
  }
  void TearDown() override {
    ::unsetenv("VELMOR_API_URL");
    files::set_user_data_dir_override({});
  }
  // After the adoption one frame runs, and the first exchange is then in http.sent.
  void sign_in(const std::string& id = PLAYER) {
    ASSERT_TRUE(client->adopt({{"token", TOKEN}, {"profile", {{"id", id}}}}));
    frame();
  }
  void frame(double dt = 1.0 / 60.0) { tree.process_frame(dt); }
  void reply_last(int status, const Json& body) {
    http.reply(http.sent.size() - 1, status, body.dump());
    frame();
  }
  Json sent_body(size_t index) { return *json::parse(http.sent.at(index).request.body); }

  testing::TempDir dir;
  // Declared before the tree, so it is destroyed after the tree and the client that was made with
  // it.
  testing::FakeHttpClient http;
  SceneTree tree;
  CompetitionClient* client = nullptr;
  CampaignSync* sync = nullptr;
  Json guest = Json::object();
  std::vector<Connection> hooks;
  int raised = 0;
};

TEST_F(ProgressSyncTest, FirstExchangeIsAGetForAnEmptyAccountAndAPostOtherwise) {
  EXPECT_FALSE(sync->active());
  sign_in();
  EXPECT_TRUE(sync->active());
  ASSERT_EQ(http.sent.size(), 1u);
  EXPECT_EQ(http.sent[0].request.method, HttpMethod::GET);
  EXPECT_EQ(http.sent[0].request.url, "https://game.example/v1/profile/progress");
  EXPECT_EQ(sync->status(), "syncing");
  reply_last(200, {{"completed", Json::object()}});
  EXPECT_EQ(sync->status(), "synced");

  // Nothing new: GET again. A local win: POST of every row.
  sync->save_and_sync();
  frame();
  EXPECT_EQ(http.sent.back().request.method, HttpMethod::GET);
  reply_last(200, {{"completed", Json::object()}});
  Store::apply(sync->local(), {{"a", 2}, {"b", 1}}, CAMPAIGN);
  sync->save_and_sync();
  frame();
  EXPECT_EQ(http.sent.back().request.method, HttpMethod::POST);
  EXPECT_EQ(sent_body(http.sent.size() - 1), Json({{"completed", {{"a", 2}, {"b", 1}}}}));
}

TEST_F(ProgressSyncTest, ServerRowsRaiseTheAccountOnly) {
  auto path = Store::account_path("https://game.example", PLAYER);
  Store::save_account(path, {{"completed", {"a"}}, {"best_stars", {{"a", 2}}}});
  sign_in();
  EXPECT_EQ(sent_body(0), Json({{"completed", {{"a", 2}}}}));
  raised = 0;
  // Of these rows just "a" passes: 2.5 is not whole, 6 is out of range and "dev" is not a campaign
  // map.
  reply_last(200, {{"completed", {{"a", 3}, {"b", 2.5}, {"c", 6}, {"dev", 5}}},
                   {"access", {{"atelier", "allow"}}}});
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Store::completed(sync->local(), CAMPAIGN), Json({{"a", 3}}));
  EXPECT_EQ(Store::completed(Store::load_account(path), CAMPAIGN), Json({{"a", 3}}));
  EXPECT_EQ(client->player_access()["atelier"], "allow");

  // A lower server row changes nothing and notifies nothing.
  sync->save_and_sync();
  frame();
  raised = 0;
  reply_last(200, {{"completed", {{"a", 1}}}});
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(Store::completed(sync->local(), CAMPAIGN), Json({{"a", 3}}));
  EXPECT_EQ(sync->atelier_completed_maps(), std::vector<std::string>{"a"});
}

TEST_F(ProgressSyncTest, FailuresAreRetriedAfter15_30_60And60Seconds) {
  sign_in();
  const double delays[] = {15.0, 30.0, 60.0, 60.0};
  for (double delay : delays) {
    SCOPED_TRACE(delay);
    size_t before = http.sent.size();
    reply_last(503, {{"error", "service_unavailable"}});
    EXPECT_EQ(sync->status(), "pending");
    // Half a second before the delay ends nothing may go out; the next 0.6 s pass it by 0.1 s. For
    // the first delay that is 14.5 s and then 15.1 s.
    frame(delay - 0.5);
    EXPECT_EQ(http.sent.size(), before);
    frame(0.6);
    EXPECT_EQ(http.sent.size(), before + 1);
  }
  // A success resets the delay.
  reply_last(200, {{"completed", Json::object()}});
  sync->save_and_sync();
  frame();
  size_t before = http.sent.size();
  // A timeout counts as a failure like the 503. The delay is 15 s again; without the reset it
  // would be 60 s.
  http.fail(before - 1, HttpResult::TIMED_OUT);
  frame();
  frame(14.5);
  EXPECT_EQ(http.sent.size(), before);
  frame(0.6);
  EXPECT_EQ(http.sent.size(), before + 1);
}

TEST_F(ProgressSyncTest, ASwitchOfAccountDropsALateReply) {
  sign_in();
  size_t first = http.sent.size() - 1;
  client->clear_session();
  EXPECT_FALSE(sync->active());
  EXPECT_TRUE(sync->summary().empty());
  // The second player signs in with the same TOKEN, so comparing tokens would not tell that the
  // first reply belongs to the account before.
  sign_in(std::string(24, 'q'));
  http.reply(first, 200, R"({"completed":{"a":5}})");
  frame();
  EXPECT_TRUE(sync->local().empty());
  EXPECT_EQ(sync->status(), "syncing");
  reply_last(200, {{"completed", Json::object()}});
  EXPECT_EQ(sync->status(), "synced");
}

TEST_F(ProgressSyncTest, RestoreAfterSignIn) {
  sign_in();
  std::optional<bool> restored;
  // The task and the target come in as parameters, which the coroutine frame keeps. Captures would
  // live in the lambda object instead and could be gone when the coroutine resumes.
  auto keep = [](Task<bool> task, std::optional<bool>* out) -> Task<void> {
    bool value = co_await task;
    *out = value;
  };
  tree.start(keep(sync->restore_after_login(), &restored));
  EXPECT_FALSE(restored);
  reply_last(200, {{"completed", Json::object()}});
  frame();
  ASSERT_TRUE(restored);
  EXPECT_TRUE(*restored);

  restored.reset();
  tree.start(keep(sync->restore_after_login(), &restored));
  frame();
  reply_last(500, Json::object());
  frame();
  ASSERT_TRUE(restored);
  EXPECT_FALSE(*restored);
}

TEST_F(ProgressSyncTest, GuestProgressCanBeImported) {
  guest = {{"completed", {"b"}}, {"best_stars", {{"b", 3}}}};
  sign_in();
  reply_last(200, {{"completed", Json::object()}});
  Json summary = sync->summary();
  EXPECT_EQ(summary["can_import"], true);
  EXPECT_EQ(summary["total"], 3);
  EXPECT_EQ(summary["completed"], 0);
  sync->import_guest();
  frame();
  EXPECT_EQ(sync->summary()["can_import"], false);
  EXPECT_EQ(sync->summary()["completed"], 1);
  EXPECT_EQ(sync->summary()["stars"], 3);
  EXPECT_EQ(http.sent.back().request.method, HttpMethod::POST);
}

TEST_F(ProgressSyncTest, TheSyncSetNarrowsToBoardsUntilACatalogueDecides) {
  // Only the plain form "map:<id>" admits a map to the exchange; "map:oneshot:b" does not admit
  // "b".
  sync->set_supported(true, {"map:a", "map:oneshot:b"});
  EXPECT_EQ(sync->sync_set(), Store::MapSet({"a"}));
  sync->set_supported(false, {"map:b"});
  EXPECT_EQ(sync->sync_set(), Store::MapSet({"a"}));
  sign_in();
  // These wins are recorded while the GET from sign-in is still open. "b" stays in the local
  // record with its 1 star, but it is neither raised by the reply nor sent in the POST that
  // follows.
  Store::apply(sync->local(), {{"a", 1}, {"b", 1}}, CAMPAIGN);
  reply_last(200, {{"completed", {{"b", 4}}}});  // b is not exchanged: ignored
  EXPECT_EQ(Store::completed(sync->local(), CAMPAIGN), Json({{"a", 1}, {"b", 1}}));
  // A win recorded during the exchange goes out at once afterwards.
  frame();
  ASSERT_EQ(http.sent.back().request.method, HttpMethod::POST);
  EXPECT_EQ(sent_body(http.sent.size() - 1), Json({{"completed", {{"a", 1}}}}));

  Json catalogue = levels();
  // Once slots are given, a map belongs to the campaign through its classic slot. "a" has one, "b"
  // has none and "c" has just a oneshot slot, which leaves {"a"}.
  catalogue[0]["__campaign_slots"] = {{"classic", {{"chapter_id", 1}}}};
  catalogue[2]["__campaign_slots"] = {{"oneshot", {{"chapter_id", 1}}}};
  sync->replace_official_catalog(catalogue);
  EXPECT_EQ(sync->campaign_set(), Store::MapSet({"a"}));
  sync->set_supported(true, {"map:c"});  // ignored once the catalogue is authoritative
  EXPECT_EQ(sync->sync_set(), Store::MapSet({"a"}));
}

}  // namespace
}  // namespace velmor
