#pragma once
#include <memory>
#include <vector>

#include "engine/core/signal.h"

namespace velmor::ui {

class BaseButton;

// Toggle buttons sharing one of these are exclusive: pressing one releases the others. At most
// one is pressed at a time; none when the group starts empty or allows unpressing.
class ButtonGroup {
 public:
  void set_allow_unpress(bool on) { _allow_unpress = on; }
  bool allow_unpress() const { return _allow_unpress; }
  BaseButton* pressed_button() const;
  const std::vector<BaseButton*>& buttons() const { return _buttons; }

  Signal<BaseButton*> pressed;

 private:
  friend class BaseButton;
  std::vector<BaseButton*> _buttons;
  bool _allow_unpress = false;
};

using ButtonGroupRef = std::shared_ptr<ButtonGroup>;

}  // namespace velmor::ui
