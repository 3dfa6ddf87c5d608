/*
 * Matches a typed query against shown names and sizes the palette grid. Both sides must go through
 * fold first, because search_folded and fuzzy compare characters as they stand. Plain matching is
 * tried first, and the edit-distance pass runs only when it finds nothing.
 */
#include "presentation/atelier/editor_catalog_search.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/text_util.h"

namespace velmor {
namespace {

char32_t lower(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  // Latin-1's capitals (but the multiplication sign) sit 32 below their small letters.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x152) return 0x153;  // Œ
  if (c == 0x178) return 0xFF;   // Ÿ
  return c;
}

// Expects a character already lowered, since the table holds small letters only. An empty result
// means the character has no fold and is kept.
std::u32string_view plain_of(char32_t c) {
  static const std::pair<std::u32string_view, std::u32string_view> FOLDS[] = {
      {U"àáâãäå", U"a"}, {U"èéêë", U"e"}, {U"ìíîï", U"i"}, {U"òóôõö", U"o"}, {U"ùúûü", U"u"},
      {U"ç", U"c"},      {U"ñ", U"n"},    {U"œ", U"oe"},   {U"æ", U"ae"},    {U"ýÿ", U"y"},
  };
  for (const auto& [from, to] : FOLDS)
    if (from.find(c) != std::u32string_view::npos) return to;
  return {};
}

bool is_space(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; }

// The smallest number of edits that turn the query into some stretch of the name.
int substring_distance(const std::u32string& name, const std::u32string& query) {
  // prev[j] holds the fewest edits between the query's first j characters and a stretch ending at
  // the previous name character, so two rows are enough.
  std::vector<int> prev(query.size() + 1), cur(query.size() + 1);
  for (size_t j = 0; j <= query.size(); ++j) prev[j] = static_cast<int>(j);
  int best = prev[query.size()];
  for (size_t i = 1; i <= name.size(); ++i) {
    cur[0] = 0;  // a stretch may begin anywhere
    for (size_t j = 1; j <= query.size(); ++j) {
      int substitute = prev[j - 1] + (name[i - 1] == query[j - 1] ? 0 : 1);
      cur[j] = std::min({substitute, prev[j] + 1, cur[j - 1] + 1});
    }
    // Taking the minimum after every name character lets the stretch end anywhere. The query
    // "hose" against "old house" gives 1, for the missing u.
    best = std::min(best, cur[query.size()]);
    std::swap(prev, cur);
  }
  return best;
}

}  // namespace

std::string EditorCatalogSearch::fold(std::string_view text) {
  std::u32string folded;
  for (char32_t c : text::utf8_decode(text)) {
    c = lower(c);
    // Dropping combining marks makes an e followed by a separate accent fold to the same "e" as
    // the single character é.
    if (c >= 0x300 && c <= 0x36F) continue;
    if (std::u32string_view plain = plain_of(c); !plain.empty()) {
      folded += plain;
    } else {
      folded += is_space(c) ? U' ' : c;
    }
  }
  // Rebuilds the text word by word, which also trims both ends. Text made only of spaces becomes
  // empty, and search_folded takes that as no query.
  std::u32string joined;
  for (size_t i = 0; i < folded.size();) {
    while (i < folded.size() && folded[i] == U' ') ++i;
    size_t start = i;
    while (i < folded.size() && folded[i] != U' ') ++i;
    if (i > start) {
      if (!joined.empty()) joined += U' ';
      joined += folded.substr(start, i - start);
    }
  }
  return text::utf8_encode(joined);
}

std::vector<size_t> EditorCatalogSearch::fuzzy(const std::vector<std::string>& names,
                                               const std::string& query, int misses, size_t limit) {
  std::u32string wanted = text::utf8_decode(query);
  std::vector<std::pair<int, size_t>> found;
  for (size_t i = 0; i < names.size(); ++i) {
    int distance = substring_distance(text::utf8_decode(names[i]), wanted);
    if (distance <= misses) found.emplace_back(distance, i);
  }
  // The sort must be stable so that names at equal distance stay in list order. It also has to
  // precede the limit, or closer names late in the list would be lost.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<size_t> out;
  for (const auto& [distance, index] : found) {
    if (out.size() >= limit) break;
    out.push_back(index);
  }
  return out;
}

std::vector<std::string> EditorCatalogSearch::search_folded(const std::vector<std::string>& ids,
                                                            const std::vector<std::string>& names,
                                                            const std::string& query) {
  if (query.empty()) return ids;
  std::vector<std::string> exact, prefix, contains;
  for (size_t i = 0; i < ids.size() && i < names.size(); ++i) {
    const std::string& name = names[i];
    if (name == query) {
      exact.push_back(ids[i]);
    } else if (name.rfind(query, 0) == 0) {
      prefix.push_back(ids[i]);
    } else if (name.find(query) != std::string::npos) {
      contains.push_back(ids[i]);
    }
  }
  std::vector<std::string> out = std::move(exact);
  out.insert(out.end(), prefix.begin(), prefix.end());
  out.insert(out.end(), contains.begin(), contains.end());
  // Length is counted in characters, not bytes. The minimum matters because one permitted edit
  // would let a one-letter query match every name.
  if (!out.empty() || text::utf8_length(query) < FUZZY_MIN_LENGTH) return out;
  // fuzzy scans all the names, so a position past the end of a shorter id list is skipped.
  for (size_t index : fuzzy(names, query, FUZZY_MISSES, FUZZY_RESULTS))
    if (index < ids.size()) out.push_back(ids[index]);
  return out;
}

int EditorCatalogSearch::grid_columns(float width, bool mobile, bool landscape, bool grid_view) {
  if (!grid_view) return 1;
  // A portrait mobile width of 400 gives a drawer of 380, and 352 / 101 rounds down to 3 columns.
  // Very narrow layouts still get 2.
  float drawer = width * (mobile ? (landscape ? 0.43f : 0.95f) : 0.27f);
  int columns = static_cast<int>(std::floor((drawer - 28.0f) / 101.0f));
  return std::clamp(columns, 2, 4);
}

}  // namespace velmor
