/*
 * Reads gettext PO text into a table of translations. parse_po walks the lines, gathers one entry
 * at a time in `cur`, and flush() files it when the next entry or the end of the text is reached.
 * Quoted values go through read_quoted_string. The entry with the empty id is the header, whose
 * Plural-Forms field is compiled by ExpressionParser into a tree of nodes that PluralRule::form
 * evaluates for a count.
 */
#include "engine/ui/po_file.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/text_util.h"

namespace velmor::ui {
using velmor::text::trim;

size_t read_quoted_string(std::string_view text, size_t pos, std::string& out) {
  if (pos >= text.size() || text[pos] != '"') return std::string_view::npos;
  // Valid only for characters that passed isxdigit: 'F' is lowered to 'f' and gives 15.
  auto hex = [](char h) {
    return std::isdigit(static_cast<unsigned char>(h))
               ? h - '0'
               : std::tolower(static_cast<unsigned char>(h)) - 'a' + 10;
  };
  for (size_t i = pos + 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') return i + 1;
    if (c == '\n') return std::string_view::npos;
    // A backslash that is the very last character has nothing to escape; it is kept as text, and
    // the loop then ends without a closing quote, which returns npos.
    if (c != '\\' || i + 1 >= text.size()) {
      out += c;
      continue;
    }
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
      case 'a':
        out += '\a';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'v':
        out += '\v';
        break;
      case 'x': {
        int value = 0, digits = 0;
        // Takes two digits at most, so \x41B is the byte 65 followed by a plain B. With no digit
        // after the x the result is a zero byte.
        while (digits < 2 && i + 1 < text.size() &&
               std::isxdigit(static_cast<unsigned char>(text[i + 1]))) {
          value = value * 16 + hex(text[++i]);
          ++digits;
        }
        out += static_cast<char>(value);
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          int value = e - '0', digits = 1;
          // Up to three octal digits, the first already read: \101 gives 1, then 8, then 65. The
          // cast keeps only one byte of a larger value.
          while (digits < 3 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7') {
            value = value * 8 + (text[++i] - '0');
            ++digits;
          }
          out += static_cast<char>(value);
        } else {
          out += e;  // \" \\ \' \? and anything unknown stand for themselves
        }
        break;
    }
  }
  return std::string_view::npos;
}

// ---------------------------------------------------------------- plural rules

// A parsed C expression over n: numbers, n, ! unary, * / %, + -, < <= > >=, == !=, &&, ||, ?:.
struct PluralRule::Node {
  enum Kind { NUMBER, VARIABLE, NOT, BINARY, CHOICE } kind = NUMBER;
  // Set for BINARY nodes only. NOT uses just `a`, BINARY uses `a` and `b`, and CHOICE uses `a` as
  // the condition with `b` and `c` as its two results.
  std::string op;
  int64_t value = 0;
  std::shared_ptr<const Node> a, b, c;

  int64_t eval(int64_t n) const {
    switch (kind) {
      case NUMBER:
        return value;
      case VARIABLE:
        return n;
      case NOT:
        return !a->eval(n);
      case CHOICE:
        return a->eval(n) ? b->eval(n) : c->eval(n);
      case BINARY:
        break;
    }
    int64_t x = a->eval(n);
    // These two come before `y` is computed, so the right side is skipped when the left one
    // decides, as in C.
    if (op == "&&") return x && b->eval(n);
    if (op == "||") return x || b->eval(n);
    int64_t y = b->eval(n);
    if (op == "*") return x * y;
    // A zero divisor gives 0 here and for %, so a rule such as 5 / n can be evaluated for n = 0.
    if (op == "/") return y == 0 ? 0 : x / y;
    if (op == "%") return y == 0 ? 0 : x % y;
    if (op == "+") return x + y;
    if (op == "-") return x - y;
    if (op == "<") return x < y;
    if (op == "<=") return x <= y;
    if (op == ">") return x > y;
    if (op == ">=") return x >= y;
    if (op == "==") return x == y;
    // The last operator has no test of its own, so one added to the parser's table needs a branch
    // above or it would act as "!=".
    return x != y;  // "!="
  }
};

namespace {

using NodePtr = std::shared_ptr<const PluralRule::Node>;

// Recursive descent: choice() calls binary() from the loosest level to the tightest, which ends in
// unary(), and parentheses lead back to choice(). A null node means a syntax error and is passed
// up through every caller.
class ExpressionParser {
 public:
  explicit ExpressionParser(std::string_view s) : _s(s) {}

  NodePtr parse_all() {
    NodePtr e = choice();
    skip();
    // Text left over is an error too: "n 1" parses n, stops at the 1 and is refused.
    return e && _i == _s.size() ? e : nullptr;
  }

 private:
  void skip() {
    while (_i < _s.size() && std::isspace(static_cast<unsigned char>(_s[_i]))) ++_i;
  }
  bool take(std::string_view tok) {
    skip();
    if (_s.substr(_i, tok.size()) != tok) return false;
    // "<" must not take the first half of "<=", nor "!" of "!=".
    if (tok.size() == 1 && _i + 1 < _s.size() && _s[_i + 1] == '=' &&
        (tok == "<" || tok == ">" || tok == "!" || tok == "="))
      return false;
    _i += tok.size();
    return true;
  }
  static NodePtr make(PluralRule::Node::Kind kind, std::string op, NodePtr a, NodePtr b = nullptr,
                      NodePtr c = nullptr) {
    auto n = std::make_shared<PluralRule::Node>();
    n->kind = kind;
    n->op = std::move(op);
    n->a = std::move(a);
    n->b = std::move(b);
    n->c = std::move(c);
    return n;
  }
  NodePtr choice() {
    NodePtr cond = binary(0);
    if (!cond || !take("?")) return cond;
    NodePtr yes = choice();
    if (!yes || !take(":")) return nullptr;
    // Calling choice() again makes the operator group to the right, so "n==1 ? 0 : n==2 ? 1 : 2"
    // takes the second test as the whole else part.
    NodePtr no = choice();
    return no ? make(PluralRule::Node::CHOICE, "", cond, yes, no) : nullptr;
  }
  // Binary operators by precedence level, lowest first.
  NodePtr binary(int level) {
    static const std::vector<std::vector<std::string_view>> levels = {
        {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"}};
    // One past the last row of operators, so only an operand can follow.
    if (level == static_cast<int>(levels.size())) return unary();
    NodePtr left = binary(level + 1);
    while (left) {
      std::string_view found;
      for (std::string_view op : levels[level])
        if (take(op)) {
          found = op;
          break;
        }
      if (found.empty()) break;
      NodePtr right = binary(level + 1);
      if (!right) return nullptr;
      // The result becomes the left side of the next round, which groups to the left: 9 - 4 - 3 is
      // (9 - 4) - 3 = 2, not 8.
      left = make(PluralRule::Node::BINARY, std::string(found), left, right);
    }
    return left;
  }
  NodePtr unary() {
    if (take("!")) {
      NodePtr a = unary();
      return a ? make(PluralRule::Node::NOT, "", a) : nullptr;
    }
    if (take("(")) {
      NodePtr e = choice();
      return e && take(")") ? e : nullptr;
    }
    skip();
    if (_i < _s.size() && _s[_i] == 'n') {
      ++_i;
      return make(PluralRule::Node::VARIABLE, "", nullptr);
    }
    if (_i < _s.size() && std::isdigit(static_cast<unsigned char>(_s[_i]))) {
      // The bound in the loop stops at ten significant digits, which fit in 64 bits. An eleventh
      // stays unread and makes the whole parse fail.
      auto n = std::make_shared<PluralRule::Node>();
      while (_i < _s.size() && std::isdigit(static_cast<unsigned char>(_s[_i])) &&
             n->value < 1000000000)
        n->value = n->value * 10 + (_s[_i++] - '0');
      return n;
    }
    return nullptr;
  }

  std::string_view _s;
  size_t _i = 0;
};

}  // namespace

PluralRule::PluralRule() {
  ExpressionParser p("n != 1");
  _expr = p.parse_all();
}
PluralRule::~PluralRule() = default;
// Copies share one expression tree, which works because nodes are const once built; parse()
// replaces the pointer and leaves other copies alone.
PluralRule::PluralRule(const PluralRule&) = default;
PluralRule& PluralRule::operator=(const PluralRule&) = default;

bool PluralRule::parse(std::string_view field, std::string* error) {
  // "name=value" fields separated by semicolons.
  auto value_of = [&](std::string_view name) -> std::optional<std::string> {
    size_t pos = 0;
    while (pos <= field.size()) {
      size_t end = field.find(';', pos);
      std::string part = trim(field.substr(pos, end == std::string_view::npos ? end : end - pos));
      // Only the first '=' splits name from value, so "plural=n==1" keeps "n==1" as its rule.
      size_t eq = part.find('=');
      if (eq != std::string::npos && trim(std::string_view(part).substr(0, eq)) == name)
        return trim(std::string_view(part).substr(eq + 1));
      if (end == std::string_view::npos) break;
      pos = end + 1;
    }
    return std::nullopt;
  };
  auto count = value_of("nplurals");
  auto rule = value_of("plural");
  int forms = 0;
  // One or two digits only, so stoi can neither throw nor overflow. A count of 0 gets through here
  // and is refused below.
  if (count && !count->empty() && count->size() < 3 &&
      std::all_of(count->begin(), count->end(), [](char c) { return c >= '0' && c <= '9'; }))
    forms = std::stoi(*count);
  NodePtr expr;
  if (rule) {
    ExpressionParser p(*rule);
    expr = p.parse_all();
  }
  if (forms < 1 || !expr) {
    if (error) *error = "bad Plural-Forms: " + std::string(field);
    return false;
  }
  _count = forms;
  _expr = std::move(expr);
  return true;
}

int PluralRule::form(int64_t n) const {
  int64_t f = _expr ? _expr->eval(n) : (n != 1);
  // A rule may yield a number outside the declared forms: with 2 forms, 5 becomes 1 and -1 becomes
  // 0. parse() refuses counts under 1, which keeps the upper bound from falling below 0.
  return static_cast<int>(std::clamp<int64_t>(f, 0, _count - 1));
}

// ---------------------------------------------------------------- PO reading

namespace {

// A quoted value that fills the rest of its line (a trailing comment allowed).
bool read_line_value(std::string_view text, std::string& out) {
  // On failure `out` may already hold part of the value; parse_po then gives up the whole table.
  size_t end = read_quoted_string(text, 0, out);
  if (end == std::string_view::npos) return false;
  std::string rest = trim(text.substr(end));
  return rest.empty() || rest.front() == '#';
}

// The value of one field of the header entry ("Language", "Plural-Forms").
std::optional<std::string> header_field(const std::string& header, std::string_view name) {
  // The header has been unescaped by now, so its fields are separated by real newlines. The name
  // is matched with its case and must be followed directly by the colon.
  size_t pos = 0;
  while (pos < header.size()) {
    size_t end = header.find('\n', pos);
    std::string_view line(header.data() + pos,
                          (end == std::string::npos ? header.size() : end) - pos);
    if (line.size() > name.size() && line.substr(0, name.size()) == name &&
        line[name.size()] == ':')
      return trim(line.substr(name.size() + 1));
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return std::nullopt;
}

struct Entry {
  std::string id, str;
  std::vector<std::string> forms;
  // has_id tells an entry with an empty id, the header, from no entry at all.
  bool has_id = false, has_str = false, fuzzy = false, plural = false;
};

}  // namespace

std::optional<PoTable> parse_po(std::string_view text, std::string* error) {
  PoTable table;
  Entry cur;
  // The string that continuation lines extend: a member of `cur` or `discard`, or null before the
  // first keyword.
  std::string* target = nullptr;
  std::string discard;  // continuation lines of parts we do not keep
  // A fuzzy mark stands above its msgid, while `cur` still holds the previous entry. It waits here
  // until that entry has been flushed, or it would mark the wrong one.
  bool fuzzy_pending = false;
  int line_no = 0;
  std::string header_error;
  auto fail = [&](const std::string& why) -> std::optional<PoTable> {
    if (error) *error = "line " + std::to_string(line_no) + ": " + why;
    return std::nullopt;
  };
  auto flush = [&]() {
    // Done before the checks below, so fuzzy and untranslated ids are listed as well; only the
    // header is left out.
    if (cur.has_id && !cur.id.empty()) table.listed.push_back(cur.id);
    if (cur.has_id && cur.has_str) {
      // Tested only at flush, because a long id also begins with an empty string and gets its text
      // from the lines after it. The header is read even when marked fuzzy.
      if (cur.id.empty()) {
        if (auto lang = header_field(cur.str, "Language")) table.locale = *lang;
        if (auto forms = header_field(cur.str, "Plural-Forms"))
          if (!table.plural_rule.parse(*forms, &header_error)) header_error += " (header)";
      } else if (!cur.fuzzy) {
        if (cur.plural) {
          // One empty form drops the whole plural entry, so a stored one has text for each form it
          // lists.
          bool complete = !cur.forms.empty();
          for (const auto& f : cur.forms) complete = complete && !f.empty();
          if (complete) {
            table.entries[cur.id] = cur.forms.front();
            table.plurals[cur.id] = cur.forms;
          }
        } else if (!cur.str.empty()) {
          table.entries[cur.id] = cur.str;
        }
      }
    }
    cur = Entry{};
    // It pointed into the entry that has just been replaced.
    target = nullptr;
  };

  size_t pos = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view raw =
        text.substr(pos, nl == std::string_view::npos ? text.size() - pos : nl - pos);
    // Going past the size ends the loop after a last line that has no newline.
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++line_no;
    std::string line = trim(raw);
    if (line.empty()) continue;
    if (line[0] == '#') {
      if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string::npos) fuzzy_pending = true;
      continue;
    }
    // The blank required after the word keeps "msgid" from matching "msgid_plural", and "msgstr"
    // from matching "msgstr[0]".
    auto keyword = [&](std::string_view kw) {
      return line.size() > kw.size() && line.compare(0, kw.size(), kw) == 0 &&
             (line[kw.size()] == ' ' || line[kw.size()] == '\t');
    };
    auto value_of = [&](std::string_view kw) {
      return trim(std::string_view(line).substr(kw.size()));
    };
    if (line[0] == '"') {
      if (!target) return fail("text outside an entry");
      if (!read_line_value(line, *target)) return fail("bad quoted text");
      continue;
    }
    if (keyword("msgctxt")) {
      // A context opens the next entry, so the previous one is filed here; the msgid that follows
      // then finds has_id false and does not flush again.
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
      if (!read_line_value(value_of("msgid"), cur.id)) return fail("bad msgid");
      continue;
    }
    if (keyword("msgid_plural")) {
      if (!cur.has_id) return fail("msgid_plural without msgid");
      cur.plural = true;
      target = &discard;
      if (!read_line_value(value_of("msgid_plural"), discard)) return fail("bad msgid_plural");
      continue;
    }
    if (keyword("msgstr")) {
      if (!cur.has_id) return fail("msgstr without msgid");
      cur.has_str = true;
      target = &cur.str;
      if (!read_line_value(value_of("msgstr"), cur.str)) return fail("bad msgstr");
      continue;
    }
    if (line.rfind("msgstr[", 0) == 0) {
      if (!cur.has_id) return fail("msgstr without msgid");
      size_t close = line.find(']');
      std::string index = close == std::string::npos ? "" : line.substr(7, close - 7);
      if (index.empty() || index.size() > 2 ||
          !std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return fail("bad plural msgstr");
      size_t n = std::stoul(index);
      // The index must equal the number of forms read so far: 0, then 1, then 2. Gaps and repeats
      // are both refused.
      if (n != cur.forms.size()) return fail("plural forms out of order");
      cur.has_str = true;
      cur.forms.emplace_back();
      // Taken after emplace_back, which may move the strings already in the vector.
      target = &cur.forms.back();
      if (!read_line_value(trim(std::string_view(line).substr(close + 1)), *target))
        return fail("bad msgstr");
      continue;
    }
    return fail("unknown keyword");
  }
  // No keyword follows the last entry, so it is filed here. This must precede the header check, as
  // the header may itself be the last entry.
  flush();
  if (!header_error.empty()) {
    if (error) *error = header_error;
    return std::nullopt;
  }
  return table;
}

}  // namespace velmor::ui
