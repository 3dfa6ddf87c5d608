#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velmor::ui {

// One translation table read from gettext PO text: msgid -> msgstr. Entries with an empty
// msgstr or marked fuzzy are left out, so their keys fall back like missing ones. For plural
// entries the first form is kept.
struct PoTable {
  std::string locale;  // from the "Language:" header; empty when absent
  std::map<std::string, std::string> entries;
};

// Errors carry the line number; a bad file loads nothing.
std::optional<PoTable> parse_po(std::string_view text, std::string* error);

}  // namespace velmor::ui
