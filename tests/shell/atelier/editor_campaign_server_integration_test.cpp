// A developer account on the local test game server: the atelier's controller publishes a
// campaign draft, the organiser's submit places the draft as a new map in a chapter, and the
// campaign catalogue sync brings both back. The main controller's online roads are not built
// yet, so the host here sends the controller's campaign hooks through the game's HTTP client
// the way those roads will (the request forms the editor link names).
#include <gtest/gtest.h>

#include "persistence/campaign_catalog_sync.h"
#include "shell/atelier/editor_test_support.h"
#include "support/online_test_world.h"

namespace velmor::testing {
namespace {

constexpr const char* TOKEN = "developer-token";

// The starter map as the campaign's one official map.
Json campaign_map() {
  Json map = starter_with_route();
  map["id"] = "porto";
  map["name"] = "Porto";
  map["development_status"] = "campaign";
  return map;
}

Json catalogue() {
  return Json{{"revision", 4},
              {"maps", Json::array({campaign_map()})},
              {"ranked_disabled", Json::array()},
              {"chapters", Json::array({Json{{"id", 1}, {"title", "Cais"}, {"order", 1}}})},
              {"placements",
               Json::array({Json{
                   {"map_id", "porto"}, {"mode", "classic"}, {"chapter_id", 1}, {"order", 1}}})}};
}

// The controller's campaign hooks over the game's HTTP client, with the developer's token.
class ServerHost : public RecordingEditor {
 public:
  ServerHost(const std::filesystem::path& dir, OnlineTestWorld& world, CampaignCatalogSync& sync)
      : RecordingEditor(dir), world(world), sync(sync) {}

  int64_t _campaign_catalog_revision() const override { return sync.revision(); }
  Json _campaign_editor_snapshot() const override {
    return Json{{"revision", sync.revision()},
                {"maps", sync.maps()},
                {"chapters", sync.chapters()},
                {"placements", sync.placements()}};
  }
  void _submit_campaign_map(const std::string& id, int64_t expected, const Json& payload,
                            PublishCompleted completed) override {
    ++in_flight;
    world.tree.start(send(HttpMethod::PUT, "/v1/campaign/maps/" + id,
                          Json{{"expected_revision", expected}, {"map", payload}},
                          [this, completed](const Json& reply) {
                            --in_flight;
                            completed(json::get_bool(reply, "ok"),
                                      json::get_int(reply, "revision", -1),
                                      json::get_text(reply, "error"));
                          }));
  }
  void _send_editor_catalog(const std::string& method, const std::string& path, const Json& payload,
                            CatalogReply done) override {
    ++in_flight;
    world.tree.start(send(method == "PUT" ? HttpMethod::PUT : HttpMethod::POST, path, payload,
                          [this, done](const Json& reply) {
                            --in_flight;
                            done(reply);
                          }));
  }

  Task<void> send(HttpMethod method, std::string path, Json body,
                  std::function<void(const Json&)> answer) {
    HttpRequest request;
    request.method = method;
    request.url = world.server.base_url() + path;
    request.headers = {{"Authorization", std::string("Bearer ") + TOKEN},
                       {"Content-Type", "application/json"},
                       {"Accept", "application/json"}};
    request.body = body.dump();
    HttpResponse response = co_await world.http.request(std::move(request));
    Json reply = Json::parse(response.body, nullptr, false);
    if (!response.completed() || !reply.is_object()) reply = Json{{"error", "network"}};
    if (!reply.contains("ok")) reply["ok"] = response.status == 200;
    answer(reply);
  }

  OnlineTestWorld& world;
  CampaignCatalogSync& sync;
  int in_flight = 0;
};

TEST(EditorCampaignServer, PublishPlaceInAChapterAndTheSyncBringsItBack) {
  OnlineTestWorld world;
  world.server.add_player(TOKEN, Json{{"id", "dev1"}, {"account_type", "devMaster"}});
  world.server.set_catalog(catalogue());
  auto* sync = world.tree.root()->make_child<CampaignCatalogSync>(world.http);
  sync->configure(world.server.base_url(), Json::array({campaign_map()}));
  ASSERT_TRUE(world.await(sync->refresh(true)));
  ASSERT_EQ(sync->revision(), 4);

  ServerHost host(world.dir.path() / "atelier", world, *sync);
  host.developer = true;
  host.scope = "account-dev1";
  host.level_list = sync->effective_maps();
  host.screen = "selection";
  host.controller._edit_campaign_from_atlas(0);
  ASSERT_EQ(host.screen, "editor");
  ASSERT_TRUE(host.publish_offered);
  EXPECT_EQ(host.publish_title, "Porto");

  // Publish the draft with a new name: the server takes it as revision 5.
  Json draft = host.screen_map();
  draft["name"] = "Porto revisto";
  host.controller._request_editor_campaign_publish(draft);
  EXPECT_TRUE(host.publish_pending);
  ASSERT_TRUE(world.frames_until([&] { return host.in_flight == 0; }));
  EXPECT_FALSE(host.publish_pending);
  ASSERT_FALSE(host.publish_status.empty());
  EXPECT_NE(host.publish_status.back().find('5'), std::string::npos) << host.publish_status.back();
  ASSERT_TRUE(world.await(sync->refresh(true)));
  ASSERT_EQ(sync->revision(), 5);
  EXPECT_EQ(sync->maps()[0]["name"], "Porto revisto");

  // The organiser: the edited map becomes a new campaign map in the chapter "Cais" (classic).
  host.controller._open_campaign_organizer(host.screen_map());
  ASSERT_TRUE(host.organizer_open);
  Json snapshot = host.organizer_snapshot();
  ASSERT_EQ(json::get_int(snapshot, "revision"), 5);
  Json reply;
  host.organizer_submit(
      "placements", "", json::get_int(snapshot, "revision"),
      Json{{"placements", Json::array({Json{{"mode", "classic"}, {"chapter_id", 1}}})}},
      [&](const Json& r) { reply = r; });
  ASSERT_TRUE(world.frames_until([&] { return host.in_flight == 0; }));
  ASSERT_TRUE(json::get_bool(reply, "ok")) << reply.dump();
  const std::string new_id = json::get_text(reply, "map_id");
  EXPECT_FALSE(new_id.empty());
  EXPECT_NE(new_id, "porto");
  EXPECT_EQ(json::get_int(reply, "revision"), 6);

  // The sync brings the new map back, placed in the chapter.
  ASSERT_TRUE(world.await(sync->refresh(true)));
  ASSERT_EQ(sync->revision(), 6);
  bool listed = false, placed = false;
  for (const Json& map : sync->maps()) listed = listed || json::get_text(map, "id") == new_id;
  for (const Json& p : sync->placements()) {
    placed = placed || (json::get_text(p, "map_id") == new_id && p["mode"] == "classic" &&
                        p["chapter_id"] == 1);
  }
  EXPECT_TRUE(listed);
  EXPECT_TRUE(placed);
  // The editor is bound to the new map now, at the revision its change made.
  EXPECT_EQ(host.controller.campaign_binding().campaign_id, new_id);

  // A stale revision is refused by the server and comes back as a conflict.
  host.organizer_submit("chapter", "", 5, Json{{"title", "Morro"}},
                        [&](const Json& r) { reply = r; });
  ASSERT_TRUE(world.frames_until([&] { return host.in_flight == 0; }));
  EXPECT_FALSE(json::get_bool(reply, "ok"));
  EXPECT_EQ(json::get_text(reply, "error"), "revision_conflict");
}

}  // namespace
}  // namespace velmor::testing
