#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json_util.h"
#include "engine/ui/rect2.h"

namespace velmor {

// The pure rules of the atelier screen's form and layout: the number fields' ranges, the
// editor payload (the map every editor notification carries, with the form's values written
// in), the route's fuel and time balance line, the template picker's offer, and the sizes of
// the board grid's cells and the palette's tiles.
class EditorForm {
 public:
  EditorForm() = delete;

  struct Range {
    int min = 0, max = 0, step = 1;
  };
  static constexpr Range SIZE_RANGE{3, 15, 1};
  static constexpr Range FUEL_RANGE{0, 3996, 4};  // litres (999 gallons)
  static constexpr Range SECONDS_RANGE{1, 3600, 1};
  static constexpr int LITRES_PER_GALLON = 4;

  // Stored gallons shown as litres, and litres stored as the nearest whole gallons.
  static int litres(int gallons) { return gallons * LITRES_PER_GALLON; }
  static int gallons(double litres);

  // What the form holds when it is built; absent fields are left as the map has them.
  struct Fields {
    std::optional<std::string> name;      // the name field's text (trimmed into the map)
    std::optional<std::string> profile;   // the environment picker's chosen profile
    std::optional<double> fuel_litres;    // initial fuel field
    std::optional<double> refill_litres;  // fuel-can field
    std::optional<double> seconds;        // time-limit field
  };
  // A deep copy of `map` with the fields written in: "name" (trimmed; the map's own name, else
  // "Mapa novo", when there is no field), the environment profile (when given), "initial_fuel"
  // and "fuel_value" in gallons and "seconds". Rows and columns never go in.
  static Json payload(const Json& map, const Fields& fields);

  // The balance line of a payload: the route's steps, the litres available (initial fuel plus
  // the fuel cans on the route) and needed, the surplus or deficit, and the time limit; or the
  // hint to connect A to the destination when the route has fewer than two cells.
  static std::string balance_summary(const Json& payload);

  // The template indices offered: all of them to a developer, otherwise those whose
  // "development_status" is not "DEV"; ascending.
  static std::vector<int> template_indices(const Json& templates, bool developer);
  // "DEV · 03 · Name" / "CAMPANHA · 01 · Name" for the template at `index`.
  static std::string template_label(const Json& templates, int index);

  // The side of a grid cell (logical pixels) for a map on a layout of `layout` size.
  static float grid_cell_side(ui::Vec2 layout, bool mobile, bool landscape, int rows, int cols);
  static int grid_symbol_size(float cell_side);
  static constexpr float DESKTOP_GRID_GAP = 4;
  static constexpr float MOBILE_GRID_GAP = 3;

  struct TileSize {
    float height = 0;
    ui::Vec2 icon{0.0f};  // the icon area (width 0: fills the tile's width)
  };
  static TileSize palette_tile(bool grid_view, bool mobile);
};

}  // namespace velmor
