#pragma once
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace velmor {

// Where the picture of every palette piece lies in the atelier's packaged icon sheet, so the
// palette and the tip chooser can show thumbnails without loading models: square icons of
// SIZE pixels, COLUMNS to a row, counted from the top-left corner. Several tool ids share an
// icon (a house style and the kit house it is drawn with).
class CatalogAtlas {
 public:
  CatalogAtlas() = delete;

  static constexpr int SIZE = 96;
  static constexpr int COLUMNS = 12;
  static constexpr int ICONS = 100;
  static constexpr const char* IMAGE = "assets/brand/atelier_catalog.webp";

  struct Rect {
    int x = 0, y = 0, width = SIZE, height = SIZE;
    bool operator==(const Rect&) const = default;
  };

  // The ids beyond the sheet's own order (CityKit::CATALOG_ICONS) that share an icon.
  static constexpr std::array<std::pair<std::string_view, int>, 21> SHARED = {{
      {"landmark:tree", 26}, {"rock", 29},          {"landmark:chest", 30}, {"building", 32},
      {"building_01", 32},   {"building_04", 33},   {"building_02", 35},    {"building_03", 36},
      {"building_06", 41},   {"building_05", 42},   {"building_07", 44},    {"hedge", 52},
      {"tree_01", 52},       {"tree_03", 53},       {"landmark:well", 53},  {"tree_02", 54},
      {"farm", 54},          {"landmark:crop", 54}, {"farm_01", 55},        {"farm_02", 55},
      {"water", 59},
  }};

  // The icon of a tool id; nullopt for an id without one (the traffic kinds).
  static std::optional<int> index_of(std::string_view tool_id);
  // The square of an icon index in the sheet.
  static Rect rect(int index);
  // How many tool ids have an icon (121).
  static int piece_count();
};

}  // namespace velmor
