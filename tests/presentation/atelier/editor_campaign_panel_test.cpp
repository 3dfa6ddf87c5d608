// The campaign organiser over the editor screen: the control rule, the two requests, the
// error table and the revision guard that blocks the panel once its copy is outdated.
#include "presentation/atelier/editor_campaign_panel.h"

#include <gtest/gtest.h>

#include "engine/core/input_event.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/toggle_switch.h"
#include "presentation/atelier/editor_picker.h"
#include "presentation/atelier/game_ui_editor.h"
#include "presentation/ui/game_ui_fixture.h"

namespace velmor::testing {
namespace {

// The catalogue as the sync delivers it. A revision of -1 means that none has arrived yet. Porto
// is linked to chapter c2 in oneshot, and lago has no name or links.
Json catalogue(int64_t revision, Json chapters = Json::array()) {
  return {{"revision", revision},
          {"maps", Json::array({Json{{"id", "porto"}, {"name", "Porto"}}, Json{{"id", "lago"}}})},
          {"chapters", std::move(chapters)},
          {"placements",
           Json::array({Json{
               {"map_id", "porto"}, {"mode", "oneshot"}, {"chapter_id", "c2"}, {"order", 0}}})}};
}

Json two_chapters() {
  return Json::array({Json{{"id", "c1"}, {"title", "Cais"}, {"order", 0}},
                      Json{{"id", "c2"}, {"title", "Morro"}, {"order", 1}}});
}

// One call the panel made to the outside. The reply callback is kept, so a test chooses when to
// answer and with what.
struct Request {
  std::string action, id;
  int64_t expected;
  Json fields;
  EditorCampaignPanel::Reply done;
};

class OrganiserTest : public GameUiTest {
 protected:
  // The organiser opens over the editor, so a draft map has to be on screen first. That draft is
  // what an empty target id refers to.
  void SetUp() override {
    GameUiTest::SetUp();
    make_ui();
    layout_at({1280, 800});
    ui->show_map_editor(Json{{"name", "Porto novo"}, {"rows", 5}, {"cols", 5}}, {}, "");
    frame();
  }
  // The first callback reads the fixture's snapshot at the time of the call, so assigning a new
  // one acts as a sync that has moved on. The title is padded with spaces, and an initial id
  // preselects a catalogue map. Returns null when the editor refuses to open the panel.
  EditorCampaignPanel* open(const std::string& initial = "") {
    bool opened = ui->editor().open_campaign_organizer(
        [this] { return snapshot; },
        [this](const std::string& action, const std::string& id, int64_t expected,
               const Json& fields, EditorCampaignPanel::Reply done) {
          requests.push_back({action, id, expected, fields, std::move(done)});
        },
        "  Porto novo ", initial);
    frame();
    return opened ? ui->editor().campaign_organizer() : nullptr;
  }
  ui::Button* button(const std::string& name) { return find<ui::Button>(name); }
  // The include switches and chapter pickers are named by mode, one of each per mode.
  ui::ToggleSwitch* include(const char* mode) {
    return find<ui::ToggleSwitch>(std::string("CampaignInclude_") + mode);
  }
  EditorPicker* chapter(const char* mode) {
    return find<EditorPicker>(std::string("CampaignChapter_") + mode);
  }
  Json snapshot = catalogue(3, two_chapters());
  std::vector<Request> requests;
};

TEST_F(OrganiserTest, BeforeTheCatalogueArrivedEverythingButCloseAndToggleIsShut) {
  snapshot = catalogue(-1);
  EditorCampaignPanel* panel = open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->status_key(), "EDITOR_CAMPAIGN_NOT_SYNCED");
  EXPECT_TRUE(button("CampaignCreateChapter")->disabled());
  EXPECT_TRUE(find<EditorPicker>("CampaignMapTarget")->disabled());
  EXPECT_TRUE(include("classic")->disabled());
  EXPECT_TRUE(chapter("classic")->disabled());
  EXPECT_TRUE(button("CampaignSavePlacements")->disabled());
  EXPECT_FALSE(button("CampaignOrganizerClose")->disabled());
  // Closing and unfolding the chapter area send nothing, so they stay usable without a catalogue.
  EXPECT_FALSE(button("CampaignChapterToggle")->disabled());
  // One organiser at a time.
  EXPECT_FALSE(ui->editor().open_campaign_organizer({}, {}, "", ""));
}

TEST_F(OrganiserTest, TheMapsHistoryIsOutOfReachWhileTheOrganiserCoversIt) {
  int requested = 0;
  ui->editor_history_requested.connect_forever([&](bool, const Json&) { ++requested; });
  // Undo and redo are both made available, so the open organiser is the only reason left for the
  // zero below.
  ui->set_editor_history_available(true, true);
  ASSERT_NE(open(), nullptr);
  ui->request_editor_history(false);
  ui->request_editor_history(true);
  EXPECT_EQ(requested, 0);
  ui->editor().close_campaign_organizer();
  // After closing, the same request goes through at once, which shows that the history was blocked
  // and not switched off.
  ui->request_editor_history(false);
  EXPECT_EQ(requested, 1);
}

TEST_F(OrganiserTest, TheEditedMapStartsOnClassicWithoutAChapter) {
  EditorCampaignPanel* panel = open();
  EXPECT_EQ(panel->target_id(), "");
  EXPECT_TRUE(include("classic")->button_pressed());
  EXPECT_FALSE(include("oneshot")->button_pressed());
  // Entry 0 of a chapter picker stands for no chapter; the chapters follow from 1.
  EXPECT_EQ(chapter("classic")->selected(), 0);
  // Classic is included but has no chapter, so the panel stops here with a message instead of
  // sending a request.
  button("CampaignSavePlacements")->activate();
  EXPECT_EQ(panel->status_key(), "EDITOR_CAMPAIGN_PICK_DESTINATIONS");
  EXPECT_TRUE(requests.empty());

  // A catalogue map shows its own links.
  panel->choose_target(1);
  EXPECT_EQ(panel->target_id(), "porto");
  EXPECT_TRUE(include("oneshot")->button_pressed());
  EXPECT_EQ(chapter("oneshot")->item_text(chapter("oneshot")->selected()), "Morro");
}

TEST_F(OrganiserTest, TheFirstChapterEnablesSavingAndBlankNamesCreateNothing) {
  // No chapters at all, so there is no destination a map could be saved to.
  snapshot = catalogue(3);
  EditorCampaignPanel* panel = open();
  EXPECT_TRUE(button("CampaignSavePlacements")->disabled());
  button("CampaignChapterToggle")->activate();
  auto* name = find<ui::LineEdit>("CampaignChapterName");
  name->set_text("   ");
  // The signal is emitted by hand to stand for typing, so that the panel judges the new text.
  name->text_changed.emit("   ");
  EXPECT_TRUE(button("CampaignCreateChapter")->disabled());
  name->set_text(" Cais ");
  name->text_changed.emit(" Cais ");
  button("CampaignCreateChapter")->activate();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].action, "chapter");
  // The request carries the revision the panel was working on, which lets the server detect a
  // change made in between.
  EXPECT_EQ(requests[0].expected, 3);
  EXPECT_EQ(requests[0].fields, (Json{{"title", "Cais"}}));
  EXPECT_TRUE(panel->busy());
  EXPECT_TRUE(button("CampaignCreateChapter")->disabled());

  // The snapshot has to reach revision 4 before the reply is given. With the sync still at 3, the
  // panel would block itself instead of showing the new chapter.
  snapshot = catalogue(4, Json::array({Json{{"id", "c1"}, {"title", "Cais"}, {"order", 0}}}));
  requests[0].done(Json{{"ok", true}, {"revision", 4}});
  EXPECT_EQ(panel->status_key(), "EDITOR_CAMPAIGN_CHAPTER_CREATED");
  // The field is emptied after success, so a second press cannot create the same chapter again.
  EXPECT_EQ(name->text(), "");
  EXPECT_FALSE(button("CampaignSavePlacements")->disabled());
  EXPECT_TRUE(include("classic")->button_pressed());  // the choice on screen came back
}

TEST_F(OrganiserTest, PublishingTheDraftAsksFirstAndShowsTheNewMap) {
  EditorCampaignPanel* panel = open();
  // Entry 1 is c1, the first chapter after the empty entry.
  chapter("classic")->menu()->item_chosen.emit(1);
  button("CampaignSavePlacements")->activate();
  // Saving a draft creates a new map in the catalogue, so it needs a confirmation; maps already in
  // the catalogue are saved directly in the tests below.
  ASSERT_TRUE(panel->confirming());
  EXPECT_TRUE(requests.empty());
  // Escape closes only the confirmation.
  tree.push_input(InputEvent::key_event(Key::ESCAPE, true));
  frame();
  EXPECT_FALSE(panel->confirming());
  EXPECT_TRUE(ui->editor().campaign_organizer_open());

  // The chosen chapter survives the cancelled confirmation, so saving again needs no new choice.
  button("CampaignSavePlacements")->activate();
  button("CampaignConfirmNewMap")->activate();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].action, "placements");
  // An empty id asks for a new map; the server's reply names the id it was given.
  EXPECT_EQ(requests[0].id, "");
  // Modes that are not included are left out of the list, not sent as empty entries.
  EXPECT_EQ(requests[0].fields["placements"],
            Json::array({Json{{"mode", "classic"}, {"chapter_id", "c1"}}}));
  snapshot = catalogue(4, two_chapters());
  // The new map must already be in the snapshot when the reply comes, because the panel switches
  // its target to it.
  snapshot["maps"].push_back(Json{{"id", "porto_novo"}, {"name", "Porto novo"}});
  requests[0].done(Json{{"ok", true}, {"revision", 4}, {"map_id", "porto_novo"}});
  EXPECT_EQ(panel->status_key(), "EDITOR_CAMPAIGN_SAVED");
  EXPECT_EQ(panel->target_id(), "porto_novo");

  // With no confirmation open, the same key now closes the organiser itself.
  tree.push_input(InputEvent::key_event(Key::ESCAPE, true));
  frame();
  EXPECT_FALSE(ui->editor().campaign_organizer_open());
}

TEST_F(OrganiserTest, AReplyTheSyncHasNotCaughtUpWithBlocksThePanel) {
  EditorCampaignPanel* panel = open("porto");
  // Porto is already linked to a chapter in oneshot, so its stored links can be sent without
  // choosing anything.
  button("CampaignSavePlacements")->activate();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].id, "porto");
  requests[0].done(Json{{"ok", true}, {"revision", 9}, {"map_id", "porto"}});  // sync still at 3
  EXPECT_EQ(panel->status_key(), "EDITOR_CAMPAIGN_SYNC_PENDING");
  // The server is at 9 and the local copy at 3. Saving again from that copy would send an outdated
  // revision, so the panel locks until it has a newer one.
  EXPECT_TRUE(panel->rebasing_required());
  EXPECT_TRUE(button("CampaignSavePlacements")->disabled());
  EXPECT_EQ(json::get_int(panel->snapshot(), "revision"), 3);  // the old copy stays
}

// Conflicts and missing rights make the panel's copy unusable and block saving. Errors in the data
// or the connection leave it open for another try.
TEST_F(OrganiserTest, FailuresByCode) {
  struct Case {
    const char* error;
    const char* status;
    bool rebase;
  };
  const Case cases[] = {
      {"revision_conflict", "EDITOR_CAMPAIGN_STALE", true},
      {"campaign_revision_conflict", "EDITOR_CAMPAIGN_STALE", true},
      {"conflict", "EDITOR_CAMPAIGN_STALE", true},
      {"invalid_map", "EDITOR_CAMPAIGN_BAD_DRAFT", false},
      {"invalid_campaign_map", "EDITOR_CAMPAIGN_BAD_DRAFT", false},
      {"invalid_chapter", "EDITOR_CAMPAIGN_BAD_CHAPTER", false},
      {"invalid_placements", "EDITOR_CAMPAIGN_BAD_LINKS", false},
      {"unauthorized", "EDITOR_CAMPAIGN_FORBIDDEN", true},
      {"forbidden", "EDITOR_CAMPAIGN_FORBIDDEN", true},
      {"dev_master_required", "EDITOR_CAMPAIGN_FORBIDDEN", true},
      {"network", "EDITOR_CAMPAIGN_FAILED", false},
      {"offline", "EDITOR_CAMPAIGN_FAILED", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // Cleared in each round, so that requests[0] is the one made by this case.
    requests.clear();
    EditorCampaignPanel* panel = open("porto");
    ASSERT_NE(panel, nullptr);
    button("CampaignSavePlacements")->activate();
    ASSERT_EQ(requests.size(), 1u);
    requests[0].done(Json{{"ok", false}, {"error", c.error}});
    EXPECT_EQ(panel->status_key(), c.status);
    EXPECT_EQ(panel->rebasing_required(), c.rebase);
    // Saving is locked exactly when a rebase is required.
    EXPECT_EQ(button("CampaignSavePlacements")->disabled(), c.rebase);
    EXPECT_TRUE(ui->editor().campaign_organizer_open());  // the panel stays
    // Without closing first, the next round's open would be refused as a second organiser.
    ui->editor().close_campaign_organizer();
    frame();
  }
}

TEST_F(OrganiserTest, TheGamesNumberedChaptersShowInThePlayersLanguageAuthorsTitlesAsWritten) {
  // The server keeps the game's own chapters titled "Capítulo <id>"; a title that only looks
  // like one (another number) or an author's title stays as written.
  snapshot = catalogue(3, Json::array({Json{{"id", 1}, {"title", "Capítulo 1"}, {"order", 1}},
                                       Json{{"id", 2}, {"title", "Capítulo 7"}, {"order", 2}},
                                       Json{{"id", 3}, {"title", "Cais"}, {"order", 3}}}));
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"en", {"Chapter 1", "Capítulo 7", "Cais"}},
      {"fr_FR", {"Chapitre 1", "Capítulo 7", "Cais"}},
      {"pt_BR", {"Capítulo 1", "Capítulo 7", "Cais"}}};
  for (const auto& [locale, shown] : cases) {
    // The locale is set before the panel opens, so its entries are built in that language.
    Localization::apply(locale);
    EditorCampaignPanel* panel = open();
    ASSERT_NE(panel, nullptr) << locale;
    for (const char* mode : {"classic", "oneshot", "delivery_window"}) {
      EditorPicker* picker = chapter(mode);
      // Three chapters plus the leading entry for none, which is also why the titles are read from
      // i + 1.
      ASSERT_EQ(picker->item_count(), 4) << locale;
      for (int i = 0; i < 3; ++i) EXPECT_EQ(picker->item_text(i + 1), shown[i]) << locale << mode;
    }
    panel->close_panel();
    frame();
  }
}

TEST_F(OrganiserTest, AReplyAfterTheCloseTouchesNothing) {
  // Revision 3 in the late reply matches the snapshot, so a living panel would have accepted it as
  // a normal success.
  open("porto");
  button("CampaignSavePlacements")->activate();
  ASSERT_EQ(requests.size(), 1u);
  ui->editor().close_campaign_organizer();
  frame();
  frame();
  // The stored callback outlives the panel, so it has to notice that its target no longer exists
  // before it uses it.
  requests[0].done(Json{{"ok", true}, {"revision", 3}});  // the panel is gone: ignored
  EXPECT_FALSE(ui->editor().campaign_organizer_open());
}

}  // namespace
}  // namespace velmor::testing
