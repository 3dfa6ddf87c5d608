/*
 * Supplies the steps from which containers build a layout: choosing the children that take part,
 * splitting a length among them, and placing a child within its cell. distribute() is pure
 * arithmetic on one axis; only the placing step changes a child.
 */
#include "engine/ui/container.h"

#include <algorithm>

namespace velmor::ui {

Container::Container(std::string name) : Control(std::move(name)) {
  set_mouse_filter(MouseFilter::PASS);
}

std::vector<Control*> Container::layout_children_list() const {
  std::vector<Control*> out;
  for (size_t i = 0; i < child_count(); ++i) {
    // Children that are not controls give null here and are left out.
    auto* c = dynamic_cast<Control*>(child(i));
    if (c && c->is_visible() && !c->is_top_level()) out.push_back(c);
  }
  return out;
}

void Container::fit_child_in_rect(Control& child, const Rect2& cell) {
  Vec2 m = child.combined_minimum_size();
  Vec2 pos = cell.position, size = cell.size;
  // Fill wins over the shrink flags. For an extent of 100 and a minimum of 40, centre starts 30 in
  // and end starts 60 in. In a cell that is too small, the child stays at the start and overflows
  // past the end.
  auto axis = [](int flags, float start, float extent, float min, float& out_pos, float& out_size) {
    if (flags & SIZE_FILL) {
      out_pos = start;
      out_size = std::max(extent, min);
      return;
    }
    out_size = min;
    if (flags & SIZE_SHRINK_CENTER) out_pos = start + std::max(0.0f, (extent - min) * 0.5f);
    else if (flags & SIZE_SHRINK_END) out_pos = start + std::max(0.0f, extent - min);
    else out_pos = start;
  };
  axis(child.h_size_flags(), cell.position.x, cell.size.x, m.x, pos.x, size.x);
  axis(child.v_size_flags(), cell.position.y, cell.size.y, m.y, pos.y, size.y);
  child.fit_in_rect(Rect2(pos, size));
}

// The three vectors must have the same length, one entry per item.
std::vector<float> Container::distribute(const std::vector<float>& mins,
                                         const std::vector<bool>& expand,
                                         const std::vector<float>& ratios, float available) {
  std::vector<float> sizes = mins;
  float total_min = 0;
  for (float m : mins) total_min += m;
  float extra = available - total_min;
  if (extra <= 0) return sizes;
  std::vector<size_t> open;
  // The pool the expanders share includes their own minimums. With minimums 50 and 10, equal
  // ratios and 80 available, the pool is 80 and each share 40; the first item keeps 50, and the
  // second gets the remaining 30.
  float stretch = extra;
  for (size_t i = 0; i < mins.size(); ++i) {
    if (expand[i]) {
      open.push_back(i);
      stretch += mins[i];
    }
  }
  while (!open.empty()) {
    float ratio_sum = 0;
    for (size_t i : open) ratio_sum += std::max(ratios[i], 0.0f);
    // With no positive ratio left, the open items keep their minimums and the extra room stays
    // unused.
    if (ratio_sum <= 0) break;
    bool refit = false;
    for (auto it = open.begin(); it != open.end(); ++it) {
      float share = stretch * std::max(ratios[*it], 0.0f) / ratio_sum;
      if (share < mins[*it]) {
        stretch -= mins[*it];
        sizes[*it] = mins[*it];
        // Erasing invalidates the iterator and changes the other shares, so the pass starts over.
        // Each restart removes one item, so the loop ends.
        open.erase(it);
        refit = true;
        break;
      }
    }
    if (refit) continue;
    for (size_t i : open) sizes[i] = stretch * std::max(ratios[i], 0.0f) / ratio_sum;
    break;
  }
  return sizes;
}

}  // namespace velmor::ui
