#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/popup.h"

namespace velmor {

namespace ui {
class Button;
class FlowContainer;
class Label;
class VBoxContainer;
}  // namespace ui

// A small modal card of the competition's account pages: a title, a wrapping message and a row
// of buttons, centred over the screen. The notices after an e-mail code or a deletion, the
// outside provider's maintenance notice and its terms question are made of it. Its width is the
// viewport's less 32, kept within the dialog's bounds, and its height the stated one, grown when
// a language needs more lines. The cancel key closes it like its cancel button.
class CompetitionDialog : public ui::Popup {
 public:
  struct Size {
    float height;
    float min_width;
    float max_width;
  };

  CompetitionDialog(std::string name, Size size);

  // Texts are translation keys (or texts shown as they are with translate = false).
  void set_content(const std::string& title, const std::string& message, bool translate = true);
  // Adds a button (kit style); pressing it closes the dialog and then calls `callback`.
  ui::Button* add_button(const std::string& key, std::string_view style,
                         std::function<void()> callback = nullptr, const std::string& name = "");
  // What the cancel key and a close without a choice do (after closing).
  std::function<void()> on_cancel;
  // Frees the dialog once it has closed, whatever closed it.
  void free_when_closed();

  // Shows it centred on the canvas at its size for the viewport.
  void open();
  static float width_for(const Size& size, float viewport_width);

  void cancel() override;

  ui::Label* title() const { return _title; }
  ui::Label* message() const { return _message; }
  ui::FlowContainer* buttons() const { return _buttons; }

 private:
  Size _size;
  ui::VBoxContainer* _stack = nullptr;
  ui::Label* _title = nullptr;
  ui::Label* _message = nullptr;
  ui::FlowContainer* _buttons = nullptr;
};

}  // namespace velmor
