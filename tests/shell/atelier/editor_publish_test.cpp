/*
 * Runs the editor controller against a recording host to pin how a campaign draft is opened,
 * saved, published and organised. Opening from the atlas binds the working map to a campaign id
 * and a base revision, and later requests send that revision as the one they expect the server to
 * hold. The host keeps publish and catalogue requests until a test answers them with
 * reply_publication or reply_catalog, so a test can act while one is waiting. A reply moves the
 * base revision only if the binding it belongs to still stands. An unbound editor reports base
 * revision -1.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "shell/atelier/editor_test_support.h"

namespace velmor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

// The whole status a publish shows when the catalogue revision is -1.
const char* const NOT_SYNCED =
    "A campanha não foi sincronizada. Salve o rascunho e reabra o mapa pelo Atlas quando estiver "
    "online.";

// The starter map dressed as a campaign level. Opening it for editing must change the id and the
// status and drop the slots, while the name carries over.
Json campaign_level() {
  Json level = starter_with_route();
  level["id"] = "campanha_1";
  level["name"] = "Praça";
  level["development_status"] = "campaign";
  level["__campaign_slots"] = Json::object();
  return level;
}

// One complete tip that the tips-only publish accepts, in contrast to the bare id "1x" used for
// the refusal.
Json tips() {
  return Json::array(
      {Json{{"id", "tip_a"}, {"asset", "pickup:fuel"}, {"title", "Gasolina"}, {"text", "Pegue."}}});
}

// A developer in the level selection, with the catalogue at revision 4.
struct DraftFixture {
  // Declared before the editor because members are built in this order and the editor's
  // constructor needs the directory's path. They are destroyed in reverse, so the directory
  // outlives the editor.
  TempDir dir;
  RecordingEditor editor{dir.path()};

  DraftFixture() {
    editor.developer = true;
    editor.scope = "perfil_1";
    editor.catalog_revision = 4;
    // The order matters: the campaign level sits at index 1, the index open_from_atlas passes and
    // the one the selection must return to.
    editor.level_list = Json::array({starter_with_route(), campaign_level()});
    editor.screen = "selection";
  }
  void open_from_atlas() { editor.controller._edit_campaign_from_atlas(1); }
  // Writes a stamped draft straight to disk, without the controller's save, so that owner,
  // revision and age can be varied one at a time.
  void write_draft(const std::string& name, const std::string& owner, int64_t revision,
                   int seconds_old) {
    Json file = starter_with_route();
    file["name"] = name;
    file["campaign_draft"] =
        Json{{"target", "campanha_1"}, {"revision", revision}, {"owner", owner}};
    fs::path path = dir / "custom_maps" / (name + ".json");
    write_text(path, file.dump());
    // Set after the write, which would itself refresh the time. A larger seconds_old means an
    // older draft.
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(seconds_old));
  }
};

TEST(EditorDrafts, OfflineHooksAndNoDeveloperTools) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.open();
  EXPECT_FALSE(editor.publish_offered);
  EXPECT_FALSE(editor.organise);

  DraftFixture f;
  // With replies not held, the failure is in by the time the request returns, so both the progress
  // line and the outcome are there to compare.
  f.editor.hold_server_replies = false;
  f.open_from_atlas();
  ASSERT_TRUE(f.editor.publish_offered);
  f.editor.controller._request_editor_campaign_publish(f.editor.screen_map());
  EXPECT_THAT(f.editor.publish_status,
              ElementsAre("Publicando na campanha…",
                          "Não foi possível publicar. Seu rascunho foi mantido neste Ateliê."));
  // The publishing flag has to drop after a failure as well as after a success.
  EXPECT_FALSE(f.editor.controller.campaign_binding().publishing);
}

TEST(EditorDrafts, EditingFromTheAtlasCopiesTheCampaignMap) {
  DraftFixture f;
  f.open_from_atlas();
  const Json& map = f.editor.controller.editor_map();
  EXPECT_EQ(map["name"], "Praça");
  // The working copy gets its own id, "copia_" plus the campaign id. The real campaign id lives in
  // the binding, which is where publishing takes it from.
  EXPECT_EQ(map["id"], "copia_campanha_1");
  EXPECT_EQ(map["development_status"], "DEV");
  EXPECT_FALSE(map.contains("__campaign_slots"));
  EXPECT_EQ(f.editor.message(),
            "Rascunho da campanha. Salvar guarda só neste aparelho; Publicar envia a revisão.");
  EXPECT_EQ(f.editor.controller.campaign_binding().campaign_id, "campanha_1");
  EXPECT_EQ(f.editor.controller.campaign_binding().base_revision, 4);
  EXPECT_EQ(f.editor.publish_title, "Praça");

  // Saving a bound draft stamps it and names it after the campaign map.
  f.editor.controller._save_editor_map(f.editor.screen_map());
  // The file is named "rascunho_campanha_" plus the campaign id, not after the map's own name,
  // "Praça".
  Json stored = Json::parse(read_text(f.dir / "custom_maps" / "rascunho_campanha_campanha_1.json"));
  EXPECT_EQ(stored["campaign_draft"],
            (Json{{"target", "campanha_1"}, {"revision", 4}, {"owner", "perfil_1"}}));
  // The stamp belongs to the file alone; the map being edited stays without it.
  EXPECT_FALSE(f.editor.controller.editor_map().contains("campaign_draft"));

  // Closing returns to the atlas at that map.
  f.editor.controller._close_map_editor();
  EXPECT_EQ(f.editor.selections, 1);
  EXPECT_EQ(f.editor.current_level_index, 1);
  EXPECT_FALSE(f.editor.controller.campaign_binding().bound());
}

// Four drafts with one right answer. The two written one second ago are the newest, but one has
// revision 3 and the other belongs to perfil_2, so the choice is between the ages 300 and 60, and
// 60 wins.
TEST(EditorDrafts, TheNewestMatchingLocalDraftIsOpened) {
  DraftFixture f;
  f.write_draft("rascunho_velho", "perfil_1", 4, 300);
  f.write_draft("rascunho_novo", "perfil_1", 4, 60);
  f.write_draft("outra_revisao", "perfil_1", 3, 1);
  f.write_draft("outro_dono", "perfil_2", 4, 1);
  EXPECT_EQ(EditorDrafts::latest_local_draft(f.dir / "custom_maps", "perfil_1", "campanha_1", 4),
            "rascunho_novo");
  f.open_from_atlas();
  EXPECT_EQ(f.editor.message(), "Rascunho carregado para Praça. Nada foi publicado.");
  // The file stores the name "rascunho_novo", yet the opened map carries the campaign level's
  // name.
  EXPECT_EQ(f.editor.controller.editor_map()["name"], "Praça");
  EXPECT_EQ(f.editor.controller.campaign_binding().campaign_id, "campanha_1");
}

TEST(EditorDrafts, AdoptingASavedMapThatCannotBeTheDraftIsRefused) {
  DraftFixture f;
  f.open_from_atlas();
  Json broken = starter_with_route();
  // Puts a checkpoint on (0, 2), the cell where the starter route ends, which makes the map unfit
  // to replace the draft.
  broken["checkpoints"] = Json::array({cell(0, 2)});
  write_text(f.dir / "custom_maps" / "torto.json", broken.dump());
  // A copy, not a reference, so the comparison below is with the map as it stood before the
  // refused load.
  Json before = f.editor.controller.editor_map();
  f.editor.controller._load_saved_into_campaign_draft("torto");
  EXPECT_EQ(f.editor.message(), "O mapa salvo não pode substituir o rascunho atual.");
  EXPECT_EQ(f.editor.controller.editor_map(), before);
  EXPECT_EQ(f.editor.controller.campaign_binding().campaign_id, "campanha_1");
}

// The same file is loaded under two profiles. The stamp binds the editor only when its owner
// equals the current scope; for anyone else the file is an ordinary saved map.
TEST(EditorDrafts, APlainLoadOfAStampedDraftBindsForItsOwner) {
  DraftFixture f;
  f.write_draft("meu_rascunho", "perfil_1", 4, 10);
  f.editor.screen = "editor";
  f.editor.controller._load_editor_map("meu_rascunho");
  EXPECT_EQ(f.editor.controller.campaign_binding().campaign_id, "campanha_1");
  // Matches the campaign level's place in level_list, although this load did not come through the
  // atlas.
  EXPECT_EQ(f.editor.controller.campaign_binding().from_atlas, 1);
  EXPECT_EQ(f.editor.message(), "Rascunho carregado para Praça. Nada foi publicado.");

  // The first load left a binding behind, so this one must also clear it, not merely refrain from
  // making a new one.
  f.editor.scope = "perfil_2";
  f.editor.controller._load_editor_map("meu_rascunho");
  EXPECT_FALSE(f.editor.controller.campaign_binding().bound());
  EXPECT_EQ(f.editor.message(), "Mapa meu_rascunho carregado.");
}

TEST(EditorDrafts, PublishingWaitsForTheServerAndShowsTheOutcome) {
  DraftFixture f;
  f.open_from_atlas();
  Json form = f.editor.screen_map();
  // End index 99 lies far past the seven-cell route. Such a branch is dropped from the payload and
  // does not block the publication.
  form["branches"] = Json::array({Json{
      {"start_index", 0}, {"end_index", 99}, {"path", Json::array({cell(4, 0), cell(4, 1)})}}});
  f.editor.controller._request_editor_campaign_publish(form);
  ASSERT_EQ(f.editor.publications.size(), 1u);
  EXPECT_TRUE(f.editor.publish_pending);
  // Refers into the host's recorded requests, so it is read before the later request and reply can
  // change them.
  const Json& payload = f.editor.publications[0].payload;
  EXPECT_EQ(f.editor.publications[0].id, "campanha_1");
  EXPECT_EQ(f.editor.publications[0].expected, 4);
  // The payload goes out under the campaign id, not under the working copy's "copia_campanha_1".
  EXPECT_EQ(payload["id"], "campanha_1");
  EXPECT_EQ(payload["development_status"], "campaign");
  EXPECT_EQ(payload["schema_version"], 1);
  EXPECT_EQ(payload["route"].size(), 7u);
  EXPECT_TRUE(payload["branches"].empty());

  // A second request while one waits is ignored.
  f.editor.controller._request_editor_campaign_publish(form);
  EXPECT_EQ(f.editor.publications.size(), 1u);

  // The new base is taken from the reply, not counted up: it goes from 4 straight to 8.
  f.editor.reply_publication(true, 8, "");
  EXPECT_EQ(f.editor.publish_status.back(),
            "Publicado na campanha. A revisão 8 está disponível para sincronização.");
  EXPECT_EQ(f.editor.controller.campaign_binding().base_revision, 8);
  EXPECT_FALSE(f.editor.publish_pending);
  // Publishing never changes the working map or the history.
  EXPECT_FALSE(f.editor.can_undo);
  EXPECT_EQ(f.editor.controller.editor_map()["id"], "copia_campanha_1");
}

TEST(EditorDrafts, PublicationOutcomeTexts) {
  struct Case {
    const char* error;
    const char* text;
  };
  const char* conflict =
      "A campanha mudou no servidor. Salve seu rascunho e reabra a versão atual no Atlas antes de "
      "publicar.";
  const char* rejected =
      "O servidor recusou o mapa. Revise o rascunho; a campanha não foi alterada.";
  const char* account =
      "Entre novamente com a conta devMaster para publicar. Seu rascunho foi mantido.";
  const char* other = "Não foi possível publicar. Seu rascunho foi mantido neste Ateliê.";
  // Several error codes share one text. The last two, "network" and "queue_full", have no text of
  // their own and get the general one.
  std::vector<Case> cases = {
      {"revision_conflict", conflict},
      {"campaign_revision_conflict", conflict},
      {"conflict", conflict},
      {"invalid_map", rejected},
      {"invalid_campaign_map", rejected},
      {"forbidden", account},
      {"unauthorized", account},
      {"dev_master_required", account},
      {"network", other},
      {"queue_full", other},
  };
  for (const Case& c : cases) {
    // The streamed error code names the failing row, since several rows expect the same text.
    EXPECT_EQ(EditorDrafts::publish_outcome(false, -1, c.error).text(), c.text) << c.error;
  }
  DraftFixture f;
  f.open_from_atlas();
  f.editor.controller._request_editor_campaign_publish(f.editor.screen_map());
  // A conflict leaves the base at 4. The draft is not moved to a newer revision by itself; the
  // text tells the user to reopen the map.
  f.editor.reply_publication(false, 4, "revision_conflict");
  EXPECT_EQ(f.editor.publish_status.back(), conflict);
  EXPECT_EQ(f.editor.controller.campaign_binding().base_revision, 4);
}

TEST(EditorDrafts, RefusalsBeforeSending) {
  DraftFixture f;
  f.editor.catalog_revision = -1;
  f.open_from_atlas();
  f.editor.controller._request_editor_campaign_publish(f.editor.screen_map());
  // Exactly one status: the refusal comes before the progress line "Publicando na campanha…" would
  // be shown.
  EXPECT_THAT(f.editor.publish_status, ElementsAre(NOT_SYNCED));

  // A second fixture, so that its status list starts empty and the counts below are its own.
  DraftFixture g;
  g.open_from_atlas();
  Json broken = g.editor.screen_map();
  broken["checkpoints"] = Json::array({cell(0, 2)});
  g.editor.controller._request_editor_campaign_publish(broken);
  EXPECT_THAT(g.editor.publish_status,
              ElementsAre("Revise a rota, as peças e as dicas antes de publicar."));

  // Tips only: an invalid list does nothing and shows nothing; a valid one is sent alone.
  Json form = g.editor.screen_map();
  form["phase_tips"] = Json::array({Json{{"id", "1x"}}});
  // The true argument asks for tips only. The status count stays at 1, left by the refusal above,
  // which shows that the invalid list was dropped silently.
  g.editor.controller._request_editor_campaign_publish(form, true);
  EXPECT_EQ(g.editor.publish_status.size(), 1u);
  EXPECT_TRUE(g.editor.publications.empty());
  form["phase_tips"] = tips();
  g.editor.controller._request_editor_campaign_publish(form, true);
  ASSERT_EQ(g.editor.publications.size(), 1u);
  // Compares the whole payload, so an id, a route or any other map field sent along would fail
  // here.
  EXPECT_EQ(g.editor.publications[0].payload, (Json{{"phase_tips", tips()}}));
}

TEST(EditorDrafts, AReplyAfterTheEditorClosedChangesNothing) {
  DraftFixture f;
  f.open_from_atlas();
  f.editor.controller._request_editor_campaign_publish(f.editor.screen_map());
  f.editor.controller._close_map_editor();
  // Counted after the close, so that whatever closing records is not mistaken for an effect of the
  // late reply.
  size_t statuses = f.editor.publish_status.size();
  size_t refreshes = f.editor.shown.size();
  f.editor.reply_publication(true, 9, "");
  EXPECT_EQ(f.editor.publish_status.size(), statuses);
  EXPECT_EQ(f.editor.shown.size(), refreshes);
  EXPECT_EQ(f.editor.controller.campaign_binding().base_revision, -1);
  EXPECT_FALSE(f.editor.controller.campaign_binding().publishing);
}

TEST(EditorDrafts, OrganiserChanges) {
  DraftFixture f;
  f.open_from_atlas();
  ASSERT_TRUE(f.editor.organise);
  f.editor.organise(f.editor.screen_map());
  ASSERT_TRUE(f.editor.organizer_open);
  // The snapshot's revision is still -1 here, so the calls below pass the panel's revision
  // themselves.
  EXPECT_EQ(f.editor.organizer_snapshot()["revision"], -1);

  // A chapter made while the draft's base is the panel's revision moves the base along.
  std::vector<Json> replies;
  auto keep = [&](const Json& reply) { replies.push_back(reply); };
  // The third argument is the revision the panel shows. It travels in the payload as
  // expected_revision.
  f.editor.organizer_submit("chapter", "", 4, Json{{"title", "Novo"}}, keep);
  ASSERT_EQ(f.editor.catalog_requests.size(), 1u);
  EXPECT_EQ(f.editor.catalog_requests[0].method, "POST");
  EXPECT_EQ(f.editor.catalog_requests[0].path, "/v1/campaign/chapters");
  EXPECT_EQ(f.editor.catalog_requests[0].payload,
            (Json{{"title", "Novo"}, {"expected_revision", 4}}));
  // Nothing else starts while it waits.
  f.editor.organizer_submit("chapter", "", 4, Json::object(), keep);
  // The refused call is answered at once through its own callback, while the first request goes on
  // waiting.
  EXPECT_EQ(replies.back(), (Json{{"ok", false}, {"error", "forbidden"}}));
  f.editor.reply_catalog(Json{{"ok", true}, {"revision", 5}});
  EXPECT_EQ(f.editor.controller.campaign_binding().base_revision, 5);
  // The reply passed on gains a map_id, empty here because a chapter concerns no map.
  EXPECT_EQ(replies.back(), (Json{{"ok", true}, {"revision", 5}, {"map_id", ""}}));

  // Placements of a new map: the draft becomes a campaign map with a fresh id.
  f.editor.organizer_submit("placements", "", 5, Json{{"placements", Json::array()}}, keep);
  // One again, not two: an answered request leaves the host's list.
  ASSERT_EQ(f.editor.catalog_requests.size(), 1u);
  const auto& request = f.editor.catalog_requests[0];
  // Copied into a string because the checks after reply_catalog need it, and by then the request
  // it was read from is gone.
  std::string id = request.payload["map"]["id"];
  EXPECT_TRUE(std::regex_match(id, std::regex("atelie_[0-9a-f]{24}"))) << id;
  EXPECT_EQ(request.method, "PUT");
  EXPECT_EQ(request.path, "/v1/campaign/maps/" + id);
  EXPECT_EQ(request.payload["map"]["name"], "Praça");
  EXPECT_EQ(request.payload["map"]["development_status"], "campaign");
  f.editor.reply_catalog(Json{{"ok", true}, {"revision", 6}});
  // The draft has moved from campanha_1 to the new id, so later publications concern the new map.
  EXPECT_EQ(f.editor.controller.campaign_binding().campaign_id, id);
  EXPECT_EQ(f.editor.controller.campaign_binding().base_revision, 6);
  EXPECT_EQ(replies.back()["map_id"], id);
}

TEST(EditorDrafts, ANewCampaignMapNeedsATitleOfAtMost96Characters) {
  DraftFixture f;
  f.open_from_atlas();
  Json draft = f.editor.screen_map();
  draft["name"] = std::string(97, 'a');
  f.editor.organise(draft);
  std::vector<Json> replies;
  f.editor.organizer_submit("placements", "", 4, Json::object(),
                            [&](const Json& reply) { replies.push_back(reply); });
  // The refusal reaches the callback directly and no request is recorded. A name of 97 characters
  // is one over the limit; 96 passes below.
  EXPECT_THAT(replies, ElementsAre(Json{{"ok", false}, {"error", "invalid_map"}}));
  EXPECT_THAT(f.editor.catalog_requests, IsEmpty());

  draft["name"] = std::string(96, 'a');
  EXPECT_FALSE(f.editor.controller._prepare_new_campaign_draft(draft).empty());
  // A title made of spaces counts as no title. An empty result from the call means the draft was
  // refused.
  draft["name"] = "  ";
  EXPECT_TRUE(f.editor.controller._prepare_new_campaign_draft(draft).empty());
}

TEST(EditorDrafts, AStaleOrganiserReplyIsHandedBackUntouched) {
  DraftFixture f;
  f.open_from_atlas();
  f.editor.organise(f.editor.screen_map());
  std::vector<Json> replies;
  f.editor.organizer_submit("chapter", "", 4, Json::object(),
                            [&](const Json& reply) { replies.push_back(reply); });
  // Drops the binding while the request is still waiting, which also closes the organiser.
  f.editor.controller._reset_campaign_editor_binding();
  EXPECT_FALSE(f.editor.organizer_open);
  f.editor.reply_catalog(Json{{"ok", true}, {"revision", 5}});
  // No map_id is added, unlike the reply to a live binding, and the base stays at -1 instead of
  // becoming 5.
  EXPECT_THAT(replies, ElementsAre(Json{{"ok", true}, {"revision", 5}}));
  EXPECT_EQ(f.editor.controller.campaign_binding().base_revision, -1);
}

}  // namespace
}  // namespace velmor::testing
