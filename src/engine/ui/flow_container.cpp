#include "engine/ui/flow_container.h"

#include <algorithm>

namespace velmor::ui {

FlowContainer::Placement FlowContainer::arrange(float width) const {
  auto kids = layout_children_list();
  float hs = theme_constant("h_separation"), vs = theme_constant("v_separation");
  Placement p;
  p.cells.resize(kids.size());
  size_t line_start = 0;
  float x = 0, y = 0, line_h = 0;
  auto close_line = [&](size_t end) {
    if (end == line_start) return;
    // Share the rest of the line among its expanding children.
    float used = x - hs;
    float spare = std::max(0.0f, width - used);
    int expanders = 0;
    for (size_t i = line_start; i < end; ++i)
      if (kids[i]->h_size_flags() & SIZE_EXPAND) ++expanders;
    float shift = 0;
    for (size_t i = line_start; i < end; ++i) {
      Rect2& cell = p.cells[i];
      cell.position.x += shift;
      cell.position.y = y;
      cell.size.y = line_h;
      if (expanders > 0 && (kids[i]->h_size_flags() & SIZE_EXPAND)) {
        float add = spare / expanders;
        cell.size.x += add;
        shift += add;
      }
    }
    ++p.lines;
    y += line_h + vs;
    line_start = end;
    x = 0;
    line_h = 0;
  };
  for (size_t i = 0; i < kids.size(); ++i) {
    Vec2 m = kids[i]->combined_minimum_size();
    if (i > line_start && x + m.x > width) close_line(i);
    p.cells[i] = Rect2(x, 0, m.x, m.y);
    x += m.x + hs;
    line_h = std::max(line_h, m.y);
  }
  close_line(kids.size());
  p.height = p.lines > 0 ? y - vs : 0;
  return p;
}

Vec2 FlowContainer::minimum_size() const {
  float w = 0;
  for (Control* c : layout_children_list()) w = std::max(w, c->combined_minimum_size().x);
  Placement p = arrange(std::max(size().x, w));
  _lines = p.lines;
  return Vec2(w, p.height);
}

void FlowContainer::sort_children() {
  auto kids = layout_children_list();
  Placement p = arrange(size().x);
  _lines = p.lines;
  for (size_t i = 0; i < kids.size(); ++i) fit_child_in_rect(*kids[i], p.cells[i]);
}

void FlowContainer::resized_hook() {
  float h = arrange(size().x).height;
  if (h != _last_height) {
    _last_height = h;
    update_minimum_size();
  }
}

}  // namespace velmor::ui
