#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/json_util.h"

namespace velmor {

// A small settings store of sections and keys whose values keep their types (bool, integer, real,
// text, arrays, objects). On disk each value is written as JSON under an INI-style section header,
// so a real stays a real ("0.5", "2.0") and text stays text. Saves are atomic.
class ConfigFile {
 public:
  enum class Error { Ok, Missing, Damaged, Unreadable, WriteFailed };

  void set_value(const std::string& section, const std::string& key, Json value);
  // The stored value, or fallback when absent.
  Json get_value(const std::string& section, const std::string& key,
                 const Json& fallback = Json()) const;
  bool has_section(const std::string& section) const;
  bool has_section_key(const std::string& section, const std::string& key) const;
  void erase_section_key(const std::string& section, const std::string& key);
  void erase_section(const std::string& section);
  std::vector<std::string> sections() const;
  std::vector<std::string> section_keys(const std::string& section) const;
  void clear() { _sections.clear(); }

  // Typed reads with the json_util conversions (never throw).
  bool get_bool(const std::string& section, const std::string& key, bool fallback) const;
  int64_t get_int(const std::string& section, const std::string& key, int64_t fallback) const;
  double get_real(const std::string& section, const std::string& key, double fallback) const;
  std::string get_text(const std::string& section, const std::string& key,
                       const std::string& fallback) const;

  // Replaces the contents with the file's. A file that does not parse (Damaged), or that exists
  // but cannot be read (Unreadable: no permission, not a file, over the size cap), is kept aside
  // (".bad") and the store is left empty; the reason goes to error_text().
  Error load(const std::filesystem::path& path);
  // Reads the file, lets change edit the contents and writes them back, all under the folder's
  // store lock, so what another game process saved in between is never written over. change is
  // told how the load went and returns false to write nothing. A file that could not be used and
  // could not be kept aside either is never written over: the result is then its load error.
  // Otherwise Ok (also when change wrote nothing) or WriteFailed.
  Error update(const std::filesystem::path& path,
               const std::function<bool(ConfigFile& contents, Error loaded)>& change);
  Error parse(const std::string& text);
  Error save(const std::filesystem::path& path) const;
  std::string encode() const;
  const std::string& error_text() const { return _error_text; }

 private:
  std::map<std::string, std::map<std::string, Json>> _sections;
  mutable std::string _error_text;
};

}  // namespace velmor
