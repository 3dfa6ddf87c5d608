/*
 * Sizes and lays out a button's card content. Both methods read the same "normal" box and skip the
 * same children (non-controls, hidden, top-level), so the minimum size reported matches what the
 * layout later places; change the filter in both or neither.
 */
#include "presentation/ui/card_button.h"

#include <algorithm>

#include "engine/ui/container.h"

namespace velmor {

using namespace velmor::ui;

Vec2 CardButton::minimum_size() const {
  StyleBoxRef box = theme_stylebox("normal");
  Vec2 inner(0.0f);
  for (size_t i = 0; i < child_count(); ++i) {
    auto* c = dynamic_cast<const Control*>(child(i));
    if (c && c->is_visible() && !c->is_top_level()) {
      Vec2 m = c->combined_minimum_size();
      inner = Vec2(std::max(inner.x, m.x), std::max(inner.y, m.y));
    }
  }
  // Children share one area rather than stack: 80x20 and 50x40 give 80x40, and box margins
  // totalling 16x16 make it 96x56.
  return inner + (box ? box->minimum_size() : Vec2(0.0f));
}

void CardButton::layout_children() {
  StyleBoxRef box = theme_stylebox("normal");
  Rect2 area(Vec2(0.0f), size());
  if (box) area = box->content_rect(area);
  for (size_t i = 0; i < child_count(); ++i) {
    auto* c = dynamic_cast<Control*>(child(i));
    if (c && c->is_visible() && !c->is_top_level()) Container::fit_child_in_rect(*c, area);
  }
}

}  // namespace velmor
