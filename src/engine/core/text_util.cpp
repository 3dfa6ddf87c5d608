/*
 * Handles UTF-8 text: decoding and encoding, trimming, letter case, accent folding, and filling
 * printf-like patterns. The functions that work on characters walk the text with
 * for_each_code_point, using each code point's byte position and length to cut or copy the
 * original bytes. decode_one() reports malformed input as U+FFFD with length 1, and the case
 * mapping relies on that pair to recognise bad bytes. fill() and placeholders() share one parser,
 * so they agree on what counts as a placeholder.
 */
#include "engine/core/text_util.h"

#include <cstdio>

namespace velmor::text {

// Decodes the code point at pos, which must be less than s.size(). The length is set to 1 up front
// and raised only on success, so after a malformed sequence the caller can go on at the very next
// byte. For example, C3 A9 starts with cp = 3, then (3 << 6) | 0x29 gives U+00E9 with length 2.
char32_t decode_one(std::string_view s, size_t pos, size_t& length) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = byte(pos);
  length = 1;
  if (c < 0x80) return c;
  size_t need;
  char32_t cp;
  char32_t minimum;
  if ((c & 0xE0) == 0xC0) {
    need = 1, cp = c & 0x1F, minimum = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    need = 2, cp = c & 0x0F, minimum = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    need = 3, cp = c & 0x07, minimum = 0x10000;
  } else {
    // A continuation byte in lead position, or a lead of 0xF8 and above, cannot start a sequence.
    return 0xFFFD;
  }
  // pos + need is the index of the last byte of the sequence, so this catches text cut off in the
  // middle of a character.
  if (pos + need >= s.size()) return 0xFFFD;
  for (size_t i = 1; i <= need; ++i) {
    unsigned char n = byte(pos + i);
    if ((n & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (n & 0x3F);
  }
  // Rejects overlong forms, surrogates and values beyond Unicode. C0 80 decodes to 0, below the
  // two-byte minimum of 0x80, and is therefore refused.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  length = need + 1;
  return cp;
}

size_t utf8_length(std::string_view s) {
  size_t count = 0;
  for_each_code_point(s, [&](char32_t, size_t, size_t) { ++count; });
  return count;
}

// Picks the shortest form for cp. The value is not checked, so callers should pass a valid code
// point. U+20AC takes the three-byte branch and becomes E2 82 AC.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Malformed bytes become U+FFFD here, so encoding the result again does not bring back the
// original bytes.
std::u32string utf8_decode(std::string_view s) {
  std::u32string out;
  for_each_code_point(s, [&](char32_t cp, size_t, size_t) { out.push_back(cp); });
  return out;
}

std::string utf8_encode(std::u32string_view s) {
  std::string out;
  for (char32_t cp : s) append_utf8(out, cp);
  return out;
}

// Returns the first count code points, cut at a character boundary. For "aéb" and a count of 2,
// end moves to 1 and then to 3, so the three bytes of "aé" are kept. A count beyond the text
// returns all of it, and 0 returns an empty string.
std::string utf8_prefix(std::string_view s, size_t count) {
  size_t end = 0, seen = 0;
  for_each_code_point(s, [&](char32_t, size_t pos, size_t length) {
    if (seen < count) {
      end = pos + length;
      ++seen;
    }
  });
  return std::string(s.substr(0, end));
}

namespace {

// Covers ASCII blanks and line breaks, the Unicode spaces, and U+FEFF, so trim() also strips a
// byte order mark at the start of text.
bool is_space(char32_t cp) {
  return cp == ' ' || (cp >= 0x09 && cp <= 0x0D) || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000 || cp == 0xFEFF;
}

// Case tables for U+00C0..U+017F, generated from the Unicode character database.
char32_t lower_one(char32_t cp) {
  // Indexed by cp - 0xC0, with an entry for each code point up to U+017F: U+0100 reads index 0x40
  // and gives U+0101. Characters with no single lower-case partner here, such as U+00D7, hold
  // their own value, so the order and number of entries must not change.
  static const char32_t table[] = {
      0xE0,  0xE1,  0xE2,  0xE3,  0xE4,  0xE5,  0xE6,  0xE7,  0xE8,  0xE9,  0xEA,  0xEB,  0xEC,
      0xED,  0xEE,  0xEF,  0xF0,  0xF1,  0xF2,  0xF3,  0xF4,  0xF5,  0xF6,  0xD7,  0xF8,  0xF9,
      0xFA,  0xFB,  0xFC,  0xFD,  0xFE,  0xDF,  0xE0,  0xE1,  0xE2,  0xE3,  0xE4,  0xE5,  0xE6,
      0xE7,  0xE8,  0xE9,  0xEA,  0xEB,  0xEC,  0xED,  0xEE,  0xEF,  0xF0,  0xF1,  0xF2,  0xF3,
      0xF4,  0xF5,  0xF6,  0xF7,  0xF8,  0xF9,  0xFA,  0xFB,  0xFC,  0xFD,  0xFE,  0xFF,  0x101,
      0x101, 0x103, 0x103, 0x105, 0x105, 0x107, 0x107, 0x109, 0x109, 0x10B, 0x10B, 0x10D, 0x10D,
      0x10F, 0x10F, 0x111, 0x111, 0x113, 0x113, 0x115, 0x115, 0x117, 0x117, 0x119, 0x119, 0x11B,
      0x11B, 0x11D, 0x11D, 0x11F, 0x11F, 0x121, 0x121, 0x123, 0x123, 0x125, 0x125, 0x127, 0x127,
      0x129, 0x129, 0x12B, 0x12B, 0x12D, 0x12D, 0x12F, 0x12F, 0x130, 0x131, 0x133, 0x133, 0x135,
      0x135, 0x137, 0x137, 0x138, 0x13A, 0x13A, 0x13C, 0x13C, 0x13E, 0x13E, 0x140, 0x140, 0x142,
      0x142, 0x144, 0x144, 0x146, 0x146, 0x148, 0x148, 0x149, 0x14B, 0x14B, 0x14D, 0x14D, 0x14F,
      0x14F, 0x151, 0x151, 0x153, 0x153, 0x155, 0x155, 0x157, 0x157, 0x159, 0x159, 0x15B, 0x15B,
      0x15D, 0x15D, 0x15F, 0x15F, 0x161, 0x161, 0x163, 0x163, 0x165, 0x165, 0x167, 0x167, 0x169,
      0x169, 0x16B, 0x16B, 0x16D, 0x16D, 0x16F, 0x16F, 0x171, 0x171, 0x173, 0x173, 0x175, 0x175,
      0x177, 0x177, 0xFF,  0x17A, 0x17A, 0x17C, 0x17C, 0x17E, 0x17E, 0x17F,
  };
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  if (cp >= 0xC0 && cp <= 0x17F) return table[cp - 0xC0];
  if (cp == 0x178) return 0xFF;
  return cp;
}

char32_t upper_one(char32_t cp) {
  static const char32_t table[] = {
      0xC0,  0xC1,  0xC2,  0xC3,  0xC4,  0xC5,  0xC6,  0xC7,  0xC8,  0xC9,  0xCA,  0xCB,  0xCC,
      0xCD,  0xCE,  0xCF,  0xD0,  0xD1,  0xD2,  0xD3,  0xD4,  0xD5,  0xD6,  0xD7,  0xD8,  0xD9,
      0xDA,  0xDB,  0xDC,  0xDD,  0xDE,  0xDF,  0xC0,  0xC1,  0xC2,  0xC3,  0xC4,  0xC5,  0xC6,
      0xC7,  0xC8,  0xC9,  0xCA,  0xCB,  0xCC,  0xCD,  0xCE,  0xCF,  0xD0,  0xD1,  0xD2,  0xD3,
      0xD4,  0xD5,  0xD6,  0xF7,  0xD8,  0xD9,  0xDA,  0xDB,  0xDC,  0xDD,  0xDE,  0x178, 0x100,
      0x100, 0x102, 0x102, 0x104, 0x104, 0x106, 0x106, 0x108, 0x108, 0x10A, 0x10A, 0x10C, 0x10C,
      0x10E, 0x10E, 0x110, 0x110, 0x112, 0x112, 0x114, 0x114, 0x116, 0x116, 0x118, 0x118, 0x11A,
      0x11A, 0x11C, 0x11C, 0x11E, 0x11E, 0x120, 0x120, 0x122, 0x122, 0x124, 0x124, 0x126, 0x126,
      0x128, 0x128, 0x12A, 0x12A, 0x12C, 0x12C, 0x12E, 0x12E, 0x130, 0x49,  0x132, 0x132, 0x134,
      0x134, 0x136, 0x136, 0x138, 0x139, 0x139, 0x13B, 0x13B, 0x13D, 0x13D, 0x13F, 0x13F, 0x141,
      0x141, 0x143, 0x143, 0x145, 0x145, 0x147, 0x147, 0x149, 0x14A, 0x14A, 0x14C, 0x14C, 0x14E,
      0x14E, 0x150, 0x150, 0x152, 0x152, 0x154, 0x154, 0x156, 0x156, 0x158, 0x158, 0x15A, 0x15A,
      0x15C, 0x15C, 0x15E, 0x15E, 0x160, 0x160, 0x162, 0x162, 0x164, 0x164, 0x166, 0x166, 0x168,
      0x168, 0x16A, 0x16A, 0x16C, 0x16C, 0x16E, 0x16E, 0x170, 0x170, 0x172, 0x172, 0x174, 0x174,
      0x176, 0x176, 0x178, 0x179, 0x179, 0x17B, 0x17B, 0x17D, 0x17D, 0x53,
  };
  if (cp >= 'a' && cp <= 'z') return cp - 32;
  if (cp >= 0xC0 && cp <= 0x17F) return table[cp - 0xC0];
  return cp;
}

// Base letters for U+00C0..U+017F (nullptr: keep the character as it is).
const char* fold_one(char32_t cp) {
  // Holds strings because one character may fold to two letters, such as U+00C6 to "AE" and U+00DF
  // to "ss". The two nullptr entries are the multiplication and division signs.
  static const char* const table[] = {
      "A", "A", "A",  "A",  "A", "A", "AE", "C",
      "E", "E", "E",  "E",  "I", "I", "I",  "I",  // C0
      "D", "N", "O",  "O",  "O", "O", "O",  nullptr,
      "O", "U", "U",  "U",  "U", "Y", "TH", "ss",  // D0
      "a", "a", "a",  "a",  "a", "a", "ae", "c",
      "e", "e", "e",  "e",  "i", "i", "i",  "i",  // E0
      "d", "n", "o",  "o",  "o", "o", "o",  nullptr,
      "o", "u", "u",  "u",  "u", "y", "th", "y",  // F0
      "A", "a", "A",  "a",  "A", "a", "C",  "c",
      "C", "c", "C",  "c",  "C", "c", "D",  "d",  // 100
      "D", "d", "E",  "e",  "E", "e", "E",  "e",
      "E", "e", "E",  "e",  "G", "g", "G",  "g",  // 110
      "G", "g", "G",  "g",  "H", "h", "H",  "h",
      "I", "i", "I",  "i",  "I", "i", "I",  "i",  // 120
      "I", "i", "IJ", "ij", "J", "j", "K",  "k",
      "k", "L", "l",  "L",  "l", "L", "l",  "L",  // 130
      "l", "L", "l",  "N",  "n", "N", "n",  "N",
      "n", "n", "N",  "n",  "O", "o", "O",  "o",  // 140
      "O", "o", "OE", "oe", "R", "r", "R",  "r",
      "R", "r", "S",  "s",  "S", "s", "S",  "s",  // 150
      "S", "s", "T",  "t",  "T", "t", "T",  "t",
      "U", "u", "U",  "u",  "U", "u", "U",  "u",  // 160
      "U", "u", "U",  "u",  "W", "w", "Y",  "y",
      "Y", "Z", "z",  "Z",  "z", "Z", "z",  "s",  // 170
  };
  if (cp >= 0xC0 && cp <= 0x17F) return table[cp - 0xC0];
  // ASCII, U+FFFD and everything else outside the table count as having no base letter, which
  // makes fold_accents() copy the original bytes.
  return nullptr;
}

}  // namespace

// Tracks the start of the first non-space character and the end of the latest one, so inner spaces
// survive. For "  ab c ", first is 2 and last is 6, which gives "ab c". Malformed bytes are not
// spaces and are kept.
std::string trim(std::string_view s) {
  size_t first = s.size(), last = 0;
  bool any = false;
  for_each_code_point(s, [&](char32_t cp, size_t pos, size_t length) {
    if (!is_space(cp)) {
      if (!any) first = pos;
      last = pos + length;
      any = true;
    }
  });
  if (!any) return {};
  return std::string(s.substr(first, last - first));
}

namespace {

// Maps every code point; a byte that is not valid UTF-8 is copied through unchanged.
template <typename F>
std::string map_code_points(std::string_view s, F&& map_one) {
  std::string out;
  out.reserve(s.size());
  for_each_code_point(s, [&](char32_t cp, size_t pos, size_t length) {
    // The length tells the cases apart: a genuine U+FFFD in the text is three bytes long and goes
    // through map_one, while a bad byte has length 1.
    if (cp == 0xFFFD && length == 1) {
      out.append(s.substr(pos, length));
    } else {
      append_utf8(out, map_one(cp));
    }
  });
  return out;
}

}  // namespace

// Letters outside A to Z and U+00C0..U+017F, such as Greek or Cyrillic, pass through unchanged.
std::string to_lower(std::string_view s) { return map_code_points(s, lower_one); }

std::string to_upper(std::string_view s) { return map_code_points(s, upper_one); }

std::string fold_accents(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for_each_code_point(s, [&](char32_t cp, size_t pos, size_t length) {
    const char* base = fold_one(cp);
    if (base) {
      out += base;
    } else {
      out.append(s.substr(pos, length));
    }
  });
  return out;
}

namespace {

// Turns one argument into text without failing on a type mismatch: numbers are converted to what
// the conversion needs, and a string given to 'd' or 'f' is returned as it is.
std::string format_arg(const FillArg& arg, char conversion, int width, bool zero_pad,
                       int precision) {
  char buffer[64];
  if (conversion == 's') {
    if (auto* t = std::get_if<std::string>(&arg)) return *t;
    if (auto* i = std::get_if<int64_t>(&arg)) return std::to_string(*i);
    // %g keeps six significant digits and drops trailing zeros, so 0.50 prints as 0.5 and
    // 1234567.0 as 1.23457e+06.
    std::snprintf(buffer, sizeof buffer, "%g", std::get<double>(arg));
    return buffer;
  }
  if (conversion == 'd') {
    int64_t value = 0;
    if (auto* i = std::get_if<int64_t>(&arg))
      value = *i;
    else if (auto* d = std::get_if<double>(&arg))
      value = static_cast<int64_t>(*d);
    else
      return std::get<std::string>(arg);
    // The value 7 with width 3 gives "007" with zero padding and two spaces before the 7 without
    // it. A width of 0 adds nothing.
    if (zero_pad)
      std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
    else
      std::snprintf(buffer, sizeof buffer, "%*lld", width, static_cast<long long>(value));
    return buffer;
  }
  double value = 0;
  if (auto* d = std::get_if<double>(&arg))
    value = *d;
  else if (auto* i = std::get_if<int64_t>(&arg))
    value = static_cast<double>(*i);
  else
    return std::get<std::string>(arg);
  // A precision of -1 means the pattern gave none, and printf's usual six decimals apply.
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, precision < 0 ? 6 : precision, value);
  return buffer;
}

// Parses a placeholder at pattern[pos] == '%'; returns its length, 0 if not a placeholder.
size_t parse_placeholder(std::string_view pattern, size_t pos, char& conversion, int& width,
                         bool& zero_pad, int& precision) {
  // For "%05.1f" the zero sets zero_pad, then width becomes 5 and precision 1, and the length
  // returned is 6.
  size_t i = pos + 1;
  width = 0, zero_pad = false, precision = -1;
  if (i < pattern.size() && pattern[i] == '0') zero_pad = true, ++i;
  // The bound keeps width at 999 or less, so it cannot overflow. In "%1234d" the loop stops after
  // 123, the 4 is no valid conversion, and the whole is treated as plain text.
  while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9' && width < 100) {
    width = width * 10 + (pattern[i++] - '0');
  }
  if (i < pattern.size() && pattern[i] == '.') {
    ++i;
    // A dot with no digits after it means zero decimals, as in printf.
    precision = 0;
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9' && precision < 30) {
      precision = precision * 10 + (pattern[i++] - '0');
    }
  }
  if (i >= pattern.size()) return 0;
  char c = pattern[i];
  if (c != 's' && c != 'd' && c != 'f') return 0;
  conversion = c;
  return i - pos + 1;
}

}  // namespace

// Replaces placeholders with args in order, while "%%" gives a single percent sign and uses up no
// argument. Surplus arguments are ignored.
std::string fill(std::string_view pattern, const std::vector<FillArg>& args) {
  std::string out;
  size_t next = 0;
  for (size_t pos = 0; pos < pattern.size(); ++pos) {
    char c = pattern[pos];
    if (c != '%') {
      out.push_back(c);
      continue;
    }
    if (pos + 1 < pattern.size() && pattern[pos + 1] == '%') {
      out.push_back('%');
      ++pos;
      continue;
    }
    char conversion;
    int width, precision;
    bool zero_pad;
    size_t length = parse_placeholder(pattern, pos, conversion, width, zero_pad, precision);
    // Only the percent sign is written here; the loop then copies the characters after it as plain
    // text. With one argument, 3, the pattern "%d/%d" gives "3/%d".
    if (length == 0 || next >= args.size()) {
      out.push_back('%');
      continue;
    }
    out += format_arg(args[next++], conversion, width, zero_pad, precision);
    // One less than the length, because the loop's own ++pos takes the last step.
    pos += length - 1;
  }
  return out;
}

// Lists the placeholders as written and in the order fill() would use them, without "%%": "%s:
// %03d%%" gives "%s" and "%03d".
std::vector<std::string> placeholders(std::string_view pattern) {
  std::vector<std::string> out;
  for (size_t pos = 0; pos < pattern.size(); ++pos) {
    if (pattern[pos] != '%') continue;
    if (pos + 1 < pattern.size() && pattern[pos + 1] == '%') {
      ++pos;
      continue;
    }
    char conversion;
    int width, precision;
    bool zero_pad;
    size_t length = parse_placeholder(pattern, pos, conversion, width, zero_pad, precision);
    if (length) {
      out.emplace_back(pattern.substr(pos, length));
      pos += length - 1;
    }
  }
  return out;
}

}  // namespace velmor::text
