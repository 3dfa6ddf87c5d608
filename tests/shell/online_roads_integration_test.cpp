// The main controller's online roads against the local test game server: the online services
// made at start-up, the catalogue sync bringing a server-added map into the level list, an
// account's campaign progress reaching a second user folder after sign-in, play time measured
// and uploaded in batches, the atelier rule and the edit a change of account interrupts, the
// atelier's server calls, the home following the profile summary, and campaign grants.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>

#include "domain/player_access.h"
#include "engine/core/secure_random.h"
#include "engine/ui/translation_server.h"
#include "persistence/competition_session_store.h"
#include "presentation/ui/localization.h"
#include "shell/atelier/main_map_editor_cells.h"
#include "shell/online_shell.h"

namespace velmor::testing {
namespace {

constexpr GridCell EAST{0, 1};

// A campaign catalogue of the shell's straight maps "a1".."aN", one chapter in classic.
Json straight_catalogue(int64_t revision, int count) {
  Json maps = Json::array();
  Json placements = Json::array();
  for (int i = 1; i <= count; ++i) {
    std::string id = "a" + std::to_string(i);
    maps.push_back(straight_level(id));
    placements.push_back({{"map_id", id}, {"mode", "classic"}, {"chapter_id", 1}, {"order", i}});
  }
  return Json{{"revision", revision},
              {"maps", maps},
              {"ranked_disabled", Json::array()},
              {"chapters", {{{"id", 1}, {"title", "Um"}, {"order", 1}}}},
              {"placements", placements}};
}

bool holds(const Json& list, const std::string& id) {
  return list.is_array() && std::find(list.begin(), list.end(), Json(id)) != list.end();
}

Json profile(char c, const std::string& name, Json extra = Json::object()) {
  Json p{{"id", OnlineShell::player(c)}, {"display_name", name}, {"account_type", "player"}};
  for (auto it = extra.begin(); it != extra.end(); ++it) p[it.key()] = it.value();
  return p;
}

// Plays the straight map prepared now to its delivery (four steps east).
void win_straight(OnlineShell& online) {
  Main& main = *online.main;
  main._begin_planning();
  ASSERT_TRUE(main.session());
  for (int i = 0; i < 4; ++i) main._queue_move(EAST);
  main._execute_order();
  ASSERT_TRUE(online.frames_until([&] { return main.session()->phase() == SessionPhase::WON; }));
}

class OnlineRoadsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GT(Localization::load_tables(), 0); }
  void TearDown() override { Localization::apply("pt_BR"); }
};

TEST_F(OnlineRoadsTest, TheOnlineServicesStartAsTheControllersChildren) {
  OnlineShell online;
  Main& main = online.start();
  MainOnlineRoads& roads = *online.roads;
  // The account's campaign sync was handed to the competition before it entered the tree, and
  // each service is a child of the controller, the catalogue sync on the address the client
  // checked.
  EXPECT_EQ(online.competition->campaign_sync, roads.campaign_sync());
  for (Node* child :
       {static_cast<Node*>(roads.campaign_sync()), static_cast<Node*>(online.competition),
        static_cast<Node*>(roads.playtime()), static_cast<Node*>(roads.catalog_sync())}) {
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->parent(), &main);
  }
  EXPECT_EQ(roads.catalog_sync()->base_url(), online.server.base_url());
  EXPECT_EQ(online.competition->client().base_url(), online.server.base_url());
  // A guest is the visitor and the home says so.
  EXPECT_EQ(main.active_profile_local_id(), "visitor");
  EXPECT_EQ(main._home_summary()["signed_in"], false);

  // Signed in, the profile scope is the account's key and the home names the player.
  online.sign_in(OnlineShell::token('R'), profile('r', "Rita"));
  EXPECT_EQ(main.active_profile_local_id(),
            sha256_hex("account|" + online.server.base_url() + "|" + OnlineShell::player('r')));
  Json home = main._home_summary();
  EXPECT_EQ(home["signed_in"], true);
  EXPECT_EQ(home["profile_name"], "Rita");
  EXPECT_EQ(home["profile_type"], "player");
  EXPECT_EQ(home["developer_tools"], false);
}

TEST_F(OnlineRoadsTest, TheCatalogueSyncBringsAServerAddedMapIntoTheAtlas) {
  OnlineShell online;
  online.server.set_catalog(straight_catalogue(5, 4));
  Main& main = online.start();
  EXPECT_EQ(main.levels().size(), 3u);
  // Downloaded at start-up; applied by the main loop once a menu screen shows.
  online.shell.ui.show_menu();
  ASSERT_TRUE(online.frames_until([&] { return main.levels().size() == 4; }));
  EXPECT_EQ(main.levels()[3]["id"], "a4");
  EXPECT_EQ(main._campaign_catalog_revision(), 5);
  EXPECT_EQ(online.shell.ui.levels_given.size(), 4u);
  // The atlas offers it once the map before it is won.
  main.catalog().progress()["completed"] = {"a1", "a2", "a3"};
  EXPECT_TRUE(main._level_open(3));
  // Its board is among the boards the competition offers.
  bool offered = false;
  for (const Json& board : main._competitive_boards()) offered |= board["id"] == "map:a4";
  EXPECT_TRUE(offered);
}

TEST_F(OnlineRoadsTest, ProgressMadeOnOneFolderAppearsOnASecondAfterSignIn) {
  TestGameServer server;
  ASSERT_TRUE(server.start());
  const Json rita = profile('r', "Rita");
  {
    OnlineShell first(ShellRunOptions::headless_run(), &server);
    Main& main = first.start();
    first.sign_in(OnlineShell::token('R'), rita);
    ASSERT_TRUE(first.frames_until([&] { return first.roads->campaign_sync()->active(); }));
    main._select_level(0);
    win_straight(first);
    // The win went to the account's copy, not the device's, and up to the server.
    EXPECT_TRUE(holds(main.catalog()._progress_for_mode()["completed"], "a1"));
    EXPECT_FALSE(holds(main.catalog().progress()["completed"], "a1"));
    ASSERT_TRUE(first.frames_until([&] { return !server.progress_of(rita["id"]).empty(); }));
  }
  OnlineShell second(ShellRunOptions::headless_run(), &server);
  Main& main = second.start();
  EXPECT_FALSE(holds(main.catalog()._progress_for_mode()["completed"], "a1"));
  second.shell.ui.show_menu();
  second.shell.journal.clear();
  second.sign_in(OnlineShell::token('R'), rita);
  ASSERT_TRUE(second.frames_until(
      [&] { return holds(main.catalog()._progress_for_mode()["completed"], "a1"); }));
  // The next map is open on the second folder, and the home was drawn again for it.
  EXPECT_TRUE(main._level_open(1));
  second.shell.frames(2);
  EXPECT_TRUE(journal_has(second.shell.journal, "ui.show:menu"));
}

TEST_F(OnlineRoadsTest, PlayTimeIsMeasuredAndUploadedInBatches) {
  OnlineShell online;
  const std::string owner = online.server.base_url() + "|" + OnlineShell::player('r');
  // Thirty attempts this player's earlier runs queued on the device.
  Json queue = Json::object();
  for (int i = 0; i < 30; ++i) {
    queue["old" + std::to_string(100 + i)] = {
        {"owner", owner}, {"mode", "classic"}, {"map", "a1"}, {"active_seconds", 7}};
  }
  write_text(online.shell.data / "playtime_queue.json", json::write_compact(queue));
  Main& main = online.start();
  online.sign_in(OnlineShell::token('R'), profile('r', "Rita"));
  // The first batch holds 25 of them.
  ASSERT_TRUE(online.frames_until(
      [&] { return requests_to(online.server.http(), "/v1/profile/playtime").size() == 1; }));
  Json first = Json::parse(requests_to(online.server.http(), "/v1/profile/playtime")[0].body);
  EXPECT_EQ(first["attempts"].size(), PlaytimeTracker::BATCH_SIZE);

  // Two and a half seconds of planning on a campaign map are measured (two whole seconds
  // are sent); a pause is not.
  main._select_level(0);
  main._begin_planning();
  ASSERT_TRUE(main.session());
  online.shell.frames(150);
  main._pause_game();
  online.shell.frames(120);
  PlaytimeTracker& tracker = *online.roads->playtime();
  EXPECT_NEAR(tracker.active_seconds(), 2.5, 0.1);
  // The next batch, half a minute later, brings the rest and this attempt.
  main._return_from_paused_campaign();
  ASSERT_TRUE(online.frames_until(
      [&] { return requests_to(online.server.http(), "/v1/profile/playtime").size() == 2; }, 40));
  Json second = Json::parse(requests_to(online.server.http(), "/v1/profile/playtime")[1].body);
  EXPECT_EQ(second["attempts"].size(), 30 - PlaytimeTracker::BATCH_SIZE + 1);
  bool measured = false;
  for (const Json& row : second["attempts"]) {
    if (row["map"] == "a1" && row["active_seconds"] == 2) measured = true;
  }
  EXPECT_TRUE(measured) << second.dump();
  EXPECT_EQ(online.server.playtime().size(), 31u);
}

TEST_F(OnlineRoadsTest, PlayTimeIsNotMeasuredForAGuestAnEditorTestOrInTheBackground) {
  OnlineShell online;
  Main& main = online.start();
  PlaytimeTracker& tracker = *online.roads->playtime();
  main._select_level(0);
  main._begin_planning();
  online.shell.frames(60);
  EXPECT_EQ(tracker.attempt_id(), "");  // a guest's time is nobody's
  online.sign_in(OnlineShell::token('R'),
                 profile('r', "Rita", {{"access", {{"atelier", "allow"}}}}));
  main._select_level(0);
  main._begin_planning();
  online.shell.frames(60);
  EXPECT_NE(tracker.attempt_id(), "");
  const double measured = tracker.active_seconds();
  EXPECT_GT(measured, 0.9);
  // Without the window's focus the attempt runs on, unmeasured.
  main._on_focus_changed(false);
  online.shell.frames(60);
  EXPECT_DOUBLE_EQ(tracker.active_seconds(), measured);
  main._on_focus_changed(true);
  // A test drive of the atelier is nobody's attempt either.
  Json drawn = EditorCells::new_editor_map();
  main.atelier().set_editor_map(drawn);
  main._play_editor_map(drawn, false);
  ASSERT_TRUE(main.testing_custom_map());
  ASSERT_TRUE(main.session());
  online.shell.frames(30);
  EXPECT_EQ(tracker.attempt_id(), "");
}

TEST_F(OnlineRoadsTest, TheAtelierRule) {
  std::vector<std::string> all(PlayerAccess::ATELIER_CAMPAIGN.begin(),
                               PlayerAccess::ATELIER_CAMPAIGN.end());
  OnlineShell online;
  Main& main = online.start();
  // A guest: the device's classic wins decide.
  EXPECT_FALSE(main.can_access_atelier());
  EXPECT_EQ(main._atelier_denial_key(), "COMP_ATELIER_CAMPAIGN_REQUIRED");
  main.catalog().progress()["completed"] = all;
  EXPECT_TRUE(main.can_access_atelier());
  main.catalog().progress()["mode_stats"] = {{"classic", {{"completed", Json::array()}}}};
  EXPECT_FALSE(main.can_access_atelier());  // the classic list, when kept, comes first

  // Signed in: the account's list counts, not the device's.
  main.catalog().progress() = Main::default_progress();
  main.catalog().progress()["completed"] = all;
  online.sign_in(OnlineShell::token('R'), profile('r', "Rita"));
  EXPECT_FALSE(main.can_access_atelier());
  online.roads->campaign_sync()->local()["completed"] = all;
  EXPECT_TRUE(main.can_access_atelier());
  // The server's "block" closes it even so, and says why.
  online.sign_in(OnlineShell::token('B'),
                 profile('b', "Bia", {{"access", {{"atelier", "block"}}}}));
  online.roads->campaign_sync()->local()["completed"] = all;
  EXPECT_FALSE(main.can_access_atelier());
  EXPECT_EQ(main._atelier_denial_key(), "COMP_ATELIER_BLOCKED");
  // "allow" opens it with nothing won.
  online.sign_in(OnlineShell::token('A'),
                 profile('a', "Ana", {{"access", {{"atelier", "allow"}}}}));
  EXPECT_TRUE(main.can_access_atelier());
  // A developer account has its tools and the atelier.
  EXPECT_FALSE(main.can_access_developer_tools());
  online.sign_in(OnlineShell::token('D'), profile('d', "Dev", {{"account_type", "devMaster"}}));
  EXPECT_TRUE(main.can_access_developer_tools());
  EXPECT_TRUE(main.can_access_atelier());
}

TEST_F(OnlineRoadsTest, AnAllowWaitingForItsRevalidationIsNotHonoured) {
  OnlineShell online;
  const Json ana = profile('a', "Ana", {{"access", {{"atelier", "allow"}}}});
  online.server.add_player(OnlineShell::token('A'), ana);
  // An earlier run kept Ana's session; this one resumes it, its check held back a moment.
  SessionStore::save(online.server.base_url(), OnlineShell::token('A'), ana,
                     static_cast<int64_t>(std::time(nullptr)));
  online.server.http().reply("GET", "/v1/profile",
                             HttpReply::json(200, Json{{"profile", ana}}.dump()).after_ms(400));
  Main& main = online.start();
  ASSERT_TRUE(online.competition->client().resume_saved_session());
  ASSERT_TRUE(online.competition->client().awaiting_session_revalidation());
  EXPECT_TRUE(main._home_summary()["signed_in"]);
  // Meanwhile the account's own list decides, and it holds nothing won.
  EXPECT_FALSE(main.can_access_atelier());
  ASSERT_TRUE(online.frames_until(
      [&] { return !online.competition->client().awaiting_session_revalidation(); }));
  EXPECT_TRUE(main.can_access_atelier());
}

TEST_F(OnlineRoadsTest, ChangingAccountWhileTheEditorShowsInterruptsTheEdit) {
  OnlineShell online;
  Main& main = online.start();
  const Json allow = {{"access", {{"atelier", "allow"}}}};
  auto ana = [&] { online.sign_in(OnlineShell::token('A'), profile('a', "Ana", allow)); };
  auto bia = [&] { online.sign_in(OnlineShell::token('B'), profile('b', "Bia", allow)); };
  auto edit_as_ana = [&] {
    ana();
    main._open_map_editor();
    ASSERT_EQ(online.shell.ui.screen(), "editor");
    Json edited = main.atelier().editor_map();
    edited["name"] = "Rascunho da Ana";
    main.atelier().set_editor_map(edited);
  };

  // Another account signs in while the editor shows: the home menu, the edit kept.
  edit_as_ana();
  bia();
  EXPECT_EQ(online.shell.ui.screen(), "menu");
  EXPECT_EQ(main.atelier().editor_map()["name"], "Rascunho da Ana");
  // Under the second account the editor starts a new map.
  main._open_map_editor();
  EXPECT_NE(main.atelier().editor_map()["name"], "Rascunho da Ana");

  // Under the first account it resumes the same map.
  edit_as_ana();
  bia();
  ana();
  main._open_map_editor();
  EXPECT_EQ(main.atelier().editor_map()["name"], "Rascunho da Ana");
  ASSERT_FALSE(online.shell.ui.editor_status.empty());
  EXPECT_EQ(online.shell.ui.editor_status.back().rfind(ui::tr("Edição retomada."), 0), 0u)
      << online.shell.ui.editor_status.back();

  // Rights taken away while the editor shows close it and say why.
  online.competition->client().accept_profile_access({{"atelier", "block"}});
  EXPECT_EQ(online.shell.ui.screen(), "menu");
  ASSERT_FALSE(online.shell.ui.notices.empty());
  EXPECT_EQ(online.shell.ui.notices.back().first, "AtelierAccessDenied");
  EXPECT_EQ(online.shell.ui.notices.back().second, ui::tr("COMP_ATELIER_BLOCKED"));
}

TEST_F(OnlineRoadsTest, TheAtelierServerCallsAnswerOnline) {
  OnlineShell online;
  Main& main = online.start();
  std::vector<std::string> published;
  auto publish = [&](int64_t expected) {
    main._submit_campaign_map(
        "a1", expected, straight_level("a1"),
        [&](bool ok, int64_t revision, const std::string& error) {
          published.push_back((ok ? "ok:" : "no:") + std::to_string(revision) + ":" + error);
        });
  };
  std::vector<Json> replies;
  auto organise = [&] {
    main._send_editor_catalog("POST", "/v1/campaign/chapters",
                              {{"expected_revision", 5}, {"title", "Dois"}},
                              [&](const Json& reply) { replies.push_back(reply); });
  };
  // Without developer rights nothing is sent.
  publish(5);
  organise();
  EXPECT_EQ(published, std::vector<std::string>{"no:-1:forbidden"});
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0], Json({{"ok", false}, {"error", "forbidden"}}));

  online.server.set_catalog(straight_catalogue(5, 3));
  online.sign_in(OnlineShell::token('D'), profile('d', "Dev", {{"account_type", "devMaster"}}));
  ASSERT_TRUE(online.frames_until([&] { return online.roads->catalog_sync()->revision() == 5; }));
  // A publish the server answers with the next revision is taken into the catalogue.
  Json next = straight_catalogue(6, 3);
  next["maps"][0]["name"] = "Rua nova";
  online.server.http().reply("PUT", "/v1/campaign/maps/a1", HttpReply::json(200, next.dump()));
  publish(5);
  ASSERT_TRUE(online.frames_until([&] { return published.size() == 2; }));
  EXPECT_EQ(published[1], "ok:6:");
  EXPECT_EQ(online.roads->catalog_sync()->revision(), 6);
  Json sent = Json::parse(requests_to(online.server.http(), "/v1/campaign/maps/a1")[0].body);
  EXPECT_EQ(sent["expected_revision"], 5);
  EXPECT_EQ(sent["map"]["id"], "a1");
  // A conflict fetches the server's catalogue again.
  const size_t downloads = requests_to(online.server.http(), "/v1/campaign/catalog").size();
  online.server.http().reply("PUT", "/v1/campaign/maps/a1",
                             HttpReply::json(409, R"({"error":"revision_conflict"})"));
  publish(4);
  ASSERT_TRUE(online.frames_until([&] { return published.size() == 3; }));
  EXPECT_EQ(published[2], "no:6:revision_conflict");
  ASSERT_TRUE(online.frames_until([&] {
    return requests_to(online.server.http(), "/v1/campaign/catalog").size() > downloads;
  }));

  // Offline the publish says "network" and the organiser "offline".
  online.server.http().stop();
  publish(6);
  organise();
  ASSERT_TRUE(online.frames_until([&] { return published.size() == 4 && replies.size() == 2; }));
  EXPECT_EQ(published[3], "no:6:network");
  EXPECT_EQ(replies[1], Json({{"ok", false}, {"error", "offline"}}));
}

TEST_F(OnlineRoadsTest, TheHomeFollowsTheProfileSummary) {
  OnlineShell online;
  online.start();
  const Json rita = profile('r', "Rita");
  online.server.set_summary(rita["id"], {{"best_rank", 4}, {"ranked_runs", 12}});
  // Elsewhere than on the home nothing is pushed.
  online.shell.ui.current = "selection";
  online.sign_in(OnlineShell::token('R'), rita);
  online.shell.ui.signals.home_presented.emit();
  ASSERT_TRUE(
      online.frames_until([&] { return !online.competition->home_profile_summary().empty(); }));
  EXPECT_TRUE(online.shell.ui.home_profiles.empty());
  // On the home, a profile check that brings a new name pushes the summary with it.
  online.shell.ui.show_menu();
  Json renamed = rita;
  renamed["display_name"] = "Rita B.";
  online.server.add_player(OnlineShell::token('R'), renamed);
  EXPECT_TRUE(online.await(online.competition->client().refresh_account_authority(), 10.0));
  ASSERT_FALSE(online.shell.ui.home_profiles.empty());
  const Json& home = online.shell.ui.home_profiles.back();
  EXPECT_EQ(home["profile_stats"]["ranked_runs"], 12);
  EXPECT_EQ(home["profile_name"], "Rita B.");
  EXPECT_EQ(home["signed_in"], true);
}

TEST_F(OnlineRoadsTest, CampaignGrantsComeFromTheServer) {
  OnlineShell online;
  Main& main = online.start();
  // A guest has none.
  EXPECT_FALSE(online.shell.ui.providers.campaign_grant(1, "classic"));
  online.sign_in(OnlineShell::token('G'), profile('g', "Gil", {{"access", {{"maps", {"a3"}}}}}));
  EXPECT_TRUE(online.shell.ui.providers.campaign_grant(2, "classic"));
  EXPECT_FALSE(online.shell.ui.providers.campaign_grant(1, "classic"));
  EXPECT_FALSE(online.shell.ui.providers.campaign_grant(7, "classic"));
  // A granted map opens ahead of the campaign.
  EXPECT_TRUE(main._level_open(2));
  EXPECT_FALSE(main._level_open(1));
}

}  // namespace
}  // namespace velmor::testing
