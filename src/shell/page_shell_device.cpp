/*
 * Reads the page's render scale; a negative or NaN value also gives 1.0.
 */
#include "page_shell_device.h"

namespace velmor {

double PageShellDevice::page_render_scale() const {
  std::optional<double> scale = _page.global_number(RENDER_SCALE);
  return scale && *scale > 0.0 ? *scale : 1.0;
}

}  // namespace velmor
