/*
 * Fills the process-wide translation server with short pt_BR, en and fr_FR tables before a test
 * and empties it afterwards. Setup ends by applying pt_BR, so a test that needs another language
 * switches to it after that point. Fixtures derived from the class here can then compare whole
 * filled strings against the patterns below.
 */
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/ui/translation_server.h"
#include "presentation/ui/localization.h"

namespace velmor::testing {

// Small translation tables of the menu screens' templates, so tests read filled texts in a
// known shape; the process-wide service is emptied again afterwards.
class MenuTablesTest : public ::testing::Test {
 protected:
  // The first plural form is also stored as the plain entry of its key, replacing an entry already
  // there. A form list must therefore not be empty, since front() on an empty vector is undefined.
  static ui::PoTable table(std::map<std::string, std::string> entries,
                           std::map<std::string, std::vector<std::string>> plurals = {}) {
    ui::PoTable t;
    t.entries = std::move(entries);
    for (auto& [key, forms] : plurals) {
      t.entries[key] = forms.front();
      t.plurals[key] = forms;
    }
    // One rule serves the three languages: n = 1 gives index 0, the first form, while n = 0 or n =
    // 5 gives index 1, the second.
    t.plural_rule.parse("nplurals=2; plural=(n != 1);");
    return t;
  }
  void SetUp() override {
    auto& ts = ui::translation_server();
    ts.clear();
    ts.add_table("pt_BR", table({{"ENDLESS_WEEKLY_DATES", "%02d/%02d a %02d/%02d/%d"},
                                 {"ENDLESS_WEEKLY_ACTIVE", "Semana ativa"},
                                 {"ENDLESS_WEEKLY_REPLAY_NOTE", "Rota antiga"},
                                 {"MODE_COMING_SOON", "Em breve"},
                                 {"MODE_COMMUNITY_DESC", "Mapas da comunidade"}}));
    ts.add_table(
        "en",
        table({{"ENDLESS_WEEKLY_DATES", "%02d/%02d to %02d/%02d/%d"},
               {"CAPÍTULO %d", "CHAPTER %d"},
               {"CAP. %d", "CH. %d"},
               {"CAPÍTULO %d · %s", "CHAPTER %d · %s"},
               {"%d/%d entregas   ·   %d pts   ·   ★ %d/%d", "%d/%d deliveries · %d pts · ★ %d/%d"},
               {"Centro Velho", "Old Town"},
               {"Ambientes", "Biomes"},
               {"Difícil", "Hard"},
               {"ROTA %02d · %s · %s", "ROUTE %02d · %s · %s"},
               {"ENTREGA CLÁSSICA", "CLASSIC DELIVERY"},
               {"ONESHOT", "ONESHOT"},
               {"JANELA DE ENTREGA", "DELIVERY WINDOW"},
               {"DESAFIO %02d · %s", "CHALLENGE %02d · %s"},
               {"PILOTO · ", "PILOT · "},
               {"TESTE DO RASCUNHO", "DRAFT TEST"},
               {"MAPA PERSONALIZADO", "CUSTOM MAP"},
               {"%d item", "%d item"},
               {"%d itens", "%d items"}},
              {{"%d DESAFIOS · UM IR POR MAPA",
                {"%d CHALLENGE · ONE GO", "%d CHALLENGES · ONE GO EACH"}}}));
    ts.add_table("fr_FR", table({{"%d item", "%d objet"}, {"%d itens", "%d objets"}}));
    Localization::apply("pt_BR");
  }
  void TearDown() override {
    // The language is put back as well as the tables, because a test may have switched it and the
    // setting would reach the next test.
    ui::translation_server().clear();
    Localization::apply("pt_BR");
  }
};

}  // namespace velmor::testing
