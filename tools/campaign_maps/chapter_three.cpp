#include "map_spec.h"
#include "palettes.h"

namespace velmor::content {

std::vector<MapSpec> chapter_three_maps() { return {}; }

}  // namespace velmor::content
