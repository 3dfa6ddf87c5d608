#pragma once
#include "engine/core/node.h"
#include "presentation/ui/touch_scroll.h"

namespace velmor {

namespace ui {
class Button;
}

// The phase-tip reader's strip of cards: one or two cards a page, stepped by its arrows or the
// mouse wheel and dragged by a finger; the arrows show only where there is more to see. The
// scroll bars are never drawn.
class PhaseTipCarousel : public TouchScroll {
 public:
  explicit PhaseTipCarousel(int card_count);

  void set_arrows(ui::Button* previous, ui::Button* next);
  // One step left (-1) or right (+1).
  void step_by(int direction);
  float card_width() const { return _card_width; }
  // The cards' height, up to `most`, so a short reader still shows them whole.
  void set_height_limit(float most) { _height_limit = most; }
  ui::Vec2 minimum_size() const override;

 protected:
  void sort_children() override;
  void gui_input(const InputEvent& event) override;

 private:
  void fit_cards();
  void update_arrows();

  int _cards;
  float _card_width = 0;
  float _height_limit = 0;
  NodeRef<ui::Button> _previous;
  NodeRef<ui::Button> _next;
};

}  // namespace velmor
