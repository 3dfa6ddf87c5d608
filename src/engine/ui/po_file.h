#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmor::ui {

// Which plural form a count takes: the C expression of a PO header's "Plural-Forms" field
// ("nplurals=2; plural=(n > 1);"). Without a rule, English-like: form 0 for 1, else form 1.
class PluralRule {
 public:
  PluralRule();
  ~PluralRule();
  PluralRule(const PluralRule&);
  PluralRule& operator=(const PluralRule&);
  // Reads the field's value; false (and the rule unchanged) when it is malformed.
  bool parse(std::string_view plural_forms, std::string* error = nullptr);
  int form_count() const { return _count; }
  // The form index for a count, within 0..form_count() - 1.
  int form(int64_t n) const;

  // The parsed expression (defined in the source file).
  struct Node;

 private:
  std::shared_ptr<const Node> _expr;
  int _count = 2;
};

// One translation table read from gettext PO text: msgid -> msgstr. Entries with an empty
// msgstr or marked fuzzy are left out, so their keys fall back like missing ones. A plural entry
// (msgid_plural with msgstr[0..]) keeps its first form in `entries` and every form in `plurals`.
struct PoTable {
  std::string locale;  // from the "Language:" header; empty when absent
  std::map<std::string, std::string> entries;
  std::map<std::string, std::vector<std::string>> plurals;
  PluralRule plural_rule;  // from the "Plural-Forms:" header
  // Every msgid of the file in order, translated or not (a template's list of keys).
  std::vector<std::string> listed;
};

// Errors carry the line number; a bad file loads nothing.
std::optional<PoTable> parse_po(std::string_view text, std::string* error);

// Reads a double-quoted string with C escapes (\n \t \r \" \\ \' \? \a \b \f \v, octal and \x
// hexadecimal bytes), as PO files and C++ sources write them, starting at the opening quote
// text[pos]. Appends the value to `out` and returns the index just after the closing quote, or
// npos when the string does not end before the end of its line.
size_t read_quoted_string(std::string_view text, size_t pos, std::string& out);

}  // namespace velmor::ui
