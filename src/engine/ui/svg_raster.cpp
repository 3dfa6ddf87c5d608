/*
 * Parses SVG text with librsvg, draws it through Cairo into an ARGB32 surface and converts that
 * surface into a Texture. A failure gives null and, if the caller passed a string, the reason. The
 * handle, the errors and the surface are C objects released by hand, so an added early return has
 * to release those alive at that point.
 */
#include "engine/ui/svg_raster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstring>

namespace velmor::ui {

TextureRef render_svg(std::string_view svg, int width, int height, std::string* error) {
  auto fail = [error](const char* why) -> TextureRef {
    if (error) *error = why;
    return nullptr;
  };
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return fail("bad image size");
  if (svg.empty()) return fail("empty SVG text");

  GError* parse_error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()),
                                                 svg.size(), &parse_error);
  if (!handle) {
    std::string why = parse_error && parse_error->message ? parse_error->message : "unreadable SVG";
    if (parse_error) g_error_free(parse_error);
    if (error) *error = why;
    return nullptr;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
  GError* render_error = nullptr;
  gboolean drawn = rsvg_handle_render_document(handle, cr, &viewport, &render_error);
  cairo_destroy(cr);
  g_object_unref(handle);
  TextureRef out;
  std::string why;
  // A surface that could not be allocated shows up in its status, so both results are checked
  // before the pixels are read.
  if (!drawn || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    why = render_error && render_error->message ? render_error->message : "SVG did not render";
  } else {
    // Cairo requires a flush before its pixel memory is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    out = std::make_shared<Texture>(width, height);
    for (int y = 0; y < height; ++y) {
      // The stride is in bytes and may exceed width * 4, so rows are found by stride.
      const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
      for (int x = 0; x < width; ++x) {
        // Cairo keeps premultiplied ARGB in native words; textures are straight RGBA bytes.
        uint32_t argb = row[x];
        uint32_t a = argb >> 24;
        uint8_t* px = out->pixel(x, y);
        // Adding a / 2 rounds to nearest: c = 64 at a = 128 gives 16384 / 128 = 128. Alpha 0 is
        // handled first because it would divide by zero.
        auto unmultiply = [a](uint32_t c) -> uint8_t {
          return a == 0 ? 0 : static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
        };
        px[0] = unmultiply((argb >> 16) & 0xFF);
        px[1] = unmultiply((argb >> 8) & 0xFF);
        px[2] = unmultiply(argb & 0xFF);
        px[3] = static_cast<uint8_t>(a);
      }
    }
    out->source = "svg:" + std::to_string(width) + "x" + std::to_string(height);
  }
  // Freed only now, since the message was copied into `why` above.
  if (render_error) g_error_free(render_error);
  cairo_surface_destroy(surface);
  if (!out && error) *error = why;
  return out;
}

}  // namespace velmor::ui
