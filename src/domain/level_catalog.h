#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_util.h"

namespace velmor {

// Checks and normalises level records (one map each, a JSON object). Holds no state.
class VelmorLevelCatalog {
 public:
  // The packaged catalogue and its keys.
  static constexpr std::string_view PACKAGED_PATH = "data/levels.json";
  static constexpr std::string_view LEVELS_KEY = "levels";
  static constexpr std::string_view EXCLUSIVE_MODE_MAPS_KEY = "exclusive_mode_maps";
  static constexpr std::string_view DEV_LEVELS_KEY = "dev_levels";

  // English error texts for every unsound entry of levels, in order; empty when all are sound.
  // Never changes its input. A value that is not an array yields one error.
  static std::vector<std::string> validate(const Json& levels);

  // True when the level's biome, lighting and biome wall styles are known and fit.
  static bool valid_environment(const Json& level);

  // Rewrites every cell field of the level in place so cells are integer pairs [row, col]
  // (reals truncated toward zero). Values of another shape are left for the readers to reject.
  static void normalize_cells(Json& level);
};

}  // namespace velmor
