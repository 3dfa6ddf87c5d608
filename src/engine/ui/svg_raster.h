#pragma once
#include <string>
#include <string_view>

#include "engine/ui/texture.h"

namespace velmor::ui {

// Renders an SVG document given as text into a width x height image (its view box scaled to
// fit), for pictures the game makes at run time; packaged SVG art is rasterised by the build
// instead. Null, with a reason in `error`, when the text is not a drawable SVG, the size is not
// positive or the platform has no SVG renderer.
TextureRef render_svg(std::string_view svg, int width, int height, std::string* error = nullptr);

// The packaged path of the picture of an SVG text drawn ahead at build time, for a platform
// without an SVG renderer (the web build): named by the text's 32-bit hash and the size.
std::string svg_prerender_path(std::string_view svg, int width, int height);

}  // namespace velmor::ui
