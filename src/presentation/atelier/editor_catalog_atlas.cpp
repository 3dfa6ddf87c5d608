/*
 * Turns a tool id into an icon index and an index into a pixel square of the sheet. The kit's own
 * order is searched before the shared ids, so an id in both takes its kit position.
 */
#include "presentation/atelier/editor_catalog_atlas.h"

#include <algorithm>

#include "domain/city_kit.h"

namespace velmor {

static_assert(CatalogAtlas::SIZE == CityKit::CATALOG_ICON_SIZE);
static_assert(CatalogAtlas::COLUMNS == CityKit::CATALOG_COLUMNS);

std::optional<int> CatalogAtlas::index_of(std::string_view tool_id) {
  const auto& icons = CityKit::CATALOG_ICONS;
  if (auto it = std::find(icons.begin(), icons.end(), tool_id); it != icons.end())
    return static_cast<int>(it - icons.begin());
  for (const auto& [id, index] : SHARED)
    if (id == tool_id) return index;
  return std::nullopt;
}

// The index is not range-checked, so callers pass one from index_of. Index 29 is column 5 of row
// 2, hence x 480 and y 192.
CatalogAtlas::Rect CatalogAtlas::rect(int index) {
  return Rect{(index % COLUMNS) * SIZE, (index / COLUMNS) * SIZE, SIZE, SIZE};
}

int CatalogAtlas::piece_count() {
  return static_cast<int>(CityKit::CATALOG_ICONS.size() + SHARED.size());
}

}  // namespace velmor
