/*
 * Checks how the texts of labels, buttons and drop-downs react when the shared translation server
 * changes locale. The fixture loads small English and French tables and leaves pt_BR, the starting
 * locale, without one, so source strings show as they are until a test switches. The tests build
 * controls, switch the locale and read the displayed text back, which also covers texts that must
 * stay untranslated.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/label.h"
#include "engine/ui/translation_server.h"
#include "ui_fixture.h"

namespace velmor::ui {
namespace {

class LocaleSwitchTest : public testing::UiTest {
 protected:
  LocaleSwitchTest() {
    TranslationServer& ts = translation_server();
    ts.set_locale("pt_BR");
    PoTable en;
    en.entries = {{"Jogar", "Play"}, {"Opções", "Options"}, {"PAUSE_HOME", "Leave the run"}};
    ts.add_table("en", en);
    PoTable fr;
    // Holds a single entry, so under fr_FR "Jogar" becomes "Jouer" while "Opções" has nothing to
    // turn into.
    fr.entries = {{"Jogar", "Jouer"}};
    ts.add_table("fr_FR", fr);
  }
  // The server is reached through a global accessor, so a locale or table left behind would carry
  // over into the next test of the same process.
  ~LocaleSwitchTest() override {
    translation_server().set_locale("pt_BR");
    translation_server().clear();
  }
};

TEST_F(LocaleSwitchTest, AutoTranslatedTextsFollowTheLocaleOthersStay) {
  auto* title = root->make_child<Label>("Jogar");
  auto* player = root->make_child<Label>("Jogar");  // a player's name that happens to match a key
  player->set_auto_translate(false);
  auto* button = root->make_child<Button>("Opções");
  button->set_tooltip_text("Jogar");
  button->set_accessibility_name("PAUSE_HOME");
  auto* key_only = root->make_child<Label>("PAUSE_HOME");
  auto* missing = root->make_child<Label>("Sem tradução");
  auto* choice = root->make_child<DropDown>();
  choice->add_item("Jogar");
  layout();
  EXPECT_EQ(title->displayed_text(), "Jogar");
  EXPECT_EQ(key_only->displayed_text(), "PAUSE_HOME");  // no pt_BR table loaded here
  // Measured while the button shows "Opções". The check after the switch relies on "Options"
  // having a different width in the font used.
  float width_before = button->combined_minimum_size().x;

  translation_server().set_locale("en");
  EXPECT_EQ(title->displayed_text(), "Play");
  EXPECT_EQ(player->displayed_text(), "Jogar");
  EXPECT_EQ(button->displayed_text(), "Options");
  EXPECT_EQ(key_only->displayed_text(), "Leave the run");
  EXPECT_EQ(missing->displayed_text(), "Sem tradução");
  EXPECT_EQ(choice->displayed_text(), "Play");
  EXPECT_EQ(button->atr(button->tooltip_text()), "Play");
  EXPECT_EQ(button->displayed_accessibility_name(), "Leave the run");
  // A new text asks for a new layout, and the button's size follows it.
  EXPECT_TRUE(root->layout_pending());
  layout();
  EXPECT_NE(button->combined_minimum_size().x, width_before);

  translation_server().set_locale("fr_FR");
  EXPECT_EQ(title->displayed_text(), "Jouer");
  // The locale before this one was en, so a leftover "Options" or a fallback to the English table
  // would fail here.
  EXPECT_EQ(button->displayed_text(), "Opções");  // no French entry: the key itself

  // Turning translation off (or on) takes effect at once.
  title->set_auto_translate(false);
  EXPECT_EQ(title->displayed_text(), "Jogar");
  // This label sat out both switches, so it must pick up the locale of the moment, fr_FR, and not
  // the one it was created under.
  player->set_auto_translate(true);
  EXPECT_EQ(player->displayed_text(), "Jouer");
}

TEST_F(LocaleSwitchTest, ControlBuiltOutsideTheTreeShowsTheLocaleItJoinsIn) {
  auto label = std::make_unique<Label>("Jogar");
  EXPECT_EQ(label->displayed_text(), "Jogar");
  translation_server().set_locale("en");
  // Ownership moves into the tree here, so the returned pointer is the one to use from now on, not
  // `label`.
  Label* shown = root->add_child(std::move(label));
  EXPECT_EQ(shown->displayed_text(), "Play");
}

TEST_F(LocaleSwitchTest, UntranslatedDropDownKeepsItsListUntranslatedToo) {
  auto* languages = root->make_child<DropDown>();
  languages->set_auto_translate(false);
  auto flag = std::make_shared<Texture>(56, 40);
  languages->set_icon_max_width(28);
  languages->add_item("Jogar", flag);
  languages->add_item("Opções");
  translation_server().set_locale("en");
  EXPECT_EQ(languages->displayed_text(), "Jogar");
  EXPECT_EQ(languages->menu()->item_display_text(1), "Opções");
  // The icon comes with the selected item, scaled to the width limit.
  EXPECT_EQ(languages->icon(), flag);
  // 56 x 40 limited to a width of 28 is a scale of 28 / 56 = 0.5, so the height becomes 40 * 0.5 =
  // 20.
  EXPECT_EQ(languages->menu()->icon_draw_size(flag), Vec2(28, 20));
  // The second item was added without an icon, so selecting it must also clear the first item's
  // flag.
  languages->select(1);
  EXPECT_EQ(languages->icon(), nullptr);
}

TEST_F(LocaleSwitchTest, ChildrenOfAnUntranslatedParentKeepTheirOwnSetting) {
  auto* panel = root->make_child<Control>();
  panel->set_auto_translate(false);
  // The label keeps its default, which is to translate: the panel's setting is not inherited,
  // unlike that of a drop-down and its own menu.
  auto* inner = panel->make_child<Label>("Jogar");
  translation_server().set_locale("en");
  EXPECT_EQ(inner->displayed_text(), "Play");
}

}  // namespace
}  // namespace velmor::ui
