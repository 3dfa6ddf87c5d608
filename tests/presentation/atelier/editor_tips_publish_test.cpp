// The atelier's phase-tip overlay and the campaign publish controls of the editor screen: the
// card limits, the apply, and the states of the publish, organise and adopt-saved buttons with
// the confirmation that re-checks everything before a publication starts.
#include <gtest/gtest.h>

#include "domain/phase_tips.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/translation_server.h"
#include "presentation/atelier/editor_picker.h"
#include "presentation/atelier/game_ui_editor.h"
#include "presentation/ui/game_ui_fixture.h"

namespace velmor::testing {
namespace {

// Exercises two parts of the editor screen that share the current draft: the overlay where phase
// tips are written, and the buttons that publish or organise a campaign. Tip cards are edited in a
// working list and reach the draft only through an apply that accepts the whole list or none of
// it. Publishing goes through callbacks the test installs, a confirmation dialog, and a second
// round of checks when that dialog is confirmed. The fixture stores what the callbacks receive, so
// each test can tell a refused publication from one that went out.
Json cell(int r, int c) { return Json::array({r, c}); }

// Has no phase_tips key, which lets a test tell a refused apply, where the key stays absent, from
// an accepted one.
Json board() {
  return {{"name", "Porto"},        {"rows", 5},          {"cols", 5},
          {"start", cell(4, 0)},    {"goal", cell(0, 0)}, {"checkpoints", Json::array()},
          {"walls", Json::array()}, {"initial_fuel", 5},  {"fuel_value", 1},
          {"seconds", 90}};
}

// Every card uses the same piece, so the cases differ only in id, title and text.
Json card(const std::string& id, const std::string& title, const std::string& text) {
  return {{"id", id}, {"asset", "pickup:fuel"}, {"title", title}, {"text", text}};
}

// Opens at desktop size with no publish or organise callback installed; a test has to call offer
// before the publish button shows.
class EditorPanels : public GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    make_ui();
    layout_at({1280, 800});
  }
  // Passing no saved names stands for a player without saved maps, which keeps the adopt button
  // hidden.
  void show(const Json& map, std::vector<std::string> saved = {}) {
    ui->show_map_editor(map, saved, "");
    frame();
  }
  GameUiEditor& editor() { return ui->editor(); }
  ui::Button* button(const std::string& name) { return find<ui::Button>(name); }
  // Offers publishing the way the controller does, recording every publication.
  void offer(bool pending = false) {
    editor().set_editor_campaign_publish(
        [this](const Json& draft, bool tips_only) {
          published.push_back({draft, tips_only});
        },
        pending, [this](const std::string& name) { adopted.push_back(name); }, "Porto oficial");
  }
  // Asked for anew at each use, since the dialog goes away when it closes; null means none is
  // open.
  ui::ConfirmDialog* confirmation() { return editor().publish_controls().confirmation(); }
  std::vector<std::pair<Json, bool>> published;
  std::vector<std::string> adopted;
};

// ---------------------------------------------------------------- the phase-tip editor

TEST_F(EditorPanels, AnEmptyMapOpensOnNoTipsAndPlusMakesTheFirstCard) {
  show(board());
  editor()._open_tip_editor();
  frame();
  auto* list = find<EditorPicker>("PhaseTipList");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->disabled());
  EXPECT_EQ(list->item_text(0), "Nenhuma dica");
  EXPECT_NE(find<ui::Label>("PhaseTipEmptyMessage"), nullptr);

  // The new card comes with a piece and an id but no title, so it cannot be applied as it stands.
  button("PhaseTipAdd")->activate();
  ASSERT_EQ(editor().tip_editor().working_list().size(), 1u);
  const Json& made = editor().tip_editor().working_list()[0];
  EXPECT_EQ(made["asset"], "pickup:fuel");
  EXPECT_EQ(made["title"], "");
  EXPECT_EQ(made["id"].get<std::string>().rfind("tip_", 0), 0u);
  // The placeholder belongs to a card whose title was never typed; once the player types, the item
  // shows the text itself, even an empty one.
  EXPECT_EQ(find<EditorPicker>("PhaseTipList")->item_text(0), "1. Nova dica");

  // Typing renames the item exactly as typed, even when emptied again.
  auto* title = find<ui::LineEdit>("PhaseTipTitle");
  EXPECT_EQ(title->max_length(), 80);
  title->set_text("Galão");
  // Emitted by hand to stand for the player's typing.
  title->text_changed.emit("Galão");
  EXPECT_EQ(find<EditorPicker>("PhaseTipList")->item_text(0), "1. Galão");
  // The field still holds the earlier title here, so the bare number in the list shows that the
  // item takes its name from the signal's argument.
  title->text_changed.emit("");
  EXPECT_EQ(find<EditorPicker>("PhaseTipList")->item_text(0), "1. ");
}

TEST_F(EditorPanels, TipListsAreRefusedByTheirLimits) {
  struct Case {
    const char* why;
    Json list;
    bool applies;
  };
  // One character over the limit, paired with a case of exactly 640 to fix the boundary on both
  // sides.
  const std::string long_text(641, 'a');
  const Case cases[] = {
      {"a good card", Json::array({card("tip_a", "Galão", "Enche o tanque.")}), true},
      {"an empty title", Json::array({card("tip_a", "", "Enche o tanque.")}), false},
      {"a title of spaces", Json::array({card("tip_a", "   ", "Enche o tanque.")}), false},
      {"a text of spaces", Json::array({card("tip_a", "Galão", "  \n ")}), false},
      {"641 characters", Json::array({card("tip_a", "Galão", long_text)}), false},
      {"640 characters", Json::array({card("tip_a", "Galão", std::string(640, 'a'))}), true},
      {"two cards with one id",
       Json::array({card("tip_a", "Galão", "Enche."), card("tip_a", "Escudo", "Protege.")}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A fresh board each time drops the tips an earlier case applied; otherwise the check that the
    // key is absent could fail on leftovers.
    show(board());
    editor()._open_tip_editor();
    // Puts the list straight into the overlay, bypassing its fields, so a case can hold text that
    // typing might not allow.
    editor().tip_editor()._draw_tip_editor(c.list, 0);
    frame();
    button("PhaseTipApply")->activate();
    if (c.applies) {
      EXPECT_EQ(editor().editor_current_map()["phase_tips"], c.list);
      // An accepted list reaches the draft unchanged and the overlay closes.
      EXPECT_EQ(find<ui::Control>("PhaseTipEditor"), nullptr);
    } else {
      EXPECT_FALSE(editor().editor_current_map().contains("phase_tips"));
      // The note is the same for every refusal, the repeated id included, and the overlay stays
      // open so that the player's work is not lost.
      EXPECT_EQ(find<ui::Label>("PhaseTipNote")->text(),
                "Preencha o título e o texto de cada dica. Limite: 640 caracteres no texto.");
      EXPECT_NE(find<ui::Control>("PhaseTipEditor"), nullptr);
    }
  }

  Json twelve = Json::array();
  for (int i = 0; i < 12; ++i) twelve.push_back(card("tip_" + std::to_string(i), "T", "Texto."));
  editor()._open_tip_editor();
  // Twelve cards is the most a map may hold, so adding is disabled; index 11 selects the last of
  // them.
  editor().tip_editor()._draw_tip_editor(twelve, 11);
  frame();
  EXPECT_TRUE(button("PhaseTipAdd")->disabled());
  // Removing the last card shows the one before it; removing the only card shows none.
  button("PhaseTipRemove")->activate();
  // Eleven cards remain, with 10 as the highest index, so the selection has to step back.
  EXPECT_EQ(editor().tip_editor().selection(), 10);
  editor().tip_editor()._draw_tip_editor(Json::array({card("tip_a", "Galão", "Enche.")}), 0);
  button("PhaseTipRemove")->activate();
  EXPECT_NE(find<ui::Label>("PhaseTipEmptyMessage"), nullptr);
}

TEST_F(EditorPanels, AnInvalidStoredListOpensEmptyAndAnApplyReplacesIt) {
  Json map = board();
  // One card without title or text makes the stored list invalid, and it is dropped on opening
  // instead of being shown for repair.
  map["phase_tips"] = Json::array({card("tip_a", "", "")});
  show(map);
  editor()._open_tip_editor();
  frame();
  EXPECT_TRUE(editor().tip_editor().working_list().empty());
  Json good = Json::array({card("tip_b", "Escudo", "Protege a van.")});
  editor().tip_editor()._draw_tip_editor(good, 0);
  button("PhaseTipApply")->activate();
  EXPECT_EQ(editor().editor_current_map()["phase_tips"], good);
  EXPECT_EQ(find<ui::Label>("EditorStatusText")->text(),
            "Dicas aplicadas ao rascunho. Use Testar para ver ou Salvar para guardar.");
}

TEST_F(EditorPanels, PublishingTipsAppliesThemFirstAndSendsNothingButTheTips) {
  show(board());
  offer();
  editor()._open_tip_editor();
  editor().tip_editor()._draw_tip_editor(Json::array({card("tip_a", "", "")}), 0);
  frame();
  // Publishing runs the same checks as an apply, and the blank card fails them before any dialog
  // is made.
  button("PublishCampaignTips")->activate();
  EXPECT_EQ(confirmation(), nullptr);  // refused: no confirmation

  Json good = Json::array({card("tip_a", "Galão", "Enche o tanque.")});
  editor().tip_editor()._draw_tip_editor(good, 0);
  button("PublishCampaignTips")->activate();
  ASSERT_NE(confirmation(), nullptr);
  EXPECT_EQ(confirmation()->title_label()->text(), "Publicar dicas na campanha?");
  confirmation()->confirm();
  frame();
  ASSERT_EQ(published.size(), 1u);
  EXPECT_TRUE(published[0].second);
  // Comparing the whole object, not just the key, shows that neither the name nor any other part
  // of the board travels with the tips.
  EXPECT_EQ(published[0].first, (Json{{"phase_tips", good}}));
}

TEST_F(EditorPanels, ChoosingAPieceReturnsToTheSameCard) {
  show(board());
  editor()._open_tip_editor();
  editor().tip_editor()._draw_tip_editor(
      Json::array({card("tip_a", "A", "a"), card("tip_b", "B", "b")}), 1);
  button("PhaseTipAsset")->activate();
  frame();
  ASSERT_NE(find<ui::Control>("PhaseTipAssetChoices"), nullptr);
  // Each option button is named by a fixed prefix and the piece's id.
  button("PhaseTipAssetOption_traffic:bus")->activate();
  EXPECT_EQ(editor().tip_editor().selection(), 1);
  // Read from the working list, as nothing has been applied to the draft yet.
  EXPECT_EQ(editor().tip_editor().working_list()[1]["asset"], "traffic:bus");
  EXPECT_EQ(find<ui::Label>("PhaseTipAssetName")->text(), ui::tr("AT_TRAFFIC_BUS"));
}

// ---------------------------------------------------------------- the publish controls

TEST_F(EditorPanels, PublishControlsFollowTheControllersCallbacksAndFlag) {
  show(board());
  editor()._select_editor_section(GameUiEditor::TAB_FILES);
  frame();
  EXPECT_FALSE(button("PublishCampaignMap")->is_visible());
  EXPECT_FALSE(button("OrganizeCampaign")->is_visible());
  // The two offers are independent: installing the organiser shows its own button and needs no
  // publish callback.
  editor().set_editor_campaign_organizer([](const Json&) {});
  EXPECT_TRUE(button("OrganizeCampaign")->is_visible());
  offer();
  EXPECT_TRUE(button("PublishCampaignMap")->is_visible());
  EXPECT_FALSE(button("PublishCampaignMap")->disabled());
  offer(true);
  // A pending publication disables the button but leaves it in view; only a missing callback hides
  // it.
  EXPECT_TRUE(button("PublishCampaignMap")->disabled());
  editor().set_editor_campaign_organizer([](const Json&) {}, true);
  EXPECT_TRUE(button("OrganizeCampaign")->disabled());

  // Rebuilt for another layout, the screen shows the stored state.
  layout_at({390, 844});
  frame();
  editor()._select_editor_section(GameUiEditor::TAB_FILES);
  // The rebuild makes new buttons, so this one is looked up again, and it must come up disabled
  // without a further offer.
  ASSERT_NE(button("PublishCampaignMap"), nullptr);
  EXPECT_TRUE(button("PublishCampaignMap")->disabled());
}

TEST_F(EditorPanels, OneConfirmationAndEveryCheckRepeatedOnConfirm) {
  show(board());
  offer();
  button("PublishCampaignMap")->activate();
  // A second press while the dialog is open must not stack another one.
  button("PublishCampaignMap")->activate();
  int dialogs = 0;
  for (Node* child : ui->root->children())
    dialogs += child->name().rfind("CampaignPublicationConfirmation", 0) == 0 ? 1 : 0;
  EXPECT_EQ(dialogs, 1);
  ASSERT_NE(confirmation(), nullptr);
  EXPECT_EQ(confirmation()->title_label()->text(), "Publicar na campanha?");
  EXPECT_NE(confirmation()->message_label()->text().find("Porto oficial"), std::string::npos);

  // A publication began meanwhile: the confirm does nothing.
  offer(true);
  confirmation()->confirm();
  EXPECT_TRUE(published.empty());

  // Withdrawn while open: the confirmation closes unanswered.
  offer();
  button("PublishCampaignMap")->activate();
  ASSERT_NE(confirmation(), nullptr);
  // An empty callback withdraws the offer, which is also why offer is called again before the next
  // step.
  editor().set_editor_campaign_publish({}, false);
  EXPECT_EQ(confirmation(), nullptr);
  EXPECT_TRUE(published.empty());

  // Another screen showing: nothing is published.
  offer();
  button("PublishCampaignMap")->activate();
  // Set directly, without going through navigation, so the dialog stays open and the check on
  // confirm is what gets tested.
  ui->screen = "home";
  confirmation()->confirm();
  EXPECT_TRUE(published.empty());
  ui->screen = "editor";

  // The same steps with the editor showing do publish, so the refusal above came from the screen
  // name and nothing else.
  button("PublishCampaignMap")->activate();
  ASSERT_NE(confirmation(), nullptr);
  confirmation()->confirm();
  ASSERT_EQ(published.size(), 1u);
  // A map publication carries the full draft, unlike one of tips only.
  EXPECT_FALSE(published[0].second);
  EXPECT_EQ(published[0].first["name"], "Porto");
}

TEST_F(EditorPanels, AdoptSavedShowsFromTheFirstSavedMap) {
  show(board());
  offer();
  // An offer alone is not enough: with no saved map there is nothing to adopt.
  EXPECT_FALSE(button("AdoptSavedCampaignDraft")->is_visible());
  // Refreshing the screen keeps the callbacks already installed, so offer is not repeated.
  show(board(), {"porto_rascunho"});
  editor()._select_editor_section(GameUiEditor::TAB_MAPS);
  EXPECT_TRUE(button("AdoptSavedCampaignDraft")->is_visible());
  button("AdoptSavedCampaignDraft")->activate();
  // Nothing was chosen in the picker, so the name sent is that of the only saved map.
  EXPECT_EQ(adopted, std::vector<std::string>{"porto_rascunho"});
  offer(true);
  EXPECT_TRUE(button("AdoptSavedCampaignDraft")->disabled());
  editor().set_editor_campaign_publish({}, false);
  // The saved map is still there; the button hides because the offer is gone.
  EXPECT_FALSE(button("AdoptSavedCampaignDraft")->is_visible());
}

}  // namespace
}  // namespace velmor::testing
