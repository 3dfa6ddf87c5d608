/*
 * Keeps typed settings in a sorted map of sections and turns them to and from INI-like text with
 * JSON values. Loading reads the file, parses it into a separate map and takes that over only when
 * every line was good. Saving encodes the map and hands the text to the atomic writer. update
 * joins the two under one store lock, so a change is applied to what is on the disk at that
 * moment. Failures leave their reason in _error_text, which the const save can write because it is
 * mutable.
 */
#include "engine/core/config_file.h"

#include "engine/core/files.h"

namespace velmor {
namespace {

constexpr size_t MAX_CONFIG_BYTES = 4u << 20;

// An '=' in a bare key or a ']' in a bare section name would end it early in decode_name, a
// newline would split the line, and outer spaces would be trimmed away. Such names, and the empty
// one, are written as JSON strings.
bool needs_quotes(const std::string& name) {
  if (name.empty()) return true;
  if (name.front() == ' ' || name.back() == ' ' || name.front() == '"') return true;
  for (char c : name) {
    if (c == '=' || c == '[' || c == ']' || c == '\n' || c == '\r' || c == ';' || c == '\t') {
      return true;
    }
  }
  return false;
}

std::string encode_name(const std::string& name) {
  return needs_quotes(name) ? Json(name).dump() : name;
}

// Dropping '\r' as well lets files with CRLF line ends parse.
std::string trim_spaces(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Reads a name that is either bare (up to stop) or a JSON string; advances pos past it.
bool decode_name(const std::string& line, size_t& pos, char stop, std::string& out) {
  if (pos < line.size() && line[pos] == '"') {
    // A backslash skips two characters, so an escaped quote does not end the name. A backslash at
    // the end of the line can carry end past its size, hence >= in the test below.
    size_t end = pos + 1;
    while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2 : 1;
    if (end >= line.size()) return false;
    auto parsed = json::parse(line.substr(pos, end - pos + 1));
    if (!parsed || !parsed->is_string()) return false;
    out = parsed->get<std::string>();
    pos = end + 1;
    return true;
  }
  size_t end = line.find(stop, pos);
  if (end == std::string::npos) return false;
  out = trim_spaces(line.substr(pos, end - pos));
  // pos stays on the stop character itself; parse checks for it and steps over it.
  pos = end;
  return true;
}

}  // namespace

void ConfigFile::set_value(const std::string& section, const std::string& key, Json value) {
  // Setting null removes the key, and the section too if that was its last key.
  if (value.is_null()) {
    erase_section_key(section, key);
    return;
  }
  _sections[section][key] = std::move(value);
}

Json ConfigFile::get_value(const std::string& section, const std::string& key,
                           const Json& fallback) const {
  auto s = _sections.find(section);
  if (s == _sections.end()) return fallback;
  auto k = s->second.find(key);
  return k == s->second.end() ? fallback : k->second;
}

bool ConfigFile::has_section(const std::string& section) const {
  return _sections.count(section) > 0;
}

bool ConfigFile::has_section_key(const std::string& section, const std::string& key) const {
  auto s = _sections.find(section);
  return s != _sections.end() && s->second.count(key) > 0;
}

void ConfigFile::erase_section_key(const std::string& section, const std::string& key) {
  auto s = _sections.find(section);
  if (s == _sections.end()) return;
  s->second.erase(key);
  // A section goes with its last key, so has_section is true only while a section holds something.
  if (s->second.empty()) _sections.erase(s);
}

void ConfigFile::erase_section(const std::string& section) { _sections.erase(section); }

std::vector<std::string> ConfigFile::sections() const {
  std::vector<std::string> out;
  for (const auto& [name, _] : _sections) out.push_back(name);
  return out;
}

std::vector<std::string> ConfigFile::section_keys(const std::string& section) const {
  std::vector<std::string> out;
  auto s = _sections.find(section);
  if (s != _sections.end()) {
    for (const auto& [key, _] : s->second) out.push_back(key);
  }
  return out;
}

bool ConfigFile::get_bool(const std::string& section, const std::string& key, bool fallback) const {
  // The fallback goes to the conversion, not to get_value, so a missing key reaches the conversion
  // as a default-built Json.
  return json::to_bool(get_value(section, key), fallback);
}

int64_t ConfigFile::get_int(const std::string& section, const std::string& key,
                            int64_t fallback) const {
  return json::to_int(get_value(section, key), fallback);
}

double ConfigFile::get_real(const std::string& section, const std::string& key,
                            double fallback) const {
  return json::to_real(get_value(section, key), fallback);
}

std::string ConfigFile::get_text(const std::string& section, const std::string& key,
                                 const std::string& fallback) const {
  return json::to_text(get_value(section, key), fallback);
}

// The maps are sorted, so equal contents give equal text whatever the order of the set_value
// calls. A section video with scale 0.5 becomes "[video]" and then "scale=0.5"; a blank line parts
// the sections.
std::string ConfigFile::encode() const {
  std::string out;
  for (const auto& [section, keys] : _sections) {
    if (!out.empty()) out += "\n";
    out += "[" + encode_name(section) + "]\n";
    for (const auto& [key, value] : keys) {
      out += encode_name(key) + "=" + json::write_compact(value) + "\n";
    }
  }
  return out;
}

ConfigFile::Error ConfigFile::parse(const std::string& text) {
  // Filled on the side: a bad line returns early and leaves _sections as it was. A section that
  // appears twice is merged, and a repeated key keeps its last value.
  std::map<std::string, std::map<std::string, Json>> parsed;
  std::string section;
  bool in_section = false;
  size_t line_number = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = trim_spaces(text.substr(start, end - start));
    start = end + 1;
    ++line_number;
    if (line.empty() || line[0] == ';' || line[0] == '#') {
      if (end == text.size()) break;
      continue;
    }
    auto fail = [&](const std::string& why) {
      _error_text = "line " + std::to_string(line_number) + ": " + why;
      return Error::Damaged;
    };
    if (line[0] == '[') {
      size_t pos = 1;
      if (!decode_name(line, pos, ']', section) || pos >= line.size() || line[pos] != ']') {
        return fail("bad section header");
      }
      in_section = true;
      parsed[section];
    } else {
      if (!in_section) return fail("value outside a section");
      size_t pos = 0;
      std::string key;
      // A quoted key ends at its closing quote without a look at the stop character, so the spaces
      // and the '=' after it are checked separately.
      if (!decode_name(line, pos, '=', key)) return fail("expected key=value");
      while (pos < line.size() && line[pos] == ' ') ++pos;
      if (pos >= line.size() || line[pos] != '=') return fail("expected key=value");
      std::string why;
      auto value = json::parse(line.substr(pos + 1), {MAX_CONFIG_BYTES, 32}, &why);
      if (!value) return fail("bad value for " + key + ": " + why);
      parsed[section][key] = std::move(*value);
    }
    if (end == text.size()) break;
  }
  // A header with no keys under it is dropped, which keeps the same rule as erase_section_key.
  for (auto it = parsed.begin(); it != parsed.end();) {
    it = it->second.empty() ? parsed.erase(it) : std::next(it);
  }
  _sections = std::move(parsed);
  _error_text.clear();
  return Error::Ok;
}

ConfigFile::Error ConfigFile::load(const std::filesystem::path& path) {
  // Cleared first, so a missing file also leaves an empty store and not the earlier contents.
  _sections.clear();
  // Held while a bad file is moved aside, so another process's good save cannot be moved instead.
  files::StoreLock lock(path, /*create_folder=*/false);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    _error_text = "no such file: " + path.string();
    return Error::Missing;
  }
  auto text = files::read_text(path, MAX_CONFIG_BYTES, &_error_text);
  if (!text) {
    // Kept aside like a damaged file: the next save would otherwise replace keys it never saw.
    _error_text = path.string() + ": " + _error_text;
    files::keep_aside(path);
    return Error::Unreadable;
  }
  Error result = parse(*text);
  if (result != Error::Ok) {
    _error_text = path.string() + ": " + _error_text;
    files::keep_aside(path);
    _sections.clear();
  }
  return result;
}

ConfigFile::Error ConfigFile::update(
    const std::filesystem::path& path,
    const std::function<bool(ConfigFile& contents, Error loaded)>& change) {
  // load takes the same lock again; StoreLock counts holders per thread, so the inner one only
  // nests and the folder stays locked until the save is done.
  files::StoreLock lock(path);
  Error loaded = load(path);
  std::error_code ec;
  // When load has moved the bad file aside, the path is free and change goes on with an empty
  // store.
  if ((loaded == Error::Damaged || loaded == Error::Unreadable) &&
      std::filesystem::exists(path, ec)) {
    return loaded;  // it could not be moved aside: never write over what could not be read
  }
  // change may call parse or save on this object and overwrite the text, so the reason from the
  // load is put back when nothing is written.
  std::string load_error = _error_text;
  if (!change(*this, loaded)) {
    _error_text = load_error;
    return Error::Ok;
  }
  return save(path);
}

// Takes no store lock of its own; update holds one around its load and this call.
ConfigFile::Error ConfigFile::save(const std::filesystem::path& path) const {
  if (!files::atomic_write_text(path, encode(), &_error_text)) return Error::WriteFailed;
  return Error::Ok;
}

}  // namespace velmor
