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

// The calls whose first argument is a translation key when it is a string literal.
const std::vector<std::string>& default_translation_calls();

// String literals (adjacent literals joined) passed as the first argument of one of `calls`,
// as in tr("Pausa") or Toy::label("JOGAR", ...). Comments, character literals and raw strings
// are skipped; member calls (x.tr("...")) count too.
std::vector<TranslationKeyUse> find_translation_keys(std::string_view source,
                                                     const std::string& file,
                                                     const std::vector<std::string>& calls);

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

}  // namespace velmor::ui
