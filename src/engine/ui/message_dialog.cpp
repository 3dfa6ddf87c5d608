/*
 * Builds a modal popup from a column of title, message and button row, and turns button presses
 * into the confirmed and canceled signals. ConfirmDialog appends its button to the row that the
 * base constructor has already made.
 */
#include "engine/ui/message_dialog.h"

namespace velmor::ui {

namespace {
constexpr float DEFAULT_WIDTH = 360;
}

MessageDialog::MessageDialog(std::string name) : Popup(std::move(name)) {
  set_exclusive(true);
  set_custom_minimum_size(Vec2(DEFAULT_WIDTH, 0));
  _body = make_child<VBoxContainer>("Body");
  _body->add_theme_constant_override("separation", 12);
  _title = _body->make_child<Label>("", "Title");
  _title->set_horizontal_alignment(HAlign::CENTER);
  _title->set_h_size_flags(SIZE_FILL);
  // Starts hidden because its text is empty; set_title ties visibility to the text from then on.
  _title->hide();
  _message = _body->make_child<Label>("", "Message");
  _message->set_autowrap(AutowrapMode::WORD_SMART);
  _message->set_h_size_flags(SIZE_FILL);
  _message->hide();
  _buttons = _body->make_child<HBoxContainer>("Buttons");
  _buttons->set_alignment(BoxAlignment::CENTER);
  _buttons->add_theme_constant_override("separation", 16);
  _ok = _buttons->make_child<Button>("OK", "Ok");
  _ok->pressed.connect_forever([this] { confirm(); });
}

void MessageDialog::set_title(std::string text) {
  _title->set_text(text);
  _title->set_visible(!text.empty());
}

void MessageDialog::set_text(std::string text) {
  _message->set_text(text);
  _message->set_visible(!text.empty());
}

void MessageDialog::confirm() {
  // With _hide_on_ok off the dialog stays open, so confirmed can be emitted several times per
  // opening.
  if (_hide_on_ok) close();
  confirmed.emit();
}

void MessageDialog::cancel() {
  // Ignores _hide_on_ok: a refusal closes the dialog either way.
  close();
  canceled.emit();
}

ConfirmDialog::ConfirmDialog(std::string name) : MessageDialog(std::move(name)) {
  _cancel = button_row()->make_child<Button>("Cancelar", "Cancel");
  _cancel->pressed.connect_forever([this] { cancel(); });
}

}  // namespace velmor::ui
