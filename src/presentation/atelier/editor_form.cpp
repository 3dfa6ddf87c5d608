/*
 * Turns the form's values into a map, and a map into text and sizes for the screen, without
 * keeping any state. payload() writes fuel in gallons; balance_summary() reads the same keys back
 * and reckons in litres, so a change of unit must reach both. The template methods share one
 * numbering, the positions in the full template array.
 */
#include "presentation/atelier/editor_form.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "domain/biome_profiles.h"
#include "domain/grid_cell.h"
#include "engine/core/text_util.h"
#include "engine/ui/translation_server.h"
#include "presentation/atelier/editor_cell_style.h"

namespace velmor {
namespace {

// A whole amount of a record, else the fallback (the fuel fields are whole gallons).
int64_t amount(const Json& record, const char* key, int64_t fallback) {
  // A missing or non-numeric entry gives the fallback. Halves round away from zero, so 2.5 is read
  // as 3.
  auto it = record.find(key);
  if (it == record.end() || !it->is_number()) return fallback;
  return static_cast<int64_t>(std::llround(it->get<double>()));
}

std::string filled(const char* key, std::vector<text::FillArg> args) {
  return text::fill(ui::tr(key), args);
}

}  // namespace

int EditorForm::gallons(double litres) {
  // The division is done in doubles and then rounded: 9 litres give 2 gallons (2.25), 10 litres
  // give 3 (2.5).
  return static_cast<int>(std::lround(litres / LITRES_PER_GALLON));
}

Json EditorForm::payload(const Json& map, const Fields& fields) {
  // Anything but an object is replaced by an empty one, since the writes by key below need an
  // object.
  Json copy = map.is_object() ? map : Json::object();
  if (fields.name) {
    copy["name"] = text::trim(*fields.name);
  } else {
    std::string name = json::get_text(copy, "name");
    copy["name"] = name.empty() ? std::string("Mapa novo") : name;
  }
  if (fields.profile) BiomeProfiles::select_profile(copy, *fields.profile);
  if (fields.fuel_litres) copy["initial_fuel"] = gallons(*fields.fuel_litres);
  if (fields.refill_litres) copy["fuel_value"] = gallons(*fields.refill_litres);
  if (fields.seconds) copy["seconds"] = static_cast<int64_t>(std::llround(*fields.seconds));
  return copy;
}

std::string EditorForm::balance_summary(const Json& payload) {
  const Json& route = json::get_array(payload, "route");
  int64_t seconds = amount(payload, "seconds", 90);
  if (route.size() < 2) {
    return filled("Liga A ao destino para calcular o consumo da rota. Cronómetro: %d s.",
                  {seconds});
  }
  std::set<GridCell> on_route;
  // Cells that cannot be read are left out of the set but still count in route.size(). Being a
  // set, it counts a can once even where the route crosses its cell twice.
  for (const Json& cell : route)
    if (auto c = VelmorEditorCellStyle::entry_cell(cell)) on_route.insert(*c);
  int64_t available = amount(payload, "initial_fuel", 5);
  const int64_t can = amount(payload, "fuel_value", 1);
  for (const Json& pickup : json::get_array(payload, "pickups")) {
    if (!pickup.is_object() || json::get_text(pickup, "kind") != "fuel") continue;
    auto at = VelmorEditorCellStyle::entry_cell(pickup);
    if (!at || !on_route.count(*at)) continue;
    int64_t value = amount(pickup, "value", 0);
    // A can without a positive value of its own is worth the map's "fuel_value".
    available += value > 0 ? value : can;
  }
  // Each step costs one litre, which is why `steps` also serves as the litres needed below. A
  // route of 13 cells has 12 steps; 2 gallons plus a 1-gallon can give 12 litres, a surplus of 0.
  const int64_t steps = static_cast<int64_t>(route.size()) - 1;
  const int64_t litres = available * LITRES_PER_GALLON;
  const int64_t surplus = litres - steps;
  std::string balance = surplus >= 0 ? filled("FUEL_EDITOR_SURPLUS", {surplus})
                                     : filled("FUEL_EDITOR_DEFICIT", {-surplus});
  return filled("FUEL_EDITOR_ROUTE", {steps, litres, steps, balance, seconds});
}

std::vector<int> EditorForm::template_indices(const Json& templates, bool developer) {
  std::vector<int> out;
  if (!templates.is_array()) return out;
  for (size_t i = 0; i < templates.size(); ++i) {
    // The positions are those in the full array, not in the filtered list, so they can go straight
    // to template_label().
    if (developer || json::get_text(templates[i], "development_status") != "DEV")
      out.push_back(static_cast<int>(i));
  }
  return out;
}

std::string EditorForm::template_label(const Json& templates, int index) {
  // `index` must be a position in `templates`; a negative one becomes a huge size_t in the cast.
  const Json& level = templates.at(static_cast<size_t>(index));
  bool dev = json::get_text(level, "development_status") == "DEV";
  std::string title = json::get_text(level, "name");
  if (title.empty()) title = json::get_text(level, "id");
  if (title.empty()) title = ui::tr("Fase");
  return text::fill("%s · %02d · %s",
                    {std::string(dev ? "DEV" : ui::tr("CAMPANHA")), int64_t{index + 1}, title});
}

float EditorForm::grid_cell_side(ui::Vec2 layout, bool mobile, bool landscape, int rows, int cols) {
  float width = 0, height = 0;
  if (!mobile) {
    width = layout.x * 0.245f - 30;
    height = layout.y * 0.52f - 70;
  } else if (landscape) {
    width = layout.x * 0.48f - 30;
    height = layout.y * 0.985f - 236;
  } else {
    width = layout.x * 0.9f - 30;
    height = layout.y * 0.55f - 236;
  }
  // The gaps of 3 come off before the division, and max(1, ...) avoids dividing by zero. On a
  // 1280x720 desktop with 10 columns the width is 283.6, so a cell gets (283.6 - 27) / 10 = 25.66.
  float width_share =
      (width - static_cast<float>(cols - 1) * 3) / static_cast<float>(std::max(1, cols));
  float height_share =
      (height - static_cast<float>(rows - 1) * 3) / static_cast<float>(std::max(1, rows));
  // The lower limit wins over fitting: a mobile share of 30.3 is raised to 44, and the grid then
  // outgrows its area.
  return std::clamp(std::min(width_share, height_share), mobile ? 44.0f : 14.0f, 54.0f);
}

int EditorForm::grid_symbol_size(float cell_side) {
  // The cast drops the fraction: a side of 30 gives 18, and from 31 on the cap of 19 holds.
  return std::min(19, static_cast<int>(cell_side * 0.62f));
}

EditorForm::TileSize EditorForm::palette_tile(bool grid_view, bool mobile) {
  if (grid_view) return {mobile ? 96.0f : 110.0f, ui::Vec2(0, mobile ? 52.0f : 65.0f)};
  return {mobile ? 57.0f : 53.0f, ui::Vec2(49, 43)};
}

}  // namespace velmor
