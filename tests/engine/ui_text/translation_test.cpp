/*
 * Pins the path from PO text to the string a screen gets. The parser turns text into a PoTable or
 * refuses it with the line at fault; quoted strings and plural formulas are also tested on their
 * own. A TranslationServer then holds tables by locale, and its lookups answer from the current
 * one or hand back the key itself. The server cases build tables in memory, parse them from
 * literals or load them from a temporary directory.
 */
#include <gtest/gtest.h>

#include "engine/ui/po_file.h"
#include "engine/ui/translation_server.h"
#include "support/test_support.h"

namespace velmor::ui {
namespace {

TEST(PoFile, ReadsEntriesEscapesAndMultiLineTexts) {
  // The byte order mark must not stop the first line from being read as a comment. The '#' right
  // after \xBF also ends that hex escape, which would otherwise take in any hex digit that
  // followed.
  const char* text =
      "\xEF\xBB\xBF# Comment line\n"
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\"Language: fr_FR\\n\"\n"
      "\n"
      "#: src/presentation/velmor_ui.cpp:12\n"
      "msgid \"Pausa\"\n"
      "msgstr \"Pause\"\n"
      "\n"
      "msgid \"\"\n"
      "\"Explore o mapa: colete %d itens \"\n"
      "\"e chegue ao destino.\"\n"
      "msgstr \"\"\n"
      "\"Explorez la carte : \"\n"
      "\"ramassez %d objets et atteignez la destination.\"\n"
      "\n"
      "msgid \"Linha\\num \\\"dois\\\"\\t\\\\\"\n"
      "msgstr \"Ligne\\nun \\\"deux\\\"\\t\\\\\"   # trailing comment\n"
      "\n"
      "#, fuzzy\n"
      "msgid \"Guessed\"\n"
      "msgstr \"Peut-être\"\n"
      "\n"
      "msgid \"Untranslated\"\n"
      "msgstr \"\"\n"
      "\n"
      "msgctxt \"menu\"\n"
      "msgid \"JOGAR\"\n"
      "msgstr \"JOUER\"\n"
      "\n"
      "msgid \"%d item\"\n"
      "msgid_plural \"%d itens\"\n"
      "msgstr[0] \"%d objet\"\n"
      "msgstr[1] \"%d objets\"\n"
      "#~ msgid \"Old\"\n"
      "#~ msgstr \"Vieux\"\n";
  std::string error;
  auto table = parse_po(text, &error);
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(table->locale, "fr_FR");
  // The header, the fuzzy "Guessed", the empty "Untranslated" and the obsolete "#~" entry are all
  // left out. msgctxt leaves no mark on the key "JOGAR", and the plural entry stores its msgstr[0]
  // text under the singular msgid.
  const std::map<std::string, std::string> expected = {
      {"Pausa", "Pause"},
      {"Explore o mapa: colete %d itens e chegue ao destino.",
       "Explorez la carte : ramassez %d objets et atteignez la destination."},
      {"Linha\num \"dois\"\t\\", "Ligne\nun \"deux\"\t\\"},
      {"JOGAR", "JOUER"},
      {"%d item", "%d objet"},
  };
  EXPECT_EQ(table->entries, expected);
}

TEST(PoFile, WindowsLineEndingsReadTheSame) {
  // Text after a closing quote is an error, so the \r before each \n must not count as such text.
  // "Pau" and "se" must still join without it.
  auto table = parse_po(
      "msgid \"\"\r\nmsgstr \"Language: en\\n\"\r\n\r\nmsgid \"Pausa\"\r\n"
      "msgstr \"\"\r\n\"Pau\"\r\n\"se\"\r\n",
      nullptr);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->locale, "en");
  EXPECT_EQ(table->entries.at("Pausa"), "Pause");
}

TEST(PoFile, MalformedTextIsRefusedWithItsLine) {
  struct Case {
    const char* text;
    // The start of the expected message, not the whole of it.
    const char* line;
  };
  for (const Case& k :
       {Case{"msgid \"a\"\nmsgstr \"b\n", "line 2"}, Case{"msgstr \"b\"\n", "line 1"},
        Case{"\"orphan\"\n", "line 1"}, Case{"msgid \"a\"\nmsgstr \"b\"\nbogus \"c\"\n", "line 3"},
        Case{"msgid a\n", "line 1"}, Case{"msgid \"a\" junk\nmsgstr \"b\"\n", "line 1"}}) {
    std::string error;
    EXPECT_FALSE(parse_po(k.text, &error)) << k.text;
    EXPECT_EQ(error.rfind(k.line, 0), 0u) << k.text << " -> " << error;
  }
  // Empty input is an empty table, not an error.
  auto empty = parse_po("", nullptr);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->entries.empty());
}

// Leaves the table's own locale unset, so the server can know these tables only by the name given
// to add_table.
PoTable table_of(std::map<std::string, std::string> entries) {
  PoTable t;
  t.entries = std::move(entries);
  return t;
}

TEST(TranslationServer, LooksUpTheCurrentLocaleAndFallsBackToTheKey) {
  TranslationServer ts;
  ts.add_table("pt_BR", table_of({{"FUEL_REFILL_ITEM", "Bombona"}}));
  ts.add_table("en", table_of({{"Pausa", "Pause"}, {"FUEL_REFILL_ITEM", "Fuel can"}}));
  ts.add_table("es_ES", table_of({{"Pausa", "Pausa"}}));
  int changes = 0;
  auto conn = ts.locale_changed.connect([&] { ++changes; });

  EXPECT_EQ(ts.locale(), "pt_BR");
  EXPECT_EQ(ts.translate("Pausa"), "Pausa");  // a Portuguese sentence is its own text
  EXPECT_EQ(ts.translate("FUEL_REFILL_ITEM"), "Bombona");

  ts.set_locale("en");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(ts.translate("Pausa"), "Pause");
  // A key the current table lacks comes back unchanged, accents included.
  EXPECT_EQ(ts.translate("Sem tradução"), "Sem tradução");
  EXPECT_EQ(ts.translate(""), "");
  ts.set_locale("en");  // no change, no signal
  EXPECT_EQ(changes, 1);

  // A regional locale without a table of its own uses the language's table.
  ts.set_locale("en_US");
  EXPECT_EQ(ts.translate("Pausa"), "Pause");
  ts.set_locale("es_ES");
  // pt_BR has "Bombona" for this key, but the fallback is the key itself and not another locale's
  // text.
  EXPECT_EQ(ts.translate("FUEL_REFILL_ITEM"), "FUEL_REFILL_ITEM");
  ts.set_locale("de_DE");
  EXPECT_EQ(ts.translate("Pausa"), "Pausa");
  // One signal each for en, en_US, es_ES and de_DE. The signal follows the requested name: en to
  // en_US counts although the same table answers.
  EXPECT_EQ(changes, 4);

  // Sorted by name, not by order of adding; asking for en_US or de_DE created no entry.
  EXPECT_EQ(ts.locales(), (std::vector<std::string>{"en", "es_ES", "pt_BR"}));
  // find gives null for an absent key or table, which translate cannot show: "Pausa" in es_ES is a
  // real entry that equals its key.
  ASSERT_NE(ts.find("en", "Pausa"), nullptr);
  EXPECT_EQ(ts.find("en", "Nada"), nullptr);
  EXPECT_EQ(ts.find("xx", "Pausa"), nullptr);
}

TEST(TranslationServer, LoadsADirectoryAndReportsBadFiles) {
  velmor::testing::TempDir dir;
  // There is no header here, so the file name supplies the locale.
  velmor::testing::write_text(dir / "fr_FR.po", "msgid \"Pausa\"\nmsgstr \"Pause\"\n");
  velmor::testing::write_text(dir / "other.po",
                              "msgid \"\"\nmsgstr \"Language: es_ES\\n\"\n"
                              "msgid \"Pausa\"\nmsgstr \"Pausa (es)\"\n");
  velmor::testing::write_text(dir / "broken.po", "msgid \"x\"\nmsgstr \"y\n");
  velmor::testing::write_text(dir / "notes.txt", "msgid \"x\"\n");
  TranslationServer ts;
  std::string errors;
  // Two of the four files count. The broken one is reported by name and line without stopping the
  // rest, and notes.txt adds nothing to the total.
  EXPECT_EQ(ts.load_directory(dir.path().string(), &errors), 2);
  EXPECT_NE(errors.find("broken.po"), std::string::npos);
  EXPECT_NE(errors.find("line 2"), std::string::npos);
  ts.set_locale("fr_FR");
  EXPECT_EQ(ts.translate("Pausa"), "Pause");
  ts.set_locale("es_ES");  // named by its header, not its file name
  EXPECT_EQ(ts.translate("Pausa"), "Pausa (es)");
  EXPECT_EQ(ts.load_directory((dir / "missing").string()), 0);
  std::string error;
  EXPECT_FALSE(ts.load_file((dir / "nothing.po").string(), &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(PoFile, QuotedStringsTakeEveryCEscape) {
  struct Case {
    const char* quoted;
    std::string value;
    // Offset just past the closing quote, or npos when the string does not close on its line.
    size_t end;
  };
  // Offsets count source characters, not decoded ones. The second case is 1 + 4 + 4 + 2 + 2 + 1 =
  // 14 characters for a four-character value; octal 102 is 66, the letter B.
  const Case cases[] = {
      {R"("a\tb\nc")", "a\tb\nc", 9},
      {R"("\x41\102\?\'")", "AB?'", 14},
      {R"("\u" x)", "u", 4},  // an unknown escape stands for its letter
      {R"("quoted \"inner\"")", "quoted \"inner\"", 18},
      {"\"open", "", std::string_view::npos},
      {"\"broken\nline\"", "", std::string_view::npos},
  };
  for (const Case& k : cases) {
    std::string out;
    size_t end = read_quoted_string(k.quoted, 0, out);
    EXPECT_EQ(end, k.end) << k.quoted;
    // After a failure only the returned npos matters; the content of out is left unchecked.
    if (end != std::string_view::npos) {
      EXPECT_EQ(out, k.value) << k.quoted;
    }
  }
}

TEST(PoFile, PluralRulesPickTheFormOfEachLanguage) {
  struct Case {
    const char* rule;
    std::vector<int> forms;  // for n = 0, 1, 2, 5, 11, 21, 101
  };
  // 11, 21 and 101 exercise the three-form rule: all end in 1, but 11 % 100 is 11, so it takes
  // form 2 while the other two take form 0.
  const int counts[] = {0, 1, 2, 5, 11, 21, 101};
  const Case cases[] = {
      {"nplurals=2; plural=(n > 1);", {0, 0, 1, 1, 1, 1, 1}},
      {"nplurals=2; plural=(n != 1);", {1, 0, 1, 1, 1, 1, 1}},
      {"nplurals=1; plural=0;", {0, 0, 0, 0, 0, 0, 0}},
      {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
       "n%100>=20) ? 1 : 2);",
       {2, 0, 1, 2, 2, 0, 0}},
  };
  for (const Case& k : cases) {
    PluralRule rule;
    ASSERT_TRUE(rule.parse(k.rule)) << k.rule;
    for (size_t i = 0; i < std::size(counts); ++i)
      EXPECT_EQ(rule.form(counts[i]), k.forms[i]) << k.rule << " n=" << counts[i];
  }
  PluralRule rule;
  // A cut-off expression, a missing nplurals and a count that is no number.
  for (const char* bad : {"nplurals=2; plural=(n >;", "plural=n;", "nplurals=x; plural=n;"})
    EXPECT_FALSE(rule.parse(bad)) << bad;
  // No parse has succeeded on this rule, so these two lines pin its default: form 0 for one, form
  // 1 for -3.
  EXPECT_EQ(rule.form(1), 0);  // a failed parse leaves the rule as it was
  EXPECT_EQ(rule.form(-3), 1);
}

TEST(TranslationServer, PluralEntriesChooseTheirFormByCount) {
  auto table = parse_po(
      "msgid \"\"\nmsgstr \"Language: fr_FR\\nPlural-Forms: nplurals=2; plural=(n > 1);\\n\"\n"
      "msgid \"%d movimento(s) na fila.\"\n"
      "msgid_plural \"%d movimento(s) na fila.\"\n"
      "msgstr[0] \"%d déplacement en file.\"\n"
      "msgstr[1] \"%d déplacements en file.\"\n"
      "msgid \"Pausa\"\nmsgstr \"Pause\"\n",
      nullptr);
  ASSERT_TRUE(table);
  TranslationServer ts;
  ts.add_table("fr_FR", std::move(*table));
  ts.set_locale("fr_FR");
  const std::string key = "%d movimento(s) na fila.";
  // The rule is n > 1, so zero takes form 0, the same as one.
  EXPECT_EQ(ts.translate_plural(key, 0), "%d déplacement en file.");
  EXPECT_EQ(ts.translate_plural(key, 1), "%d déplacement en file.");
  EXPECT_EQ(ts.translate_plural(key, 2), "%d déplacements en file.");
  EXPECT_EQ(ts.translate(key), "%d déplacement en file.");  // without a count: the first form
  // An entry without plural forms ignores the count, and an unknown key comes back as itself.
  EXPECT_EQ(ts.translate_plural("Pausa", 7), "Pause");
  EXPECT_EQ(ts.translate_plural("Nada", 7), "Nada");
  // Plural forms arrive in order and all of them; a gap loses the entry, a jump is an error.
  EXPECT_FALSE(parse_po("msgid \"a\"\nmsgid_plural \"a\"\nmsgstr[1] \"b\"\n", nullptr));
  auto gap =
      parse_po("msgid \"a\"\nmsgid_plural \"a\"\nmsgstr[0] \"b\"\nmsgstr[1] \"\"\n", nullptr);
  ASSERT_TRUE(gap);
  EXPECT_TRUE(gap->entries.empty());
  // The key is still listed, so a dropped entry can be told from one the file never had.
  EXPECT_EQ(gap->listed, std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace velmor::ui
