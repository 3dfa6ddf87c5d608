/*
 * Builds classic, OneShot and delivery-window campaigns in memory and checks what the atlas makes
 * of them. The usual path is groups(), which sorts a level list into chapters, then cards(),
 * summary() or tabs(), which read those groups together with a Context holding progress, mode and
 * layout. set_chapters() changes what the same Atlas returns afterwards, so groups have to be
 * asked for again after it. Maps are held as zero-based indexes into the full level list, while
 * the numbers shown start at one.
 */
#include "presentation/menu/campaign_atlas.h"

#include <gtest/gtest.h>

#include "menu_tables.h"

namespace velmor {
namespace {

using Atlas = CampaignAtlas;

// Pads to two digits, so 7 gives "m07" and 14 gives "m14". The levels and the completed list both
// take their ids from here and must match exactly, or no map would count as done.
std::string map_id(int i) { return (i < 10 ? "m0" : "m") + std::to_string(i); }

// A classic campaign of `count` maps "m01".. in the old town; map 3 is hard.
Json campaign(int count) {
  Json levels = Json::array();
  for (int i = 1; i <= count; ++i) {
    std::string id = map_id(i);
    levels.push_back({{"id", id},
                      {"name", "Mapa " + id},
                      {"district", "Centro Velho · Rua " + std::to_string(i)},
                      {"difficulty", i == 3 ? "Difícil" : "Normal"},
                      {"rows", 6},
                      {"cols", 7},
                      {"initial_score", 1000}});
  }
  return levels;
}

// With `last` 0 the loop adds nothing and "completed" is an empty array, which stands for a new
// player.
Json completed_up_to(int last) {
  Json done = Json::array();
  for (int i = 1; i <= last; ++i) done.push_back(map_id(i));
  return {{"completed", done}};
}

Atlas::Context context(Json progress, std::string mode = "classic") {
  Atlas::Context c;
  c.mode = std::move(mode);
  c.progress = std::move(progress);
  // Every path is said to exist, so a card without art in these tests was refused because of its
  // id.
  c.art_exists = [](const std::string&) { return true; };
  return c;
}

class CampaignAtlasTest : public testing::MenuTablesTest {};

TEST_F(CampaignAtlasTest, FourteenMapsMakeTabsOfSixSixAndTwo) {
  Atlas atlas;
  Json levels = campaign(14);
  auto groups = atlas.groups(levels, "classic");
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].maps.size(), 6u);
  EXPECT_EQ(groups[1].maps.size(), 6u);
  // Zero-based indexes: 12 and 13 are the maps numbered 13 and 14.
  EXPECT_EQ(groups[2].maps, (std::vector<int>{12, 13}));
  EXPECT_EQ(groups[1].id, 2);

  // Map 07 opens only once 06 is done, across the chapter boundary.
  for (int done : {5, 6}) {
    SCOPED_TRACE(done);
    // The previous map is looked up in the whole list, not only in this chapter. With five done,
    // m06 is missing and 07 stays shut; with six it opens. 08 is locked in both rounds because 07
    // is never done.
    auto cards = atlas.cards(levels, groups[1], context(completed_up_to(done)));
    ASSERT_EQ(cards.size(), 6u);
    EXPECT_EQ(cards[0].number, 7);
    EXPECT_EQ(cards[5].number, 12);
    const Atlas::Card& first = cards[0];
    EXPECT_EQ(first.open, done == 6);
    EXPECT_EQ(first.status_line, done == 6 ? "07  /  DISPONÍVEL" : "07  /  BLOQUEADA");
    EXPECT_EQ(first.play.caption, done == 6 ? "VER ENTREGA" : "");
    EXPECT_EQ(first.locked_text, done == 6 ? "" : "Conclua a entrega anterior.");
    EXPECT_EQ(cards[1].status_line, "08  /  BLOQUEADA");
  }
  // A grant opens a map out of order.
  Atlas::Context granted = context(completed_up_to(0));
  // The callback gets the index in the full list: 9 is map 10, the fourth card of the second
  // chapter (6 + 3), hence cards[3] below.
  granted.granted = [](int index, const std::string& mode) {
    return index == 9 && mode == "classic";
  };
  EXPECT_TRUE(atlas.cards(levels, groups[1], granted)[3].open);
}

TEST_F(CampaignAtlasTest, TheAutomaticTabIsTheFirstWithAMapToDo) {
  Atlas atlas;
  Json levels = campaign(14);
  auto groups = atlas.groups(levels, "classic");
  const struct {
    // A `requested` of -1 means no particular tab is asked for. Then `showing` counts only when
    // the atlas is already on screen: with six maps done, showing 2 stays at 2 on the atlas, but
    // off it the choice goes to tab 1, the first with work left. A real request wins over both, as
    // the last row shows.
    int done, requested;
    bool on_atlas;
    int showing, expected;
  } cases[] = {
      {0, -1, false, 2, 0},  {6, -1, false, 0, 1},
      {12, -1, false, 0, 2}, {14, -1, false, 2, 0},  // all done: the first
      {6, -1, true, 2, 2},                           // a rebuild keeps the tab showing
      {6, 9, false, 0, 2},                           // a request beyond the last is clamped
      {6, 0, true, 2, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Atlas::choose_tab(groups, levels, completed_up_to(c.done), c.requested, c.on_atlas,
                                c.showing),
              c.expected)
        << c.done << " " << c.requested;
  }
}

TEST_F(CampaignAtlasTest, CardTexts) {
  Atlas atlas;
  Json levels = campaign(6);
  levels[1]["id"] = "cidade_bad/name";
  levels[2]["id"] = "cidade_teste_rua";  // test maps are open anywhere
  // m04 is done although map 3 is not, so the order has a gap. Opening looks just one map back: 05
  // follows m04 and is open, 06 follows the unfinished 05 and is locked.
  Json progress = {{"completed", {"m01", "m04"}},
                   {"best_scores", {{"m01", 1234}, {"m04", 0}}},
                   {"best_stars", {{"m01", 4}}}};
  // English shows which fields are translated already. `detail` turns "Difícil" into "Hard", while
  // the status line and button caption keep their Portuguese source text.
  Localization::apply("en");
  auto cards = atlas.cards(levels, atlas.groups(levels, "classic")[0], context(progress));

  EXPECT_EQ(cards[0].status_line, "01  /  CONCLUÍDA");
  EXPECT_EQ(cards[0].stars_line, "★★★★☆  ·  1234 pts");
  EXPECT_EQ(cards[0].play.caption, "REJOGAR");
  EXPECT_EQ(cards[0].play.kind, "soft");
  EXPECT_EQ(cards[0].art, "assets/brand/campaign_cards/m01.webp");
  EXPECT_EQ(cards[0].name, ShownText::key("Mapa m01"));
  // Rows come first, then columns.
  EXPECT_EQ(cards[0].detail, "Normal  ·  6 × 7");
  // An id that is not a plain file name never shows art.
  EXPECT_EQ(cards[1].art, "");
  EXPECT_EQ(cards[1].status_line, "02  /  DISPONÍVEL");
  EXPECT_EQ(cards[1].play.kind, "primary");
  EXPECT_EQ(cards[2].status_line, "03  /  DISPONÍVEL");
  EXPECT_EQ(cards[2].detail, "Hard  ·  6 × 7");
  EXPECT_TRUE(cards[2].stars_line.empty());
  // Completed with no stars recorded and a best score of 0.
  EXPECT_EQ(cards[3].stars_line, "☆☆☆☆☆  ·  0 pts");
  EXPECT_EQ(cards[3].stars, 0);
  EXPECT_EQ(cards[4].status_line, "05  /  DISPONÍVEL");  // after m04
  EXPECT_EQ(cards[5].status_line, "06  /  BLOQUEADA");
  EXPECT_FALSE(cards[0].edit);

  Atlas::Context dev = context(progress);
  dev.developer = true;
  EXPECT_TRUE(atlas.cards(levels, atlas.groups(levels, "classic")[0], dev)[5].edit);
  // Editing needs both flags. `atelier` must be on in a default Context, since the check above
  // passes with only `developer` set.
  dev.atelier = false;
  EXPECT_FALSE(atlas.cards(levels, atlas.groups(levels, "classic")[0], dev)[5].edit);
}

TEST_F(CampaignAtlasTest, CardArtNeedsAPlainFileName) {
  auto yes = [](const std::string&) { return true; };
  // A space is refused only at either end of the id; "Mapa 2" with one inside still gets its art.
  const std::pair<const char*, bool> ids[] = {
      {"cidade_rua_das_janelas", true},
      {"a/b", false},
      {"", false},
      {" lead", false},
      {"trail ", false},
      {"c:d", false},
      {"e\\f", false},
      {"g?", false},
      {"h*", false},
      {"i|j", false},
      {"k%l", false},
      {"m<n>", false},
      {"o\"p", false},
      {"Mapa 2", true},
  };
  for (const auto& [id, shown] : ids) {
    EXPECT_EQ(!Atlas::card_art(id, yes).empty(), shown) << id;
  }
  // A good id is not enough: when the file is not found the path is empty too.
  EXPECT_EQ(Atlas::card_art("nothing_here", [](const std::string&) { return false; }), "");
}

TEST_F(CampaignAtlasTest, OneShotCompletedButLockedUntilServerChapters) {
  Json levels = Json::array({{{"id", "cidade_rua_das_janelas"}},
                             {{"id", "cidade_mercado_dos_arcos"}},
                             {{"id", "biomas_estacao_da_lua"}}});
  // The second map is done while the first is not. Its card therefore says completed, with score
  // and stars, yet offers no replay. No stars are recorded, so the four shown come from the score
  // of 900.
  Json progress = {{"completed", {"cidade_mercado_dos_arcos"}},
                   {"best_scores", {{"cidade_mercado_dos_arcos", 900}}}};
  Atlas atlas;
  auto groups = atlas.groups(levels, "oneshot");
  ASSERT_EQ(groups.size(), 1u);
  auto cards = atlas.cards(levels, groups[0], context(progress, "oneshot"));
  EXPECT_EQ(cards[1].status_line, "02  /  CONCLUÍDA");
  EXPECT_EQ(cards[1].stars_line, "★★★★☆  ·  900 pts");
  EXPECT_EQ(cards[1].play.caption, "");
  EXPECT_EQ(cards[1].locked_text, "Conclua a entrega anterior.");

  // Once the server lists the chapter, the same progress gives a replay button. Groups and cards
  // are both built anew to pick up the change.
  atlas.set_chapters(Json::array({{{"id", 1}, {"title", "Desafios"}, {"order", 1}}}));
  cards = atlas.cards(levels, atlas.groups(levels, "oneshot")[0], context(progress, "oneshot"));
  EXPECT_EQ(cards[1].play.caption, "REJOGAR");
}

TEST_F(CampaignAtlasTest, ChapterSummaryAndHeader) {
  Atlas atlas;
  Json levels = campaign(14);
  // Changes only the id of the third chapter's first map. Its district still says "Centro Velho",
  // so the BIOMES caption below shows that the id prefix wins over that field.
  levels[12]["id"] = "biomas_x";
  Json progress = completed_up_to(2);
  // m03 has a score but is not in "completed", so the points are 1000 + 400 = 1400. The 30 in the
  // star total is five for each of the six maps in the chapter, done or not.
  progress["best_scores"] = {{"m01", 1000}, {"m02", 400}, {"m03", 900}};
  progress["best_stars"] = {{"m02", 3}};
  Localization::apply("en");
  auto groups = atlas.groups(levels, "classic");
  Atlas::Context c = context(progress);

  Atlas::Summary first = atlas.summary(levels, groups, 0, c);
  EXPECT_EQ(first.caption, ShownText::as_is("CHAPTER 1 · OLD TOWN"));
  // m01 derives 5 stars from its score, m02 has 3 recorded; m03 is not done.
  EXPECT_EQ(first.line, "2/6 deliveries · 1400 pts · ★ 8/30");
  EXPECT_EQ(first.theme_line, "Fundamentos");
  EXPECT_EQ(first.done, 2);
  EXPECT_EQ(atlas.summary(levels, groups, 2, c).caption, ShownText::as_is("CHAPTER 3 · BIOMES"));
  EXPECT_EQ(atlas.summary(levels, groups, 2, c).theme_line, "Domínio em novos ambientes");
  // A low layout drops the theme line that the default height kept.
  c.layout_height = 499;
  EXPECT_EQ(atlas.summary(levels, groups, 0, c).theme_line, "");

  EXPECT_EQ(Atlas::header_title("classic"), "Campanha Velmor");
  EXPECT_EQ(Atlas::header_title("oneshot"), "Desafios OneShot");
  EXPECT_TRUE(atlas.shows_tabs("classic"));
  auto tabs = atlas.tabs(groups, 1, c);
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(tabs[1].caption, ShownText::as_is("CHAPTER 2"));
  EXPECT_TRUE(tabs[1].selected);
  EXPECT_FALSE(tabs[0].selected);
  EXPECT_EQ(tabs[2].name(), "AtlasChapter3");

  Json oneshot =
      Json::array({{{"id", "cidade_rua_das_janelas"}}, {{"id", "biomas_estacao_da_lua"}}});
  // Progress here is an empty object without a "completed" key, which has to work like no progress
  // at all.
  Atlas::Context o = context(Json::object(), "oneshot");
  EXPECT_EQ(atlas.summary(oneshot, atlas.groups(oneshot, "oneshot"), 0, o).caption,
            ShownText::as_is("2 CHALLENGES · ONE GO EACH"));
}

TEST_F(CampaignAtlasTest, DeliveryWindowWithFixedChapters) {
  Atlas atlas;
  // Only the second level belongs to this mode. The group must hold 1, its index in the full list,
  // and not 0, its place among the levels kept.
  Json levels = Json::array({{{"id", "m01"}}, {{"id", "cidade_correios_da_praca"}}});
  auto groups = atlas.groups(levels, "delivery_window");
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].maps, std::vector<int>{1});
  EXPECT_FALSE(atlas.shows_tabs("delivery_window"));
  EXPECT_EQ(atlas.header_subtitle("delivery_window"), "DESAFIO PILOTO");
  EXPECT_EQ(Atlas::header_title("delivery_window"), "Janela de Entrega");
  EXPECT_EQ(Atlas::grid_columns("delivery_window", 1280), 1);
  EXPECT_EQ(atlas.summary(levels, groups, 0, context(Json::object(), "delivery_window")).caption,
            ShownText::key("B RECEBE EM HORÁRIOS FIXOS"));
  // No levels means no groups, not one empty group, so groups[0] must not be read without
  // checking.
  EXPECT_TRUE(atlas.groups(Json::array(), "classic").empty());
}

TEST_F(CampaignAtlasTest, ServerChaptersTitlesAndPositions) {
  Localization::apply("en");
  Atlas atlas;
  Json levels = campaign(14);  // without slots: chapters 1, 2 and 3 by blocks of six
  // `id` ties a chapter to its block of maps and `order` sets its tab, so chapter 3 comes first
  // here with maps 12 and 13.
  atlas.set_chapters(Json::array({{{"id", 3}, {"title", "Fundamentos"}, {"order", 1}},
                                  {{"id", 9}, {"title", "Empty"}, {"order", 2}},
                                  {{"id", 1}, {"title", "Capítulo 1"}, {"order", 3}}}));
  auto groups = atlas.groups(levels, "classic");
  ASSERT_EQ(groups.size(), 2u);  // chapter 9 has no maps; chapter 2 is not listed
  EXPECT_EQ(groups[0].id, 3);
  EXPECT_EQ(groups[1].id, 1);
  EXPECT_EQ(groups[0].maps, (std::vector<int>{12, 13}));

  Atlas::Context c = context(Json::object());
  auto tabs = atlas.tabs(groups, 0, c);
  EXPECT_EQ(tabs[0].caption, ShownText::as_is("Fundamentos"));
  EXPECT_TRUE(tabs[0].ellipsis);
  // A title that only says "Capítulo 1" is shown as the translated chapter caption; a title such
  // as "Fundamentos" is shown unchanged.
  EXPECT_EQ(tabs[1].caption, ShownText::as_is("CHAPTER 1"));
  EXPECT_EQ(atlas.summary(levels, groups, 1, c).caption, ShownText::as_is("CHAPTER 1"));
  EXPECT_EQ(atlas.summary(levels, groups, 0, c).theme_line, "");
  // On a narrow touch browser the numbered caption shrinks to "CH. 1" and the tooltip keeps the
  // full words. Tabs are plain results, so they are rebuilt after the Context changes.
  c.browser_touch = true;
  c.layout_width = 400;
  tabs = atlas.tabs(groups, 0, c);
  EXPECT_EQ(tabs[0].caption, ShownText::as_is("Fundamentos"));
  EXPECT_EQ(tabs[1].caption, ShownText::as_is("CH. 1"));
  EXPECT_EQ(tabs[1].tooltip, "CHAPTER 1");

  // The chapter showing keeps its tab when the catalogue moves it.
  EXPECT_EQ(atlas.current_tab(levels, "classic", 1, 0), 1);
  atlas.set_chapters(Json::array({{{"id", 1}, {"title", "Capítulo 1"}, {"order", 1}},
                                  {{"id", 3}, {"title", "Fundamentos"}, {"order", 2}}}));
  EXPECT_EQ(atlas.current_tab(levels, "classic", 1, 1), 0);
  EXPECT_EQ(atlas.current_tab(levels, "classic", 2, 1), 1);  // gone: the tab index kept
  // The third argument is a map index: 13 falls in the third block of six, chapter 3, which is now
  // in tab 1.
  EXPECT_EQ(atlas.chapter_for_level(levels, "classic", 13, 1, 0), 1);
  EXPECT_EQ(atlas.chapter_for_level(levels, "classic", 7, 1, 0), 0);  // unlisted: current tab

  atlas.set_chapters(Json::array());
  EXPECT_EQ(atlas.chapter_for_level(levels, "classic", 13, 0, 0), 2);
  EXPECT_EQ(atlas.chapter_for_level(levels, "oneshot", 13, 0, 0), 0);
  // Without server chapters the id is not looked up: chapter 1 would be tab 0, but the index 2 is
  // kept.
  EXPECT_EQ(atlas.current_tab(levels, "classic", 1, 2), 2);
}

TEST_F(CampaignAtlasTest, SizesFollowTheLayout) {
  // Two columns leave one gap of 12 where three leave 24: (720 - 84 - 16 - 12) / 2 - 26 = 278, and
  // 278 x 320/600 = 148.267. The height stops at 220, which is why 1000 does not give 222.9.
  const struct {
    float width;
    int columns;
    float tab;
    float art;
  } cases[] = {
      {1280, 3, 162, 191.644f},  // (1280 - 84 - 16 - 24) / 3 - 26 = 359.33; x 320/600
      {1180, 3, 162, 173.867f}, {1000, 2, 162, 220},   {720, 2, 162, 148.267f},
      {699, 1, 132, 220},       {360, 1, 118, 150.4f},  // 360 - 36 - 16 - 26 = 282
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    Atlas::Context ctx;
    ctx.layout_width = c.width;
    EXPECT_EQ(Atlas::grid_columns("classic", c.width), c.columns);
    EXPECT_EQ(Atlas::tab_min_width(ctx), c.tab);
    EXPECT_NEAR(Atlas::card_art_height(c.width, c.columns), c.art, 0.01);
  }
  Atlas::Context touch;
  touch.browser_touch = true;
  // Touch browsers this narrow get no minimum tab width, while a 360 px layout without touch still
  // has 118.
  touch.layout_width = 479;
  EXPECT_EQ(Atlas::tab_min_width(touch), 0);
  // The lower limit: 200 - 36 - 16 - 26 = 122 would give about 65, so the height is held at 92.
  EXPECT_EQ(Atlas::card_art_height(200, 1), 92);
}

}  // namespace
}  // namespace velmor
