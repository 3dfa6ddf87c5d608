// SVG texts drawn at run time in the web build, which has no librsvg: the build draws every SVG
// text the game makes ahead (tools/svg_prerender, with librsvg) into the data package, named by
// the text's 32-bit hash, and this takes that picture.
#include "engine/core/package_root.h"
#include "engine/render/image.h"
#include "engine/ui/svg_raster.h"

namespace velmor::ui {

TextureRef render_svg(std::string_view svg, int width, int height, std::string* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = "the size is not positive";
    return nullptr;
  }
  std::string packaged = svg_prerender_path(svg, width, height);
  std::optional<std::filesystem::path> file = find_packaged_file(packaged);
  if (!file) {
    if (error) *error = "no picture was drawn at build time for this SVG text";
    return nullptr;
  }
  Image image;
  if (!Image::load_file(*file, image, error)) return nullptr;
  if (image.width() != width || image.height() != height) {
    if (error) *error = "the picture drawn at build time has another size";
    return nullptr;
  }
  auto out = std::make_shared<Texture>(width, height);
  out->pixels.assign(image.data(), image.data() + image.byte_size());
  out->source = "svg:" + std::to_string(width) + "x" + std::to_string(height);
  return out;
}

}  // namespace velmor::ui
