#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmor::text {

// Player-facing limits count code points, not bytes. Malformed bytes count as one each.
size_t utf8_length(std::string_view s);
// Decodes to code points (a malformed byte becomes U+FFFD) and back.
std::u32string utf8_decode(std::string_view s);
std::string utf8_encode(std::u32string_view s);
void append_utf8(std::string& out, char32_t cp);
// The first count code points of s.
std::string utf8_prefix(std::string_view s, size_t count);

// Calls f(code_point, byte_offset, byte_length) for each code point.
template <typename F>
void for_each_code_point(std::string_view s, F&& f);

// Strips ASCII and Unicode white space at both ends.
std::string trim(std::string_view s);
// Lower-cases ASCII and the Latin letters of the game's languages (Portuguese, English, Spanish,
// French): À-Þ, Œ, Ÿ and the like.
std::string to_lower(std::string_view s);
std::string to_upper(std::string_view s);
// Removes accents from Latin letters (ã -> a, Ç -> C, œ -> oe), for searches and comparisons.
std::string fold_accents(std::string_view s);

// printf-style filler for translated templates: %s (any argument), %d (integer; a real is
// truncated), %.Nf (real with N decimals), %0Nd (zero-padded integer), %%. Missing arguments
// leave the placeholder as it is; extra arguments are ignored.
using FillArg = std::variant<int64_t, double, std::string>;
std::string fill(std::string_view pattern, const std::vector<FillArg>& args);
// Number of placeholders in a template (for the translation checker).
std::vector<std::string> placeholders(std::string_view pattern);

// --- implementation of the template above
char32_t decode_one(std::string_view s, size_t pos, size_t& length);

template <typename F>
void for_each_code_point(std::string_view s, F&& f) {
  size_t pos = 0;
  while (pos < s.size()) {
    size_t length = 1;
    char32_t cp = decode_one(s, pos, length);
    f(cp, pos, length);
    pos += length;
  }
}

}  // namespace velmor::text
