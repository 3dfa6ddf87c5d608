/*
 * Turns one cell of an editor map record into a symbol and a fill colour. look() tests the kinds
 * of content in a fixed order and returns at the first hit, so a cell holding several things shows
 * the earliest of them. The helpers above it read JSON leniently: a missing key, a wrong type or a
 * malformed cell counts as no match. color() goes through look() as well, which keeps the fill in
 * step with the symbol.
 */
#include "presentation/atelier/editor_cell_style.h"

#include <algorithm>

namespace velmor {
namespace {

using Look = VelmorEditorCellStyle::Look;

// Repeated as a number in color(), as the fallback there; change both together.
constexpr const char* PLAIN = "#455f60";
constexpr const char* HOUSE = "#b47c54";

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}
// The size check comes first because the subtraction would wrap round for a text shorter than the
// suffix, and substr would then throw.
bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Reads [row, col]. Further elements are ignored, so [3, 5, 9] gives row 3, column 5; fewer than
// two, or a coordinate without an integer value, gives nothing.
std::optional<GridCell> plain_cell(const Json& value) {
  if (!value.is_array() || value.size() < 2) return std::nullopt;
  auto row = json::as_int(value[0]);
  auto col = json::as_int(value[1]);
  if (!row || !col) return std::nullopt;
  return GridCell{static_cast<int>(*row), static_cast<int>(*col)};
}

// Returns a reference into `map`, which must outlive its use, or to one shared empty array. That
// array is static so the reference stays valid after the return and callers can loop without
// checking.
const Json& list_of(const Json& map, const char* key) {
  static const Json empty = Json::array();
  auto it = map.find(key);
  return it != map.end() && it->is_array() ? *it : empty;
}

// An unreadable value yields an empty optional, which never equals a cell, so bad data simply
// fails to match.
bool is_cell(const Json& map, const char* key, GridCell cell) {
  auto it = map.find(key);
  return it != map.end() && plain_cell(*it) == cell;
}

// The first entry of a list whose cell is `cell`, or null.
const Json* entry_at(const Json& map, const char* key, GridCell cell) {
  for (const Json& entry : list_of(map, key))
    if (VelmorEditorCellStyle::entry_cell(entry) == cell) return &entry;
  return nullptr;
}

// Any one of three signs is enough: a footprint of more than one cell, a style in TWO_SLOT_WALLS,
// or a style path containing "Tiles_2x1/".
bool multi_cell(const Json& entry) {
  if (list_of(entry, "footprint").size() > 1) return true;
  std::string style = json::get_text(entry, "style");
  const auto& two = VelmorEditorCellStyle::TWO_SLOT_WALLS;
  return std::find(two.begin(), two.end(), style) != two.end() ||
         style.find("Tiles_2x1/") != std::string::npos;
}

std::string biome_color(std::string_view style) {
  if (starts_with(style, "biome:neve/")) return "#567788";
  if (starts_with(style, "biome:campo/")) return "#89714C";
  if (starts_with(style, "biome:vila/")) return "#776E53";
  return HOUSE;
}

// Every "biome:" style returns inside the first branch. Below it the order matters: the Agua
// prefix has to be tested before the wider 03_Paisagem one, or water would show as trees.
Look wall_look(std::string_view style) {
  if (starts_with(style, "biome:")) {
    std::string color = biome_color(style);
    if (ends_with(style, "/terreno.glb")) return {"\u25aa", color};
    if (ends_with(style, "/bosque.glb")) return {"\u2663", color};
    if (ends_with(style, "/marco.glb")) return {"\u2691", color};
    if (ends_with(style, "/obstaculo.glb")) return {"\u25b2", color};
    return {"\u2302", color};
  }
  if (starts_with(style, "city:03_Paisagem/Agua/")) return {"\u2248", "#328c9b"};
  if (starts_with(style, "city:03_Paisagem/")) return {"\u2663", "#36764d"};
  if (style == "hedge" || starts_with(style, "tree_")) return {"\u2663", "#36764d"};
  if (style == "water") return {"\u2248", "#328c9b"};
  if (style == "rock") return {"\u25b2", "#707b7b"};
  if (style == "farm" || starts_with(style, "farm_")) return {"\u2691", "#92704b"};
  return {"\u2302", HOUSE};
}

Look pickup_look(std::string_view kind) {
  if (kind == "fuel") return {"\u26fd", "#37a982"};
  if (kind == "coins" || kind == "collectible") return {"\u2605", "#c89f3d"};
  if (kind == "extra_run") return {"+1", "#ab83df"};
  if (kind == "trap") return {"\u26a0", "#db6868"};
  if (kind == "hole" || kind == "oil" || kind == "barricade") return {"\u26a0", "#ab893f"};
  if (kind == "shield") return {"+", "#5286be"};
  if (kind == "clock") return {"\u25f7", "#5ba7c3"};
  if (kind == "multiplier")
    return {
        "\u00d7"
        "2",
        "#d7aa4c"};
  if (kind == "obstacle_pass") return {"P", "#64bd91"};
  return {"\u25c9", "#ab893f"};
}

}  // namespace

std::optional<GridCell> VelmorEditorCellStyle::entry_cell(const Json& entry) {
  if (entry.is_object()) {
    auto at = entry.find("at");
    return at == entry.end() ? std::nullopt : plain_cell(*at);
  }
  return plain_cell(entry);
}

// The order of the tests is the display priority: start, checkpoints, goal, walls, landmarks,
// pickups, road features, road finishes, then the plain dot.
Look VelmorEditorCellStyle::look(const Json& map, int row, int col) {
  if (!map.is_object()) return {"\u00b7", PLAIN};
  const GridCell cell{row, col};
  if (is_cell(map, "start", cell)) return {"A", "#45b7a4"};
  const Json& checkpoints = list_of(map, "checkpoints");
  for (const Json& entry : checkpoints)
    if (entry_cell(entry) == cell) return {"B", "#e9a36a"};
  // The goal's letter follows the checkpoints: A then B without any, A, B then C with them.
  // Several checkpoints all show B.
  if (is_cell(map, "goal", cell)) return {checkpoints.empty() ? "B" : "C", "#f28f67"};
  const Json& styles = list_of(map, "wall_styles");
  // Multi-cell walls get their own pass before the ordinary styles, so that their second cell is
  // marked too. With "at" [2, 3] and footprint [[2, 3], [2, 4]], cell (2, 3) shows the flag and
  // (2, 4) the arrow.
  for (const Json& entry : styles) {
    if (!entry.is_object() || !multi_cell(entry)) continue;
    const bool anchor = entry_cell(entry) == cell;
    bool covered = anchor;
    for (const Json& part : list_of(entry, "footprint"))
      covered = covered || plain_cell(part) == cell;
    if (covered)
      return anchor ? Look{"\u2691\u00d7" "2", "#92704b"} : Look{"\u2194", "#755b40"};
  }
  // Styled walls are looked up before the bare "walls" list, so a cell present in both shows its
  // style.
  for (const Json& entry : styles) {
    if (entry.is_object() && entry_cell(entry) == cell)
      return wall_look(json::get_text(entry, "style", "building"));
  }
  if (entry_at(map, "walls", cell)) return {"\u2302", HOUSE};
  if (entry_at(map, "landmarks", cell)) return {"\u2605", "#61718f"};
  if (const Json* pickup = entry_at(map, "pickups", cell)) {
    return pickup_look(pickup->is_object() ? json::get_text(*pickup, "kind") : "");
  }
  if (const Json* feature = entry_at(map, "road_features", cell)) {
    std::string kind = feature->is_object() ? json::get_text(*feature, "kind") : "";
    return {kind == "crosswalk" ? "\u25a4" : "\u271a", PLAIN};
  }
  if (const Json* finish = entry_at(map, "road_finishes", cell)) {
    std::string kind = finish->is_object() ? json::get_text(*finish, "kind") : "";
    return {kind == "worn" ? "\u25a7" : "\u2550", PLAIN};
  }
  return {"\u00b7", PLAIN};
}

Color VelmorEditorCellStyle::color(const Json& map, int row, int col) {
  return Color::from_hex(look(map, row, col).color).value_or(Color::from_rgb24(0x455F60));
}

}  // namespace velmor
