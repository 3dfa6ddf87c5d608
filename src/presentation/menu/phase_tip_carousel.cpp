/*
 * Each layout pass fits the cards to the strip's width, lets the base scroll arrange them, then
 * shows or hides the two arrows from the resulting scroll range. The width, step and arrow rules
 * come from PhaseTipReader and are applied here to live controls.
 */
#include "presentation/menu/phase_tip_carousel.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "presentation/menu/phase_tip_reader.h"

namespace velmor {

using namespace velmor::ui;

PhaseTipCarousel::PhaseTipCarousel(int card_count)
    : TouchScroll("PhaseTipCarousel"), _cards(card_count) {
  set_horizontal_scroll_mode(ScrollMode::SHOW_NEVER);
  set_vertical_scroll_mode(ScrollMode::SHOW_NEVER);
}

// The content's height is capped by the limit; without content or a positive limit the base answer
// stands.
Vec2 PhaseTipCarousel::minimum_size() const {
  Vec2 own = TouchScroll::minimum_size();
  const Control* content = child_count() ? dynamic_cast<const Control*>(child(0)) : nullptr;
  if (!content || _height_limit <= 0) return own;
  return Vec2(own.x, std::min(content->combined_minimum_size().y, _height_limit));
}

void PhaseTipCarousel::set_arrows(Button* previous, Button* next) {
  _previous = previous;
  _next = next;
  update_arrows();
}

void PhaseTipCarousel::step_by(int direction) {
  set_scroll(scroll() + Vec2(direction * PhaseTipReader::step(_card_width), 0));
  update_arrows();
}

void PhaseTipCarousel::fit_cards() {
  float width = PhaseTipReader::card_width(size().x, _cards);
  // An unchanged width leaves the cards' minimum sizes alone on repeated layout passes.
  if (width == _card_width || size().x <= 0) return;
  _card_width = width;
  Control* content = child_count() ? dynamic_cast<Control*>(child(0)) : nullptr;
  if (!content) return;
  for (size_t i = 0; i < content->child_count(); ++i) {
    if (auto* card = dynamic_cast<Control*>(content->child(i))) {
      card->set_custom_minimum_size(Vec2(width, card->custom_minimum_size().y));
    }
  }
}

void PhaseTipCarousel::sort_children() {
  fit_cards();
  TouchScroll::sort_children();
  update_arrows();
}

void PhaseTipCarousel::update_arrows() {
  const float position = scroll().x, range = max_scroll().x;
  // max_scroll is only the travel, while arrows() wants the full content width, so the page is
  // added back: travel 400 on a 400 page passes 800.
  auto [previous, next] = PhaseTipReader::arrows(position, range + size().x, size().x);
  if (Button* b = _previous.get()) b->set_visible(previous);
  if (Button* b = _next.get()) b->set_visible(next);
}

void PhaseTipCarousel::gui_input(const InputEvent& e) {
  if (e.type == InputEventType::MOUSE_WHEEL && e.wheel.y != 0) {
    // A strip that also scrolls vertically keeps the plain wheel for that, and Shift makes it
    // step.
    bool vertical = max_scroll().y > 1;
    if ((!vertical || e.modifiers.shift) && max_scroll().x > 1) {
      step_by(e.wheel.y > 0 ? -1 : 1);
      accept_event();
      return;
    }
  }
  TouchScroll::gui_input(e);
  update_arrows();
}

}  // namespace velmor
