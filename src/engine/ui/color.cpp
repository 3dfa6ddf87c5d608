/*
 * Unwraps the optional parse result, so callers need no failure check.
 */
#include "engine/ui/color.h"

namespace velmor::ui {

Color hex_color(std::string_view text) {
  auto c = Color::from_hex(text);
  return c ? *c : Color(1, 0, 1, 1);
}

}  // namespace velmor::ui
