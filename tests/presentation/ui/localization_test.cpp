/*
 * Checks how the session's Portuguese sentences become text in four locales, with two fixtures
 * that use the same process-wide translation service. The first fills it with small tables, so
 * that each rule of Localization::message() can be tried on known words and on missing entries.
 * The second loads the packaged tables, replays recorded attempts and sends the sentences they
 * produce through the locales. Tables, locale and memo outlive a test, so the fixtures clear the
 * service and go back to pt_BR, and a test has to apply its locale before asking for a message.
 */
#include "presentation/ui/localization.h"

#include <gtest/gtest.h>

#include <set>

#include "domain/game_session.h"
#include "domain/session/session_replay.h"
#include "engine/core/text_util.h"
#include "engine/ui/translation_server.h"
#include "support/test_support.h"

namespace velmor {
namespace {

using ui::PoTable;
using ui::translation_server;

// Builds a table in memory from plain entries and plural forms. Each list of forms needs at least
// one text, since the first is read without a check.
PoTable table_of(std::map<std::string, std::string> entries,
                 std::map<std::string, std::vector<std::string>> plurals = {}) {
  PoTable t;
  t.entries = std::move(entries);
  for (auto& [key, forms] : plurals) {
    // The first form also serves as the plain entry, and replaces one given under the same key.
    t.entries[key] = forms.front();
    t.plurals[key] = forms;
  }
  return t;
}

// The process-wide service with small tables of our own; put back to empty afterwards.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& ts = translation_server();
    // An earlier test may have left tables in the service.
    ts.clear();
    // Portuguese needs just the upper-case keys, because the session's sentences are already in
    // that language.
    ts.add_table("pt_BR", table_of({{"FUEL_REFILL_MESSAGE", "Bombona · +%d L"},
                                    {"FUEL_LEAK_MESSAGE", "Vazamento · −%d L"},
                                    {"FUEL_TRAP_MESSAGE", "Armadilha! −%d L"},
                                    {"FUEL_GOOD_DRIVING", "Boa condução, de olho no tanque."}}));
    // Plural forms stand in order, the one for a single item first: "%d move queued." and then "%d
    // moves queued.".
    ts.add_table("en",
                 table_of({{"FUEL_REFILL_MESSAGE", "Fuel can · +%d L"},
                           {"FUEL_LEAK_MESSAGE", "Leak · −%d L"},
                           {"FUEL_TRAP_MESSAGE", "Trap! −%d L"},
                           {"FUEL_GOOD_DRIVING", "Nice driving."},
                           {" · atalho +%d s", " · shortcut +%d s"},
                           {"Pausa", "Paused"},
                           {"obstáculo", "an obstacle"},
                           {" · Ordem extra: +1 ordem IR.", " · Extra order: +1 IR order."}},
                          {{"Item %d/%d · +%d pontos.",
                            {"Item %d/%d · +%d point.", "Item %d/%d · +%d points."}},
                           {"%d movimento(s) na fila.", {"%d move queued.", "%d moves queued."}},
                           {"Colisão! A van bateu em %s. Você perdeu uma vida · %d/%d vidas.",
                            {"Crash into %s! %d/%d life.", "Crash into %s! %d/%d lives."}}}));
    // Has no entry for "Pausa", which the memo test relies on, and gives the collision as a plain
    // entry without plural forms.
    ts.add_table("es_ES",
                 table_of({{"FUEL_TRAP_MESSAGE", "¡Trampa! −%d L"},
                           {"obstáculo", "un obstáculo"},
                           {"Colisão! A van bateu em %s. Você perdeu uma vida · %d/%d vidas.",
                            "¡Choque con %s! %d/%d vidas."}}));
    ts.add_table("fr_FR",
                 table_of({{"FUEL_TRAP_MESSAGE", "Piège ! −%d L"},
                           {"Item %d/%d · +%d pontos.", "Objet %d/%d · +%d points."},
                           {" · Ordem extra: +1 ordem IR.", " · Ordre en plus : +1 IR."}}));
    Localization::apply("pt_BR");
    // The memo outlives a test too, and its answers may come from tables that are gone.
    Localization::clear_memo();
  }
  void TearDown() override {
    translation_server().clear();
    Localization::apply("pt_BR");
    Localization::clear_memo();
  }
};

// The value is trimmed, its case ignored and its region dropped: "  FR " and "fr_CA.UTF-8" both
// give fr_FR. An unknown language, an empty text, the single letter "e" and "_en", which has
// nothing before its separator, fall back to pt_BR.
TEST_F(LocalizationTest, NormalizeTakesTheLanguagePart) {
  const std::pair<const char*, const char*> cases[] = {
      {"en_US", "en"},    {"pt-PT", "pt_BR"}, {"  FR ", "fr_FR"}, {"es_MX", "es_ES"},
      {"de_DE", "pt_BR"}, {"", "pt_BR"},      {"EN-gb", "en"},    {"fr_CA.UTF-8", "fr_FR"},
      {"ptBR", "pt_BR"},  {"e", "pt_BR"},     {"_en", "pt_BR"},   {"es", "es_ES"},
  };
  for (const auto& [value, locale] : cases)
    EXPECT_EQ(Localization::normalize(value), locale) << value;
  // apply() accepts the same loose spellings, returns the locale it chose and sets it in the
  // translation service.
  EXPECT_EQ(Localization::apply("fr-CA"), "fr_FR");
  EXPECT_EQ(translation_server().locale(), "fr_FR");
  EXPECT_EQ(Localization::current(), "fr_FR");
}

// One galão counts as 4 litres, so +2 reads "+8 L" and a loss of 3 reads "−12 L". A gain below
// zero is shown as 0. These sentences are replaced in Portuguese as well, and a suffix such as " ·
// atalho +5 s" is kept after the new text and translated where the table has it.
TEST_F(LocalizationTest, FuelSentencesAreShownInLitresInEveryLocale) {
  struct Case {
    const char* locale;
    const char* raw;
    const char* shown;
  };
  const Case cases[] = {
      {"pt_BR", "Bombona coletada · +2 galão(ões), mais 4 movimentos cada.", "Bombona · +8 L"},
      {"en", "Bombona coletada · +2 galão(ões), mais 4 movimentos cada.", "Fuel can · +8 L"},
      {"en", "Bombona coletada · +-3 galão(ões), mais 4 movimentos cada.", "Fuel can · +0 L"},
      {"en", "Vazamento no depósito · você perdeu 1 galão(ões).", "Leak · −4 L"},
      {"pt_BR", "Vazamento no depósito · você perdeu 3 galão(ões).", "Vazamento · −12 L"},
      {"pt_BR", "Armadilha! Você perdeu 1 galão.", "Armadilha! −4 L"},
      {"en", "Armadilha! Você perdeu 1 galão.", "Trap! −4 L"},
      {"es_ES", "Armadilha! Você perdeu 1 galão.", "¡Trampa! −4 L"},
      {"fr_FR", "Armadilha! Você perdeu 1 galão.", "Piège ! −4 L"},
      // Not a whole number: left to the other rules (here: shown as written).
      {"pt_BR", "Bombona coletada · +2.5 galão(ões), mais 4 movimentos cada.",
       "Bombona coletada · +2.5 galão(ões), mais 4 movimentos cada."},
      {"en", "Bombona coletada · +99999999999999999999 galão(ões), mais 4 movimentos cada.",
       "Bombona coletada · +99999999999999999999 galão(ões), mais 4 movimentos cada."},
      {"pt_BR", "Boa condução. Colete itens e gerencie os galões.",
       "Boa condução, de olho no tanque."},
      {"en", "Boa condução. Colete itens e gerencie os galões. · atalho +5 s",
       "Nice driving. · shortcut +5 s"},
      {"pt_BR", "Boa condução. Colete itens e gerencie os galões. · atalho +5 s",
       "Boa condução, de olho no tanque. · atalho +5 s"},
  };
  for (const Case& k : cases) {
    // Needed on each row, since neighbouring rows differ in locale.
    Localization::apply(k.locale);
    EXPECT_EQ(Localization::message(k.raw), k.shown) << k.locale << ": " << k.raw;
  }
}

// In these rows the last number picks the plural form: "1/3 vidas" reads "lives" because of the 3,
// while "+1 pontos" reads "point". The name in a collision is looked up by itself, so "obstáculo"
// becomes "an obstacle" inside the sentence. A text that fits no template, such as one with "+
// 120" in place of "· +120", comes back as written.
TEST_F(LocalizationTest, TemplatesFillNumbersAndTranslatedNames) {
  struct Case {
    const char* locale;
    const char* raw;
    const char* shown;
  };
  const Case cases[] = {
      // Portuguese shows the session's own sentence.
      {"pt_BR", "Item 2/5 · +120 pontos.", "Item 2/5 · +120 pontos."},
      {"en", "Item 2/5 · +120 pontos.", "Item 2/5 · +120 points."},
      {"en", "Item 1/5 · +1 pontos.", "Item 1/5 · +1 point."},  // the count's plural form
      {"en", "3 movimento(s) na fila.", "3 moves queued."},
      {"en", "-2 movimento(s) na fila.", "-2 moves queued."},
      {"en", "1 movimento(s) na fila.", "1 move queued."},
      {"es_ES", "Colisão! A van bateu em obstáculo. Você perdeu uma vida · 2/3 vidas.",
       "¡Choque con un obstáculo! 2/3 vidas."},
      {"en", "Colisão! A van bateu em obstáculo. Você perdeu uma vida · -1/3 vidas.",
       "Crash into an obstacle! -1/3 lives."},
      // A name no table has is shown as written inside the translated template.
      {"en", "Colisão! A van bateu em muro (velho). Você perdeu uma vida · 1/3 vidas.",
       "Crash into muro (velho)! 1/3 lives."},
      // Matched on code points: "−" and "·" are one character each; no table entry: Portuguese.
      {"en", "Item negativo coletado · penalidade: −40 pontos.",
       "Item negativo coletado · penalidade: −40 pontos."},
      {"en", "Item 2/5 + 120 pontos.", "Item 2/5 + 120 pontos."},
      {"en", "Pausa", "Paused"},
      {"en", "", ""},
      // The extra-order feedback is an upper-case key: translated in Portuguese too.
      {"pt_BR", "FUEL_GOOD_DRIVING", "Boa condução, de olho no tanque."},
      {"pt_BR", "IR_CONTINUE_TITLE", "IR_CONTINUE_TITLE"},
  };
  for (const Case& k : cases) {
    Localization::apply(k.locale);
    EXPECT_EQ(Localization::message(k.raw), k.shown) << k.locale << ": " << k.raw;
  }
}

// The ending is cut off, the rest is translated by its template, and the translated ending is put
// back. Templates therefore need no variant for each ending.
TEST_F(LocalizationTest, SuffixesAreTranslatedOnTheirOwn) {
  Localization::apply("fr_FR");
  const std::string raw = "Item 1/3 · +100 pontos. · Ordem extra: +1 ordem IR.";
  EXPECT_EQ(Localization::message(raw), "Objet 1/3 · +100 points. · Ordre en plus : +1 IR.");
  // The shortened sentence is remembered, the whole one is not.
  EXPECT_TRUE(Localization::memo_holds("Item 1/3 · +100 pontos."));
  EXPECT_FALSE(Localization::memo_holds(raw));
  // The second call finds the shortened sentence in the memo and must still add the suffix.
  EXPECT_EQ(Localization::message(raw), "Objet 1/3 · +100 points. · Ordre en plus : +1 IR.");
  // A suffix without a translation stays in Portuguese after the translated sentence.
  Localization::apply("en");
  EXPECT_EQ(
      Localization::message("Item 1/3 · +100 pontos. · No OneShot, este item vale só pontos."),
      "Item 1/3 · +100 points. · No OneShot, este item vale só pontos.");
}

TEST_F(LocalizationTest, MemoStartsOverPastItsLimitAndOnALocaleChange) {
  Localization::apply("en");
  // None of these has a translation, yet each is remembered, so looking up a missing sentence
  // fills the memo too.
  for (int i = 0; i < 128; ++i) Localization::message("Frase número " + std::to_string(i));
  EXPECT_EQ(Localization::memo_size(), 128u);
  EXPECT_EQ(Localization::message("Frase número 5"), "Frase número 5");  // answered from the memo
  EXPECT_EQ(Localization::memo_size(), 128u);
  Localization::message("Frase número 128");
  // Sentence 129 found the memo full: all 128 were dropped and the new one was stored.
  EXPECT_EQ(Localization::memo_size(), 1u);
  EXPECT_TRUE(Localization::memo_holds("Frase número 128"));

  Localization::message("Pausa");
  EXPECT_EQ(Localization::memo_size(), 2u);
  Localization::apply("es_ES");
  EXPECT_EQ(Localization::memo_size(), 2u);  // emptied by the next call, not by the switch
  // The Spanish table lacks this word, so an answer left over from English would show up here as
  // "Paused".
  EXPECT_EQ(Localization::message("Pausa"), "Pausa");
  EXPECT_EQ(Localization::memo_size(), 1u);
  // Portuguese never touches the memo; fuel sentences never reach it.
  Localization::apply("pt_BR");
  Localization::message("Outra frase");
  Localization::apply("es_ES");
  Localization::message("Armadilha! Você perdeu 1 galão.");
  // The one entry is still "Pausa" from the earlier Spanish call; going to Portuguese and back did
  // not empty the memo.
  EXPECT_EQ(Localization::memo_size(), 1u);
}

// The real tables on what the session really writes: three scripted attempts between them
// collect every pickup, trap and hazard, crash into traffic and walls, lose to a shield-absorbed
// contact, deliver in windows and buy the extra order.
class SessionSentencesTest : public ::testing::Test {
 protected:
  // Loads the tables once for the whole suite. They are cleared first so that small tables from
  // another fixture cannot mix in.
  static void SetUpTestSuite() {
    translation_server().clear();
    ASSERT_EQ(Localization::load_tables(), 4);
  }
  static void TearDownTestSuite() {
    translation_server().clear();
    Localization::apply("pt_BR");
  }
  // The tests here change the locale and leave the tables alone, so the locale is all that has to
  // be put back between them.
  void TearDown() override { Localization::apply("pt_BR"); }

  // Replays the attempts and returns each different sentence once, in sorted order. It gathers the
  // feedback, the event messages, the pickup text before an impact, the reason for the end and the
  // star criteria, as a player can meet text from each of these.
  static std::vector<std::string> recorded() {
    std::set<std::string> seen;
    for (const char* name : {"crossing", "market", "post_office"}) {
      auto attempt = testing::ScriptedAttempt::from_json(Json::parse(
          testing::read_text(testing::fixture_path(std::string("session/") + name + ".json"))));
      VelmorSession session(attempt.level, attempt.allow_ir_continue);
      std::string reason;
      // The connection is held in a variable while the attempt plays, and its handler writes into
      // reason, which is declared before it.
      auto end = session.finished.connect([&](bool, const std::string& why) { reason = why; });
      // Number of the last event read, so that each callback asks just for newer ones.
      int64_t sequence = 0;
      testing::play(session, attempt, [&](const VelmorSession& s) {
        seen.insert(s.feedback());
        for (const Json& e : s.events_since(sequence)) {
          seen.insert(json::get_text(e, "message"));
          // An event without a number leaves the mark where it was. Changing it inside the loop is
          // fine, because events_since() was called once, before the first pass.
          sequence = json::get_int(e, "sequence", sequence);
        }
        seen.insert(s.pickup_before_impact());
      });
      // Read after play() has returned, when the end has been signalled. If it was not, the text
      // is still empty and is erased below.
      seen.insert(reason);
      Json stars = VelmorSession::evaluate_stars(&session);  // the loop reads into it
      for (const Json& c : json::get_array(stars, "criteria")) {
        seen.insert(json::get_text(c, "label"));
        seen.insert(json::get_text(c, "detail"));
      }
    }
    seen.erase("");
    return {seen.begin(), seen.end()};
  }
};

TEST_F(SessionSentencesTest, EverySentenceOfARecordedSessionReadsInEachLanguage) {
  const std::vector<std::string> sentences = recorded();
  // Keeps the loops below from passing on an empty or very short recording.
  ASSERT_GT(sentences.size(), 30u);
  // Kinds the recording must hold for the check to mean something.
  auto has = [&](const std::string& start) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    for (const auto& s : sentences)
      if (s.rfind(start, 0) == 0) return true;
    return false;
  };
  for (const char* start :
       {"Colisão! A van bateu em", "O escudo absorveu", "Item ", "Bombona", "Armadilha!",
        "Entrega em B registrada na janela", "Relógio coletado", "Bônus ativo", "IR_CONTINUE_"})
    EXPECT_TRUE(has(start)) << start;

  for (const std::string& raw : sentences) {
    Localization::apply("pt_BR");
    const std::string pt = Localization::message(raw);
    // Only the fuel sentences, the upper-case keys and the queue line (which takes its count's
    // form: 0 and 1 singular, as Portuguese counts) change in Portuguese.
    const size_t queue = raw.find(" movimento(s) na fila.");
    if (raw.rfind("IR_CONTINUE_", 0) == 0) {
      EXPECT_NE(pt, raw);
    } else if (queue != std::string::npos) {
      // Everything before the phrase is the number: "3 movimento(s) na fila." gives "3" and must
      // read "3 movimentos na fila.". std::stoll throws if a sentence has other words there.
      const std::string count = raw.substr(0, queue);
      EXPECT_EQ(pt, count + (std::stoll(count) <= 1 ? " movimento" : " movimentos") + " na fila.")
          << raw;
    } else if (pt != raw) {
      // Any other change must be a fuel sentence: an amount in litres, or the good-driving line,
      // compared by its start because a suffix may follow.
      EXPECT_TRUE(pt.find(" L") != std::string::npos ||
                  pt.rfind(Localization::text("FUEL_GOOD_DRIVING"), 0) == 0)
          << raw << " -> " << pt;
    }
    for (const char* locale : {"es_ES", "fr_FR", "en"}) {
      Localization::apply(locale);
      const std::string shown = Localization::message(raw);
      // Puts the locale and both texts into each failure message of this pass.
      SCOPED_TRACE(std::string(locale) + ": " + raw + " -> " + shown);
      // Nothing left unfilled; a literal per cent ("Score ≥ 60%") is fine.
      EXPECT_TRUE(text::placeholders(shown).empty());
      // Pieces of Portuguese words and endings; finding one in the result points to a part left
      // untranslated.
      for (const char* portuguese :
           {"ã", "õ", "você", "Você", "coletad", "galão", "galões", "pontos", " na fila", "ordem"})
        EXPECT_EQ(shown.find(portuguese), std::string::npos) << portuguese;
      // Upper-case keys (the extra-order feedback) have texts of their own everywhere.
      if (raw.rfind("IR_CONTINUE_", 0) == 0) {
        EXPECT_NE(shown, raw);
      }
    }
  }
  // The worked examples, end to end on the shipped tables.
  Localization::apply("es_ES");
  EXPECT_EQ(
      Localization::message("Colisão! A van bateu em obstáculo. Você perdeu uma vida · 2/3 vidas."),
      "¡Choque! La furgoneta chocó con un obstáculo. Pierdes una vida · 2/3 vidas.");
  Localization::apply("en");
  EXPECT_EQ(Localization::message("Item 2/5 · +120 pontos."), "Item 2/5 · +120 points.");
  EXPECT_EQ(Localization::message("1 movimento(s) na fila."), "1 move queued.");
  Localization::apply("fr_FR");
  EXPECT_EQ(Localization::message("Item 1/3 · +100 pontos. · Ordem extra: +1 ordem IR."),
            "Objet 1/3 · +100 points. · Ordre en plus\u00a0: +1 ordre IR.");
  // French counts 0 as singular, so the noun takes no "s"; English would use the plural here.
  EXPECT_EQ(Localization::message("0 movimento(s) na fila."), "0 déplacement en file.");
  Localization::apply("pt_BR");
  // Two galões at 4 litres each make 8 L, in the wording of the packaged Portuguese table.
  EXPECT_EQ(Localization::message("Bombona coletada · +2 galão(ões), mais 4 movimentos cada."),
            "Bombona coletada · +8 L de combustível");
}

// Collects the keys that Localization lists and looks each up in the three translated tables, so a
// key added to a list without its translations fails here. The Portuguese table is not checked.
TEST_F(SessionSentencesTest, TheLocalisationKeysAreInEveryTable) {
  std::vector<std::string> keys;
  for (auto k : Localization::RUNTIME_TEMPLATES) keys.emplace_back(k);
  for (auto k : Localization::OBSTACLE_NAMES) keys.emplace_back(k);
  for (auto k : Localization::SUFFIXES) keys.emplace_back(k);
  for (auto k : Localization::LOCALE_NAMES) keys.emplace_back(k);
  // The fuel keys are single constants and not part of a list, so a new one has to be added here
  // by hand.
  for (auto k : {Localization::FUEL_REFILL_MESSAGE, Localization::FUEL_LEAK_MESSAGE,
                 Localization::FUEL_TRAP_MESSAGE, Localization::FUEL_GOOD_DRIVING})
    keys.emplace_back(k);
  for (const std::string& key : keys)
    for (const char* locale : {"es_ES", "fr_FR", "en"})
      EXPECT_TRUE(translation_server().find(locale, key)) << locale << ": " << key;
}

}  // namespace
}  // namespace velmor
