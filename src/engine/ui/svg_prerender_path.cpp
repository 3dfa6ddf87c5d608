/*
 * Names the picture by eight hex digits of the text's hash and the size, as in 0000abcd_64x32.png.
 */
#include <cstdio>

#include "engine/core/hash32.h"
#include "engine/ui/svg_raster.h"

namespace velmor::ui {

std::string svg_prerender_path(std::string_view svg, int width, int height) {
  char name[64];
  std::snprintf(name, sizeof name, "%08x_%dx%d.png", static_cast<unsigned>(hash32(svg)), width,
                height);
  return std::string("assets/svg_drawn/") + name;
}

}  // namespace velmor::ui
