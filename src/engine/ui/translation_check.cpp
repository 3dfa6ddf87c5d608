/*
 * Compares the keys that source code uses with the entries of the translation tables, and looks
 * for untranslated text in lines already composed for the screen. Source text is cut into rough
 * tokens, from which two finders collect keys: one by the name of the call, one by the spelling of
 * the literal. The full run gathers these uses and the key list first, then loads the tables, and
 * only then derives problems and unused entries from both. Read and parse failures are collected
 * as errors while the run goes on with what is left.
 */
#include "engine/ui/translation_check.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/text_util.h"

namespace velmor::ui {

namespace {

bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

struct Token {
  enum Kind { IDENT, STRING, PUNCT } kind;
  std::string text;
  int line;
};

// A single pass that keeps just enough C++ to find literals: comments vanish, identifiers and
// numbers become IDENT, and other characters become one PUNCT each. Newlines are counted on the
// way, so each token carries a line number for the messages.
std::vector<Token> tokenize(std::string_view s) {
  std::vector<Token> out;
  int line = 1;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      i += 2;
      while (i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/')) line += s[i++] == '\n';
      // For a comment that never closes, this moves i past the end, which the outer loop condition
      // accepts as finished.
      i += 2;
    } else if (c == 'R' && i + 1 < s.size() && s[i + 1] == '"') {
      // Raw string: skip to )delimiter".
      size_t open = s.find('(', i);
      if (open == std::string_view::npos) break;
      // The delimiter lies between the opening quote and the parenthesis: R"x(a)x" gives the
      // closing text )x", so a plain )" inside the literal does not end it.
      std::string close = ")" + std::string(s.substr(i + 2, open - i - 2)) + "\"";
      size_t end = s.find(close, open);
      if (end == std::string_view::npos) break;
      line += static_cast<int>(std::count(s.begin() + i, s.begin() + end, '\n'));
      i = end + close.size();
      out.push_back({Token::PUNCT, "R", line});
    } else if (c == '"') {
      Token t{Token::STRING, "", line};
      size_t end = read_quoted_string(s, i, t.text);
      if (end == std::string_view::npos) {
        // Unterminated: the rest of the line is not code.
        end = s.find('\n', i);
        if (end == std::string_view::npos) end = s.size();
      } else {
        out.push_back(std::move(t));
      }
      i = end;
    } else if (c == '\'') {
      // Character literal (or a digit separator, which is harmless to skip the same way).
      for (++i; i < s.size() && s[i] != '\'' && s[i] != '\n'; ++i)
        if (s[i] == '\\') ++i;
      ++i;
    } else if (ident_char(c)) {
      size_t start = i;
      while (i < s.size() && ident_char(s[i])) ++i;
      // Digits count as identifier characters, so 42 also ends up as an IDENT token. The finders
      // only compare IDENT text with call names, so numbers do no harm there.
      std::string word(s.substr(start, i - start));
      // String prefixes (u8"", L"") belong to the literal that follows.
      if (i < s.size() && s[i] == '"' &&
          (word == "u8" || word == "L" || word == "u" || word == "U"))
        continue;
      out.push_back({Token::IDENT, std::move(word), line});
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else {
      out.push_back({Token::PUNCT, std::string(1, c), line});
      ++i;
    }
  }
  return out;
}

// Keys are words: a literal of digits and symbols only is shown as it is.
bool has_letter(std::string_view text) {
  bool found = false;
  velmor::text::for_each_code_point(text, [&](char32_t cp, size_t, size_t) {
    if ((cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z') ||
        (cp >= 0xC0 && cp < 0x250 && cp != 0xD7 && cp != 0xF7))
      found = true;
  });
  return found;
}

// Reduces a text to the last character of each placeholder, in order: "%d" followed by "%s" gives
// "ds". Swapped placeholders therefore differ, while anything before the last character is not
// compared.
std::string conversions(std::string_view text) {
  std::string out;
  for (const auto& p : velmor::text::placeholders(text)) out += p.back();
  return out;
}

// Formats that string for a message: "ds" becomes "[%d %s]", and a text without placeholders
// becomes "[]".
std::string shown(const std::string& conv) {
  std::string out = "[";
  for (size_t i = 0; i < conv.size(); ++i) {
    if (i) out += ' ';
    out += '%';
    out += conv[i];
  }
  return out + "]";
}

}  // namespace

const std::vector<std::string>& default_translation_calls() {
  static const std::vector<std::string> calls = {
      "tr",     "atr",      "tr_noop",   "translate",        "translate_plural", "text",
      "plural", "message",  "label",     "hud_label",        "button",           "pill",
      "badge",  "set_text", "set_title", "set_tooltip_text", "set_placeholder"};
  return calls;
}

// Matches on the bare name followed by "(" and a literal, without knowing types or scopes, so
// x.tr("...") and any other function that shares a listed name are both picked up.
std::vector<TranslationKeyUse> find_translation_keys(std::string_view source,
                                                     const std::string& file,
                                                     const std::vector<std::string>& calls) {
  std::set<std::string> names(calls.begin(), calls.end());
  std::vector<Token> tokens = tokenize(source);
  std::vector<TranslationKeyUse> out;
  // A match needs three tokens, the name, the parenthesis and the literal, so the bound keeps i +
  // 1 and i + 2 inside the list.
  for (size_t i = 0; i + 2 < tokens.size(); ++i) {
    if (tokens[i].kind != Token::IDENT || !names.count(tokens[i].text)) continue;
    if (tokens[i + 1].kind != Token::PUNCT || tokens[i + 1].text != "(") continue;
    size_t j = i + 2;
    if (tokens[j].kind != Token::STRING) continue;
    // The line is that of the first literal; the loop below joins its neighbours, so tr("Pau"
    // "sa") yields the key "Pausa".
    TranslationKeyUse use{"", file, tokens[j].line};
    while (j < tokens.size() && tokens[j].kind == Token::STRING) use.key += tokens[j++].text;
    // Only a whole argument is a key: tr("a" + x) is built at run time.
    if (j < tokens.size() && tokens[j].kind == Token::PUNCT &&
        (tokens[j].text == "," || tokens[j].text == ")") && has_letter(use.key))
      out.push_back(std::move(use));
  }
  return out;
}

std::vector<TranslationKeyUse> find_upper_case_keys(std::string_view source,
                                                    const std::string& file) {
  std::vector<Token> tokens = tokenize(source);
  std::vector<TranslationKeyUse> out;
  for (size_t i = 0; i < tokens.size();) {
    if (tokens[i].kind != Token::STRING) {
      ++i;
      continue;
    }
    // Joining comes before the test, because a key split over two literals may only have the
    // upper-case form as a whole. The inner loop also moves i past the run, so no part is looked
    // at twice.
    TranslationKeyUse use{"", file, tokens[i].line};
    while (i < tokens.size() && tokens[i].kind == Token::STRING) use.key += tokens[i++].text;
    if (is_upper_case_key(use.key)) out.push_back(std::move(use));
  }
  return out;
}

// "FUEL_QUEUE" passes; "JOGAR" fails for want of an underscore, and "_FUEL", "FUEL_" and
// "FUEL__QUEUE" fail because underscores must stand singly between other characters. Letters are
// not required, so "1_2" passes too.
bool is_upper_case_key(std::string_view key) {
  if (key.empty() || key.front() == '_' || key.back() == '_') return false;
  bool underscore = false;
  for (char c : key) {
    if (c == '_') {
      underscore = true;
    } else if (!(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9')) {
      return false;
    }
  }
  return underscore && key.find("__") == std::string_view::npos;
}

std::vector<std::string> check_translations(const std::map<std::string, PoTable>& tables,
                                            const std::vector<TranslationKeyUse>& uses,
                                            const std::string& source_locale) {
  // A set both sorts the messages and drops repeats, such as the same use found by both finders on
  // one line.
  std::set<std::string> problems;
  const PoTable* source = nullptr;
  if (auto it = tables.find(source_locale); it != tables.end())
    source = &it->second;
  else
    problems.insert("no table for the source language " + source_locale);

  for (const auto& use : uses) {
    for (const auto& [locale, table] : tables) {
      // An ordinary sentence is its own text in the source language, so only upper-case keys must
      // have an entry there.
      if (locale == source_locale && !is_upper_case_key(use.key)) continue;
      if (!table.entries.count(use.key))
        problems.insert("missing in " + locale + ": \"" + use.key + "\" (" + use.file + ":" +
                        std::to_string(use.line) + ")");
    }
  }
  for (const auto& [locale, table] : tables) {
    for (const auto& [key, text] : table.entries) {
      std::string expected;
      if (is_upper_case_key(key)) {
        // For upper-case keys the source table is the reference, so it is not compared with
        // itself.
        if (locale == source_locale) continue;
        const std::string* ref = nullptr;
        if (source)
          if (auto r = source->entries.find(key); r != source->entries.end()) ref = &r->second;
        // Without a source text there is nothing to compare placeholders with. This also happens
        // for every upper-case key of the other tables when the source table itself is absent.
        if (!ref) {
          problems.insert("missing in " + source_locale + ": \"" + key + "\" (translated in " +
                          locale + ")");
          continue;
        }
        expected = conversions(*ref);
      } else {
        expected = conversions(key);
      }
      // Plural forms, when there are any, replace the single text, and each must carry the same
      // placeholders. If "%d" is expected, a form that leaves the number out is reported as
      // expects [%d], has [].
      std::vector<std::string> forms{text};
      if (auto p = table.plurals.find(key); p != table.plurals.end()) forms = p->second;
      for (size_t f = 0; f < forms.size(); ++f) {
        std::string got = conversions(forms[f]);
        if (got == expected) continue;
        std::string which = forms.size() > 1 ? " (form " + std::to_string(f) + ")" : "";
        problems.insert("placeholders in " + locale + ": \"" + key + "\"" + which + " expects " +
                        shown(expected) + ", has " + shown(got));
      }
    }
  }
  return {problems.begin(), problems.end()};
}

// A key counts as used in all tables once any use names it, so the same unused key gives one line
// for each locale that holds it.
std::vector<std::string> unused_translations(const std::map<std::string, PoTable>& tables,
                                             const std::vector<TranslationKeyUse>& uses) {
  std::set<std::string> used;
  for (const auto& u : uses) used.insert(u.key);
  std::vector<std::string> out;
  for (const auto& [locale, table] : tables)
    for (const auto& [key, text] : table.entries)
      if (!used.count(key)) out.push_back("unused in " + locale + ": \"" + key + "\"");
  std::sort(out.begin(), out.end());
  return out;
}

namespace {

// Letters of the game's languages: ASCII, Latin-1 and the Latin extensions (not × or ÷).
bool is_letter(char32_t cp) {
  return (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z') ||
         (cp >= 0xC0 && cp < 0x250 && cp != 0xD7 && cp != 0xF7);
}

// Half-open range into the text: end is the byte after the last letter.
struct Word {
  size_t begin, end;  // bytes
};

// Runs of letters; a hyphen or an apostrophe between two letters belongs to the word.
std::vector<Word> words_of(std::string_view text) {
  struct Glyph {
    char32_t cp;
    size_t at, length;
  };
  // Decoding first lets the loop look one character ahead whatever its byte length. In
  // "guarda-chuva - 2" the first hyphen has a letter after it and stays in the word, while the
  // second stands alone and is skipped.
  std::vector<Glyph> glyphs;
  velmor::text::for_each_code_point(text, [&](char32_t cp, size_t at, size_t length) {
    glyphs.push_back({cp, at, length});
  });
  std::vector<Word> out;
  for (size_t i = 0; i < glyphs.size();) {
    if (!is_letter(glyphs[i].cp)) {
      ++i;
      continue;
    }
    Word w{glyphs[i].at, 0};
    while (i < glyphs.size() &&
           (is_letter(glyphs[i].cp) || ((glyphs[i].cp == U'-' || glyphs[i].cp == U'\'') &&
                                        i + 1 < glyphs.size() && is_letter(glyphs[i + 1].cp))))
      ++i;
    // The last glyph may take several bytes: in "pé" it starts at byte 1 with length 2, so the
    // word ends at 3.
    w.end = glyphs[i - 1].at + glyphs[i - 1].length;
    out.push_back(w);
  }
  return out;
}

// Counts characters, not bytes, so "pé" has two letters although it takes three bytes.
size_t letter_count(std::string_view text) {
  size_t n = 0;
  velmor::text::for_each_code_point(text, [&](char32_t cp, size_t, size_t) { n += is_letter(cp); });
  return n;
}

// Leaves `out` untouched when the file cannot be opened; binary mode keeps the bytes as they are
// stored.
bool read_file(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  out = buffer.str();
  return true;
}

}  // namespace

std::vector<std::string> untranslated_pieces(std::string_view shown, const PoTable& table,
                                             const std::vector<std::string>& as_is) {
  constexpr size_t MOST_WORDS = 5;
  const std::vector<Word> words = words_of(shown);
  // The bytes that names shown as they stand cover.
  std::vector<bool> named(shown.size(), false);
  for (const std::string& name : as_is) {
    // An empty name would match at every position without covering a byte.
    if (name.empty()) continue;
    for (size_t at = shown.find(name); at != std::string_view::npos; at = shown.find(name, at + 1))
      std::fill(named.begin() + static_cast<std::ptrdiff_t>(at),
                named.begin() + static_cast<std::ptrdiff_t>(at + name.size()), true);
  }
  // Whether `piece` stands as whole words in `text`.
  const auto holds = [](std::string_view text, std::string_view piece) {
    // The piece must start where a word starts and must not run on into an ASCII letter: "carro"
    // is held by "un carro" but not by "carros".
    for (const Word& w : words_of(text)) {
      if (text.substr(w.begin).rfind(piece, 0) != 0) continue;
      const size_t end = w.begin + piece.size();
      if (end == text.size() || !std::isalpha(static_cast<unsigned char>(text[end]))) return true;
    }
    return false;
  };
  std::vector<std::string> out;
  // Each start word tries up to five words, fewer near the end of the line, and shrinks the piece
  // until one qualifies or none is left.
  for (size_t i = 0; i < words.size(); ++i) {
    // The longest piece first: "veículo em movimento" rather than "veículo".
    for (size_t n = std::min(MOST_WORDS, words.size() - i); n >= 1; --n) {
      const size_t begin = words[i].begin, end = words[i + n - 1].end;
      // The piece keeps the spaces and punctuation between its words, so a table entry must match
      // those bytes too.
      std::string piece(shown.substr(begin, end - begin));
      auto it = table.entries.find(piece);
      // Each refusal moves on to a shorter piece from the same word. An entry translated by the
      // same text is refused by `holds`, and the name test needs every byte covered, so a piece
      // that only partly overlaps a name still counts.
      if (it == table.entries.end() || is_upper_case_key(piece) ||
          piece.find('%') != std::string::npos || (n == 1 && letter_count(piece) < 4) ||
          holds(it->second, piece) ||
          std::all_of(named.begin() + static_cast<std::ptrdiff_t>(begin),
                      named.begin() + static_cast<std::ptrdiff_t>(end), [](bool b) { return b; }))
        continue;
      if (std::find(out.begin(), out.end(), piece) == out.end()) out.push_back(piece);
      // Together with the loop's own step this jumps past the whole piece: three words found at 0
      // continue at 3, so the words inside it are not reported again.
      i += n - 1;
      break;
    }
  }
  return out;
}

std::vector<std::string> screen_sources(const std::string& src_dir) {
  namespace fs = std::filesystem;
  return {(fs::path(src_dir) / "presentation").string(), (fs::path(src_dir) / "shell").string()};
}

TranslationReport run_translation_check(const TranslationCheckInputs& in) {
  namespace fs = std::filesystem;
  TranslationReport report;
  std::vector<TranslationKeyUse> uses;
  // Reads every source file of a folder (or the file itself) and hands it to `scan` with its
  // name relative to the folder's parent (a file's: its own folder's parent), as
  // "src/presentation/x.cpp".
  auto scan_sources = [&](const std::string& path, const auto& scan) {
    fs::path root(path);
    // The error_code overloads turn a missing or unreadable path into an entry of report.errors
    // instead of an exception.
    std::error_code ec;
    std::vector<fs::path> files;
    if (fs::is_regular_file(root, ec)) {
      files.push_back(root);
      root = root.parent_path();
    } else {
      for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
           it.increment(ec)) {
        auto ext = it->path().extension();
        if (it->is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(it->path());
      }
    }
    if (ec) {
      // A walk that fails part way drops the whole path: files already listed are not scanned, and
      // one error stands for them.
      report.errors.push_back("cannot read " + path + ": " + ec.message());
      return;
    }
    // Directory iteration has no specified order; sorting gives the same sequence of uses and
    // errors on each run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      std::string source;
      if (!read_file(f, source)) {
        report.errors.push_back("cannot read " + f.string());
        continue;
      }
      auto found = scan(source, fs::relative(f, root.parent_path()).string());
      uses.insert(uses.end(), found.begin(), found.end());
    }
  };
  for (const auto& dir : in.source_dirs) {
    scan_sources(dir, [&](std::string_view source, const std::string& file) {
      return find_translation_keys(source, file, in.calls);
    });
  }
  for (const auto& path : in.key_literal_paths) scan_sources(path, find_upper_case_keys);
  // Taken before the key list is added, so it counts only uses found in code. It counts places,
  // not distinct keys, and a literal found by both scans counts twice.
  report.key_uses = uses.size();
  if (!in.key_list.empty()) {
    std::string text, why;
    std::optional<PoTable> list;
    if (!read_file(in.key_list, text)) {
      report.errors.push_back("cannot read the key list " + in.key_list);
    } else if (!(list = parse_po(text, &why))) {
      report.errors.push_back(in.key_list + ": " + why);
    } else {
      std::string name = fs::path(in.key_list).filename().string();
      for (const auto& key : list->listed) uses.push_back({key, name, 0});
      report.listed_keys = list->listed.size();
    }
  }

  std::map<std::string, PoTable> tables;
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(in.tables_dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".po") files.push_back(entry.path());
  // A folder that cannot be opened gives an empty loop above, so the tables stay empty and a
  // second error follows below.
  if (ec) report.errors.push_back("cannot read " + in.tables_dir + ": " + ec.message());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::string text, why;
    if (!read_file(f, text)) {
      report.errors.push_back("cannot read " + f.string());
      continue;
    }
    auto table = parse_po(text, &why);
    if (!table) {
      report.errors.push_back(f.string() + ": " + why);
      continue;
    }
    // The locale named in the table wins over the file name; without one, fr_FR.po counts as
    // "fr_FR". A later file with the same locale replaces the earlier table.
    std::string locale = table->locale.empty() ? f.stem().string() : table->locale;
    tables[locale] = std::move(*table);
  }
  if (tables.empty()) report.errors.push_back("no translation tables in " + in.tables_dir);
  report.tables = tables.size();
  // Runs even after errors, so one report shows both; ok() needs both lists empty, while unused
  // entries do not affect it.
  report.problems = check_translations(tables, uses, in.source_locale);
  report.unused = unused_translations(tables, uses);
  return report;
}

}  // namespace velmor::ui
