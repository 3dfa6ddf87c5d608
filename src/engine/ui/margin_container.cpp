/*
 * Keeps the four margins as theme constant overrides and reads the same constants back for both
 * measuring and placing. Children share one rectangle, so the minimum size takes the largest child
 * in each direction, not a sum.
 */
#include "engine/ui/margin_container.h"

#include <glm/common.hpp>

namespace velmor::ui {

void MarginContainer::set_margins(float left, float top, float right, float bottom) {
  add_theme_constant_override("margin_left", left);
  add_theme_constant_override("margin_top", top);
  add_theme_constant_override("margin_right", right);
  add_theme_constant_override("margin_bottom", bottom);
}

Rect2 MarginContainer::inner() const {
  return Rect2(Vec2(0.0f), size())
      .grown_sides(-theme_constant("margin_left"), -theme_constant("margin_top"),
                   -theme_constant("margin_right"), -theme_constant("margin_bottom"));
}

Vec2 MarginContainer::minimum_size() const {
  Vec2 m(0.0f);
  for (Control* c : layout_children_list()) m = glm::max(m, c->combined_minimum_size());
  return m + Vec2(theme_constant("margin_left") + theme_constant("margin_right"),
                  theme_constant("margin_top") + theme_constant("margin_bottom"));
}

void MarginContainer::sort_children() {
  Rect2 r = inner();
  // Margins wider than the container would give a negative size: width 10 less 8 and 8 is -6,
  // raised to 0.
  r.size = glm::max(r.size, Vec2(0.0f));
  for (Control* c : layout_children_list()) fit_child_in_rect(*c, r);
}

}  // namespace velmor::ui
