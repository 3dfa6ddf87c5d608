/*
 * Lays children out in rows of a fixed number of columns, filled left to right. measure reduces
 * the children to a minimum size and an expand flag per column and row; minimum_size sums these
 * with the gaps, and sort_children spreads the actual size over them and places each child in its
 * cell.
 */
#include "engine/ui/grid_container.h"

#include <algorithm>

namespace velmor::ui {

void GridContainer::set_columns(int columns) {
  // Zero or negative counts become 1, since measure divides by the column count.
  _columns = std::max(1, columns);
  update_minimum_size();
}

GridContainer::Tracks GridContainer::measure(const std::vector<Control*>& kids) const {
  Tracks t;
  // Fewer children than columns make a narrower grid: 2 children in 5 columns use 2. The inner max
  // keeps the divisor above zero for an empty list.
  size_t cols = std::min<size_t>(static_cast<size_t>(_columns), std::max<size_t>(kids.size(), 1));
  // Rounds up, so 7 children in 3 columns need 3 rows.
  size_t rows = (kids.size() + cols - 1) / cols;
  t.col_min.assign(cols, 0);
  t.col_expand.assign(cols, false);
  t.row_min.assign(rows, 0);
  t.row_expand.assign(rows, false);
  for (size_t i = 0; i < kids.size(); ++i) {
    size_t c = i % cols, r = i / cols;
    Vec2 m = kids[i]->combined_minimum_size();
    t.col_min[c] = std::max(t.col_min[c], m.x);
    t.row_min[r] = std::max(t.row_min[r], m.y);
    // One expanding child is enough to make its whole column expand.
    if (kids[i]->h_size_flags() & SIZE_EXPAND) t.col_expand[c] = true;
    if (kids[i]->v_size_flags() & SIZE_EXPAND) t.row_expand[r] = true;
  }
  return t;
}

Vec2 GridContainer::minimum_size() const {
  auto kids = layout_children_list();
  // Must come before the gap sums: with no rows, the unsigned size() - 1 would wrap round.
  if (kids.empty()) return Vec2(0.0f);
  Tracks t = measure(kids);
  float w = 0, h = 0;
  for (float v : t.col_min) w += v;
  for (float v : t.row_min) h += v;
  w += theme_constant("h_separation") * static_cast<float>(t.col_min.size() - 1);
  h += theme_constant("v_separation") * static_cast<float>(t.row_min.size() - 1);
  return Vec2(w, h);
}

void GridContainer::sort_children() {
  auto kids = layout_children_list();
  if (kids.empty()) return;
  Tracks t = measure(kids);
  float hs = theme_constant("h_separation"), vs = theme_constant("v_separation");
  size_t cols = t.col_min.size(), rows = t.row_min.size();
  std::vector<float> col_ratio(cols, 1.0f), row_ratio(rows, 1.0f);
  auto widths = distribute(t.col_min, t.col_expand, col_ratio, size().x - hs * (cols - 1));
  auto heights = distribute(t.row_min, t.row_expand, row_ratio, size().y - vs * (rows - 1));
  std::vector<float> xs(cols, 0), ys(rows, 0);
  // Each column starts after the one before it plus a gap: widths 40 and 60 with a gap of 4 give
  // starts 0 and 44.
  for (size_t c = 1; c < cols; ++c) xs[c] = xs[c - 1] + widths[c - 1] + hs;
  for (size_t r = 1; r < rows; ++r) ys[r] = ys[r - 1] + heights[r - 1] + vs;
  for (size_t i = 0; i < kids.size(); ++i) {
    size_t c = i % cols, r = i / cols;
    fit_child_in_rect(*kids[i], Rect2(xs[c], ys[r], widths[c], heights[r]));
  }
}

}  // namespace velmor::ui
