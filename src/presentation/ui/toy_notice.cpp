/*
 * Builds, sizes and ends a one-use modal notice. open_in() creates the node and open() fills it,
 * connects its signals and shows it; from then on fit() recomputes size and position after a
 * canvas resize or a new body. Closing by button, cancel or any other hiding leads to clean_up(),
 * which runs its work once. The flags _opened and _cleaned mark the span in which the notice may
 * be changed, and the host and the earlier focus are held as NodeRefs that are checked before use.
 */
#include "presentation/ui/toy_notice.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_root.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// Room the buttons, gaps and card margins take below and around the texts: the button row
// (46), the two gaps (2 × 10), the card's margins (2 × 18) and a little air (9).
constexpr float CHROME_HEIGHT = 46 + 20 + 2 * ToyNotice::MARGIN + 9;
constexpr float MIN_HEIGHT = 144;

// Lays the text out separately at the given width, so the height is known before the label itself
// has been arranged. An empty text still counts as one line; without a font the height is 0.
float lines_height(const Label& label, float width) {
  FontRef font = label.theme_font();
  if (!font) return 0;
  TextLayout layout;
  TextLayoutParams params;
  params.font = font.get();
  params.size = label.theme_font_size();
  params.width = width;
  params.wrap = AutowrapMode::WORD_SMART;
  layout.build(params, label.displayed_text());
  return layout.line_height() * static_cast<float>(std::max(1, layout.line_count()));
}

}  // namespace

ToyNotice::ToyNotice(std::string name) : Popup(std::move(name)) { set_exclusive(true); }

// Inner width of the card: a 360 wide view gives 360 - 28 = 332, less two margins of 18 = 296.
// From 448 upwards the card stays at 420 and this at 384. It must use the same width rule as
// fit_size(), or the measured line count would not match the card.
float ToyNotice::label_width(float view_width) {
  float width = std::min(MAX_WIDTH, std::max(120.0f, view_width - 28));
  return std::max(1.0f, width - 2 * MARGIN);
}

// For a 360 x 640 view and 100 of text the height is 100 + 111 = 211, so the card is 332 x 211; 20
// of text would give 131 and is raised to 144. The view limit is applied last, so a very low view
// can push the card under MIN_HEIGHT.
Vec2 ToyNotice::fit_size(Vec2 view, float text_height) {
  float width = std::min(MAX_WIDTH, std::max(120.0f, view.x - 28));
  float height = std::min(view.y - 12, std::max(MIN_HEIGHT, text_height + CHROME_HEIGHT));
  return Vec2(width, height);
}

Vec2 ToyNotice::preferred_size() const {
  UiRoot* host = _host_viewport.get();
  Vec2 view = host ? host->canvas_size() : Vec2(UiRoot::BASE_WIDTH, UiRoot::BASE_HEIGHT);
  float inner = label_width(view.x);
  float text = 0;
  if (heading) text += lines_height(*heading, inner);
  if (body) text += lines_height(*body, inner);
  return fit_size(view, text);
}

ToyNotice* ToyNotice::open_in(Control& parent, const std::string& name,
                              const std::string& title_text, const std::string& body_text,
                              const std::string& action_text) {
  auto* notice = parent.make_child<ToyNotice>(name);
  notice->open(parent, title_text, body_text, action_text);
  return notice;
}

void ToyNotice::open(Control& parent, const std::string& title_text, const std::string& body_text,
                     const std::string& action_text) {
  _opened = true;
  _host_viewport = parent.ui_root();
  // Read before the notice is shown, since the close button takes the focus later.
  if (UiRoot* host = _host_viewport.get()) _previous_focus = host->focus_owner();

  // The kit's card with its soft shadow, so the notice stands off the paper card under it.
  add_theme_stylebox_override("panel", Toy::card_box(24, MARGIN));

  _stack = make_child<VBoxContainer>("NoticeContent");
  _stack->add_theme_constant_override("separation", 10);
  heading = _stack->add_child(Toy::label(title_text, 23, Toy::INK, true, true));
  heading->set_name("NoticeTitle");
  heading->set_auto_translate(false);
  body = _stack->add_child(Toy::label(body_text, 16, Toy::INK_SOFT, false, true));
  body->set_name("NoticeBody");
  body->set_auto_translate(false);
  auto* buttons = _stack->make_child<HBoxContainer>("NoticeButtons");
  buttons->set_alignment(BoxAlignment::END);
  buttons->add_theme_constant_override("separation", 7);
  close_button = buttons->add_child(
      Toy::button("CHALLENGE_CLOSE", action_text.empty() ? "primary" : "soft", 15, 46, 12));
  close_button->set_name("NoticeClose");
  close_button->pressed.connect_forever([this] { dismiss(); });
  action_button = buttons->add_child(Toy::button(action_text, "secondary", 15, 46, 12));
  action_button->set_name("NoticeAction");
  action_button->set_auto_translate(false);
  action_button->hide();

  // Any way of hiding ends the notice.
  visibility_changed.connect_forever([this] {
    if (!is_visible() && _opened) clean_up();
  });

  if (UiRoot* host = _host_viewport.get())
    _host_resized = host->canvas_resized.connect([this] { fit(); });
  Vec2 size = preferred_size();
  popup_centered(size);
  fit();
  // Runs after open() has returned, when the notice may already be hidden again, hence the
  // visibility check before taking focus.
  call_deferred([this] {
    fit();
    if (close_button && is_visible()) close_button->grab_focus();
  });
}

void ToyNotice::set_content(const std::string& body_text, bool action_available) {
  // Before open() the label and button pointers are still null, and after clean_up() the notice is
  // waiting to be freed.
  if (!_opened || _cleaned) return;
  body->set_text(body_text);
  action_button->set_visible(action_available);
  call_deferred([this] { fit(); });
}

void ToyNotice::fit() {
  UiRoot* host = _host_viewport.get();
  if (!host || !is_visible() || _cleaned) return;
  Vec2 size = preferred_size();
  Vec2 gap = (host->canvas_size() - size) * 0.5f;
  // Whole units keep the card off half pixels: a canvas 801 wide leaves (801 - 420) / 2 = 190.5,
  // placed at 190.
  Vec2 at(std::trunc(gap.x), std::trunc(gap.y));
  set_offset(SIDE_LEFT, at.x);
  set_offset(SIDE_TOP, at.y);
  set_offset(SIDE_RIGHT, at.x + size.x);
  set_offset(SIDE_BOTTOM, at.y + size.y);
  // The labels wrap at the width the card gives them.
  float inner = label_width(host->canvas_size().x);
  heading->set_custom_minimum_size(Vec2(inner, 0));
  body->set_custom_minimum_size(Vec2(inner, 0));
}

void ToyNotice::dismiss() {
  // Hiding can already run clean_up() through visibility_changed; the call below then returns at
  // once.
  if (is_visible()) close();
  clean_up();
}

void ToyNotice::clean_up() {
  if (_cleaned || !_opened) return;
  // Set first, so a second call or a late deferred fit() does nothing.
  _cleaned = true;
  _host_resized.disconnect();
  queue_free();
  // The lambda runs on the parent and captures this reference by value, not the notice, which may
  // be gone by then. If the earlier control was freed or is hidden, the focus is left alone.
  NodeRef<Control> back = _previous_focus;
  if (Node* p = parent())
    p->call_deferred([back] {
      if (Control* c = back.get(); c && c->is_visible_in_tree()) c->grab_focus();
    });
  hidden_for_good.emit();
}

}  // namespace velmor
