/*
 * Splits template strings into literal, number and text pieces and matches whole sentences against
 * them. The constructor does the splitting once; `match` decodes a sentence, has `match_from`
 * search for a fit that leaves one span per placeholder, and turns those spans into captures.
 * `runtime_templates` keeps the compiled list, whose order matters because the translation stops
 * at the first template that fits.
 */
#include "presentation/ui/localization_templates.h"

#include "engine/core/text_util.h"
#include "presentation/ui/localization.h"

namespace velmor {

RuntimeTemplate::RuntimeTemplate(std::string_view source) : _source(source) {
  std::u32string cps = text::utf8_decode(source);
  for (size_t i = 0; i < cps.size(); ++i) {
    // A '%' before any other character, or at the very end, stays literal text. "%d/%d itens"
    // becomes NUMBER, "/", NUMBER, " itens".
    if (cps[i] == U'%' && i + 1 < cps.size() && (cps[i + 1] == U'd' || cps[i + 1] == U's')) {
      _pieces.push_back({cps[i + 1] == U'd' ? Piece::NUMBER : Piece::TEXT, {}});
      ++i;
      continue;
    }
    if (_pieces.empty() || _pieces.back().kind != Piece::LITERAL)
      _pieces.push_back({Piece::LITERAL, {}});
    _pieces.back().literal += cps[i];
  }
}

namespace {
bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
}  // namespace

// Backtracking over the pieces: numbers take as many digits as they can first, texts as few
// characters as they can, as the usual pattern matchers do.
bool RuntimeTemplate::match_from(const std::u32string& s, size_t at, size_t piece,
                                 std::vector<std::pair<size_t, size_t>>& spans) const {
  if (piece == _pieces.size()) return at == s.size();
  const Piece& p = _pieces[piece];
  switch (p.kind) {
    case Piece::LITERAL:
      // The next position is computed only after the literal has matched, so `at` never passes the
      // end of `s`, where `compare` would throw.
      return s.compare(at, p.literal.size(), p.literal) == 0 &&
             match_from(s, at + p.literal.size(), piece + 1, spans);
    case Piece::NUMBER: {
      size_t digits_from = at < s.size() && s[at] == U'-' ? at + 1 : at;
      size_t end = digits_from;
      while (end < s.size() && is_digit(s[end])) ++end;
      // Gives back one digit at a time when the rest does not fit, but never the last one. Each
      // failed try pops its span, so `spans` holds one entry per placeholder on success.
      for (; end > digits_from; --end) {
        spans.emplace_back(at, end);
        if (match_from(s, end, piece + 1, spans)) return true;
        spans.pop_back();
      }
      return false;
    }
    case Piece::TEXT:
      // For "(%s)." against "(a).)." the text first tries "a", finds characters left over after
      // ").", and grows to "a).".
      for (size_t end = at + 1; end <= s.size(); ++end) {
        spans.emplace_back(at, end);
        if (match_from(s, end, piece + 1, spans)) return true;
        spans.pop_back();
      }
      return false;
  }
  return false;
}

bool RuntimeTemplate::match(std::string_view sentence,
                            std::vector<TemplateCapture>& captures) const {
  std::u32string s = text::utf8_decode(sentence);
  std::vector<std::pair<size_t, size_t>> spans;
  if (!match_from(s, 0, 0, spans)) return false;
  // Cleared only after a fit, so a failed match leaves the caller's captures as they were.
  captures.clear();
  size_t next = 0;
  for (const Piece& p : _pieces) {
    if (p.kind == Piece::LITERAL) continue;
    auto [from, to] = spans[next++];
    TemplateCapture c;
    c.text = text::utf8_encode(std::u32string_view(s).substr(from, to - from));
    c.is_number = p.kind == Piece::NUMBER;
    if (c.is_number && c.text.size() <= 19) {
      // At most 18 digits and a sign always fit in 64 bits.
      bool negative = c.text[0] == '-';
      size_t digits = c.text.size() - (negative ? 1 : 0);
      if (digits <= 18) c.number = std::stoll(c.text);
    }
    captures.push_back(std::move(c));
  }
  return true;
}

const std::vector<RuntimeTemplate>& runtime_templates() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<RuntimeTemplate> compiled = [] {
    std::vector<RuntimeTemplate> out;
    for (std::string_view t : Localization::RUNTIME_TEMPLATES) out.emplace_back(t);
    return out;
  }();
  return compiled;
}

}  // namespace velmor
