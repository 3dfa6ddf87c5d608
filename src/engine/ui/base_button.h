#pragma once
#include "engine/ui/button_group.h"
#include "engine/ui/control.h"

namespace velmor::ui {

enum class ActionMode { PRESS, RELEASE };
enum class DrawMode { NORMAL, HOVER, PRESSED, HOVER_PRESSED, DISABLED };

// Press handling shared by every button: the pointer (a press and a release inside fire it,
// dropped when a scroll takes the drag), the accept action while focused, toggle mode and
// exclusive groups. Takes focus from keyboard and pointer by default.
class BaseButton : public Control {
 public:
  explicit BaseButton(std::string name = "BaseButton");
  ~BaseButton() override;

  void set_disabled(bool on);
  bool disabled() const { return _disabled; }
  void set_toggle_mode(bool on);
  bool toggle_mode() const { return _toggle_mode; }
  // The toggled state; emits `toggled` when it changes.
  void set_pressed(bool on);
  void set_pressed_no_signal(bool on);
  bool button_pressed() const { return _pressed; }
  void set_action_mode(ActionMode m) { _action_mode = m; }
  ActionMode action_mode() const { return _action_mode; }
  void set_button_group(ButtonGroupRef group);
  const ButtonGroupRef& button_group() const { return _group; }
  // The pointer is held down on the button right now.
  bool is_pressing() const { return _press_attempt && _pressing_inside; }
  DrawMode draw_mode() const;
  // Fires as a full click would (for code and tests).
  void activate();

  void gui_input(const InputEvent& event) override;
  void scroll_started_hook() override;
  void mouse_entered_hook() override { queue_redraw(); }
  void mouse_exited_hook() override { queue_redraw(); }
  void focus_exited_hook() override;

  Signal<> pressed;
  Signal<bool> toggled;
  Signal<> button_down;
  Signal<> button_up;

 private:
  void set_group_pressed();

  bool _disabled = false;
  bool _toggle_mode = false;
  bool _pressed = false;
  bool _press_attempt = false;
  bool _pressing_inside = false;
  bool _key_down = false;
  ActionMode _action_mode = ActionMode::RELEASE;
  ButtonGroupRef _group;
};

}  // namespace velmor::ui
