#include "map_spec.h"
#include "palettes.h"

namespace velmor::content {

std::vector<MapSpec> developer_templates() { return {}; }

}  // namespace velmor::content
