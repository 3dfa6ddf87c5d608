#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/po_file.h"

namespace velmor::ui {

// A translation key found in source code.
struct TranslationKeyUse {
  std::string key;
  std::string file;
  int line = 0;
};

// The calls whose first argument is a translation key when it is a string literal: the
// translation calls and the builders and setters whose text a control shows translated.
const std::vector<std::string>& default_translation_calls();

// String literals (adjacent literals joined) passed as the first argument of one of `calls`,
// as in tr("Pausa") or Toy::label("JOGAR", ...). Comments, character literals and raw strings
// are skipped; member calls (x.tr("...")) count too. Literals with no letter ("0:00", "★") are
// not keys.
std::vector<TranslationKeyUse> find_translation_keys(std::string_view source,
                                                     const std::string& file,
                                                     const std::vector<std::string>& calls);

// Every string literal (adjacent literals joined) that is an upper-case key, wherever it stands:
// screens also pick keys from tables and return values before they translate them, as in
// return "OPTIONS_HAPTICS_NO_MOTOR";. Comments, character literals and raw strings are skipped.
std::vector<TranslationKeyUse> find_upper_case_keys(std::string_view source,
                                                    const std::string& file);

// "COMP_ATELIER_BLOCKED", "FUEL_QUEUE": upper-case letters and digits joined by underscores.
// Every table, the source language's included, must translate these; a Portuguese sentence
// (even an upper-case one such as "JOGAR") is its own source text.
bool is_upper_case_key(std::string_view key);

// Readable problems, sorted: a used key that a table lacks, placeholders (by conversion, in
// order) that differ from the source sentence or, for upper-case keys, from the source table's
// text, and upper-case keys translated elsewhere that the source table lacks.
std::vector<std::string> check_translations(const std::map<std::string, PoTable>& tables,
                                            const std::vector<TranslationKeyUse>& uses,
                                            const std::string& source_locale = "pt_BR");

// Entries of the tables that no use names: "unused in fr_FR: "Velho texto"". Sorted.
std::vector<std::string> unused_translations(const std::map<std::string, PoTable>& tables,
                                             const std::vector<TranslationKeyUse>& uses);

// The pieces of a line as a screen shows it that are source texts with another translation in
// the shown language's table: a line composed at run time that took a piece untranslated
// ("07  /  DISPONÍVEL", "Impact: obstáculo"). A piece is one to five whole words of the line
// (letters, with hyphens and apostrophes inside), as a table entry spells them; entries with
// placeholders, upper-case keys and single words under four letters are not looked for, nor a
// piece its own translation holds ("obstáculo" in Spanish "un obstáculo"), nor one inside a text
// of `as_is` (names shown as they stand: maps, players). The source table's own lines are never
// untranslated: pass the shown language's table. In order of appearance, each once.
std::vector<std::string> untranslated_pieces(std::string_view shown, const PoTable& table,
                                             const std::vector<std::string>& as_is = {});

// The whole check over a source tree: every key the code passes to the calls, every upper-case
// literal of the key-literal paths, plus every key of the key list (a gettext template,
// "translations/velmor.pot"), against every *.po table of a folder. Missing keys and placeholder
// mismatches fail it; unused entries are only reported.
struct TranslationReport {
  std::vector<std::string> problems;  // missing keys and placeholder mismatches
  std::vector<std::string> unused;
  std::vector<std::string> errors;  // unreadable sources, tables or key list
  size_t key_uses = 0;
  size_t listed_keys = 0;
  size_t tables = 0;
  bool ok() const { return problems.empty() && errors.empty(); }
};
struct TranslationCheckInputs {
  std::vector<std::string> source_dirs;  // scanned for *.cpp and *.h
  // Files, or folders scanned for *.cpp and *.h, where every upper-case literal is a key.
  std::vector<std::string> key_literal_paths;
  std::string tables_dir;
  std::string key_list;  // empty: none
  std::vector<std::string> calls = default_translation_calls();
  std::string source_locale = "pt_BR";
};
// The game's screen code under a source folder, where every upper-case literal is a key: its
// presentation/ and shell/ folders (the screens and the main controller).
std::vector<std::string> screen_sources(const std::string& src_dir);
TranslationReport run_translation_check(const TranslationCheckInputs& inputs);

}  // namespace velmor::ui
