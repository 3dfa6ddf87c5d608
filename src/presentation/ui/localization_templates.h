#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// One value a template took from a sentence.
struct TemplateCapture {
  bool is_number = false;         // from %d
  std::optional<int64_t> number;  // its value (none when too long for a 64-bit number)
  std::string text;               // as written in the sentence
};

// A sentence template with %d (an optional "-" and one or more digits) and %s (one or more
// characters, as few as possible) matched against a whole sentence. The comparison runs on
// Unicode code points, so the middle dot, the minus sign and accented letters are single
// characters and parentheses, dots and pluses are plain text.
class RuntimeTemplate {
 public:
  explicit RuntimeTemplate(std::string_view source);

  std::string_view source() const { return _source; }
  // Whether the whole sentence fits; the values in template order when it does.
  bool match(std::string_view sentence, std::vector<TemplateCapture>& captures) const;

 private:
  struct Piece {
    enum Kind { LITERAL, NUMBER, TEXT } kind;
    std::u32string literal;
  };
  bool match_from(const std::u32string& s, size_t at, size_t piece,
                  std::vector<std::pair<size_t, size_t>>& spans) const;

  std::string _source;
  std::vector<Piece> _pieces;
};

// The session's 18 templates, compiled once, in matching order.
const std::vector<RuntimeTemplate>& runtime_templates();

}  // namespace velmor
