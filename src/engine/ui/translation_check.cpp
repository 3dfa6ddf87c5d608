#include "engine/ui/translation_check.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/core/text_util.h"

namespace velmor::ui {

namespace {

bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

struct Token {
  enum Kind { IDENT, STRING, PUNCT } kind;
  std::string text;
  int line;
};

// Reads a "..." literal starting at the opening quote; returns the index after the closing one.
size_t read_string(std::string_view s, size_t i, std::string& out, int& line) {
  for (++i; i < s.size() && s[i] != '"'; ++i) {
    char c = s[i];
    if (c == '\n') {
      ++line;  // unterminated: stop at the line end
      return i;
    }
    if (c != '\\' || i + 1 >= s.size()) {
      out += c;
      continue;
    }
    char e = s[++i];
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
      case '0':
        out += '\0';
        break;
      case 'x': {
        int value = 0, digits = 0;
        while (i + 1 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
               digits < 2) {
          char h = s[++i];
          value = value * 16 + (std::isdigit(static_cast<unsigned char>(h))
                                    ? h - '0'
                                    : std::tolower(static_cast<unsigned char>(h)) - 'a' + 10);
          ++digits;
        }
        out += static_cast<char>(value);
        break;
      }
      default:
        out += e;
        break;  // \" \\ \' \?
    }
  }
  return i + 1;
}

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
      i += 2;
    } else if (c == 'R' && i + 1 < s.size() && s[i + 1] == '"') {
      // Raw string: skip to )delimiter".
      size_t open = s.find('(', i);
      if (open == std::string_view::npos) break;
      std::string close = ")" + std::string(s.substr(i + 2, open - i - 2)) + "\"";
      size_t end = s.find(close, open);
      if (end == std::string_view::npos) break;
      line += static_cast<int>(std::count(s.begin() + i, s.begin() + end, '\n'));
      i = end + close.size();
      out.push_back({Token::PUNCT, "R", line});
    } else if (c == '"') {
      Token t{Token::STRING, "", line};
      i = read_string(s, i, t.text, line);
      out.push_back(std::move(t));
    } else if (c == '\'') {
      // Character literal (or a digit separator, which is harmless to skip the same way).
      for (++i; i < s.size() && s[i] != '\'' && s[i] != '\n'; ++i)
        if (s[i] == '\\') ++i;
      ++i;
    } else if (ident_char(c)) {
      size_t start = i;
      while (i < s.size() && ident_char(s[i])) ++i;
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

std::string conversions(std::string_view text) {
  std::string out;
  for (const auto& p : velmor::text::placeholders(text)) out += p.back();
  return out;
}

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
  static const std::vector<std::string> calls = {"tr",        "atr",  "tr_noop",
                                                 "translate", "text", "message"};
  return calls;
}

std::vector<TranslationKeyUse> find_translation_keys(std::string_view source,
                                                     const std::string& file,
                                                     const std::vector<std::string>& calls) {
  std::set<std::string> names(calls.begin(), calls.end());
  std::vector<Token> tokens = tokenize(source);
  std::vector<TranslationKeyUse> out;
  for (size_t i = 0; i + 2 < tokens.size(); ++i) {
    if (tokens[i].kind != Token::IDENT || !names.count(tokens[i].text)) continue;
    if (tokens[i + 1].kind != Token::PUNCT || tokens[i + 1].text != "(") continue;
    size_t j = i + 2;
    if (tokens[j].kind != Token::STRING) continue;
    TranslationKeyUse use{"", file, tokens[j].line};
    while (j < tokens.size() && tokens[j].kind == Token::STRING) use.key += tokens[j++].text;
    // Only a whole argument is a key: tr("a" + x) is built at run time.
    if (j < tokens.size() && tokens[j].kind == Token::PUNCT &&
        (tokens[j].text == "," || tokens[j].text == ")") && !use.key.empty())
      out.push_back(std::move(use));
  }
  return out;
}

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
  std::set<std::string> problems;
  const PoTable* source = nullptr;
  if (auto it = tables.find(source_locale); it != tables.end())
    source = &it->second;
  else
    problems.insert("no table for the source language " + source_locale);

  for (const auto& use : uses) {
    for (const auto& [locale, table] : tables) {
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
        if (locale == source_locale) continue;
        const std::string* ref = nullptr;
        if (source)
          if (auto r = source->entries.find(key); r != source->entries.end()) ref = &r->second;
        if (!ref) {
          problems.insert("missing in " + source_locale + ": \"" + key + "\" (translated in " +
                          locale + ")");
          continue;
        }
        expected = conversions(*ref);
      } else {
        expected = conversions(key);
      }
      std::string got = conversions(text);
      if (got != expected)
        problems.insert("placeholders in " + locale + ": \"" + key + "\" expects " +
                        shown(expected) + ", has " + shown(got));
    }
  }
  return {problems.begin(), problems.end()};
}

}  // namespace velmor::ui
