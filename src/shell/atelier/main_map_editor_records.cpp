/*
 * Turns loosely typed map records into cells and numbers, and cells back into lists. Nearly
 * everything rests on one cell reader, which yields nothing for a malformed value; list readers
 * skip such entries and comparisons treat them as unequal. The functions keep no state, and only
 * the list accessor changes the map it is given. Status texts are translated here as well, when
 * their text is asked for.
 */
#include "main_map_editor_records.h"

#include <limits>

#include "engine/ui/translation_server.h"

namespace velmor {
namespace {

// Out-of-range numbers are rejected, not narrowed: 2147483648 gives nothing instead of wrapping to
// a negative row.
std::optional<int> small_int(const Json& value) {
  auto v = json::as_int(value);
  if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(*v);
}

}  // namespace

std::string EditorText::text() const {
  if (key.empty()) return {};
  // A sentence that counts something ("%d casas") takes the plural form of its first number.
  const auto* count = args.empty() ? nullptr : std::get_if<int64_t>(&args.front());
  std::string pattern = count ? ui::translation_server().translate_plural(key, *count)
                              : ui::translation_server().translate(key);
  return args.empty() ? pattern : text::fill(pattern, args);
}

std::optional<GridCell> EditorRecords::cell(const Json& value) {
  // Further elements are ignored, so [2, 3, 9] reads as row 2, column 3.
  if (!value.is_array() || value.size() < 2) return std::nullopt;
  auto row = small_int(value[0]);
  auto col = small_int(value[1]);
  if (!row || !col) return std::nullopt;
  return GridCell{*row, *col};
}

std::optional<GridCell> EditorRecords::entry_cell(const Json& entry) {
  if (entry.is_object()) {
    auto it = entry.find("at");
    // A record without "at" has no cell; its other fields are not tried.
    return it == entry.end() ? std::nullopt : cell(*it);
  }
  return cell(entry);
}

Json EditorRecords::cell_json(GridCell c) { return Json::array({c.row, c.col}); }

Json EditorRecords::cells_json(const std::vector<GridCell>& cells) {
  Json out = Json::array();
  for (GridCell c : cells) out.push_back(cell_json(c));
  return out;
}

std::vector<GridCell> EditorRecords::cells_of(const Json& list) {
  std::vector<GridCell> out;
  if (!list.is_array()) return out;
  for (const Json& entry : list) {
    if (auto c = cell(entry)) out.push_back(*c);
  }
  return out;
}

bool EditorRecords::same_cell(const Json& value, GridCell c) {
  auto other = cell(value);
  return other && *other == c;
}

// Writes to the map even when the caller only looks, since a missing key is created. The reference
// points into the map, so edits through it change the map directly.
Json& EditorRecords::list(Json& map, std::string_view key) {
  Json& value = map[std::string(key)];
  if (!value.is_array()) value = Json::array();
  return value;
}

int EditorRecords::whole(const Json& map, std::string_view key, int fallback) {
  if (!map.is_object()) return fallback;
  auto it = map.find(key);
  if (it == map.end()) return fallback;
  return small_int(*it).value_or(fallback);
}

bool EditorRecords::in_board(GridCell c, int rows, int cols) {
  return c.row >= 0 && c.row < rows && c.col >= 0 && c.col < cols;
}

bool EditorRecords::is_wall(const Json& map, GridCell c) {
  for (const Json& entry : json::get_array(map, "walls")) {
    if (same_cell(entry, c)) return true;
  }
  return false;
}

std::vector<GridCell> EditorRecords::checkpoint_cells(const Json& map) {
  std::vector<GridCell> out;
  for (const Json& entry : json::get_array(map, "checkpoints")) {
    if (auto c = entry_cell(entry)) out.push_back(*c);
  }
  return out;
}

bool EditorRecords::is_stop(const Json& map, GridCell c) {
  if (map.is_object()) {
    for (const char* key : {"start", "goal"}) {
      auto it = map.find(key);
      if (it != map.end() && same_cell(*it, c)) return true;
    }
  }
  for (GridCell checkpoint : checkpoint_cells(map)) {
    if (checkpoint == c) return true;
  }
  return false;
}

bool EditorRecords::starts_with(std::string_view text, std::string_view prefix) {
  // substr shortens its count to the text, so a text shorter than the prefix simply compares
  // unequal.
  return text.substr(0, prefix.size()) == prefix;
}

bool EditorRecords::ends_with(std::string_view text, std::string_view suffix) {
  // The size test must come first: the unsigned subtraction would wrap and substr would throw.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace velmor
