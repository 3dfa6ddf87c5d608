#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// The palette's search: a query narrows a category to the pieces whose shown names match it,
// ignoring case, accents and extra spaces, best matches first; when nothing contains the query
// a fuzzy pass forgives one typo. Also the palette's column count for the drawer's width.
class EditorCatalogSearch {
 public:
  EditorCatalogSearch() = delete;

  static constexpr int MAX_QUERY = 64;
  // The fuzzy pass runs only for queries this long or longer.
  static constexpr size_t FUZZY_MIN_LENGTH = 4;
  static constexpr int FUZZY_MISSES = 1;
  static constexpr size_t FUZZY_RESULTS = 12;

  // Lower case, accents folded to plain letters, combining marks dropped, spaces collapsed.
  static std::string fold(std::string_view text);

  // The matches among `tool_ids` (a category in palette order) for `query`: exact names, then
  // names that begin with it, then names that contain it, each in palette order; when that is
  // empty and the folded query has at least four characters, the fuzzy matches. `label` gives
  // the shown name of a tool id.
  template <typename Label>
  static std::vector<std::string> search(const std::vector<std::string>& tool_ids,
                                         std::string_view query, const Label& label) {
    std::vector<std::string> names;
    names.reserve(tool_ids.size());
    for (const std::string& id : tool_ids) names.push_back(fold(label(id)));
    return search_folded(tool_ids, names, fold(query));
  }
  static std::vector<std::string> search_folded(const std::vector<std::string>& tool_ids,
                                                const std::vector<std::string>& folded_names,
                                                const std::string& folded_query);

  // A matcher that tolerates `misses` edits between the query and some stretch of a name:
  // the positions of the matching names, closest first (then in list order), at most
  // `limit` of them.
  static std::vector<size_t> fuzzy(const std::vector<std::string>& folded_names,
                                   const std::string& folded_query, int misses, size_t limit);

  // The palette's columns: one in list view; in grid view the whole part of
  // (drawer - 28) / 101, kept to 2..4, where the drawer is 0.27 of the layout width on the
  // desktop layout and 0.43 (landscape) or 0.95 (portrait) of it on the mobile layout.
  static int grid_columns(float layout_width, bool mobile, bool landscape, bool grid_view);
};

}  // namespace velmor
