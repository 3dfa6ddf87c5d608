#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/core/json_util.h"
#include "engine/ui/control.h"

namespace velmor {

// A small mosaic of a map's grid: one coloured square per cell, where the start, the stops,
// the destination and the pickups stand out from the plain road cells. It reads the level
// record once in `configure` and keeps only what it draws.
class VelmorMapRoutePreview : public ui::Control {
 public:
  static constexpr Color BACKGROUND = Color::from_rgb24(0x0D282B);
  static constexpr Color GRID = Color::from_rgb24(0x26383B);
  static constexpr Color START = Color::from_rgb24(0x48D0B8);
  static constexpr Color CHECKPOINT = Color::from_rgb24(0xF2A365);
  static constexpr Color GOAL = Color::from_rgb24(0xFF9878);
  static constexpr Color COLLECTIBLE = Color::from_rgb24(0xE4CE68);
  static constexpr Color EXTRA_RUN = Color::from_rgb24(0xB88AF5);
  static constexpr Color RESOURCE = Color::from_rgb24(0x60C9A0);
  static constexpr Color TRAP = Color::from_rgb24(0xDB6868);
  // Pixels between neighbouring cells.
  static constexpr float GAP = 2.0f;
  static constexpr float MIN_WIDTH = 10.0f;
  static constexpr float MIN_HEIGHT = 64.0f;

  explicit VelmorMapRoutePreview(std::string name = "MapRoutePreview");

  // Reads the grid size, start, destination, stops and pickups of a level record.
  void configure(const Json& level);
  // The record listed at least one stop (usable or not).
  bool has_checkpoints() const { return _has_checkpoints; }

  int rows() const { return _rows; }
  int cols() const { return _cols; }
  // A cell's colour: the destination, then a stop, then the start, then a pickup, else plain.
  Color cell_color(int row, int col) const;
  // Where the cell of row `row` and column `col` lies in a control of `size`.
  ui::Rect2 cell_rect(int row, int col, ui::Vec2 size) const;
  // The legend colour of a pickup kind.
  static Color pickup_color(const std::string& kind);
  // "%d,%d" of a cell's whole row and column; nothing for a value without two numbers.
  static std::optional<std::string> cell_key(const Json& cell);

  void draw(ui::Canvas& canvas) override;

 private:
  static std::string key_of(int row, int col);

  int _rows = 5;
  int _cols = 5;
  std::map<std::string, Color> _pickups;
  std::optional<std::string> _start;
  std::optional<std::string> _goal;
  std::set<std::string> _checkpoints;
  bool _has_checkpoints = false;
};

}  // namespace velmor
