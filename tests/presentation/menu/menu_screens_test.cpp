// The menu screens as the game UI builds them: what they show, what their controls report, and
// what survives a rebuild.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "domain/phase_tip_prefs.h"
#include "engine/ui/check_box.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/style_box_flat.h"
#include "presentation/menu/phase_tip_carousel.h"
#include "presentation/ui/game_ui_fixture.h"

namespace velmor {
namespace {

using Status = ModeAccess::Status;

Json campaign(int count) {
  Json levels = Json::array();
  for (int i = 1; i <= count; ++i) {
    std::string id = (i < 10 ? "m0" : "m") + std::to_string(i);
    levels.push_back({{"id", id}, {"name", "Mapa " + std::to_string(i)}, {"rows", 6}, {"cols", 7}});
  }
  return levels;
}

Json tips(int count) {
  Json cards = Json::array();
  const char* assets[] = {"start", "pickup:trap", "traffic:bus", "road"};
  for (int i = 0; i < count; ++i) {
    cards.push_back({{"id", "tip_" + std::to_string(i)},
                     {"asset", assets[i % 4]},
                     {"title", "Dica " + std::to_string(i)},
                     {"text", "Um texto curto."}});
  }
  return cards;
}

// The game UI of the shared fixture, at 1280 x 800, with tip choices in a folder of the test's own.
class MenuScreens : public testing::GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    make_ui();
    layout_at({1280, 800});
    ui->phase_tip_prefs_path = data / "phase_tips_hidden.cfg";
  }
  void settle() {
    frame();
    frame();
  }
  ui::Button* button(const std::string& name) const { return find<ui::Button>(name); }
  // The source text of a label (the key or sentence it translates when shown).
  std::string label_text(const std::string& name) const {
    auto* l = find<ui::Label>(name);
    return l ? l->text() : "<none: " + name + ">";
  }
  static void collect(Node& parent, const std::string& prefix, std::vector<ui::Control*>& out) {
    for (size_t i = 0; i < parent.child_count(); ++i) {
      Node* c = parent.child(i);
      if (c->name().rfind(prefix, 0) == 0)
        if (auto* control = dynamic_cast<ui::Control*>(c)) out.push_back(control);
      collect(*c, prefix, out);
    }
  }
  // The controls whose names begin with `prefix`, depth first.
  std::vector<ui::Control*> all(const std::string& prefix) const {
    std::vector<ui::Control*> out;
    collect(*ui->root, prefix, out);
    return out;
  }
  // Only those named `prefix` followed by a number ("CampaignMap7").
  std::vector<ui::Control*> numbered(const std::string& prefix) const {
    std::vector<ui::Control*> out;
    for (ui::Control* c : all(prefix)) {
      const std::string& n = c->name();
      if (n.size() > prefix.size() && std::isdigit(static_cast<unsigned char>(n[prefix.size()])))
        out.push_back(c);
    }
    return out;
  }
};

TEST_F(MenuScreens, ModeScreenCardsAndTheirChoices) {
  std::vector<std::string> chosen;
  ui->game_mode_requested.connect_forever([&](const std::string& m) { chosen.push_back(m); });
  ui->mode_status_provider = [](const std::string& mode) {
    return mode == "oneshot"   ? Status::SUSPENDED
           : mode == "endless" ? Status::HIDDEN
                               : Status::AVAILABLE;
  };
  ui->show_modes();
  settle();
  EXPECT_EQ(ui->screen, "modes");
  auto cards = all("ModeCard_");
  ASSERT_EQ(cards.size(), 4u);
  EXPECT_EQ(cards.back()->name(), "ModeCard_community");
  EXPECT_EQ(dynamic_cast<ui::GridContainer*>(find("ModeCards"))->columns(), 2);
  // Each picture keeps its own size, however tall its card's texts make the card.
  auto frames = all("ModeArtFrame");
  ASSERT_EQ(frames.size(), 4u);
  for (ui::Control* frame : frames) {
    EXPECT_FLOAT_EQ(frame->size().y, frames[0]->size().y);
    EXPECT_FLOAT_EQ(frame->size().x, frames[0]->size().x);
  }

  button("ModeCard_classic")->activate();
  EXPECT_TRUE(button("ModeCard_oneshot")->disabled());
  EXPECT_TRUE(button("ModeCard_community")->disabled());
  EXPECT_EQ(find("ModeCard_oneshot")->find_descendant("ModeArrow"), nullptr);
  EXPECT_NE(find("ModeCard_classic")->find_descendant("ModeArrow"), nullptr);
  EXPECT_NE(find("ModeCard_community")->find_descendant("ModeLocked"), nullptr);
  EXPECT_EQ(chosen, std::vector<std::string>{"classic"});
  EXPECT_EQ(audio->count("click"), 1u);

  // Every mode hidden: one column, the empty line and still the teaser.
  ui->mode_status_provider = [](const std::string&) { return Status::HIDDEN; };
  ui->show_modes();
  settle();
  EXPECT_EQ(all("ModeCard_").size(), 1u);
  EXPECT_NE(find("ModeNone"), nullptr);
  EXPECT_EQ(dynamic_cast<ui::GridContainer*>(find("ModeCards"))->columns(), 1);
  // Too narrow for pictures.
  layout_at({360, 640});
  ui->show_modes();
  settle();
  EXPECT_EQ(find("ModeDiorama"), nullptr);
  EXPECT_EQ(dynamic_cast<ui::GridContainer*>(find("ModeCards"))->columns(), 1);
}

TEST_F(MenuScreens, WeeklyPagesReportTheirChoices) {
  std::vector<std::pair<std::string, Json>> sent;
  ui->endless_card_requested.connect_forever(
      [&](const std::string& action, const Json& route) { sent.emplace_back(action, route); });
  Json history = Json::array();
  for (int i = 0; i < 12; ++i) history.push_back({{"id", "w" + std::to_string(i)}});
  Json answer = {{"current", {{"id", "now"}, {"starts_at", 0}, {"ends_at", 604800}}},
                 {"history", history},
                 {"total", 30},
                 {"offset", 12}};
  ui->show_endless_routes("archive", answer);
  settle();
  EXPECT_EQ(all("ModeCard_past_").size(), 12u);
  button("EndlessOlder")->activate();
  button("EndlessNewer")->activate();
  button("ModeCard_past_w3")->activate();
  button("ModeBack")->activate();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0], std::make_pair(std::string("archive_page"), Json{{"offset", 24}}));
  EXPECT_EQ(sent[1], std::make_pair(std::string("archive_page"), Json{{"offset", 0}}));
  EXPECT_EQ(sent[2].first, "past");
  EXPECT_EQ(sent[2].second["id"], "w3");
  EXPECT_EQ(sent[3], std::make_pair(std::string("back"), Json::object()));
  // Paging sends without the click; cards and the back button click.
  EXPECT_EQ(audio->count("click"), 2u);

  ui->show_endless_routes("archive", Json::object());
  settle();
  EXPECT_NE(find("EndlessArchiveState"), nullptr);
  button("EndlessRetry")->activate();
  EXPECT_EQ(sent.back(), std::make_pair(std::string("archive_page"), Json{{"offset", 0}}));

  // A rebuild for a new size keeps the page and its loading state.
  ui->show_endless_routes("hub", Json::object(), {}, true);
  ui->set_layout_size_override(ui::Vec2(700, 600));
  settle();
  EXPECT_EQ(ui->endless_page_shown(), "hub");
  EXPECT_EQ(label_text("ModeSubtitle"), "ENDLESS_WEEKLY_LOADING");
  EXPECT_TRUE(button("ModeCard_regular")->disabled());
  EXPECT_NE(find("ModeCard_regular")->find_descendant("ModeArrow"), nullptr);
}

TEST_F(MenuScreens, AtlasTabsSurviveARebuildAndCardsReportTheirMap) {
  ui->set_levels(campaign(14));
  std::vector<int> chosen;
  ui->level_selected.connect_forever([&](int index) { chosen.push_back(index); });
  Json progress = {{"completed", {"m01", "m02", "m03", "m04", "m05", "m06"}}};
  ui->show_selection(progress, -1);
  settle();
  // The first chapter is done: the second opens.
  EXPECT_EQ(ui->selected_season_index, 1);
  EXPECT_EQ(label_text("AtlasCaption"), "CAPÍTULO 2 · RIVOZARIZ");  // no tables: the keys
  auto maps = numbered("CampaignMap");
  ASSERT_EQ(maps.size(), 6u);
  EXPECT_EQ(maps.front()->name(), "CampaignMap7");
  // Map 07 is open (06 done), 08 is not.
  ASSERT_NE(maps[0]->find_descendant("CampaignPlay"), nullptr);
  EXPECT_EQ(maps[1]->find_descendant("CampaignPlay"), nullptr);
  EXPECT_NE(maps[1]->find_descendant("CampaignLocked"), nullptr);
  dynamic_cast<ui::Button*>(maps[0]->find_descendant("CampaignPlay"))->activate();
  EXPECT_EQ(chosen, std::vector<int>{6});

  button("AtlasChapter3")->activate();
  settle();
  EXPECT_EQ(ui->selected_season_index, 2);
  EXPECT_EQ(numbered("CampaignMap").size(), 2u);
  // A new window size rebuilds the atlas on the tab showing.
  ui->set_layout_size_override(ui::Vec2(700, 600));
  settle();
  EXPECT_EQ(ui->selected_season_index, 2);
  EXPECT_EQ(numbered("CampaignMap").front()->name(), "CampaignMap13");
  // Coming back from the mode screen chooses again.
  ui->show_modes();
  ui->show_selection(progress, -1);
  EXPECT_EQ(ui->selected_season_index, 1);
  EXPECT_EQ(ui->campaign_chapter_for_level(13), 2);

  ui->set_levels(Json::array());
  ui->show_selection(progress, -1);
  settle();
  EXPECT_NE(find("AtlasEmpty"), nullptr);
}

TEST_F(MenuScreens, BriefingPreparesThenReveals) {
  Json level = {{"id", "cidade_x"},
                {"name", "Rua Larga"},
                {"game_mode", "classic"},
                {"seconds", 30},
                {"phase_tips", tips(2)}};
  std::vector<double> fractions;
  ui->map_side_hud_requested.connect_forever([&](double f) { fractions.push_back(f); });
  std::vector<std::pair<double, double>> bands;
  ui->map_hud_band_requested.connect_forever(
      [&](double top, double bottom) { bands.emplace_back(top, bottom); });
  ui->show_preview(level, 2, true);
  settle();
  EXPECT_EQ(ui->screen, "preview");
  // The board is told the height the two panels cover, as they stand.
  ASSERT_FALSE(bands.empty());
  EXPECT_GT(bands.back().first, 0.05);
  EXPECT_GT(bands.back().second, 0.05);
  EXPECT_LT(bands.back().first + bands.back().second, 0.7);
  EXPECT_EQ(label_text("PreviewMeta"), "ROTA 03 · RIVOZARIZ · ENTREGA CLÁSSICA");
  EXPECT_NE(ui->root->find_child(GameUiContext::BACKDROP_NAME), nullptr);
  ui::Button* plan = button("PreviewPlan");
  EXPECT_TRUE(plan->disabled());
  EXPECT_EQ(plan->text(), "Preparando o tabuleiro…");
  EXPECT_TRUE(button("PhaseTipHelp")->disabled());
  EXPECT_FALSE(ui->phase_tip_overlay_open());  // no tips while preparing

  // A rebuild for a new size keeps the preparing state.
  ui->set_layout_size_override(ui::Vec2(1000, 700));
  settle();
  EXPECT_TRUE(button("PreviewPlan")->disabled());

  ui->reveal_prepared_preview();
  settle();
  EXPECT_EQ(ui->root->find_child(GameUiContext::BACKDROP_NAME), nullptr);
  EXPECT_FALSE(button("PreviewPlan")->disabled());
  EXPECT_EQ(button("PreviewPlan")->text(), "COMEÇAR A PLANEJAR  →");
  EXPECT_FALSE(button("PhaseTipHelp")->disabled());
  EXPECT_TRUE(ui->phase_tip_overlay_open());  // the tips not hidden open by themselves
  EXPECT_EQ(audio->count("cue stage_tip"), 1u);
  EXPECT_EQ(fractions.back(), 0.0);
  EXPECT_EQ(audio->count("mode preview"), 2u);  // shown, then rebuilt

  // A reveal after leaving does nothing.
  ui->show_preview(level, 2, true);
  ui->show_modes();
  ui->reveal_prepared_preview();
  EXPECT_EQ(ui->screen, "modes");

  // A map without cards has no tips button.
  ui->show_preview({{"id", "plain"}}, 0, false);
  settle();
  EXPECT_EQ(button("PhaseTipHelp"), nullptr);
  EXPECT_FALSE(ui->phase_tip_overlay_open());
}

// On a phone held upright both panels stay on the screen in every language, ready or still
// preparing; a screen too narrow for the full plan caption takes the short one.
TEST_F(MenuScreens, BriefingPanelsStayOnAnUprightPhone) {
  struct Case {
    const char* name;
    ui::Vec2 size;
    const char* plan;  // the ready caption in Portuguese
  };
  const Case cases[] = {{"phone", {412, 915}, "PLANEJAR  →"},
                        {"small phone", {360, 640}, "PLANEJAR  →"},
                        {"tablet", {768, 1024}, "COMEÇAR A PLANEJAR  →"}};
  Json level = {{"id", "cidade_x"},
                {"name", "Correios da Praça"},
                {"district", "Centro Velho · Praça"},
                {"difficulty", "Normal"},
                {"game_mode", "classic"},
                {"seconds", 30},
                {"intro", "Entregue primeiro em B, no correio; depois siga para C."}};
  std::function<void(const Node&, ui::Vec2, const std::string&)> inside =
      [&](const Node& node, ui::Vec2 size, const std::string& at) {
        for (Node* child : node.children()) {
          auto* c = dynamic_cast<ui::Control*>(child);
          if (!c || !c->is_visible_in_tree() || c->name() == GameUiContext::BACKDROP_NAME) continue;
          ui::Rect2 r = c->global_rect();
          EXPECT_TRUE(r.position.x >= -1 && r.right() <= size.x + 1)
              << at << " " << c->name() << " from " << r.position.x << " to " << r.right();
          inside(*c, size, at);
        }
      };
  device = FakeDeviceQueries::android_phone({1236, 2745}, 3);
  ui->queue_free();
  frame();
  make_ui();
  for (const Case& c : cases) {
    layout_at(c.size);
    for (const char* locale : {"pt_BR", "en", "es_ES", "fr_FR"}) {
      SCOPED_TRACE(std::string(c.name) + " " + locale);
      Localization::apply(locale);
      ui->language = locale;
      for (bool preparing : {true, false}) {
        ui->show_preview(level, 2, preparing);
        settle();
        inside(*ui->root, c.size, preparing ? "preparing" : "ready");
        if (!preparing && std::string(locale) == "pt_BR") {
          EXPECT_EQ(button("PreviewPlan")->text(), c.plan);
        }
      }
    }
  }
}

TEST_F(MenuScreens, ReaderCarouselSteps) {
  Json level = {{"id", "cidade_x"}, {"phase_tips", tips(3)}};
  ui->show_preview({{"id", "cidade_x"}}, 0, false);
  ui->_open_phase_tip_cards(level, false);
  settle();
  EXPECT_EQ(numbered("PhaseTipCard").size(), 3u);
  EXPECT_EQ(button("PhaseTipsDisableAutomatic"), nullptr);  // on request: only a close button
  // Opaque: opened from the pause card, whose words must not read through the reader.
  auto* reader = find<ui::PanelContainer>("PhaseTipReader");
  ASSERT_NE(reader, nullptr);
  auto reader_box = std::dynamic_pointer_cast<ui::StyleBoxFlat>(reader->theme_stylebox("panel"));
  ASSERT_NE(reader_box, nullptr);
  EXPECT_FLOAT_EQ(reader_box->bg_color.a, 1.0f);
  auto* carousel = find<PhaseTipCarousel>("PhaseTipCarousel");
  ASSERT_NE(carousel, nullptr);
  EXPECT_EQ(carousel->card_width(), std::floor((carousel->size().x - 8) / 2));
  ui::Button* previous = button("PhaseTipPrevious");
  ui::Button* next = button("PhaseTipNext");
  EXPECT_FALSE(previous->is_visible());
  EXPECT_TRUE(next->is_visible());
  next->activate();
  settle();
  EXPECT_TRUE(previous->is_visible());
  EXPECT_FALSE(next->is_visible());
  button("PhaseTipClose")->activate();
  EXPECT_FALSE(ui->phase_tip_overlay_open());

  // One card: no arrows, a card of at most 310 px.
  ui->_open_phase_tip_cards({{"phase_tips", tips(1)}}, false);
  settle();
  EXPECT_EQ(button("PhaseTipNext"), nullptr);
  EXPECT_LE(find("PhaseTipCard0")->size().x, 310);
}

TEST_F(MenuScreens, PiecePreviewsFallBackFromModelToIconToPlaceholder) {
  const std::pair<const char*, const char*> cases[] = {
      {"start", "TipAsset"},                    // a kit model
      {"pickup:trap", "PhaseTipIcon"},          // no model: the catalogue's icon
      {"traffic:tram", "PhaseTipPlaceholder"},  // neither
  };
  for (const auto& [piece, shown] : cases) {
    auto preview = ui->_tip_asset_card(piece);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->name(), shown) << piece;
    EXPECT_EQ(preview->mouse_filter(), ui::MouseFilter::IGNORE);
    EXPECT_GE(preview->custom_minimum_size().x, 104);
    EXPECT_GE(preview->custom_minimum_size().y, 98);
  }
  // Icons are cut once per piece and shared.
  EXPECT_EQ(ui->_catalog_icon("pickup:trap"), ui->_catalog_icon("pickup:trap"));
  EXPECT_EQ(ui->_catalog_icon("traffic:tram"), nullptr);
}

TEST_F(MenuScreens, ReaderChoicesAndAFailedSave) {
  Json level = {{"id", "cidade_x"}, {"phase_tips", tips(2)}};
  // Nothing can be saved under a file.
  testing::write_text(data / "blocker", "x");
  ui->phase_tip_prefs_path = data / "blocker" / "phase_tips_hidden.cfg";
  ui->_open_phase_tip_cards(level, true);
  settle();
  auto* hide = find<ui::CheckBox>("PhaseTipsHideOptIn");
  ASSERT_NE(hide, nullptr);
  hide->set_pressed(true);
  button("PhaseTipClose")->activate();
  EXPECT_TRUE(ui->phase_tip_overlay_open());
  EXPECT_TRUE(find("PhaseTipMessage")->is_visible());
  EXPECT_EQ(label_text("PhaseTipMessage"), "PHASE_TIPS_SAVE_FAILED");
  EXPECT_FALSE(hide->button_pressed());
  button("PhaseTipClose")->activate();
  EXPECT_FALSE(ui->phase_tip_overlay_open());

  // Saved: the map's tips no longer open by themselves for this profile, but still on request.
  ui->phase_tip_prefs_path = data / "phase_tips_hidden.cfg";
  ui->_open_phase_tip_cards(level, true);
  settle();
  find<ui::CheckBox>("PhaseTipsHideOptIn")->set_pressed(true);
  button("PhaseTipClose")->activate();
  EXPECT_FALSE(ui->phase_tip_overlay_open());
  EXPECT_FALSE(ui->phase_tips_need_intro(level));
  ui->_open_phase_tip_cards(level, true);
  EXPECT_FALSE(ui->phase_tip_overlay_open());
  ui->_open_phase_tip_cards(level, false);
  EXPECT_TRUE(ui->phase_tip_overlay_open());
  // Another profile still sees them.
  ui->phase_tip_profile_provider = [] { return std::string("bia"); };
  EXPECT_TRUE(ui->phase_tips_need_intro(level));
  // Turning automatic tips off closes the reader and keeps them closed for every map.
  ui->_open_phase_tip_cards(level, true);
  settle();
  button("PhaseTipsDisableAutomatic")->activate();
  EXPECT_FALSE(ui->phase_tip_overlay_open());
  EXPECT_FALSE(ui->phase_tips_need_intro({{"phase_tips", tips(3)}}));
}

}  // namespace
}  // namespace velmor
