/*
 * Shows, places and closes a control that floats above the tree, and reports its state to the
 * UiRoot. popup() remembers the focus owner and close() hands focus back. popup_centered() goes
 * through popup() and then leaves centre() to settle the position, which canvas_changed() repeats
 * while the popup is open.
 */
#include "engine/ui/popup.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/ui/ui_root.h"

namespace velmor::ui {

Popup::Popup(std::string name) : Control(std::move(name)) {
  set_top_level(true);
  set_visible(false);
}

Vec2 Popup::minimum_size() const {
  Vec2 m(0.0f);
  StyleBoxRef box = theme_stylebox("panel");
  for (size_t i = 0; i < child_count(); ++i)
    if (auto* c = dynamic_cast<Control*>(child(i)); c && c->is_visible() && !c->is_top_level())
      m = glm::max(m, c->combined_minimum_size());
  return m + (box ? box->minimum_size() : Vec2(0.0f));
}

void Popup::layout_children() {
  StyleBoxRef box = theme_stylebox("panel");
  Rect2 inner = box ? box->content_rect(Rect2(Vec2(0.0f), size())) : Rect2(Vec2(0.0f), size());
  for (size_t i = 0; i < child_count(); ++i)
    if (auto* c = dynamic_cast<Control*>(child(i)); c && c->is_visible() && !c->is_top_level())
      c->fit_in_rect(inner);
}

void Popup::draw(Canvas& canvas) {
  if (StyleBoxRef box = theme_stylebox("panel")) box->draw(canvas, global_rect());
}

void Popup::popup(const Rect2& r) {
  opening.emit();
  // Cleared on every opening, which is why popup_centered sets it again after calling popup().
  _centred = false;
  UiRoot* root = ui_root();
  if (root) _focus_before = root->focus_owner();
  Vec2 m = combined_minimum_size();
  Vec2 s(std::max(r.size.x, m.x), std::max(r.size.y, m.y));
  // With all anchors at 0 the offsets below are plain canvas coordinates.
  set_anchor(SIDE_LEFT, 0);
  set_anchor(SIDE_TOP, 0);
  set_anchor(SIDE_RIGHT, 0);
  set_anchor(SIDE_BOTTOM, 0);
  set_offset(SIDE_LEFT, r.position.x);
  set_offset(SIDE_TOP, r.position.y);
  set_offset(SIDE_RIGHT, r.position.x + s.x);
  set_offset(SIDE_BOTTOM, r.position.y + s.y);
  set_visible(true);
  if (root) {
    root->popup_opened(this);
    // Focus moves inside a modal popup so keys reach it.
    if (_exclusive && !(_focus_before && is_ancestor_of(_focus_before.get()))) {
      // With nothing to focus, focus is cleared so the control behind does not keep it.
      if (Control* first = root->next_focusable(nullptr, true))
        first->grab_focus();
      else
        root->set_focus(nullptr);
    }
  }
}

void Popup::popup_centered(Vec2 want) {
  UiRoot* root = ui_root();
  Vec2 canvas = root ? root->canvas_size() : Vec2(UiRoot::BASE_WIDTH, UiRoot::BASE_HEIGHT);
  Vec2 m = combined_minimum_size();
  // The minimum is applied last and wins: want 900, canvas 800 and minimum 850 give 850.
  Vec2 s = glm::max(glm::min(want, canvas), m);
  popup(Rect2(glm::floor((canvas - s) * 0.5f), s));
  _centred = true;
  // The requested size is kept, not the limited one, so a larger canvas later can restore it.
  _centred_want = want;
  centre(want);
}

void Popup::canvas_changed() {
  if (_centred && is_visible()) centre(_centred_want);
}

void Popup::centre(Vec2 want) {
  UiRoot* root = ui_root();
  if (!root) return;
  Vec2 canvas = root->canvas_size();
  Vec2 s = glm::max(glm::min(want, canvas), combined_minimum_size());
  auto place = [this, canvas](Vec2 size) {
    Vec2 p = glm::floor((canvas - size) * 0.5f);
    set_offset(SIDE_LEFT, p.x);
    set_offset(SIDE_TOP, p.y);
    set_offset(SIDE_RIGHT, p.x + size.x);
    set_offset(SIDE_BOTTOM, p.y + size.y);
  };
  place(s);
  // Wrapped texts only know their height once laid out at the popup's width: centre again.
  root->update_layout();
  if (size() != s) place(size());
}

void Popup::close() {
  // A second call does nothing, so closed is emitted once per opening.
  if (!is_visible()) return;
  set_visible(false);
  UiRoot* root = ui_root();
  if (root) {
    root->popup_closed(this);
    Control* back = _focus_before.get();
    if (back && back->is_visible_in_tree()) back->grab_focus();
  }
  // Reset before the signal, so a handler that reopens the popup keeps the focus owner it has just
  // recorded.
  _focus_before.reset();
  closed.emit();
}

void Popup::cancel() { close(); }

void Popup::exit_tree() {
  // Leaving the tree while open skips close(): the root is told, but closed is not emitted and
  // focus is not handed back.
  if (UiRoot* root = ui_root()) root->popup_closed(this);
  Control::exit_tree();
}

}  // namespace velmor::ui
