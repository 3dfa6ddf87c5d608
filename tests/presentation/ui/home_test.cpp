// The home screen: what its play button and account line say and send for each player, the
// parts that come and go with the layout, and the city behind it.
#include <gtest/gtest.h>

#include "engine/ui/box_container.h"
#include "engine/ui/panel_container.h"
#include "game_ui_fixture.h"

namespace velmor {
namespace {

using velmor::testing::GameUiTest;
using namespace velmor::ui;

// Keeps each signal of the home screen as a short text, so a test can compare what a tap did with
// one string. A test calls show() to build the screen from a summary and then press() to tap a
// control; both need the UI that SetUp makes.
class HomeTest : public GameUiTest {
 protected:
  void SetUp() override {
    // Runs first because make_ui() adds the game UI under the ui_root created there.
    GameUiTest::SetUp();
    make_ui();
    // The handlers belong to this one UI. After another make_ui() nothing is recorded unless the
    // new UI is connected too.
    ui->play_requested.connect_forever([this] { sent.push_back("play"); });
    ui->level_selected.connect_forever(
        [this](int i) { sent.push_back("level " + std::to_string(i)); });
    ui->editor_requested.connect_forever([this] { sent.push_back("editor"); });
    ui->logs_requested.connect_forever([this] { sent.push_back("logs"); });
    ui->competition_requested.connect_forever(
        [this](const std::string& s) { sent.push_back("competition " + s); });
    ui->home_presented.connect_forever([this] { sent.push_back("presented"); });
  }
  // Builds the home screen from a summary. A null value removes the provider altogether, which is
  // a different case from an empty object, where a provider exists and returns nothing useful.
  void show(const Json& summary) {
    if (summary.is_null())
      ui->menu_summary_provider = nullptr;
    else
      ui->menu_summary_provider = [summary] { return summary; };
    // Emptied before show_menu(), so what stands in the list afterwards was sent while the screen
    // was built or in the one frame that follows.
    sent.clear();
    ui->show_menu();
    frame();
  }
  // Taps by pointer input at the button's middle and returns the last signal sent. A tap that
  // sends nothing gives an empty text and a missing button gives a "<no ...>" marker, so a failed
  // comparison tells the two apart.
  std::string press(const std::string& name) {
    sent.clear();
    auto* b = find<Button>(name);
    if (!b) return "<no " + name + ">";
    click(*b);
    return sent.empty() ? "" : sent.back();
  }
  // Being in the tree is not enough: a control that exists but is not shown counts as absent, so
  // hidden parts and parts that were not built read alike.
  bool has(const std::string& name) {
    auto* c = find<Control>(name);
    return c && c->is_visible_in_tree();
  }

  // Signals since the last show() or press(), oldest first.
  std::vector<std::string> sent;
};

// With 3 of 12 done and next_index 3, the button reads CONTINUAR and sends "level 3". With all 12
// done next_index is -1, so there is no level to name and the same button sends "play".
TEST_F(HomeTest, ThePlayButtonFollowsTheProgress) {
  struct Case {
    const char* what;
    Json summary;
    const char* button;
    const char* sends;
    // HomeProgress and HomeIntro take turns, so this one flag gives the expectation for both.
    bool progress;
    // nullptr: the line must not be shown.
    const char* next_line;
  };
  const Case cases[] = {
      {"no provider", Json(), "JOGAR", "play", false, nullptr},
      {"nothing completed",
       {{"completed", 0}, {"total", 12}, {"next_index", 0}},
       "JOGAR",
       "play",
       false,
       nullptr},
      {"on the way",
       {{"completed", 3}, {"total", 12}, {"next_index", 3}, {"next_name", "Beco dos Galpões"}},
       "CONTINUAR",
       "level 3",
       true,
       "A seguir: Beco dos Galpões"},
      {"next map without a name",
       {{"completed", 3}, {"total", 12}, {"next_index", 3}},
       "CONTINUAR",
       "level 3",
       true,
       nullptr},
      {"all done",
       {{"completed", 12}, {"total", 12}, {"next_index", -1}},
       "ESCOLHER MAPA",
       "play",
       true,
       nullptr},
  };
  for (const Case& k : cases) {
    show(k.summary);
    // Has to be read before press(), which empties the list.
    EXPECT_EQ(sent.back(), "presented") << k.what;
    EXPECT_EQ(shown("HomePlay"), k.button) << k.what;
    EXPECT_EQ(press("HomePlay"), k.sends) << k.what;
    EXPECT_EQ(has("HomeProgress"), k.progress) << k.what;
    EXPECT_EQ(has("HomeIntro"), !k.progress) << k.what;
    EXPECT_EQ(has("HomeNext"), k.next_line != nullptr) << k.what;
    // A std::string must not be compared with a null const char*, so the text is checked just in
    // the rows that have one.
    if (k.next_line) {
      EXPECT_EQ(shown("HomeNext"), k.next_line) << k.what;
    }
  }
  // No next_index here: the count still shows, and HomeMaps sends "play" although there is
  // progress.
  show({{"completed", 3}, {"total", 12}});
  EXPECT_EQ(shown("HomeProgressCount"), "3 de 12 entregas");
  EXPECT_EQ(press("HomeMaps"), "play");
  EXPECT_EQ(press("CompetitionProfile"), "competition profile");
  EXPECT_EQ(press("CompetitionBoards"), "competition boards");
}

// Without a total, the three levels set here give "2 de 3". A total of 0 is present, so the levels
// are not counted, but it is raised to 1 and gives "1 de 1".
TEST_F(HomeTest, TheTotalIsAtLeastOneAndDefaultsToTheLevelsHeld) {
  ui->set_levels(Json::array({{{"id", "a"}}, {{"id", "b"}}, {{"id", "c"}}}));
  show({{"completed", 2}});
  EXPECT_EQ(shown("HomeProgressCount"), "2 de 3 entregas");
  show({{"completed", 1}, {"total", 0}});
  EXPECT_EQ(shown("HomeProgressCount"), "1 de 1 entregas");
}

// When there is no name, the state itself ("Convidado" or "Conectado") takes the name's place and
// the status line is hidden, unless a tier or stats fill it. The rows test account_line() alone;
// the end of the test checks that the screen uses it.
TEST_F(HomeTest, TheAccountLineSaysWhoPlays) {
  struct Case {
    const char* what;
    Json summary;
    const char* name;
    const char* status;  // nullptr: hidden
  };
  // The tier sits inside the stats here, so "Ouro" is expected without a profile_type. The
  // developer row uses the same stats and must show no tier.
  Json stats = {{"classic_stars", 27}, {"endless_points", 4180}, {"account_type", "gold"}};
  const Case cases[] = {
      {"guest with a name", {{"profile_name", "Marina"}}, "Marina", "Convidado"},
      {"guest without a name", Json::object(), "Convidado", nullptr},
      {"signed in, nothing loaded",
       {{"signed_in", true}, {"profile_name", "Ana"}},
       "Ana",
       "Conectado"},
      {"signed in without a name", {{"signed_in", true}}, "Conectado", nullptr},
      {"signed in, tier known",
       {{"signed_in", true}, {"profile_type", "silver"}},
       "Conectado",
       "Prata"},
      {"signed in, summary loaded",
       {{"signed_in", true}, {"profile_name", "Ana"}, {"profile_stats", stats}},
       "Ana",
       "Ouro · 27 ★ na campanha · 4180 pts na Corrida Infinita"},
      {"developer",
       {{"signed_in", true},
        {"developer_tools", true},
        {"profile_type", "devMaster"},
        {"profile_stats", stats}},
       "Desenvolvedor",
       "27 ★ na campanha · 4180 pts na Corrida Infinita"},
  };
  for (const Case& k : cases) {
    GameUiMenu::AccountLine line = GameUiMenu::account_line(k.summary);
    EXPECT_EQ(line.name, k.name) << k.what;
    EXPECT_EQ(line.status_visible, k.status != nullptr) << k.what;
    if (k.status) {
      EXPECT_EQ(line.status, k.status) << k.what;
    }
  }
  // The screen shows the same, and refreshes it in place.
  show({{"profile_name", "Marina"}});
  EXPECT_EQ(shown("HomeProfileName"), "Marina");
  // Kept to compare addresses after the update: the same card means the screen was changed in
  // place and not built again.
  auto* card = find<Control>("HomeCard");
  ui->update_home_profile({{"signed_in", true}, {"profile_name", "Ana"}, {"profile_stats", stats}});
  EXPECT_EQ(find<Control>("HomeCard"), card);
  EXPECT_EQ(shown("HomeProfileName"), "Ana");
  EXPECT_EQ(shown("HomeProfileStatus"), "Ouro · 27 ★ na campanha · 4180 pts na Corrida Infinita");
  // Elsewhere it changes nothing.
  ui->show_options();
  // The options screen has no profile label, so the update must cope with its absence and must not
  // bring it back.
  ui->update_home_profile({{"profile_name", "Outra"}});
  EXPECT_EQ(find<Label>("HomeProfileName"), nullptr);
}

// A blocked atelier changes the button's text but not its signal: it still sends "editor", and the
// receiver has to deal with the refusal.
TEST_F(HomeTest, TheFooterOffersWhatThePlayerMayUse) {
  show({{"atelier_allowed", false}});
  EXPECT_EQ(shown("HomeAtelier"), "ATELIÊ BLOQUEADO");
  EXPECT_EQ(press("HomeAtelier"), "editor");
  EXPECT_FALSE(has("HomeDeveloperLogs"));
  EXPECT_EQ(shown("HomeVersion"), "v" + ui->app_version);
  EXPECT_FALSE(has("HomeAndroidUpdate"));

  // An empty callable is enough, since the test looks for the update button but does not press it.
  // It is set before show() so that the screen is built with it.
  ui->android_update_check = [] {};
  show({{"developer_tools", true}});
  EXPECT_EQ(shown("HomeAtelier"), "CRIAR MAPA");
  EXPECT_EQ(press("HomeDeveloperLogs"), "logs");
  EXPECT_TRUE(has("HomeAndroidUpdate"));
  EXPECT_FALSE(has("HomeVersion"));
}

// next_index 1 picks the second level, so its district "Porto" is shown in capitals.
TEST_F(HomeTest, TheCityTagNamesTheDistrictUntilTheCityIsReady) {
  ui->set_levels(Json::array(
      {{{"id", "a"}, {"district", "Centro velho"}}, {{"id", "b"}, {"district", "Porto"}}}));
  show({{"completed", 1}, {"next_index", 1}});
  EXPECT_TRUE(has(GameUiContext::BACKDROP_NAME));
  auto* tag = find<PanelContainer>("CityMenuTag");
  ASSERT_NE(tag, nullptr);
  // Reads through the tag found above, so it holds until the menu is built again; after the next
  // show() the tag is looked up anew.
  auto text = [&] { return dynamic_cast<Label*>(tag->child(0))->displayed_text(); };
  EXPECT_EQ(text(), "PORTO");
  // Bottom right, 40 px from both edges.
  EXPECT_FLOAT_EQ(tag->global_rect().right(), 1280 - 40);
  EXPECT_FLOAT_EQ(tag->global_rect().bottom(), 800 - 40);
  // It names the picture and is no button: flat (no raised shadow), and a click goes through.
  auto plate = std::dynamic_pointer_cast<StyleBoxFlat>(tag->theme_stylebox("panel"));
  // Null when the panel's style is of another type, so the test has to stop before reading the
  // shadow.
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->shadow_size, 0);
  EXPECT_EQ(tag->mouse_filter(), MouseFilter::IGNORE);
  // Takes the backdrop away and leaves the tag, which changes its text.
  ui->reveal_prepared_city_menu();
  EXPECT_FALSE(has(GameUiContext::BACKDROP_NAME));
  EXPECT_EQ(text(), "CIDADE  /  MAQUETE");

  ui->set_levels(Json::array());
  show(Json::object());
  EXPECT_EQ(dynamic_cast<Label*>(find<PanelContainer>("CityMenuTag")->child(0))->displayed_text(),
            "VELMOR · ENTREGAS");
  // No show() follows, so the new size alone must make the tag disappear.
  layout_at({899, 700});
  EXPECT_FALSE(has("CityMenuTag"));
}

TEST_F(HomeTest, TheCardChangesWithTheLayout) {
  // Height 390 in landscape: no tagline.
  layout_at({900, 390});
  show(Json::object());
  // Finds the tagline by its text among the direct children of HomeStack.
  auto tagline = [&] {
    auto* stack = find<VBoxContainer>("HomeStack");
    for (Node* n : stack->children())
      if (auto* l = dynamic_cast<Label*>(n); l && l->text() == "Veja. Lembre. Planeje. Dirija.")
        return true;
    return false;
  };
  EXPECT_FALSE(tagline());
  layout_at({1280, 800});
  show(Json::object());
  EXPECT_TRUE(tagline());
  auto* badge = find<PanelContainer>("Badge");
  EXPECT_FLOAT_EQ(badge->custom_minimum_size().x, 76);
  EXPECT_EQ(find<VBoxContainer>("HomeColumn")->alignment(), BoxAlignment::CENTER);
}

// Several flags may hold at once. The first call sets all four and still gets the compact web
// margin of 10, while the third sets just the last two and gets 14.
TEST(HomeMetrics, TheFirstMatchingClassDecides) {
  auto m = GameUiMenu::home_metrics(true, true, true, true);  // a phone page 360 wide
  EXPECT_FLOAT_EQ(m.badge, 42);
  EXPECT_FLOAT_EQ(m.word_mark, 34);
  EXPECT_FLOAT_EQ(m.card_margin, 10) << "compact web keeps its margin when narrow";
  EXPECT_FLOAT_EQ(m.row_font, 14);
  auto s = GameUiMenu::home_metrics(false, true, false, false);
  EXPECT_FLOAT_EQ(s.badge, 48);
  EXPECT_FLOAT_EQ(s.primary_height, 52);
  auto p = GameUiMenu::home_metrics(false, false, true, true);
  EXPECT_FLOAT_EQ(p.word_mark, 42);
  EXPECT_FLOAT_EQ(p.card_margin, 14);
  auto l = GameUiMenu::home_metrics(false, false, false, false);
  EXPECT_FLOAT_EQ(l.card_radius, 40);
  EXPECT_FLOAT_EQ(l.word_mark, 56);
}

TEST_F(HomeTest, APhonePageInPortraitSitsTheCompactCardAtTheBottom) {
  device = FakeDeviceQueries::web_page({360, 640}, true);
  // The node is only queued for removal, and the frame lets it go. From then on ui must not be
  // used until make_ui() sets it again, this time on the phone device.
  ui->queue_free();
  frame();
  make_ui();
  layout_at({360, 640});
  show({{"completed", 2}, {"total", 18}});
  auto* badge = find<PanelContainer>("Badge");
  EXPECT_EQ(badge->size(), Vec2(42, 42)) << "round, whatever its letter's line height";
  EXPECT_EQ(find<VBoxContainer>("HomeColumn")->alignment(), BoxAlignment::END);
  auto* card = find<Control>("HomeCard");
  // The card ends 12 px above the canvas edge, at 628, give or take one pixel.
  EXPECT_NEAR(card->global_rect().bottom(), 640 - 12, 1);
  EXPECT_LE(card->global_rect().right(), 360 - 12 + 0.5f) << "nothing sticks out of the card";
  EXPECT_FLOAT_EQ(find<Button>("HomePlay")->custom_minimum_size().y, 50);
}

}  // namespace
}  // namespace velmor
