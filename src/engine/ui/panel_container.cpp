/*
 * Measures, places and draws around the theme's "panel" style box, which each method looks up
 * again. Without a box the children get the whole area and nothing is drawn.
 */
#include "engine/ui/panel_container.h"

#include <glm/common.hpp>

namespace velmor::ui {

PanelContainer::PanelContainer(std::string name) : Container(std::move(name)) {
  set_mouse_filter(MouseFilter::STOP);
}

Vec2 PanelContainer::minimum_size() const {
  Vec2 m(0.0f);
  // Children overlap, so 100x20 and 40x50 together need 100x50, plus the box.
  for (Control* c : layout_children_list()) m = glm::max(m, c->combined_minimum_size());
  StyleBoxRef box = theme_stylebox("panel");
  return m + (box ? box->minimum_size() : Vec2(0.0f));
}

void PanelContainer::sort_children() {
  StyleBoxRef box = theme_stylebox("panel");
  Rect2 r = box ? box->content_rect(Rect2(Vec2(0.0f), size())) : Rect2(Vec2(0.0f), size());
  r.size = glm::max(r.size, Vec2(0.0f));
  for (Control* c : layout_children_list()) fit_child_in_rect(*c, r);
}

void PanelContainer::draw(Canvas& canvas) {
  if (StyleBoxRef box = theme_stylebox("panel")) box->draw(canvas, global_rect());
}

}  // namespace velmor::ui
