/*
 * Keeps one table of translations per locale and answers lookups for the current one. Files are
 * parsed and merged into the table of their locale, so several files can serve one language. A
 * lookup tries the current locale, then its base language, and falls back to the key itself, so
 * callers always get a text to show.
 */
#include "engine/ui/translation_server.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/package_root.h"

namespace velmor::ui {

// Built on the first call and shared by all callers.
TranslationServer& translation_server() {
  static TranslationServer server;
  return server;
}

// On failure no table is changed and `error`, if given, says why; on success `error` is left as it
// was.
bool TranslationServer::load_file(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string why;
  auto table = parse_po(buffer.str(), &why);
  if (!table) {
    if (error) *error = path + ": " + why;
    return false;
  }
  std::string locale = table->locale;
  if (locale.empty()) locale = std::filesystem::path(path).stem().string();
  add_table(locale, std::move(*table));
  return true;
}

int TranslationServer::load_directory(const std::string& folder, std::string* errors) {
  std::vector<std::string> files;
  if (std::filesystem::path(folder).is_absolute()) {
    // An absolute folder that cannot be opened yields no files and a result of 0; `errors`
    // receives only messages about files that failed to load.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
      if (entry.is_regular_file() && entry.path().extension() == ".po")
        files.push_back(entry.path().string());
  } else {
    // A packaged folder ("translations"): its tables over every package root.
    for (const std::string& packaged : list_packaged_files(folder, ".po"))
      if (auto file = find_packaged_file(packaged)) files.push_back(file->string());
  }
  // Order matters because later files overwrite equal keys in add_table; sorting by path makes the
  // winner predictable.
  std::sort(files.begin(), files.end());
  int loaded = 0;
  for (const auto& f : files) {
    std::string error;
    if (load_file(f, &error)) {
      ++loaded;
    } else if (errors) {
      if (!errors->empty()) *errors += "\n";
      *errors += error;
    }
  }
  return loaded;
}

void TranslationServer::add_table(const std::string& locale, PoTable table) {
  table.locale = locale;
  auto& slot = _tables[locale];
  // Must be read before the loops below fill the slot, or the first file would not count as first
  // and its plural rule could be lost.
  bool fresh = slot.entries.empty() && slot.plurals.empty();
  for (auto& [k, v] : table.entries) slot.entries[k] = std::move(v);
  for (auto& [k, v] : table.plurals) slot.plurals[k] = std::move(v);
  // A merged table keeps the rule of the file that brought plural forms (or the first file).
  if (fresh || !table.plurals.empty()) slot.plural_rule = table.plural_rule;
  slot.locale = locale;
}

// Keeps the current locale and emits nothing; pointers handed out by find and table no longer hold
// after it.
void TranslationServer::clear() { _tables.clear(); }

void TranslationServer::set_locale(const std::string& locale) {
  if (locale == _locale) return;
  _locale = locale;
  // Emitted after the change, so handlers that translate again already see the new locale; setting
  // the same locale emits nothing.
  locale_changed.emit();
}

// Looks in exactly this locale, with no step to the base language, and returns null when the table
// or the key is absent.
const std::string* TranslationServer::find(const std::string& locale,
                                           const std::string& key) const {
  auto t = _tables.find(locale);
  if (t == _tables.end()) return nullptr;
  auto e = t->second.entries.find(key);
  return e == t->second.entries.end() ? nullptr : &e->second;
}

const PoTable* TranslationServer::table(const std::string& locale) const {
  auto t = _tables.find(locale);
  return t == _tables.end() ? nullptr : &t->second;
}

std::vector<std::string> TranslationServer::locales() const {
  std::vector<std::string> out;
  for (const auto& [locale, table] : _tables) out.push_back(locale);
  return out;
}

// The fallback works key by key: under "fr_FR", a key that its table lacks is still looked up in
// "fr". Only `entries` is searched, so a plural key needs an entry there as well.
const PoTable* TranslationServer::table_with(const std::string& key) const {
  if (const PoTable* t = table(_locale); t && t->entries.count(key)) return t;
  size_t cut = _locale.find_first_of("_-");
  if (cut != std::string::npos)
    if (const PoTable* t = table(_locale.substr(0, cut)); t && t->entries.count(key)) return t;
  return nullptr;
}

std::string TranslationServer::translate(const std::string& key) const {
  const PoTable* t = table_with(key);
  // at() cannot throw here, since table_with only returns a table that has the key.
  return t ? t->entries.at(key) : key;
}

std::string TranslationServer::translate_plural(const std::string& key, int64_t count) const {
  const PoTable* t = table_with(key);
  if (!t) return key;
  auto forms = t->plurals.find(key);
  if (forms == t->plurals.end()) return t->entries.at(key);
  size_t form = static_cast<size_t>(t->plural_rule.form(count));
  // A rule that asks for more forms than the entry has gets the last one: form 2 of two forms
  // becomes index 1.
  return forms->second[std::min(form, forms->second.size() - 1)];
}

}  // namespace velmor::ui
