#pragma once
// A board cell (row grows southward, column eastward) or a unit move between cells.

#include <compare>

namespace velmor {

struct GridCell {
  int row = 0;
  int col = 0;

  constexpr GridCell operator+(GridCell o) const { return {row + o.row, col + o.col}; }
  constexpr GridCell operator-(GridCell o) const { return {row - o.row, col - o.col}; }
  constexpr bool is_zero() const { return row == 0 && col == 0; }
  constexpr bool operator==(const GridCell&) const = default;
  constexpr auto operator<=>(const GridCell&) const = default;
};

}  // namespace velmor
