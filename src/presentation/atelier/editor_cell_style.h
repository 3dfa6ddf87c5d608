#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "domain/grid_cell.h"
#include "engine/core/color.h"
#include "engine/core/json_util.h"

namespace velmor {

// What a cell of the editor's board grid shows: one symbol and one fill colour for what the
// cell holds in an editor map record. Both read the map in the same fixed order and stop at the
// first content that matches, so the symbol and the colour always describe the same thing.
// Maps come from files and the screen, so every reader skips what it cannot read.
class VelmorEditorCellStyle {
 public:
  VelmorEditorCellStyle() = delete;

  // The wall styles that always occupy two cells.
  static constexpr std::array<std::string_view, 2> TWO_SLOT_WALLS = {"farm_01", "farm_02"};

  struct Look {
    std::string symbol;
    std::string color;  // "#rrggbb"
  };

  static Look look(const Json& map_data, int row, int col);
  static std::string symbol(const Json& map_data, int row, int col) {
    return look(map_data, row, col).symbol;
  }
  static Color color(const Json& map_data, int row, int col);

  // A cell of a list entry: the "at" of a record, else the entry itself.
  static std::optional<GridCell> entry_cell(const Json& entry);
};

}  // namespace velmor
