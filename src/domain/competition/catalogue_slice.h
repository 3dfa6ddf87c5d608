#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/json_util.h"

namespace velmor {

// What a map proof needs of the packaged catalogue, read without building the rest: the
// catalogue with its "exclusive_mode_maps" as they stand and, in "levels", only the entries whose
// "id" is the map's (in their order). A proof then scores exactly as against the whole catalogue,
// but a cold verifier does not build every level of it. The whole text is still read and checked:
// a text the full reader refuses is refused here too, with the same limits.
struct CatalogueSlice {
  bool object = false;        // the catalogue is a JSON object
  bool has_levels = false;    // with "levels"
  bool levels_array = false;  // which is an array
  // {"exclusive_mode_maps": …, "levels": [the map's entries]} with the keys the catalogue has;
  // "levels" is null when the catalogue's is not an array. Null when the catalogue is no object.
  Json catalog;
};

// Nothing when the text is not JSON (or too large or deep for `limits`), or when only the whole
// catalogue can tell (a level with its "id" given twice): then read the whole of it.
std::optional<CatalogueSlice> read_catalogue_slice(std::string_view text, std::string_view map_id,
                                                   const json::ParseLimits& limits,
                                                   bool* needs_whole = nullptr);

}  // namespace velmor
