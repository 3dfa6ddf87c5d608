/*
 * Loads the packaged levels, followed by the development ones, as one list with normalised cells;
 * a file that is missing or does not parse to an object gives an empty list.
 */
#include "domain/packaged_maps.h"

#include <optional>
#include <string>
#include <string_view>

#include "domain/level_catalog.h"
#include "engine/core/files.h"
#include "engine/core/package_root.h"

namespace velmor {

std::vector<Json> read_packaged_maps() {
  std::vector<Json> out;
  auto file = find_packaged_file(VelmorLevelCatalog::PACKAGED_PATH);
  if (!file) return out;
  constexpr size_t LIMIT = 32u << 20;
  std::optional<std::string> text = files::read_text(*file, LIMIT);
  std::optional<Json> doc = text ? json::parse(*text, {LIMIT, 64}) : std::nullopt;
  if (!doc || !doc->is_object()) return out;
  for (std::string_view key :
       {VelmorLevelCatalog::LEVELS_KEY, VelmorLevelCatalog::DEV_LEVELS_KEY}) {
    // Each level is a copy, so it can be rewritten and moved out without touching the parsed
    // document.
    for (Json level : json::get_array(*doc, key)) {
      VelmorLevelCatalog::normalize_cells(level);
      out.push_back(std::move(level));
    }
  }
  return out;
}

}  // namespace velmor
