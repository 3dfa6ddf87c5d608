// The extra-order dialog: one more IR order for score points when the orders ran out before
// the delivery.
#include <memory>

#include "domain/game_session.h"
#include "engine/core/text_util.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/message_dialog.h"
#include "presentation/result/game_ui_result.h"
#include "presentation/result/game_ui_result_fit.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {
constexpr float PADDING = 18;
}  // namespace

ConfirmDialog* GameUiResult::ir_continue_dialog() const { return _ir_continue_dialog.get(); }

void GameUiResult::_show_ir_continue(VelmorSession& session) {
  if (ConfirmDialog* open = _ir_continue_dialog.get())
    if (open->is_inside_tree() && open->is_visible()) return;
  if (!_ctx.root) return;

  auto* dialog = _ctx.root->make_child<ConfirmDialog>(EXTRA_ORDER_DIALOG);
  _ir_continue_dialog = dialog;
  // The game's petrol dialog, like the other questions asked over the play screen.
  dialog->add_theme_stylebox_override("panel", Toy::dialog_box(PADDING));
  dialog->body()->add_theme_constant_override("separation", 10);

  const int64_t price = VelmorSession::IR_CONTINUE_COST;
  dialog->set_title("IR_CONTINUE_TITLE");
  dialog->set_text(text::fill(Localization::text("IR_CONTINUE_BODY"), {price}));
  Label* title = dialog->title_label();
  title->set_autowrap(AutowrapMode::WORD_SMART);
  title->add_theme_font_override("font", Toy::font_bold());
  title->add_theme_font_size_override("font_size", 20);
  title->add_theme_color_override("font_color", Toy::SUN);
  Label* body = dialog->message_label();
  body->set_auto_translate(false);
  body->set_autowrap(AutowrapMode::WORD_SMART);
  body->set_horizontal_alignment(HAlign::CENTER);
  body->add_theme_font_override("font", Toy::font_body());
  body->add_theme_font_size_override("font_size", 15);
  body->add_theme_color_override("font_color", Toy::WARM_WHITE);

  // Buy on the left in terracotta, end in the soft look; each takes half the row.
  dialog->button_row()->add_theme_constant_override("separation", 10);
  Button* buy = dialog->ok_button();
  buy->set_auto_translate(false);
  buy->set_text(text::fill(Localization::text("IR_CONTINUE_BUY"), {price}));
  Toy::style_button(*buy, "primary", 14, 46, 10);  // as buy_look below
  Button* end = dialog->cancel_button();
  end->set_text("IR_CONTINUE_END");
  Toy::style_button(*end, "soft", 14, 46, 10);
  for (Button* b : {buy, end}) {
    b->set_h_size_flags(SIZE_EXPAND_FILL);
    b->set_clip_text(false);
  }

  VelmorSession* offered = &session;
  NodeRef<ConfirmDialog> self(dialog);
  dialog->confirmed.connect_forever(
      [this, self, offered] { resolve_ir_continue(self.get(), offered, true); });
  dialog->canceled.connect_forever(
      [this, self, offered] { resolve_ir_continue(self.get(), offered, false); });

  const float width = result_rules::extra_order_dialog_width(_ctx._layout_viewport_size().x);
  // Both answers stay side by side inside the dialog when they can, else one under the other.
  const result_fit::Look buy_look{"primary", 14, 46, 10}, end_look{"soft", 14, 46, 10};
  if (!result_fit::shrink_row(*dialog->button_row(), {buy_look, end_look}, width - 2 * PADDING))
    result_fit::stack_row(*dialog->button_row(), 8);
  dialog->set_custom_minimum_size(Vec2(width, 0));
  dialog->popup_centered(Vec2(width, 0));
  NodeRef<Button> focus(end);
  end->grab_focus();
  // The popup hands focus around as it opens; the decline keeps it once that settled.
  dialog->call_deferred([focus] {
    if (Button* b = focus.get()) b->grab_focus();
  });
}

void GameUiResult::resolve_ir_continue(ConfirmDialog* dialog, VelmorSession* session, bool accept) {
  // Only the dialog on screen answers; an older one (freed with a rebuilt HUD) says nothing.
  if (!dialog || dialog != _ir_continue_dialog.get()) return;
  _ir_continue_dialog = nullptr;
  dialog->hide();
  if (Node* parent = dialog->parent()) {
    // It is answering from its own button: it goes at the end of the frame.
    std::shared_ptr<Node> gone(parent->remove_child(dialog).release());
    _ctx.layer().call_deferred([gone] {});
  }
  // The answer belongs to the attempt it was asked in, on the play screen.
  if (_ctx.screen != "game" || !session || session != _ctx._active_game_session) return;
  session->resolve_ir_continue(accept);
}

}  // namespace velmor
