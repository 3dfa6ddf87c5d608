/*
 * Lays children out along one axis, with vertical choosing which of x and y is the main one.
 * minimum_size adds up the children's minimums, while sort_children gathers the same minimums with
 * flags and ratios, lets distribute turn them into lengths and places the cells one after another.
 */
#include "engine/ui/box_container.h"

#include <algorithm>

namespace velmor::ui {

BoxContainer::BoxContainer(bool vertical, std::string name)
    : Container(std::move(name)), _vertical(vertical) {}

void BoxContainer::set_alignment(BoxAlignment a) {
  _alignment = a;
  queue_layout();
}

// Lengths add up along the main axis and the largest wins across it: a row of children 40, 60 and
// 50 wide with separation 4 needs 150 + 2 * 4 = 158.
Vec2 BoxContainer::minimum_size() const {
  auto kids = layout_children_list();
  float sep = theme_constant("separation");
  float main = 0, cross = 0;
  for (Control* c : kids) {
    Vec2 m = c->combined_minimum_size();
    main += _vertical ? m.y : m.x;
    cross = std::max(cross, _vertical ? m.x : m.y);
  }
  // The size is unsigned, so subtracting one from an empty list would wrap to a huge number.
  if (!kids.empty()) main += sep * static_cast<float>(kids.size() - 1);
  return _vertical ? Vec2(cross, main) : Vec2(main, cross);
}

void BoxContainer::sort_children() {
  auto kids = layout_children_list();
  if (kids.empty()) return;
  float sep = theme_constant("separation");
  float extent = _vertical ? size().y : size().x;
  float cross = _vertical ? size().x : size().y;
  std::vector<float> mins;
  std::vector<bool> expand;
  std::vector<float> ratios;
  bool any_expand = false;
  for (Control* c : kids) {
    Vec2 m = c->combined_minimum_size();
    mins.push_back(_vertical ? m.y : m.x);
    bool e = ((_vertical ? c->v_size_flags() : c->h_size_flags()) & SIZE_EXPAND) != 0;
    expand.push_back(e);
    any_expand = any_expand || e;
    ratios.push_back(c->stretch_ratio());
  }
  float available = extent - sep * static_cast<float>(kids.size() - 1);
  std::vector<float> sizes = distribute(mins, expand, ratios, available);
  float used = 0;
  for (float s : sizes) used += s;
  float at = 0;
  if (!any_expand) {
    // With 196 available and 100 used, CENTER starts at 48 and END at 96. When the children need
    // more than there is, spare is 0 and they run past the end.
    float spare = std::max(0.0f, available - used);
    if (_alignment == BoxAlignment::CENTER) at = spare * 0.5f;
    if (_alignment == BoxAlignment::END) at = spare;
  }
  for (size_t i = 0; i < kids.size(); ++i) {
    Rect2 cell = _vertical ? Rect2(0, at, cross, sizes[i]) : Rect2(at, 0, sizes[i], cross);
    fit_child_in_rect(*kids[i], cell);
    at += sizes[i] + sep;
  }
}

}  // namespace velmor::ui
