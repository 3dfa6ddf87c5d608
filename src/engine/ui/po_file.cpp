#include "engine/ui/po_file.h"

#include <vector>

#include "engine/core/text_util.h"

namespace velmor::ui {
using velmor::text::trim;

namespace {

// Reads a quoted PO string starting at text[0] == '"'; appends the unescaped value.
bool read_quoted(std::string_view text, std::string& out) {
  if (text.size() < 2 || text.front() != '"') return false;
  size_t i = 1;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') break;
    if (c == '\\' && i + 1 < text.size()) {
      char e = text[++i];
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        default:
          out += '\\';
          out += e;
          break;
      }
    } else {
      out += c;
    }
  }
  if (i >= text.size()) return false;
  std::string rest = trim(text.substr(i + 1));
  return rest.empty() || rest.front() == '#';
}

struct Entry {
  std::string id, str;
  bool has_id = false, has_str = false, fuzzy = false, plural_extra = false;
};

}  // namespace

std::optional<PoTable> parse_po(std::string_view text, std::string* error) {
  PoTable table;
  Entry cur;
  std::string* target = nullptr;
  std::string discard;  // continuation lines of parts we do not keep
  bool fuzzy_pending = false;
  int line_no = 0;
  auto fail = [&](const std::string& why) -> std::optional<PoTable> {
    if (error) *error = "line " + std::to_string(line_no) + ": " + why;
    return std::nullopt;
  };
  auto flush = [&]() {
    if (cur.has_id && cur.has_str) {
      if (cur.id.empty()) {
        // Header: look for the Language field.
        size_t pos = cur.str.find("Language:");
        if (pos != std::string::npos) {
          size_t end = cur.str.find('\n', pos);
          table.locale =
              trim(cur.str.substr(pos + 9, end == std::string::npos ? end : end - pos - 9));
        }
      } else if (!cur.str.empty() && !cur.fuzzy) {
        table.entries[cur.id] = cur.str;
      }
    }
    cur = Entry{};
    target = nullptr;
  };

  size_t pos = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view raw =
        text.substr(pos, nl == std::string_view::npos ? text.size() - pos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++line_no;
    std::string line = trim(raw);
    if (line.empty()) continue;
    if (line[0] == '#') {
      if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string::npos) fuzzy_pending = true;
      continue;
    }
    auto keyword = [&](std::string_view kw) {
      return line.size() > kw.size() && line.compare(0, kw.size(), kw) == 0 &&
             (line[kw.size()] == ' ' || line[kw.size()] == '\t');
    };
    auto value_of = [&](std::string_view kw) {
      return trim(std::string_view(line).substr(kw.size()));
    };
    if (line[0] == '"') {
      if (!target) return fail("text outside an entry");
      if (!read_quoted(line, *target)) return fail("bad quoted text");
      continue;
    }
    if (keyword("msgctxt")) {
      if (cur.has_id) flush();
      target = &discard;  // contexts are not used
      continue;
    }
    if (keyword("msgid")) {
      if (cur.has_id) flush();
      cur.has_id = true;
      cur.fuzzy = fuzzy_pending;
      fuzzy_pending = false;
      target = &cur.id;
      if (!read_quoted(value_of("msgid"), cur.id)) return fail("bad msgid");
      continue;
    }
    if (keyword("msgid_plural")) {
      target = &discard;
      if (!read_quoted(value_of("msgid_plural"), discard)) return fail("bad msgid_plural");
      continue;
    }
    if (keyword("msgstr")) {
      if (!cur.has_id) return fail("msgstr without msgid");
      cur.has_str = true;
      target = &cur.str;
      if (!read_quoted(value_of("msgstr"), cur.str)) return fail("bad msgstr");
      continue;
    }
    if (line.rfind("msgstr[", 0) == 0) {
      if (!cur.has_id) return fail("msgstr without msgid");
      size_t close = line.find(']');
      if (close == std::string::npos) return fail("bad plural msgstr");
      bool first = line.compare(7, close - 7, "0") == 0;
      std::string value;
      if (!read_quoted(trim(std::string_view(line).substr(close + 1)), value))
        return fail("bad msgstr");
      if (first) {
        cur.has_str = true;
        cur.str = value;
        target = &cur.str;
      } else {
        target = &discard;
      }
      continue;
    }
    return fail("unknown keyword");
  }
  flush();
  return table;
}

}  // namespace velmor::ui
