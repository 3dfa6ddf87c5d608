#pragma once
// Wall letters shared by the maps of one look.

#include <string>
#include <utility>
#include <vector>

namespace velmor::content {

using Palette = std::vector<std::pair<char, std::string>>;

// City blocks: houses, flats, gardens, water and yard clutter.
inline Palette city_palette() {
  return {{'H', "building_01"}, {'J', "building_02"}, {'K', "building_03"}, {'L', "building_04"},
          {'Z', "building_05"}, {'V', "building_06"}, {'Q', "building_07"}, {'T', "tree_01"},
          {'G', "tree_02"},     {'Y', "tree_03"},     {'W', "water"},       {'O', "rock"},
          {'X', "crates"},      {'F', "farm"},        {'E', "hedge"},       {'B', "building"}};
}

// One biome's own pieces, plus water and rock from the city kit.
inline Palette biome_palette(const std::string& biome) {
  const std::string root = "biome:" + biome + "/";
  return {{'H', root + "casa.glb"},
          {'M', root + "marco.glb"},
          {'T', root + "bosque.glb"},
          {'O', root + "obstaculo.glb"},
          {'E', root + "terreno.glb"},
          {'W', "water"},
          {'R', "rock"},
          {'F', "farm"},
          {'G', "hedge"}};
}

}  // namespace velmor::content
