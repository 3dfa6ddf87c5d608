/*
 * Drives CampaignCatalogSync against a test game server and checks which catalogues it takes,
 * caches or refuses. It starts from the packaged campaign or from the newest cached catalogue,
 * then moves to higher revisions brought by a download or by a publish reply. The tests set up the
 * server and the cache files, await refresh in the world's tree, and read back the held revision,
 * the change count, the requests the server saw and the two cache files. A revision of -1 means
 * that the packaged campaign is in use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "persistence/campaign_catalog_sync.h"
#include "support/online_test_world.h"

namespace velmor {
namespace {

using testing::HttpReply;
using testing::OnlineTestWorld;

Json level(const std::string& id, const std::string& status = "campaign") {
  return Json{{"id", id},
              {"rows", 3},
              {"cols", 3},
              {"route", {{0, 0}, {0, 1}}},
              {"development_status", status}};
}

// Only two of the three levels count, because "dev" is left out of the campaign. The checks for
// maps().size() == 2 rest on that.
Json packaged_levels() { return Json{level("a"), level("dev", "DEV"), level("b")}; }

// A catalogue with one chapter holding every map in classic.
Json catalogue(int64_t revision, const std::vector<std::string>& ids) {
  Json maps = Json::array();
  Json placements = Json::array();
  for (size_t i = 0; i < ids.size(); ++i) {
    maps.push_back(level(ids[i]));
    // Orders start at 1, so {"a", "b", "c"} get the orders 1, 2 and 3.
    placements.push_back(
        {{"map_id", ids[i]}, {"mode", "classic"}, {"chapter_id", 1}, {"order", i + 1}});
  }
  return Json{{"revision", revision},
              {"maps", maps},
              {"ranked_disabled", Json::array()},
              {"chapters", {{{"id", 1}, {"title", "Um"}, {"order", 1}}}},
              {"placements", placements}};
}

class CatalogSyncTest : public ::testing::Test {
 protected:
  // Each call adds a new sync to the tree and points `sync` and `hook` at it, which plays the next
  // run of the game on the same cache files. `changes` is not reset. The hook is connected before
  // configure, so a notification sent while the cache loads would be counted.
  CampaignCatalogSync& make_sync(const std::string& base) {
    sync = world.tree.root()->make_child<CampaignCatalogSync>(world.http);
    hook = sync->catalog_changed.connect([this] { ++changes; });
    sync->configure(base, packaged_levels());
    return *sync;
  }
  CampaignCatalogSync& make_sync() { return make_sync(world.server.base_url()); }
  size_t downloads() {
    return testing::requests_to(world.server.http(), "/v1/campaign/catalog").size();
  }
  void refresh(bool force = false) { ASSERT_TRUE(world.await(sync->refresh(force))); }

  OnlineTestWorld world;
  CampaignCatalogSync* sync = nullptr;
  Connection hook;
  int changes = 0;
};

TEST_F(CatalogSyncTest, WithoutAServerOnlyThePackagedCampaign) {
  make_sync("");
  EXPECT_EQ(sync->revision(), -1);
  EXPECT_EQ(sync->maps().size(), 2u);
  EXPECT_FALSE(sync->explicit_structure());
  EXPECT_EQ(sync->chapters().size(), 1u);
  refresh(true);
  EXPECT_EQ(world.server.http().request_count(), 0u);
  EXPECT_FALSE(std::filesystem::exists(sync->cache_path(0)));
}

TEST_F(CatalogSyncTest, DownloadsANewerCatalogue) {
  world.server.set_catalog(catalogue(4, {"a", "b", "c"}));
  make_sync();
  refresh();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(sync->revision(), 4);
  EXPECT_TRUE(sync->explicit_structure());
  // Index 2 is "c", which catalogue() places at order 2 + 1 = 3; the sync puts the placement on
  // the map under its mode.
  EXPECT_EQ(sync->effective_maps()[2]["__campaign_slots"]["classic"]["order"], 3);
  EXPECT_EQ(sync->cache_slot(), 0);
  ASSERT_TRUE(std::filesystem::exists(sync->cache_path(0)));
  auto first = testing::requests_to(world.server.http(), "/v1/campaign/catalog")[0];
  EXPECT_EQ(first.target, "/v1/campaign/catalog");
  EXPECT_EQ(first.header("Accept"), "application/json");
  EXPECT_FALSE(first.has_header("Authorization"));

  // The same revision again is refused; the request names the held revision.
  refresh(true);
  // Force lifts the waiting time between downloads, not the rule that a revision has to be higher
  // than the held one.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(testing::requests_to(world.server.http(), "/v1/campaign/catalog")[1].target,
            "/v1/campaign/catalog?revision=4");
}

TEST_F(CatalogSyncTest, RepliesOtherThanAPlain200ChangeNothing) {
  make_sync();
  // The 201 and 304 replies carry a catalogue that is newer than -1, so it is their status that
  // keeps them out. The oversized reply is one byte above the limit.
  const HttpReply replies[] = {
      HttpReply::json(201, catalogue(2, {"a", "b"}).dump()),
      HttpReply::json(304, catalogue(2, {"a", "b"}).dump()),
      HttpReply::html_page(200),
      HttpReply::oversized(CampaignCatalogSync::MAX_BODY + 1),
      HttpReply::redirect(world.server.base_url() + "/elsewhere"),
  };
  for (const HttpReply& reply : replies) {
    world.server.http().reply("GET", "/v1/campaign/catalog", reply);
    refresh(true);
  }
  EXPECT_EQ(downloads(), 5u);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(sync->revision(), -1);
}

TEST_F(CatalogSyncTest, TwoAlternatingCacheSlots) {
  make_sync();
  testing::write_text(sync->cache_path(0), json::write_compact(catalogue(7, {"a", "b", "c"})));
  testing::write_text(sync->cache_path(1), json::write_compact(catalogue(6, {"a", "b", "c"})));
  make_sync();
  EXPECT_EQ(sync->revision(), 7);
  EXPECT_EQ(sync->cache_slot(), 0);
  EXPECT_EQ(changes, 0);  // loading the cache does not notify

  world.server.set_catalog(catalogue(8, {"a", "b", "c", "d"}));
  refresh();
  EXPECT_EQ(sync->revision(), 8);
  // A save goes to the slot that is not held: 8 replaces 6 in slot 1, and 7 stays readable in slot
  // 0.
  EXPECT_EQ(sync->cache_slot(), 1);
  auto slot1 = json::parse(testing::read_text(sync->cache_path(1)));
  ASSERT_TRUE(slot1);
  EXPECT_EQ((*slot1)["revision"], 8);
  EXPECT_TRUE(slot1->contains("chapters"));

  // The next run takes the newer slot 1; the next save goes to slot 0.
  make_sync();
  EXPECT_EQ(sync->revision(), 8);
  EXPECT_EQ(sync->cache_slot(), 1);
  world.server.set_catalog(catalogue(9, {"a", "b", "c", "d"}));
  refresh(true);
  EXPECT_EQ(sync->cache_slot(), 0);

  // A damaged or oversized slot is passed over; another server has other files.
  testing::write_text(sync->cache_path(0), "{damaged");
  make_sync();
  EXPECT_EQ(sync->revision(), 8);
  auto other = world.tree.root()->make_child<CampaignCatalogSync>(world.http);
  other->configure("https://other.example", packaged_levels());
  EXPECT_EQ(other->revision(), -1);
  EXPECT_NE(other->cache_path(0), sync->cache_path(0));
}

// Another game on the same user folder cached a newer catalogue meanwhile: it is never written
// over by an older one, and the pair keeps the two newest.
TEST_F(CatalogSyncTest, ANewerCatalogueAnotherGameCachedStays) {
  make_sync();
  testing::write_text(sync->cache_path(0), json::write_compact(catalogue(7, {"a", "b", "c"})));
  make_sync();
  ASSERT_EQ(sync->cache_slot(), 0);
  testing::write_text(sync->cache_path(1), json::write_compact(catalogue(9, {"a", "b", "c"})));
  world.server.set_catalog(catalogue(8, {"a", "b", "c"}));
  refresh(true);
  // 8 is newer than the held 7, so it is taken and announced. Its save would go to slot 1, but
  // that file holds 9 by now, so both files stay as they are.
  EXPECT_EQ(sync->revision(), 8);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ((*json::parse(testing::read_text(sync->cache_path(1))))["revision"], 9);
  EXPECT_EQ((*json::parse(testing::read_text(sync->cache_path(0))))["revision"], 7);

  // 10 is newer than both files and replaces the older one, which is 7 in slot 0.
  world.server.set_catalog(catalogue(10, {"a", "b", "c"}));
  refresh(true);
  EXPECT_EQ((*json::parse(testing::read_text(sync->cache_path(0))))["revision"], 10);
  EXPECT_EQ((*json::parse(testing::read_text(sync->cache_path(1))))["revision"], 9);
  EXPECT_EQ(sync->cache_slot(), 0);
}

// A hostile server offers maps the verifier would refuse, one so large that building its board
// would never end: refused, not cached, and the packaged campaign stays.
TEST_F(CatalogSyncTest, MapsBeyondTheVerifiersBoundsAreRefused) {
  make_sync();
  struct Case {
    const char* what;
    Json change;
  };
  // A 3 x 65 board has just 195 cells, far fewer than the 4096 of the accepted 64 x 64 board, so
  // the limit on a single side refuses it. The last case keeps the board and breaks the bound on a
  // number.
  const Case cases[] = {
      {"a board of 100,000,000 x 100,000,000", {{"rows", 100000000}, {"cols", 100000000}}},
      {"a board of 1000 x 1000", {{"rows", 1000}, {"cols", 1000}}},
      {"one side over 64", {{"rows", 3}, {"cols", 65}}},
      {"a number beyond any level's", {{"seconds", 1.0e12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json hostile = catalogue(5, {"a", "b", "c"});
    hostile["maps"][2].update(c.change);
    world.server.set_catalog(hostile);
    refresh(true);
    // A refused catalogue must not leave its revision behind, or the sound one below, also
    // revision 5, would be turned down as already held.
    EXPECT_EQ(sync->revision(), -1);
    EXPECT_EQ(sync->maps().size(), 2u);
  }
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(std::filesystem::exists(sync->cache_path(0)));
  EXPECT_FALSE(std::filesystem::exists(sync->cache_path(1)));
  // The same catalogue within the bounds is taken; so is a board of 64 x 64.
  Json sound = catalogue(5, {"a", "b", "c"});
  sound["maps"][2].update(Json{{"rows", 64}, {"cols", 64}});
  world.server.set_catalog(sound);
  refresh(true);
  EXPECT_EQ(sync->revision(), 5);
  EXPECT_EQ(changes, 1);
}

TEST_F(CatalogSyncTest, UnforcedDownloadsAreThrottled) {
  make_sync();
  refresh();
  refresh();
  // The length of the frame moves the clock, so the test does not wait. After 29 s an unforced
  // refresh is still skipped; one more second makes 30 and it goes out.
  world.tree.process_frame(29.0);
  refresh();
  EXPECT_EQ(downloads(), 1u);
  world.tree.process_frame(1.0);
  refresh();
  EXPECT_EQ(downloads(), 2u);
  refresh(true);
  EXPECT_EQ(downloads(), 3u);
}

TEST_F(CatalogSyncTest, ForcedCallsDuringADownloadRunOnceMoreAfterIt) {
  world.server.http().reply_sequence(
      "GET", "/v1/campaign/catalog",
      {HttpReply::json(200, catalogue(1, {"a", "b"}).dump()).after_ms(300),
       HttpReply::json(200, catalogue(2, {"a", "b"}).dump())});
  make_sync();
  bool first = false;
  world.tree.start(testing::mark_done(sync->refresh(), &first));
  EXPECT_TRUE(sync->downloading());
  // Three of these four calls are forced, yet the total below is two downloads: the calls share
  // one further run instead of queueing one each.
  for (bool force : {true, true, false, true}) {
    bool during = false;
    world.tree.start(testing::mark_done(sync->refresh(force), &during));
    EXPECT_TRUE(during);  // returns at once
  }
  ASSERT_TRUE(world.frames_until([&] { return first; }));
  ASSERT_TRUE(world.frames_until([&] { return sync->revision() == 2 && !sync->downloading(); }));
  world.settle(10);
  EXPECT_EQ(downloads(), 2u);
  EXPECT_EQ(changes, 2);
}

TEST_F(CatalogSyncTest, AReplyForAnEarlierConfigurationIsDropped) {
  world.server.http().reply("GET", "/v1/campaign/catalog",
                            HttpReply::json(200, catalogue(3, {"a", "b"}).dump()).after_ms(200));
  make_sync();
  bool done = false;
  world.tree.start(testing::mark_done(sync->refresh(), &done));
  sync->configure("https://other.example", packaged_levels());
  ASSERT_TRUE(world.frames_until([&] { return done; }));
  EXPECT_EQ(sync->revision(), -1);
  EXPECT_EQ(changes, 0);
  // cache_path names the files of the new address by now, and a catalogue from the old server must
  // not land there.
  EXPECT_FALSE(std::filesystem::exists(sync->cache_path(0)));
}

// A publish reply is merged when the expected revision is the held one and the reply's revision is
// exactly one higher, so the accepted replies go from -1 to 0, 1 and 2. A refused reply leaves the
// revision and the change count alone.
TEST_F(CatalogSyncTest, PublishRepliesMergeWithoutADownload) {
  make_sync();
  Json map_c = level("c");
  Json placement_c = {{"map_id", "c"}, {"mode", "classic"}, {"chapter_id", 1}, {"order", 3}};
  // Wrong expectations and a new map in the legacy structure are refused.
  EXPECT_FALSE(sync->accept_editor_publish(0, {{"revision", 1}, {"map", map_c}}));
  EXPECT_FALSE(sync->accept_editor_publish(-1, {{"revision", 1}, {"map", map_c}}));
  EXPECT_FALSE(sync->accept_editor_publish(-1, {{"revision", 1}}));
  // A chapter turns the legacy structure into an explicit one.
  EXPECT_TRUE(sync->accept_publish(
      -1, {{"revision", 0}, {"chapter", {{"id", 2}, {"title", "Dois"}, {"order", 2}}}}));
  EXPECT_TRUE(sync->explicit_structure());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(sync->cache_slot(), 0);
  // Revision expected + 2 is refused.
  EXPECT_FALSE(sync->accept_editor_publish(
      0, {{"revision", 2}, {"map", map_c}, {"placements", {placement_c}}}));
  // A new map needs its placements, which must all name it.
  EXPECT_FALSE(sync->accept_editor_publish(0, {{"revision", 1}, {"map", map_c}}));
  Json wrong = placement_c;
  wrong["map_id"] = "a";
  EXPECT_FALSE(sync->accept_editor_publish(
      0, {{"revision", 1}, {"map", map_c}, {"placements", {placement_c, wrong}}}));
  EXPECT_TRUE(sync->accept_editor_publish(
      0, {{"revision", 1}, {"map", map_c}, {"placements", {placement_c}}}));
  EXPECT_EQ(sync->revision(), 1);
  EXPECT_EQ(sync->maps().size(), 3u);
  EXPECT_EQ(changes, 2);
  // A changed map replaces the held one with its id.
  Json changed_a = level("a");
  // The reply brings no placements, which is fine for an id that is already held; the map keeps
  // its index 0.
  changed_a["name"] = "Nova";
  EXPECT_TRUE(sync->accept_editor_publish(1, {{"revision", 2}, {"map", changed_a}}));
  EXPECT_EQ(sync->maps()[0]["name"], "Nova");
  // The slots alternate with the saves: 0 for revision 0, 1 for revision 1, and 0 again for
  // revision 2.
  EXPECT_EQ(sync->cache_slot(), 0);
}

// With "c" listed under "oneshot" the packaged campaign already has an explicit structure. A
// catalogue without chapters and placements is then refused, although its revision 3 is newer than
// -1.
TEST_F(CatalogSyncTest, PackagedExclusiveMapsMakeTheStructureExplicit) {
  sync = world.tree.root()->make_child<CampaignCatalogSync>(world.http);
  sync->configure(world.server.base_url(), Json{level("a"), level("b"), level("c")},
                  Json{{"oneshot", {"c"}}});
  EXPECT_TRUE(sync->explicit_structure());
  EXPECT_EQ(sync->chapters()[0]["title"], "Entregas exclusivas");
  Json unstructured = {{"revision", 3},
                       {"maps", {level("a"), level("b"), level("c")}},
                       {"ranked_disabled", Json::array()}};
  world.server.set_catalog(unstructured);
  refresh();
  EXPECT_EQ(sync->revision(), -1);
}

}  // namespace
}  // namespace velmor
