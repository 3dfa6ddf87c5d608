#pragma once
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/popup.h"

namespace velmor::ui {

// A modal window with a title, a wrapping message and an OK button. It takes the input while
// open; the cancel action (Escape) closes it as a refusal, and focus returns to whatever had it.
// `confirmed` is emitted after the window has closed, so a handler may open another one.
class MessageDialog : public Popup {
 public:
  explicit MessageDialog(std::string name = "MessageDialog");

  void set_title(std::string text);
  void set_text(std::string text);
  Label* title_label() const { return _title; }
  Label* message_label() const { return _message; }
  Button* ok_button() const { return _ok; }
  HBoxContainer* button_row() const { return _buttons; }
  VBoxContainer* body() const { return _body; }
  // Accepting closes the dialog unless turned off.
  void set_hide_on_ok(bool on) { _hide_on_ok = on; }

  void confirm();
  void cancel() override;

  std::string theme_type() const override { return "MessageDialog"; }

  Signal<> confirmed;
  Signal<> canceled;

 private:
  VBoxContainer* _body = nullptr;
  Label* _title = nullptr;
  Label* _message = nullptr;
  HBoxContainer* _buttons = nullptr;
  Button* _ok = nullptr;
  bool _hide_on_ok = true;
};

// An accept dialog with a Cancel button next to OK.
class ConfirmDialog : public MessageDialog {
 public:
  explicit ConfirmDialog(std::string name = "ConfirmDialog");
  Button* cancel_button() const { return _cancel; }
  std::string theme_type() const override { return "ConfirmDialog"; }

 private:
  Button* _cancel = nullptr;
};

}  // namespace velmor::ui
