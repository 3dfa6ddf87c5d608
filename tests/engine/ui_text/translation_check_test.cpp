#include "engine/ui/translation_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>

#include "engine/core/json_util.h"
#include "engine/core/text_util.h"
#include "engine/ui/translation_server.h"
#include "support/test_support.h"

namespace velmor::ui {
namespace {

std::vector<std::string> keys_of(const std::vector<TranslationKeyUse>& uses) {
  std::vector<std::string> out;
  for (const auto& u : uses) out.push_back(u.key);
  return out;
}

TEST(TranslationCheck, FindsLiteralKeysOfTheNamedCalls) {
  const char* source = R"src(
    // tr("in a comment") is not a use
    /* nor tr("in a block") */
    auto a = tr("Pausa");
    auto b = Toy::label("JOGAR", 24, INK);
    auto c = ui.tr("Linha \"um\"\n");
    auto d = tr("Explore o mapa: "
                "colete %d itens.");
    auto e = tr(name);             // not a literal
    auto f = tr("a" + name);       // built at run time
    auto g = attr("Nope");         // another function
    auto h = tr(u8"Câmera");
    char q = '"'; auto i = tr("Depois");
    auto j = R"(tr("raw"))";
  )src";
  auto uses = find_translation_keys(source, "x.cpp", {"tr", "label"});
  EXPECT_EQ(keys_of(uses),
            (std::vector<std::string>{"Pausa", "JOGAR", "Linha \"um\"\n",
                                      "Explore o mapa: colete %d itens.", "Câmera", "Depois"}));
  EXPECT_EQ(uses[0].line, 4);
  EXPECT_EQ(uses[3].line, 7);
  EXPECT_EQ(uses[0].file, "x.cpp");
}

// Screens also return keys and keep them in tables before translating them; there every
// upper-case literal is a key, whatever call (or none) it stands in.
TEST(TranslationCheck, FindsUpperCaseLiteralsWhereverTheyStand) {
  const char* source = R"src(
    // "IN_A_COMMENT" is not a use
    if (!motor) return "OPTIONS_HAPTICS_NO_MOTOR";
    const Card CARDS[] = {{"MODE_ONESHOT_TITLE", "Uma frase"}, {"JOGAR", "X_"}};
    auto key = std::string("ANDROID_UPDATE_") + "TITLE";  // built at run time
    auto joined = "ABC_"
                  "DEF";
    char q = '"'; auto k = "AFTER_QUOTE";
    auto raw = R"(RAW_KEY)";
  )src";
  auto uses = find_upper_case_keys(source, "x.cpp");
  EXPECT_EQ(keys_of(uses),
            (std::vector<std::string>{"OPTIONS_HAPTICS_NO_MOTOR", "MODE_ONESHOT_TITLE", "ABC_DEF",
                                      "AFTER_QUOTE"}));
  EXPECT_EQ(uses[0].line, 3);
  EXPECT_EQ(uses[2].line, 6);
}

// A key the screens return, and no table has, fails the whole check; the same literal outside
// the screens' code (an environment variable's name) is no key.
TEST(TranslationCheck, UpperCaseLiteralsOfTheScreensMustBeTranslated) {
  velmor::testing::TempDir dir;
  velmor::testing::write_text(dir.path() / "src" / "presentation" / "haptics.cpp",
                              "const char* why() {\n  return \"OPTIONS_NEW_REASON\";\n}\n");
  velmor::testing::write_text(dir.path() / "src" / "shell" / "main_loop.cpp",
                              "auto t = tr(\"Pausa\");\nauto k = \"MAIN_NEW_KEY\";\n");
  velmor::testing::write_text(dir.path() / "src" / "engine" / "platform.cpp",
                              "auto v = getenv(\"SDL_VIDEODRIVER\");\n");
  velmor::testing::write_text(dir.path() / "tables" / "pt_BR.po", "");
  velmor::testing::write_text(dir.path() / "tables" / "en.po",
                              "msgid \"Pausa\"\nmsgstr \"Pause\"\n");
  std::string src = (dir.path() / "src").string();
  EXPECT_EQ(screen_sources(src),
            (std::vector<std::string>{(dir.path() / "src" / "presentation").string(),
                                      (dir.path() / "src" / "shell").string()}));
  TranslationCheckInputs in;
  in.source_dirs = {src};
  in.key_literal_paths = screen_sources(src);
  in.tables_dir = (dir.path() / "tables").string();
  TranslationReport report = run_translation_check(in);
  EXPECT_EQ(report.errors, std::vector<std::string>{});
  EXPECT_EQ(report.problems,
            (std::vector<std::string>{
                "missing in en: \"MAIN_NEW_KEY\" (shell/main_loop.cpp:2)",
                "missing in en: \"OPTIONS_NEW_REASON\" (presentation/haptics.cpp:2)",
                "missing in pt_BR: \"MAIN_NEW_KEY\" (shell/main_loop.cpp:2)",
                "missing in pt_BR: \"OPTIONS_NEW_REASON\" (presentation/haptics.cpp:2)",
            }));
}

TEST(TranslationCheck, UpperCaseKeysNeedUnderscores) {
  for (const char* k : {"COMP_ATELIER_BLOCKED", "FUEL_QUEUE", "ACCESS_ROUTE_UP", "IR_CONTINUE_2"})
    EXPECT_TRUE(is_upper_case_key(k)) << k;
  for (const char* k : {"JOGAR", "CANCELAR", "Pausa", "", "_X", "X_", "A__B", "COMP_ação", "A B_C"})
    EXPECT_FALSE(is_upper_case_key(k)) << k;
}

PoTable table(std::map<std::string, std::string> entries) {
  PoTable t;
  t.entries = std::move(entries);
  return t;
}

TEST(TranslationCheck, ReportsMissingKeysAndPlaceholderMismatches) {
  std::map<std::string, PoTable> tables = {
      {"pt_BR", table({{"FUEL_QUEUE", "%d mov · sobram %d L"}})},
      {"en", table({{"FUEL_QUEUE", "%d moves · %d L left"},
                    {"Item %d/%d · +%d pontos.", "Item %d/%d · +%s points."},
                    {"Pausa", "Pause"}})},
      {"fr_FR", table({{"FUEL_QUEUE", "%d dépl."}, {"Pausa", "Pause"}, {"COMP_X_Y", "Oui"}})},
  };
  std::vector<TranslationKeyUse> uses = {{"Pausa", "a.cpp", 3},
                                         {"FUEL_QUEUE", "b.cpp", 9},
                                         {"Nova frase", "c.cpp", 1},
                                         {"COMP_PLAY_OFFLINE", "d.cpp", 2}};
  auto problems = check_translations(tables, uses);
  const std::vector<std::string> expected = {
      "missing in en: \"COMP_PLAY_OFFLINE\" (d.cpp:2)",
      "missing in en: \"Nova frase\" (c.cpp:1)",
      "missing in fr_FR: \"COMP_PLAY_OFFLINE\" (d.cpp:2)",
      "missing in fr_FR: \"Nova frase\" (c.cpp:1)",
      "missing in pt_BR: \"COMP_PLAY_OFFLINE\" (d.cpp:2)",
      "missing in pt_BR: \"COMP_X_Y\" (translated in fr_FR)",
      "placeholders in en: \"Item %d/%d · +%d pontos.\" expects [%d %d %d], has [%d %d %s]",
      "placeholders in fr_FR: \"FUEL_QUEUE\" expects [%d %d], has [%d]",
  };
  EXPECT_EQ(problems, expected);
  // Without a source table everything upper-case is unchecked against it, and that is said.
  tables.erase("pt_BR");
  problems = check_translations(tables, {});
  EXPECT_NE(std::find(problems.begin(), problems.end(), "no table for the source language pt_BR"),
            problems.end());
}

TEST(TranslationCheck, FindsTheUntranslatedPiecesOfAComposedLine) {
  const PoTable en = table({{"DISPONÍVEL", "AVAILABLE"},
                            {"veículo em movimento", "a moving vehicle"},
                            {"veículo", "vehicle"},
                            {"obstáculo", "un obstáculo"},
                            {"Semáforo", "Traffic light"},
                            {"Meia-Noite", "Midnight"},
                            {"Normal", "Normal"},
                            {"de", "of"},
                            {"%d itens", "%d items"},
                            {"FUEL_QUEUE", "%d moves"}});
  struct Case {
    const char* shown;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"07  /  DISPONÍVEL", {"DISPONÍVEL"}},
      {"07  /  AVAILABLE", {}},
      // The longest piece is named, once, wherever it stands in the line.
      {"Impact: veículo em movimento · veículo em movimento", {"veículo em movimento"}},
      {"a veículo, then DISPONÍVEL.", {"veículo", "DISPONÍVEL"}},
      {"Anel da Meia-Noite", {"Meia-Noite"}},
      // Whole words only; the same word in both languages, short words, placeholders and keys
      // are no sign of a missed translation.
      {"Autoveículo", {}},
      {"Normal  ·  7 × 8", {}},
      {"map de Rua", {}},
      {"3 itens, FUEL_QUEUE", {}},
      {"", {}},
      // A piece its own translation holds reads the same in both languages.
      {"Impacto: un obstáculo", {}},
      // Map names are names: they stand as they are.
      {"Avenida do Semáforo  ·  Semáforo", {"Semáforo"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(untranslated_pieces(c.shown, en, {"Avenida do Semáforo"}), c.pieces) << c.shown;
}

TEST(TranslationCheck, ShippedTablesAreCompleteAndConsistent) {
  TranslationServer server;
  std::string errors;
  ASSERT_EQ(server.load_directory("translations", &errors), 4) << errors;
  EXPECT_EQ(server.locales(), (std::vector<std::string>{"en", "es_ES", "fr_FR", "pt_BR"}));
  std::map<std::string, PoTable> tables;
  for (const auto& locale : server.locales()) tables[locale] = *server.table(locale);
  EXPECT_EQ(check_translations(tables, {}), std::vector<std::string>{});
  // The three translated tables cover the same keys.
  auto keys = [&](const std::string& locale) {
    std::vector<std::string> out;
    for (const auto& [k, v] : tables[locale].entries) out.push_back(k);
    return out;
  };
  EXPECT_EQ(keys("en"), keys("es_ES"));
  EXPECT_EQ(keys("en"), keys("fr_FR"));
  for (const auto& k : keys("en")) {
    if (is_upper_case_key(k)) {
      EXPECT_TRUE(tables["pt_BR"].entries.count(k)) << k;
    }
  }
  // Portuguese lists the upper-case keys, and the counted source sentences whose count needs
  // its own form ("%d movimento(s) na fila.").
  for (const auto& k : keys("pt_BR"))
    EXPECT_TRUE(is_upper_case_key(k) || tables["pt_BR"].plurals.count(k)) << k;

  // Switching the locale switches the texts; a key no table has comes back as itself.
  server.set_locale("fr_FR");
  EXPECT_EQ(server.translate("Pausa"), "Pause");
  EXPECT_EQ(server.translate("CHALLENGE_CLOSE"), "FERMER");
  server.set_locale("es_ES");
  EXPECT_EQ(server.translate("CHALLENGE_CLOSE"), "CERRAR");
  server.set_locale("pt_BR");
  EXPECT_EQ(server.translate("CHALLENGE_CLOSE"), "FECHAR");
  EXPECT_EQ(server.translate("Pausa"), "Pausa");
  server.set_locale("en");
  EXPECT_EQ(server.translate("DESFAZER"), "UNDO");
  EXPECT_EQ(server.translate("NO_SUCH_KEY"), "NO_SUCH_KEY");
}

// The check CI runs: every key the game's code passes to the translation calls and builders,
// every upper-case literal of the screens' code, and every key of the key list, is in every
// table with the same placeholders.
TEST(TranslationCheck, EveryKeyTheGameShowsIsTranslated) {
  TranslationCheckInputs in;
  in.source_dirs = {(velmor::testing::source_dir() / "src").string()};
  in.key_literal_paths = screen_sources(in.source_dirs[0]);
  in.tables_dir = (velmor::testing::source_dir() / "translations").string();
  in.key_list = (velmor::testing::source_dir() / "translations" / "velmor.pot").string();
  TranslationReport report = run_translation_check(in);
  EXPECT_EQ(report.errors, std::vector<std::string>{});
  EXPECT_EQ(report.problems, std::vector<std::string>{});
  EXPECT_EQ(report.tables, 4u);
  EXPECT_GT(report.listed_keys, 1000u);
  // Unused entries do not fail the check; they are listed for whoever tidies the tables.
  for (const auto& u : report.unused) std::cout << "note: " << u << "\n";
}

// The packaged campaign's texts reach the screens through the translation service too: the
// difficulty, the district (the part of "district" before the dot), the briefing and the tip
// cards of every map.
TEST(TranslationCheck, PackagedCampaignTextsAreTranslated) {
  std::string text =
      velmor::testing::read_text(velmor::testing::source_dir() / "data" / "levels.json");
  Json catalogue = Json::parse(text, nullptr, false);
  ASSERT_TRUE(catalogue.is_object());
  TranslationServer server;
  ASSERT_EQ(server.load_directory((velmor::testing::source_dir() / "translations").string()), 4);
  std::set<std::string> shown;
  for (const char* list : {"levels", "dev_levels"}) {
    for (const Json& level : json::get_array(catalogue, list)) {
      std::string district = json::get_text(level, "district");
      shown.insert(velmor::text::trim(district.substr(0, district.find("\u00b7"))));
      for (const char* field : {"difficulty", "intro"}) shown.insert(json::get_text(level, field));
      for (const Json& tip : json::get_array(level, "phase_tips")) {
        shown.insert(json::get_text(tip, "title"));
        shown.insert(json::get_text(tip, "text"));
      }
    }
  }
  shown.erase("");
  ASSERT_GT(shown.size(), 60u);
  for (const std::string& key : shown)
    for (const char* locale : {"es_ES", "fr_FR", "en"})
      EXPECT_TRUE(server.find(locale, key)) << locale << ": " << key;
}

}  // namespace
}  // namespace velmor::ui
