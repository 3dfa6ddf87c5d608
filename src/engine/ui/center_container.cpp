/*
 * Takes the largest child minimum on each axis as its own, then centres each laid-out child at its
 * minimum size.
 */
#include "engine/ui/center_container.h"

#include <cmath>

#include <glm/common.hpp>

namespace velmor::ui {

Vec2 CenterContainer::minimum_size() const {
  Vec2 m(0.0f);
  for (Control* c : layout_children_list()) m = glm::max(m, c->combined_minimum_size());
  return m;
}

void CenterContainer::sort_children() {
  for (Control* c : layout_children_list()) {
    // A 31-wide child in a 100-wide container starts at floor(34.5) = 34; with top-left on, it
    // starts at -15.5.
    Vec2 m = c->combined_minimum_size();
    // Whole pixels keep centred text crisp.
    Vec2 p = _use_top_left ? -m * 0.5f : glm::floor((size() - m) * 0.5f);
    c->fit_in_rect(Rect2(p, m));
  }
}

}  // namespace velmor::ui
