#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/po_file.h"

namespace velmor::ui {

// Holds the translation tables and the current locale. A key with no entry in the current
// locale's table translates to itself. Controls listen to `locale_changed` to re-translate.
class TranslationServer {
 public:
  // Loads every *.po file of a folder: an absolute folder, or a packaged one ("translations")
  // over the package roots. The locale comes from the file's Language header,
  // else from the file name ("es_ES.po"). Returns the number of tables loaded; files that fail
  // to parse are skipped and named in `errors`.
  int load_directory(const std::string& folder, std::string* errors = nullptr);
  bool load_file(const std::string& path, std::string* error = nullptr);
  void add_table(const std::string& locale, PoTable table);
  void clear();

  void set_locale(const std::string& locale);
  const std::string& locale() const { return _locale; }
  bool has_locale(const std::string& locale) const { return _tables.count(locale) > 0; }

  // The text in the current locale; an exact locale table first, then the table of the
  // language alone ("fr" for "fr_CA"), else the key itself. Returned by value: the key may be
  // a temporary made from a literal.
  std::string translate(const std::string& key) const;
  // The form of a plural entry that `count` takes under the table's plural rule; an ordinary
  // entry, or the key itself, when the table has no plural forms for the key.
  std::string translate_plural(const std::string& key, int64_t count) const;
  // The entry of one table, or null when that table lacks the key.
  const std::string* find(const std::string& locale, const std::string& key) const;
  std::vector<std::string> locales() const;
  const PoTable* table(const std::string& locale) const;

  Signal<> locale_changed;

 private:
  // The table holding the key for the current locale (exact locale, then its language).
  const PoTable* table_with(const std::string& key) const;

  std::map<std::string, PoTable> _tables;
  std::string _locale = "pt_BR";
};

// The process-wide service the controls translate through.
TranslationServer& translation_server();
inline std::string tr(const std::string& key) { return translation_server().translate(key); }

}  // namespace velmor::ui
