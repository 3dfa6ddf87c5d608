#include "presentation/ui/localization.h"

#include <limits>
#include <map>
#include <optional>
#include <variant>

#include "domain/fuel_presentation.h"
#include "engine/core/text_util.h"
#include "engine/ui/translation_check.h"
#include "engine/ui/translation_server.h"
#include "presentation/ui/localization_templates.h"

namespace velmor {

namespace {

using text::FillArg;

// A whole number as the session writes it: an optional sign and digits. Values past the range
// that litres can hold count as no number at all.
std::optional<int64_t> whole_number(std::string_view s) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  if (i == s.size()) return std::nullopt;
  constexpr int64_t LIMIT = std::numeric_limits<int64_t>::max() / FuelUI::PER_STORED_UNIT;
  int64_t value = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    if (value > (LIMIT - (s[i] - '0')) / 10) return std::nullopt;
    value = value * 10 + (s[i] - '0');
  }
  return negative ? -value : value;
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}
bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string filled(std::string_view key, int64_t count) {
  return text::fill(Localization::plural(std::string(key), count), {FillArg(count)});
}

// The memo of `message`: raw sentence -> display text, for one locale.
struct Memo {
  std::map<std::string, std::string, std::less<>> entries;
  std::string locale;
  bool has_locale = false;
};
Memo& memo() {
  static Memo m;
  return m;
}

constexpr std::string_view REFILL_PREFIX = "Bombona coletada · +";
constexpr std::string_view LEAK_PREFIX = "Vazamento no depósito · você perdeu ";
constexpr std::string_view TRAP_SENTENCE = "Armadilha! Você perdeu 1 galão.";
constexpr std::string_view GOOD_DRIVING = "Boa condução. Colete itens e gerencie os galões.";
// The shortcut bonus the session may add after the good-driving sentence.
constexpr std::string_view SHORTCUT_PREFIX = " · atalho +";
constexpr std::string_view SHORTCUT_KEY = " · atalho +%d s";

// The fuel sentences, in litres in every locale. Returns the finished text, or nothing when
// the text goes on through the other rules (possibly rewritten, in `text`).
std::optional<std::string> fuel_sentence(std::string& text) {
  if (starts_with(text, REFILL_PREFIX)) {
    size_t from = text.find(" · +") + std::string_view(" · +").size();
    size_t to = text.find(' ', from);
    if (auto amount = whole_number(std::string_view(text).substr(from, to - from)))
      return filled(Localization::FUEL_REFILL_MESSAGE, FuelUI::litres(*amount));
    return std::nullopt;
  }
  if (starts_with(text, LEAK_PREFIX)) {
    std::string_view rest = std::string_view(text).substr(LEAK_PREFIX.size());
    if (auto amount = whole_number(rest.substr(0, rest.find(' '))))
      return filled(Localization::FUEL_LEAK_MESSAGE, FuelUI::litres(*amount));
    return std::nullopt;
  }
  if (text == TRAP_SENTENCE) return filled(Localization::FUEL_TRAP_MESSAGE, FuelUI::litres(1));
  if (starts_with(text, GOOD_DRIVING)) {
    const std::string good = Localization::text(std::string(Localization::FUEL_GOOD_DRIVING));
    std::string out;
    size_t pos = 0;
    for (size_t at; (at = text.find(GOOD_DRIVING, pos)) != std::string::npos;
         pos = at + GOOD_DRIVING.size())
      out.append(text, pos, at - pos).append(good);
    out.append(text, pos);
    // The shortcut bonus after it is a sentence of its own; left alone it would stay in
    // Portuguese next to the translated one.
    size_t cut = out.rfind(SHORTCUT_PREFIX);
    if (cut != std::string::npos && ends_with(out, " s")) {
      size_t from = cut + SHORTCUT_PREFIX.size();
      if (auto bonus = whole_number(std::string_view(out).substr(from, out.size() - 2 - from)))
        out = out.substr(0, cut) + filled(SHORTCUT_KEY, *bonus);
    }
    text = std::move(out);
  }
  return std::nullopt;
}

// Steps 5 to 7 of a sentence that is not in the memo; `memoise` tells whether it may be kept.
std::string translate_sentence(const std::string& text, bool& memoise) {
  std::string own = Localization::text(text);
  if (own != text) return own;
  for (std::string_view suffix : Localization::SUFFIXES) {
    if (!ends_with(text, suffix)) continue;
    memoise = false;  // the shortened text keeps its own entry through the inner call
    return Localization::message(text.substr(0, text.size() - suffix.size())) +
           Localization::text(std::string(suffix));
  }
  for (const RuntimeTemplate& t : runtime_templates()) {
    std::vector<TemplateCapture> captures;
    if (!t.match(text, captures)) continue;
    std::vector<FillArg> args;
    std::optional<int64_t> count;
    for (const TemplateCapture& c : captures) {
      if (c.number) {
        args.emplace_back(*c.number);
        count = *c.number;
      } else if (c.is_number) {
        args.emplace_back(c.text);  // too long for a number: shown as written
      } else {
        args.emplace_back(Localization::text(c.text));
      }
    }
    std::string key(t.source());
    return text::fill(count ? Localization::plural(key, *count) : Localization::text(key), args);
  }
  return text;
}

// Portuguese shows the session's own sentences, except where its table gives a sentence's
// count its proper form (the queue line's "movimento(s)").
std::optional<std::string> counted_source(const std::string& text) {
  for (const RuntimeTemplate& t : runtime_templates()) {
    std::vector<TemplateCapture> captures;
    if (!t.match(text, captures)) continue;
    std::vector<FillArg> args;
    std::optional<int64_t> count;
    for (const TemplateCapture& c : captures) {
      if (!c.number) return std::nullopt;
      args.emplace_back(*c.number);
      count = *c.number;
    }
    const std::string key(t.source());
    if (!count) return std::nullopt;
    const std::string form = Localization::plural(key, *count);
    if (form == key) return std::nullopt;
    return text::fill(form, args);
  }
  return std::nullopt;
}

}  // namespace

std::string Localization::normalize(std::string_view value) {
  std::string s = text::trim(value);
  for (char& c : s)
    if (c == '-') c = '_';
  s = text::to_lower(s.substr(0, s.find('_')));
  if (s == "pt") return "pt_BR";
  if (s == "es") return "es_ES";
  if (s == "fr") return "fr_FR";
  if (s == "en") return "en";
  return std::string(FALLBACK);
}

std::string Localization::apply(std::string_view value) {
  std::string locale = normalize(value);
  ui::translation_server().set_locale(locale);
  return locale;
}

std::string Localization::current() { return ui::translation_server().locale(); }

std::string Localization::text(const std::string& key) {
  return ui::translation_server().translate(key);
}

std::string Localization::plural(const std::string& key, int64_t count) {
  return ui::translation_server().translate_plural(key, count);
}

std::string Localization::message(const std::string& raw) {
  std::string text = raw;
  if (auto fuel = fuel_sentence(text)) return *fuel;
  const std::string locale = current();
  // Portuguese shows the session's own sentence; the feedback may also be an upper-case key
  // (the extra-order offer), which has a Portuguese text of its own, or a counted sentence.
  if (starts_with(locale, "pt") || text.empty()) {
    if (ui::is_upper_case_key(text)) return Localization::text(text);
    if (auto counted = counted_source(text)) return *counted;
    return text;
  }
  Memo& m = memo();
  if (!m.has_locale || m.locale != locale) {
    m.entries.clear();
    m.locale = locale;
    m.has_locale = true;
  }
  if (auto it = m.entries.find(text); it != m.entries.end()) return it->second;
  bool memoise = true;
  std::string result = translate_sentence(text, memoise);
  if (!memoise) return result;
  if (m.entries.size() >= MEMO_LIMIT) m.entries.clear();
  m.entries.emplace(text, result);
  return result;
}

int Localization::load_tables(std::string* errors) {
  return ui::translation_server().load_directory(std::string(TABLES_FOLDER), errors);
}

size_t Localization::memo_size() { return memo().entries.size(); }
bool Localization::memo_holds(const std::string& raw) { return memo().entries.count(raw) > 0; }
void Localization::clear_memo() {
  memo().entries.clear();
  memo().has_locale = false;
}

}  // namespace velmor
