/*
 * Paints a level's grid as coloured rectangles that fill the control. `configure` reduces the
 * level record to sets and maps keyed by "row,column" text, and `draw` asks `cell_color` and
 * `cell_rect` for each cell. Both sides build their keys with `key_of`, which is what makes the
 * lookups match.
 */
#include "presentation/result/map_route_preview.h"

#include <algorithm>
#include <cstdio>

namespace velmor {

using namespace velmor::ui;

VelmorMapRoutePreview::VelmorMapRoutePreview(std::string name) : Control(std::move(name)) {
  set_mouse_filter(MouseFilter::IGNORE);
}

std::string VelmorMapRoutePreview::key_of(int row, int col) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d,%d", row, col);
  return buffer;
}

std::optional<std::string> VelmorMapRoutePreview::cell_key(const Json& cell) {
  if (!cell.is_array() || cell.size() < 2 || !cell[0].is_number() || !cell[1].is_number())
    return std::nullopt;
  // Whole cells: a fraction is cut toward zero, as the level catalogue does.
  auto whole = [](const Json& v) {
    double d = v.get<double>();
    // Keeps the value inside the range of int before the cast, which is undefined outside it. 2.7
    // becomes 2, and -0.5 becomes 0.
    d = std::clamp(d, -1e9, 1e9);
    return static_cast<int>(d);
  };
  return key_of(whole(cell[0]), whole(cell[1]));
}

Color VelmorMapRoutePreview::pickup_color(const std::string& kind) {
  if (kind == "collectible" || kind == "coins") return COLLECTIBLE;
  if (kind == "extra_run") return EXTRA_RUN;
  if (kind == "trap") return TRAP;
  return RESOURCE;
}

void VelmorMapRoutePreview::configure(const Json& level) {
  const Json& record = level.is_object() ? level : Json::object();
  // At least 1, so `cell_rect` never divides by zero; the upper bound limits the work in `draw`.
  _rows = static_cast<int>(std::clamp<int64_t>(json::get_int(record, "rows", 5), 1, 4096));
  _cols = static_cast<int>(std::clamp<int64_t>(json::get_int(record, "cols", 5), 1, 4096));

  _pickups.clear();
  for (const Json& p : json::get_array(record, "pickups")) {
    if (!p.is_object() || !p.contains("at")) continue;
    // Cells without two numbers are skipped, and a later pickup on the same cell replaces the
    // earlier one.
    if (auto key = cell_key(p["at"])) _pickups[*key] = pickup_color(json::get_text(p, "kind"));
  }
  _start = record.contains("start") ? cell_key(record["start"]) : std::nullopt;
  _goal = record.contains("goal") ? cell_key(record["goal"]) : std::nullopt;

  _checkpoints.clear();
  const Json& stops = json::get_array(record, "checkpoints");
  _has_checkpoints = !stops.empty();
  for (const Json& stop : stops) {
    // A stop may be an object with "at" or the bare cell itself.
    const Json& cell = stop.is_object() && stop.contains("at") ? stop["at"] : stop;
    if (auto key = cell_key(cell)) _checkpoints.insert(*key);
  }

  set_custom_minimum_size(Vec2(MIN_WIDTH, MIN_HEIGHT));
  queue_redraw();
}

Color VelmorMapRoutePreview::cell_color(int row, int col) const {
  const std::string key = key_of(row, col);
  if (_goal && *_goal == key) return GOAL;
  if (_checkpoints.count(key)) return CHECKPOINT;
  if (_start && *_start == key) return START;
  if (auto it = _pickups.find(key); it != _pickups.end()) return it->second;
  return GRID;
}

Rect2 VelmorMapRoutePreview::cell_rect(int row, int col, Vec2 size) const {
  // The gaps are taken off first: 5 columns in 108 pixels leave 100, so cells are 20 wide and
  // column 1 starts at 22.
  float w = (size.x - GAP * static_cast<float>(_cols - 1)) / static_cast<float>(_cols);
  float h = (size.y - GAP * static_cast<float>(_rows - 1)) / static_cast<float>(_rows);
  return Rect2(static_cast<float>(col) * (w + GAP), static_cast<float>(row) * (h + GAP), w, h);
}

void VelmorMapRoutePreview::draw(Canvas& canvas) {
  const Rect2 area = global_rect();
  canvas.draw_rect(area, BACKGROUND);
  for (int r = 0; r < _rows; ++r)
    for (int c = 0; c < _cols; ++c) {
      Rect2 cell = cell_rect(r, c, area.size);
      cell.position += area.position;
      // In a small control the gaps can use up all the space: 6 columns in 10 pixels leave a width
      // of 0.
      if (cell.has_area()) canvas.draw_rect(cell, cell_color(r, c));
    }
}

}  // namespace velmor
