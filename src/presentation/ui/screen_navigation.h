#pragma once

namespace velmor {

// The screens that a part's buttons lead to while another part builds them (the way back from
// the mode screen to the home, from the options to the pause). The game UI answers them by
// asking the part that owns the screen.
class ScreenNavigation {
 public:
  virtual ~ScreenNavigation() = default;

  virtual void show_menu() = 0;
  virtual void show_options() = 0;
  virtual void show_modes() = 0;
  virtual void show_pause() = 0;
};

}  // namespace velmor
