/*
 * Reads grid size, cells and wall styles out of level JSON, places cells in the board's frame and
 * looks up how pickups appear. Malformed cells become an empty optional, which the list searches
 * here pass over, so one bad entry does not stop a search.
 */
#include "presentation/board/board_geometry.h"

#include <cmath>
#include <limits>

namespace velmor::board {

namespace {

int grid_size(const Json& level, std::string_view key) {
  return static_cast<int>(json::get_int(level, key, DEFAULT_GRID_SIZE));
}

std::optional<int> cell_part(const Json& v) {
  if (!v.is_number()) return std::nullopt;
  double d = v.get<double>();
  // Checked before the cast, since converting a non-finite or too large double to int is
  // undefined. In range, 2.9 becomes 2 and -0.5 becomes 0.
  if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<int>::max())) {
    return std::nullopt;
  }
  return static_cast<int>(d);  // cut toward zero
}

}  // namespace

int level_rows(const Json& level) { return grid_size(level, "rows"); }
int level_cols(const Json& level) { return grid_size(level, "cols"); }

glm::vec3 world(const Json& level, GridCell c) {
  // Doubles keep the half step of even grids: with 4 columns, column 0 lies at -1.5 spacings; with
  // 5 it lies at -2 and column 2 at 0. Cells outside the grid are placed too, without a check.
  const double rows = level_rows(level), cols = level_cols(level);
  const double x = (c.col - (cols - 1.0) / 2.0) * TILE_CENTER_SPACING;
  const double z = (c.row - (rows - 1.0) / 2.0) * TILE_CENTER_SPACING;
  return {float(x), 0.0f, float(z)};
}

std::optional<GridCell> cell(const Json& value) {
  if (!value.is_array() || value.size() != 2) return std::nullopt;
  auto row = cell_part(value[0]);
  auto col = cell_part(value[1]);
  if (!row || !col) return std::nullopt;
  return GridCell{*row, *col};
}

bool has_cell(const Json& cells, GridCell target) {
  if (!cells.is_array()) return false;
  for (const Json& v : cells) {
    if (auto c = cell(v); c && *c == target) return true;
  }
  return false;
}

std::string wall_style(const Json& level, GridCell c) {
  for (const Json& entry : json::get_array(level, "wall_styles")) {
    if (!entry.is_object()) continue;
    auto at = entry.find("at");
    // A malformed anchor gives an empty optional, which never equals a cell, so the entry is
    // skipped.
    if (at == entry.end() || cell(*at) != c) continue;
    std::string style = json::get_text(entry, "style");
    return style.empty() ? "building" : style;
  }
  return "building";
}

std::string name_part(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch == '/' || ch == ':') ch = '_';
  }
  return out;
}

namespace {

struct PickupLook {
  std::string_view kind;
  uint32_t color;
  std::string_view mark;
};

constexpr PickupLook PICKUP_LOOKS[] = {
    {"fuel", 0xFF8A1F, "G"},          {"coins", 0xFF5BA7, "★"},
    {"collectible", 0xFF5BA7, "★"},   {"extra_run", 0x8B5CF6, "+1"},
    {"clock", 0xB8E63B, "T"},         {"shield", 0x7CC8FF, "+"},
    {"obstacle_pass", 0xD5DBE3, "P"}, {"multiplier", 0xFFD23F, "2x"},
    {"trap", 0xE5484D, "⚠"},          {"oil", 0xE5484D, "!"},
    {"score_penalty", 0xE5484D, "!"}, {"fuel_drain", 0xE5484D, "!"},
    {"time_penalty", 0xE5484D, "!"},  {"move_limit", 0xE5484D, "!"},
};
constexpr PickupLook OTHER_PICKUP = {"", 0xFF5BA7, "!"};

// Kinds missing from the table share OTHER_PICKUP. The returned reference points at constant data
// and stays valid.
const PickupLook& pickup_look(std::string_view kind) {
  for (const PickupLook& look : PICKUP_LOOKS) {
    if (look.kind == kind) return look;
  }
  return OTHER_PICKUP;
}

}  // namespace

Color pickup_color(std::string_view kind) { return Color::from_rgb24(pickup_look(kind).color); }
std::string pickup_mark(std::string_view kind) { return std::string(pickup_look(kind).mark); }

}  // namespace velmor::board
