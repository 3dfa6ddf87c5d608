/*
 * Checks and trims short texts and converts JSON numbers for the online code. The functions are
 * independent and keep no state; the two token checks share url_safe_byte, and whole_number
 * applies one range to three JSON number kinds.
 */
#include "persistence/online_words.h"

#include <cmath>

namespace velmor {
namespace {

constexpr double TWO_TO_53 = 9007199254740992.0;

bool url_safe_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

}  // namespace

// The unsigned casts in the loops keep UTF-8 bytes above 127 from comparing as negative and being
// stripped.
std::string strip_edges(std::string_view text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && static_cast<unsigned char>(text[start]) <= 32) ++start;
  while (end > start && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return std::string(text.substr(start, end - start));
}

bool is_url_safe_word(std::string_view text, size_t length) {
  if (text.size() != length) return false;
  for (char c : text) {
    if (!url_safe_byte(c)) return false;
  }
  return true;
}

bool is_bearer_token(std::string_view text) {
  if (text.empty() || text.size() > MAX_BEARER_TOKEN) return false;
  // Padding is cut off first, so "ab==" passes while "ab=c" fails on the "=" left inside.
  size_t end = text.size();
  while (end > 0 && text[end - 1] == '=') --end;
  if (end == 0) return false;  // padding alone is no token
  for (char c : text.substr(0, end)) {
    if (!url_safe_byte(c) && c != '.' && c != '~' && c != '+' && c != '/') return false;
  }
  return true;
}

std::optional<int64_t> whole_number(const Json& value) {
  // Tested first because is_number_integer is also true for unsigned values, and a huge one would
  // not fit int64_t.
  if (value.is_number_unsigned()) {
    uint64_t number = value.get<uint64_t>();
    if (number >= static_cast<uint64_t>(TWO_TO_53)) return std::nullopt;
    return static_cast<int64_t>(number);
  }
  if (value.is_number_integer()) {
    int64_t number = value.get<int64_t>();
    if (number < 0 || number >= static_cast<int64_t>(TWO_TO_53)) return std::nullopt;
    return number;
  }
  if (value.is_number_float()) {
    double number = value.get<double>();
    // NaN passes both range comparisons, so it needs the finite test. The range is checked before
    // the cast, which is undefined for values that do not fit.
    if (!std::isfinite(number) || number < 0.0 || number >= TWO_TO_53) return std::nullopt;
    if (std::floor(number) != number) return std::nullopt;
    return static_cast<int64_t>(number);
  }
  return std::nullopt;
}

}  // namespace velmor
