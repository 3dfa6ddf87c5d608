#pragma once
// Readers and writers over editor map records (level records as the atelier keeps them). Maps
// reach the editor from the screen, from files and from the server, so every reader takes a
// default for a missing or wrongly typed value and never throws.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/grid_cell.h"
#include "engine/core/json_util.h"
#include "engine/core/text_util.h"

namespace velmor {

// A status-line text: a translation key (a Portuguese source sentence) and the values that fill
// its placeholders. The key is translated first and filled afterwards.
struct EditorText {
  std::string key;
  std::vector<text::FillArg> args;

  bool empty() const { return key.empty(); }
  // The translated, filled text.
  std::string text() const;

  // Every status-line key goes through one of these two, so the translation checker finds it.
  static EditorText message(std::string key, std::vector<text::FillArg> args = {}) {
    return EditorText{std::move(key), std::move(args)};
  }
  static std::string tr(std::string key, std::vector<text::FillArg> args = {}) {
    return message(std::move(key), std::move(args)).text();
  }
};

class EditorRecords {
 public:
  // A cell: a list of at least two elements whose first two are whole numbers (3.0 counts as 3).
  static std::optional<GridCell> cell(const Json& value);
  // The cell of a list entry: the "at" of a record, else the entry itself.
  static std::optional<GridCell> entry_cell(const Json& entry);
  static Json cell_json(GridCell cell);
  static Json cells_json(const std::vector<GridCell>& cells);
  // The cells of a list, skipping entries that are not cells.
  static std::vector<GridCell> cells_of(const Json& list);
  static bool same_cell(const Json& value, GridCell cell);

  // The list under key, replaced by an empty list first when absent or of another type.
  static Json& list(Json& map, std::string_view key);
  // A whole-number field within int range, else the fallback.
  static int whole(const Json& map, std::string_view key, int fallback);
  static bool in_board(GridCell cell, int rows, int cols);

  // True for anything but a non-empty record: the editor then has no map.
  static bool empty_map(const Json& map) { return !map.is_object() || map.empty(); }
  static bool is_wall(const Json& map, GridCell cell);
  // Cells of every checkpoint (plain cells or records with "at"), in list order.
  static std::vector<GridCell> checkpoint_cells(const Json& map);
  // The start, the goal or a checkpoint.
  static bool is_stop(const Json& map, GridCell cell);
  static bool starts_with(std::string_view text, std::string_view prefix);
  static bool ends_with(std::string_view text, std::string_view suffix);
};

}  // namespace velmor
