#pragma once
#include <vector>

#include "engine/core/json_util.h"

namespace velmor {

// Every map of the packaged catalogue (the campaign's, then the developer templates), with their
// cells normalised; empty when the catalogue cannot be found or read.
std::vector<Json> read_packaged_maps();

}  // namespace velmor
