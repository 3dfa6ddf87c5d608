// Every text a player meets reads in the player's language: the screens are built on the
// packaged campaign in English, Spanish and French, and no shown line may hold a piece that the
// language's table translates (a line composed at run time that took a Portuguese word along).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "domain/game_session.h"
#include "domain/level_catalog.h"
#include "engine/core/files.h"
#include "engine/core/package_root.h"
#include "engine/ui/po_file.h"
#include "engine/ui/translation_check.h"
#include "presentation/ui/game_ui_fixture.h"

namespace velmor {
namespace {

using namespace velmor::testing;

ui::PoTable table_of(const std::string& locale) {
  auto path = find_packaged_file("translations/" + locale + ".po");
  if (!path) return {};
  auto text = files::read_text(*path, 8u << 20);
  std::string why;
  auto table = text ? ui::parse_po(*text, &why) : std::nullopt;
  return table ? *table : ui::PoTable();
}

// The text of every label and button a player can see now, with the control's name.
void shown_lines(const Node& node, std::vector<std::pair<std::string, std::string>>& out) {
  for (Node* child : node.children()) {
    auto* c = dynamic_cast<ui::Control*>(child);
    if (c && !c->is_visible()) continue;
    if (auto* l = dynamic_cast<ui::Label*>(child)) out.emplace_back(l->name(), l->displayed_text());
    if (auto* b = dynamic_cast<ui::Button*>(child))
      out.emplace_back(b->name(), b->displayed_text());
    shown_lines(*child, out);
  }
}

class ShownLanguageTest : public GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    levels = campaign_levels();
    ASSERT_FALSE(levels.empty());
    make_ui();
    ui->set_levels(levels);
    layout_at({1280, 800});
  }
  // Every shown line in `locale` after `build`, checked against the locale's table.
  void expect_shown_in(const std::string& locale, const std::string& what,
                       const std::function<void()>& build) {
    SCOPED_TRACE(what + " in " + locale);
    Localization::apply(locale);
    ui->language = locale;
    build();
    frame();
    const ui::PoTable table = table_of(locale);
    // Map names are names: they stand as they are in every language.
    std::vector<std::string> names;
    for (const Json& l : levels) names.push_back(json::get_text(l, "name"));
    ASSERT_FALSE(table.entries.empty());
    std::vector<std::pair<std::string, std::string>> lines;
    shown_lines(*ui, lines);
    EXPECT_FALSE(lines.empty());
    for (const auto& [name, line] : lines) {
      for (const std::string& piece : ui::untranslated_pieces(line, table, names))
        ADD_FAILURE() << name << " shows \"" << line << "\": \"" << piece
                      << "\" is not in the player's language";
    }
  }
  const Json& level(const std::string& id) const {
    for (const Json& l : levels)
      if (json::get_text(l, "id") == id) return l;
    return levels[0];
  }

  Json levels;
  std::unique_ptr<VelmorSession> session;
};

TEST_F(ShownLanguageTest, AtlasPlayResultAndReplayReadInThePlayersLanguage) {
  // Five maps done: the atlas shows done, open and locked cards.
  Json done = Json::array();
  for (int i = 0; i < 5; ++i) done.push_back(json::get_text(levels[static_cast<size_t>(i)], "id"));
  const Json progress = {{"completed", done}};
  for (const char* locale : {"en", "es_ES", "fr_FR"}) {
    expect_shown_in(locale, "the atlas", [&] { ui->show_selection(progress); });
    expect_shown_in(locale, "the play HUD, one arrow queued", [&] {
      session = std::make_unique<VelmorSession>(level("cidade_correios_da_praca"), true);
      session->begin_planning();
      ui->show_game(*session, 2);
      session->enqueue({0, 1});
      ui->update_game(*session);
    });
    expect_shown_in(locale, "the pause card", [&] { ui->show_pause(); });
    expect_shown_in(locale, "a lost attempt's card", [&] {
      session = std::make_unique<VelmorSession>(level("cidade_rua_das_janelas"), true);
      session->begin_planning();
      ui->show_game(*session, 0);
      session->enqueue({-1, 0});  // into the board's edge, until the lives run out
      for (int i = 0; i < 3 && session->phase() != SessionPhase::LOST; ++i) {
        if (session->queue().empty()) session->enqueue({-1, 0});
        session->execute_order();
        for (int t = 0; t < 200 && session->phase() == SessionPhase::DRIVING; ++t)
          session->advance_sim(1);
      }
      ui->set_collision_replay_available(true);
      ui->show_result(false, "Fim", *session);
    });
    for (const char* kind : {"veículo em movimento", "obstáculo", "fim da rua", "barricada"}) {
      expect_shown_in(locale, std::string("the replay of an impact with ") + kind, [&] {
        ui->show_collision_replay(true);
        ReplaySample s;
        s.left.valid = true;
        s.left.phase = SessionPhase::DRIVING;
        s.right = s.left;
        s.impact = ReplayImpact{1.2, {0, 1}, kind};
        ui->update_collision_replay(s, 1.2, 8.0, 1, false);
      });
      ui->close_collision_replay();
    }
  }
}

// The queue line takes its count's form in Portuguese too, not the source's "movimento(s)".
TEST_F(ShownLanguageTest, TheQueueLineTakesItsCountsFormInEveryLanguage) {
  struct Case {
    const char* locale;
    int queued;
    const char* shown;
  };
  const Case cases[] = {
      {"pt_BR", 1, "1 movimento na fila."},  {"pt_BR", 3, "3 movimentos na fila."},
      {"en", 1, "1 move queued."},           {"en", 3, "3 moves queued."},
      {"es_ES", 1, "1 movimiento en cola."}, {"fr_FR", 2, "2 déplacements en file."},
  };
  for (const Case& k : cases) {
    Localization::apply(k.locale);
    EXPECT_EQ(Localization::message(std::to_string(k.queued) + " movimento(s) na fila."), k.shown)
        << k.locale;
  }
}

}  // namespace
}  // namespace velmor
