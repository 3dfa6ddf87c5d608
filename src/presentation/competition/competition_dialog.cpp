/*
 * Builds the dialog's fixed frame once and lets the caller fill it with texts and buttons before
 * open works out the width and shows it. A button and the cancel key both close the dialog first
 * and then run their own callback.
 */
#include "presentation/competition/competition_dialog.h"

#include <algorithm>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

CompetitionDialog::CompetitionDialog(std::string name, Size size)
    : Popup(std::move(name)), _size(size) {
  set_exclusive(true);
  add_theme_stylebox_override("panel", Toy::card_box(18, 16));
  _stack = make_child<VBoxContainer>("DialogStack");
  _stack->add_theme_constant_override("separation", 10);
  _title = _stack->add_child(Toy::label("", 19, Toy::INK, true, true));
  _title->set_name("DialogTitle");
  _message = _stack->add_child(Toy::label("", 16, Toy::INK, false, true));
  _message->set_name("DialogMessage");
  // The message takes the spare height, which keeps the buttons at the bottom.
  _message->set_v_size_flags(SIZE_EXPAND_FILL);
  _buttons = _stack->make_child<FlowContainer>("DialogButtons");
  _buttons->add_theme_constant_override("h_separation", 8);
  _buttons->add_theme_constant_override("v_separation", 8);
}

void CompetitionDialog::set_content(const std::string& title, const std::string& message,
                                    bool translate) {
  _title->set_text(title);
  _title->set_auto_translate(translate);
  _message->set_text(message);
  _message->set_auto_translate(translate);
}

Button* CompetitionDialog::add_button(const std::string& key, std::string_view style,
                                      std::function<void()> callback, const std::string& name) {
  Button* b = _buttons->add_child(Toy::button(key, style, 15, 44, 12));
  if (!name.empty()) b->set_name(name);
  b->set_h_size_flags(SIZE_EXPAND_FILL);
  b->pressed.connect_forever([this, callback = std::move(callback)] {
    // Closed before the callback runs, so the callback can open another dialog without this one
    // still showing.
    close();
    if (callback) callback();
  });
  return b;
}

void CompetitionDialog::free_when_closed() {
  // Tied to the closed signal, so buttons and the cancel key are both covered.
  closed.connect_forever([this] { queue_free(); });
}

float CompetitionDialog::width_for(const Size& size, float viewport_width) {
  // With bounds of 280 and 420, a viewport of 360 gives 328; one of 300 gives 280, because the
  // minimum wins.
  return std::clamp(viewport_width - 32, size.min_width, size.max_width);
}

void CompetitionDialog::open() {
  UiRoot* root = ui_root();
  // Outside a UI root the base size stands in for the canvas.
  Vec2 canvas = root ? root->canvas_size() : Vec2(UiRoot::BASE_WIDTH, UiRoot::BASE_HEIGHT);
  float width = width_for(_size, canvas.x);
  // The wrapped lines only know their height at the dialog's width.
  set_custom_minimum_size(Vec2(width, 0));
  popup_centered(Vec2(width, _size.height));
}

// on_cancel is not run by the buttons; a button that should cancel needs it in its own callback.
void CompetitionDialog::cancel() {
  close();
  if (on_cancel) on_cancel();
}

}  // namespace velmor
