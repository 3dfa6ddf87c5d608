/*
 * Builds a modal rating form as a layer under a host control and hands the finished payload to a
 * sender coroutine. Entering the tree builds the controls once; their signals then call back into
 * the dialog to enable Send, trim the comment, send or close. The in-flight and sent flags decide
 * which of those actions are accepted at a given moment. One layout routine places the card, and
 * it runs again when the canvas, the content's minimum size or the on-screen keyboard changes.
 */
#include "presentation/competition/feedback_dialog.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/scene_tree.h"
#include "engine/core/secure_random.h"
#include "engine/core/text_util.h"
#include "engine/platform/device_queries.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/choice_list.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/popup.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/text_edit.h"
#include "engine/ui/translation_server.h"
#include "engine/ui/ui_root.h"
#include "presentation/competition/competition_forms.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// The dialog's layer: the whole canvas, modal; the cancel key asks the dialog to close.
class FeedbackLayer : public Popup {
 public:
  explicit FeedbackLayer(std::function<void()> on_cancel)
      : Popup("FeedbackDialog"), _on_cancel(std::move(on_cancel)) {
    set_exclusive(true);
    // The layer draws nothing itself: the veil and the card do.
    add_theme_stylebox_override("panel", Toy::inset_box(0, 0, Color(0, 0, 0, 0)));
  }
  // Passes the key on instead of closing here, because _close() must be able to refuse while a
  // send is in flight.
  void cancel() override {
    if (_on_cancel) _on_cancel();
  }

 private:
  std::function<void()> _on_cancel;
};

}  // namespace

// Only stores its arguments: the controls are null until enter_tree() builds them, which is why
// the methods below test their pointers. Per-frame processing stays off until enter_tree() decides
// whether the keyboard has to be polled.
FeedbackDialog::FeedbackDialog(Control& host, int chapter_number, Sender sender,
                               CompetitionScreenServices services)
    : Node("FeedbackDialog"),
      chapter(chapter_number),
      on_submit(std::move(sender)),
      nonce_source(&FeedbackDialog::fresh_nonce),
      _host(host),
      _services(std::move(services)) {
  set_processing(false);
}

// The layer is a child of the host, not of this node, so it has to be taken out here or it would
// outlive the dialog whose `this` its callbacks capture. The canvas signal is cut first so that no
// resize reaches a half-destroyed dialog. The removed node is destroyed with the local `owned`.
FeedbackDialog::~FeedbackDialog() {
  _resized.disconnect();
  if (Popup* popup = _popup.get()) {
    if (Node* parent = popup->parent()) std::unique_ptr<Node> owned = parent->remove_child(popup);
  }
}

Popup* FeedbackDialog::popup() const { return _popup.get(); }

// 16 random bytes give 32 hex digits, the exact length _send() insists on.
std::string FeedbackDialog::fresh_nonce() {
  try {
    return random_hex(16);
  } catch (const std::exception&) {
    return "";  // no random source: the dialog refuses to send
  }
}

// A chapter of 0 or less becomes JSON null. Trimming also matters for repeats: "good" and "good "
// give equal payloads, so _send() keeps the same nonce for both.
Json FeedbackDialog::payload(int chapter_number, int rating, const std::string& comment) {
  return Json{{"chapter", chapter_number > 0 ? Json(chapter_number) : Json()},
              {"rating", rating},
              {"comment", text::trim(comment)}};
}

void FeedbackDialog::enter_tree() {
  // Entering the tree again while the layer exists must not build a second one.
  if (_popup) return;
  build();
  const DeviceQueries& device = _services.device ? *_services.device : desktop_device_queries();
  // Only native mobile platforms poll the keyboard height every frame; elsewhere _keyboard stays 0
  // and the card uses the full canvas height.
  set_processing(device.is_mobile_os() && !device.is_web());
}

void FeedbackDialog::build() {
  // The host owns the layer and the tree owns every control made below; the members are plain
  // pointers into it, except _popup, which is a checked reference.
  auto* layer = _host.add_child(std::make_unique<FeedbackLayer>([this] { _close(); }));
  _popup = layer;
  auto* frame = layer->make_child<Control>("FeedbackFrame");
  frame->set_mouse_filter(MouseFilter::STOP);
  auto* veil = frame->make_child<ColorRect>(VEIL, "FeedbackVeil");
  veil->set_anchors_preset(LayoutPreset::FULL_RECT);
  veil->set_mouse_filter(MouseFilter::STOP);
  _card = frame->make_child<PanelContainer>("FeedbackCard");
  _card->add_theme_stylebox_override("panel", Toy::card_box(22, 14));
  auto* scroll = _card->make_child<ScrollContainer>("FeedbackScroll");
  scroll->set_horizontal_scroll_mode(ScrollMode::DISABLED);
  auto* stack = scroll->make_child<VBoxContainer>("FeedbackContent");
  _content = stack;
  stack->add_theme_constant_override("separation", 8);
  stack->set_h_size_flags(SIZE_EXPAND_FILL);
  // Wrapped lines know their height only once laid out at the card's width: fit again then.
  stack->minimum_size_changed.connect_forever([this] { call_deferred([this] { _resize(); }); });

  Label* heading = nullptr;
  // A chapter above 0 is named in the heading. That text is already translated and filled in, so
  // automatic translation is switched off for it; the profile heading is a bare key and keeps it
  // on.
  if (chapter > 0) {
    heading = stack->add_child(
        Toy::label(text::fill(ui::tr("FEEDBACK_CHAPTER"), {static_cast<int64_t>(chapter)}), 24,
                   Toy::INK, true, true));
    heading->set_auto_translate(false);
  } else {
    heading = stack->add_child(Toy::label("FEEDBACK_PROFILE", 24, Toy::INK, true, true));
  }
  heading->set_name("FeedbackHeading");
  stack->add_child(Toy::label("FEEDBACK_QUESTION", 16, Toy::INK, false, true))
      ->set_name("FeedbackQuestion");

  _rating = stack->make_child<DropDown>("FeedbackRating");
  Toy::style_button(*_rating, "soft", 16, 42, 12);
  // The items are finished texts, a translated prompt and plain digits, so neither the button nor
  // its menu may translate them again.
  _rating->set_auto_translate(false);
  _rating->menu()->set_auto_translate(false);
  _rating->set_h_size_flags(SIZE_EXPAND_FILL);
  // The prompt takes index 0, which makes every later index equal to its rating: choosing "7"
  // reports index 7. Adding an item before the digits would shift all ratings.
  _rating->add_item(ui::tr("FEEDBACK_CHOOSE"));
  for (int i = 1; i <= 10; ++i) _rating->add_item(std::to_string(i));
  _rating->select(0);
  _rating->item_selected.connect_forever([this](int index) { _rating_changed(index); });

  _comment = stack->make_child<TextEdit>("FeedbackComment");
  _comment->set_wrap(true);
  _comment->set_placeholder("FEEDBACK_COMMENT");
  _comment->set_accessibility_name("FEEDBACK_COMMENT");
  _comment->set_custom_minimum_size(Vec2(0, 76));
  _comment->set_h_size_flags(SIZE_EXPAND_FILL);
  auto well = Toy::inset_box(12, 10, Toy::WARM_WHITE);
  well->border_color = Toy::PAPER_EDGE;
  well->set_border_width_all(2);
  _comment->add_theme_stylebox_override("normal", well);
  _comment->add_theme_stylebox_override("read_only", Toy::inset_box(12, 10, Toy::CREAM_DEEP));
  _comment->add_theme_stylebox_override("focus", Toy::focus_ring(12));
  _comment->add_theme_font_override("font", Toy::font_body());
  _comment->add_theme_font_size_override("font_size", 16);
  _comment->add_theme_color_override("font_color", Toy::INK);
  _comment->add_theme_color_override("read_only_color", Toy::INK_SOFT);
  _comment->add_theme_color_override("placeholder_color", Toy::INK_SOFT.with_alpha(0.7f));
  _comment->add_theme_color_override("caret_color", Toy::TERRACOTTA_DARK);
  _comment->add_theme_color_override("selection_color", Toy::SUN.with_alpha(0.45f));
  _comment->text_changed.connect_forever([this](const std::string&) { _limit_comment(); });

  // One label serves for every message: it starts with the anonymity note and later shows sending,
  // thanks or failure.
  _status = stack->add_child(Toy::label("FEEDBACK_ANON", 14, Toy::INK_SOFT, false, true));
  _status->set_name("FeedbackStatus");

  auto* buttons = stack->make_child<HBoxContainer>("FeedbackButtons");
  buttons->add_theme_constant_override("separation", 8);
  _dismiss = buttons->add_child(Toy::button("FEEDBACK_SKIP", "soft", 16, 44, 12));
  _dismiss->set_name("FeedbackDismiss");
  _dismiss->set_h_size_flags(SIZE_EXPAND_FILL);
  _dismiss->pressed.connect_forever([this] { _close(); });
  _send_button = buttons->add_child(Toy::button("FEEDBACK_SEND", "primary", 16, 44, 12));
  _send_button->set_name("FeedbackSend");
  _send_button->set_h_size_flags(SIZE_EXPAND_FILL);
  // Index 0 is selected at the start, so Send stays disabled until _rating_changed() sees a real
  // rating.
  _send_button->set_disabled(true);
  _send_button->pressed.connect_forever([this] { _send(); });

  // Without a UI root the layer is not popped up and no resize signal is connected; _resize() then
  // falls back to the base canvas size. The connection is kept so that the destructor can cut it.
  if (UiRoot* root = layer->ui_root()) {
    _resized = root->canvas_resized.connect([this] { _resize(); });
    Vec2 canvas = root->canvas_size();
    layer->popup(Rect2(Vec2(0.0f), canvas));
  }
  _resize();
}

// ------------------------------------------------------------------ layout

void FeedbackDialog::_resize() {
  Popup* layer = _popup.get();
  UiRoot* root = layer ? layer->ui_root() : nullptr;
  if (!layer || !_card) return;
  Vec2 view = root ? root->canvas_size() : Vec2(UiRoot::BASE_WIDTH, UiRoot::BASE_HEIGHT);
  // At least 1, because the next step divides by it.
  float window = std::max(1.0f, root ? root->window_size().y : view.y);
  // Converts the keyboard height from window pixels to canvas units. With a canvas 800 high in a
  // window of 2400, a keyboard of 900 becomes 900 * 800 / 2400 = 300. The upper bound keeps the
  // margin from swallowing a canvas that is short.
  float margin = std::clamp(std::ceil(_keyboard * view.y / window), 0.0f,
                            std::max(0.0f, std::floor(view.y - 90)));
  float width = std::max(0.0f, std::min(460.0f, view.x - 24));
  // At least the stated height, and as tall as the content wants while the screen has room;
  // beyond that the content scrolls.
  float room = std::max(0.0f, view.y - margin - 20);
  float height = std::min(365.0f, room);
  // Example: canvas height 800 and margin 300 leave room for 480. Content that wants 548 gets 480
  // and scrolls, while content that wants 300 still gets 365.
  if (_content) {
    float wanted = _content->combined_minimum_size().y + 28;
    height = std::max(height, std::min(wanted, room));
  }
  layer->set_offset(SIDE_LEFT, 0);
  layer->set_offset(SIDE_TOP, 0);
  layer->set_offset(SIDE_RIGHT, view.x);
  layer->set_offset(SIDE_BOTTOM, view.y);
  _card->set_custom_minimum_size(Vec2(width, height));
  float left = std::floor((view.x - width) * 0.5f);
  // Centres the card in the part above the keyboard; when that part is too small the card starts
  // at the top edge instead of above it.
  float top = std::max(0.0f, std::floor((view.y - margin - height) * 0.5f));
  _card->set_anchors_preset(LayoutPreset::TOP_LEFT);
  _card->set_offset(SIDE_LEFT, left);
  _card->set_offset(SIDE_TOP, top);
  _card->set_offset(SIDE_RIGHT, left + width);
  _card->set_offset(SIDE_BOTTOM, top + height);
}

// Polls the keyboard height and returns at once while it is unchanged, so the layout is redone
// only when the keyboard moves.
void FeedbackDialog::process(double /*delta*/) {
  float measured = 0;
  if (_services.keyboard_height) measured = static_cast<float>(_services.keyboard_height());
  if (measured == _keyboard) return;
  bool rising = measured > 0;
  _keyboard = measured;
  _resize();
  // A keyboard that has just appeared may cover the field being typed in, so the nearest scroll
  // container above it is asked to show it. The call is deferred until after the resize and holds
  // a checked reference, because the field may be gone by then.
  if (rising && _comment && _comment->has_focus()) {
    NodeRef<TextEdit> comment(_comment);
    call_deferred([comment] {
      TextEdit* c = comment.get();
      if (!c) return;
      for (Node* n = c->parent(); n; n = n->parent()) {
        if (auto* scroll = dynamic_cast<ScrollContainer*>(n)) {
          scroll->ensure_control_visible(c);
          break;
        }
      }
    });
  }
}

// ------------------------------------------------------------------ the form

int FeedbackDialog::chosen_rating() const { return _rating ? std::max(0, _rating->selected()) : 0; }

// Going back to the prompt, index 0, disables Send again.
void FeedbackDialog::_rating_changed(int index) {
  if (_send_button) _send_button->set_disabled(index <= 0 || _in_flight);
}

// Cuts a comment that is too long, typed or pasted, to its leading part and puts the caret at the
// new end. _limiting stops the replaced text from entering here again through text_changed.
void FeedbackDialog::_limit_comment() {
  if (_limiting || !_comment) return;
  if (static_cast<size_t>(_comment->length()) <= LIMIT) return;
  _limiting = true;
  _comment->set_text(text::utf8_prefix(_comment->text(), LIMIT));
  _comment->set_caret(_comment->length());
  _limiting = false;
}

// Even when the form is switched on, Send needs a chosen rating. The dismiss button is left to the
// callers, since it must stay usable after a successful send.
void FeedbackDialog::set_form_enabled(bool on) {
  if (_rating) _rating->set_disabled(!on);
  if (_comment) _comment->set_editable(on);
  if (_send_button) _send_button->set_disabled(!on || chosen_rating() <= 0);
}

void FeedbackDialog::_send() {
  if (_in_flight || _sent || chosen_rating() <= 0 || !on_submit) return;
  Json body = payload(chapter, chosen_rating(), _comment ? _comment->text() : "");
  // The comparison runs before the nonce is added, so _attempted holds content only. Rating 8 that
  // failed with nonce A is sent again with A; changing it to 9 draws B. Only the last attempt is
  // remembered, so going back to 8 draws a third.
  if (body != _attempted || _nonce.empty()) {
    _nonce = nonce_source ? nonce_source() : "";
    _attempted = body;
  }
  // Clearing the nonce makes the next press draw again even if the content is the same.
  if (_nonce.size() != 32) {
    // No random bytes: a send without its nonce could not be told apart from a repeat.
    _nonce.clear();
    _status->set_text("FEEDBACK_FAILED");
    return;
  }
  body["nonce"] = _nonce;
  _in_flight = true;
  set_form_enabled(false);
  _dismiss->set_disabled(true);
  if (_comment) _comment->release_focus();
  _status->set_text("FEEDBACK_SENDING");
  if (tree()) {
    tree()->start(send_routine(std::move(body)), this);
  }
}

// Waits for the sender's answer, then unlocks closing before it looks at the result, so the dialog
// can be dismissed after success and failure alike.
Task<void> FeedbackDialog::send_routine(Json body) {
  Json result = co_await on_submit(std::move(body));
  _in_flight = false;
  _dismiss->set_disabled(false);
  if (json::get_bool(result, "ok")) {
    // Success is final: _sent blocks further sends, the form stays disabled and only closing
    // remains.
    _sent = true;
    _status->set_text("FEEDBACK_THANKS");
    _dismiss->set_text("FEEDBACK_CLOSE");
    set_form_enabled(false);
    co_return;
  }
  _status->set_text(json::get_text(result, "error") == "rate_limited" ? "FEEDBACK_LIMIT"
                                                                      : "FEEDBACK_FAILED");
  // The player may press Send again at once; unchanged content then goes out with the same nonce.
  set_form_enabled(true);
}

// Does nothing while a send is in flight, whether asked by the button or the cancel key. Otherwise
// the layer closes now and the queued deletion of this node removes it from the host.
void FeedbackDialog::_close() {
  if (_in_flight) return;
  if (Popup* layer = _popup.get()) layer->close();
  queue_free();
}

}  // namespace velmor
