/*
 * Turns the window size into a scale and a canvas, repeats layout while a dirty flag is up, draws
 * the tree with its top-level controls above it, and routes input. Drawing and pointer routing
 * call update_layout() first, because hit tests read the rectangles it sets. The popup list, kept
 * in opening order, decides draw order, hit order and which layer may take focus. A press travels
 * through control_at() and deliver_pointer(); the control that takes it becomes the grab and gets
 * the later pointer events directly. Controls that hide or leave report through control_hidden()
 * and forget_control(), which drop the references held here.
 */
#include "engine/ui/ui_root.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/ui/popup.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/tooltip.h"
#include "engine/ui/translation_server.h"
#include "engine/ui/ui_actions.h"

namespace velmor::ui {

namespace {
constexpr double TOOLTIP_DELAY = 0.5;
}

UiRoot::UiRoot() : Control("UiRoot") {
  set_mouse_filter(MouseFilter::IGNORE);
  apply_scale();
  _locale_connection = translation_server().locale_changed.connect([this] {
    propagate_translation_changed();
    queue_layout();
  });
}

UiRoot::~UiRoot() = default;

// ---------------------------------------------------------------- content scale

void UiRoot::set_base_size(Vec2 base) {
  // Both sides are kept at 1 or more because apply_scale() divides by them; a zero base would give
  // an infinite scale.
  _base = Vec2(std::max(base.x, 1.0f), std::max(base.y, 1.0f));
  apply_scale();
}

void UiRoot::set_window_size(Vec2 device_pixels) {
  const Vec2 window(std::max(device_pixels.x, 1.0f), std::max(device_pixels.y, 1.0f));
  const bool changed = window != _window;
  _window = window;
  // The safe area follows the window only until set_safe_area() is first called; after that a
  // resize leaves the given rectangle as it is.
  if (!_safe_area_set) _safe_area = Rect2(Vec2(0.0f), _window);
  apply_scale();
  if (changed) window_resized.emit();
}

void UiRoot::set_content_scale_factor(float factor) {
  // Zero, negative, infinite and NaN factors all fall back to 1, since the scale is later used as
  // a divisor.
  _scale_factor = factor > 0.0f && std::isfinite(factor) ? factor : 1.0f;
  apply_scale();
}

void UiRoot::set_safe_area(const Rect2& device_rect) {
  _safe_area = device_rect;
  _safe_area_set = true;
}

Rect2 UiRoot::safe_area_canvas() const {
  return Rect2(_safe_area.position / _scale, _safe_area.size / _scale);
}

// The smaller of the two ratios wins, so neither canvas side falls below the base while the factor
// is 1. A 1920x1080 window over a 1280x800 base gives min(1.5, 1.35) = 1.35 and a canvas of about
// 1422x800. A factor of 2 would halve that canvas to about 711x400, which makes controls look
// twice as large.
void UiRoot::apply_scale() {
  // Aspect "expand": the whole base canvas stays visible and the longer side gains room.
  _scale = std::min(_window.x / _base.x, _window.y / _base.y) * _scale_factor;
  Vec2 canvas = _window / _scale;
  _layout_dirty = _redraw_dirty = true;
  if (canvas != size()) {
    set_rect_internal(Vec2(0.0f), canvas);
    // Open popups placed on the old canvas follow it (a centred dialog stays centred); owners
    // that place their popups themselves hear of the new canvas after, and have the last word.
    std::vector<NodeRef<Popup>> open = _popups;
    // The loop runs over a copy because a popup that reacts may open or close others and so change
    // _popups. A reference that has gone null in the meantime is skipped.
    for (const NodeRef<Popup>& p : open)
      if (Popup* popup = p.get()) popup->canvas_changed();
    canvas_resized.emit();
  }
  // Raised a second time because a popup or a canvas_resized handler may have run update_layout()
  // above, which clears the layout flag.
  _layout_dirty = _redraw_dirty = true;
}

// ---------------------------------------------------------------- layout and drawing

void UiRoot::layout_children() {
  // Direct children are anchored to the whole canvas here, top-level ones included, which is why
  // layout_tree() leaves them out when it walks the root.
  for (size_t i = 0; i < child_count(); ++i) {
    auto* c = dynamic_cast<Control*>(child(i));
    if (c && c->is_visible()) layout_anchored_child(*c, Rect2(Vec2(0.0f), size()));
  }
}

// Parents are laid out before their children, as a child's own layout needs the rectangle its
// parent gave it. A nested top-level control is then anchored again, to the canvas instead of its
// parent. Hidden branches are skipped and keep their old rectangles.
void UiRoot::layout_tree(Control& c) {
  c.layout_children();
  for (size_t i = 0; i < c.child_count(); ++i) {
    auto* k = dynamic_cast<Control*>(c.child(i));
    if (!k || !k->is_visible()) continue;
    if (k->is_top_level() && &c != this) layout_anchored_child(*k, Rect2(Vec2(0.0f), size()));
    layout_tree(*k);
  }
}

bool UiRoot::update_layout() {
  if (!_layout_dirty) return false;
  // Wrapped text may change its height once it knows its width; a few passes settle it.
  for (int pass = 0; pass < 4 && _layout_dirty; ++pass) {
    // Lowered before the walk, not after it, so that a layout request made during the walk raises
    // it again and earns another pass.
    _layout_dirty = false;
    layout_tree(*this);
  }
  // A request still standing after the fourth pass is dropped, so a layout that never settles
  // cannot keep the root dirty for good.
  _layout_dirty = false;
  // Counts runs of this method, not passes of the loop: a run that needed three passes adds one.
  ++_layout_passes;
  _redraw_dirty = true;
  return true;
}

// Lists a top-level control before those nested in it and goes on into its children, so a popup
// inside a popup is found too. A hidden control cuts off its whole branch.
void UiRoot::collect_top_level(Control& c, std::vector<Control*>& out) const {
  for (size_t i = 0; i < c.child_count(); ++i) {
    auto* k = dynamic_cast<Control*>(c.child(i));
    if (!k || !k->is_visible()) continue;
    if (k->is_top_level()) out.push_back(k);
    collect_top_level(*k, out);
  }
}

void UiRoot::render(Canvas& canvas) {
  update_layout();
  canvas.clear();
  // Text rasterises at device pixels, so a stretched canvas keeps crisp glyphs.
  canvas.set_raster_scale(_scale);
  draw_tree(canvas);
  std::vector<Control*> tops;
  collect_top_level(*this, tops);
  // Popups in the order they opened, above any other top-level control; the tooltip last.
  auto rank = [&](Control* c) -> int {
    // The tooltip's rank of 1048576 lies far above the popup ranks, which start at 1 for the
    // oldest. Other top-level controls share rank 0, and the stable sort keeps those in tree
    // order.
    if (c == _tooltip) return 1 << 20;
    for (size_t i = 0; i < _popups.size(); ++i)
      if (_popups[i].get() == c) return static_cast<int>(i) + 1;
    return 0;
  };
  std::stable_sort(tops.begin(), tops.end(),
                   [&](Control* a, Control* b) { return rank(a) < rank(b); });
  for (Control* c : tops) {
    if (!c->parent_control() || c->parent_control()->is_visible_in_tree()) c->draw_tree(canvas);
  }
  // Lowered last because the update_layout() call above raises it whenever a layout ran.
  _redraw_dirty = false;
}

// ---------------------------------------------------------------- tree hooks

void UiRoot::enter_tree() {
  Control::enter_tree();
  if (SceneTree* t = tree())
    t->set_gui_input_handler([this](const InputEvent& e) { return route_input(e); });
}

void UiRoot::exit_tree() {
  // The handler holds a pointer to this root, so it has to be withdrawn before the root leaves the
  // tree.
  if (SceneTree* t = tree()) t->set_gui_input_handler(nullptr);
  Control::exit_tree();
}

// Drops the references without running exit hooks or signals, unlike control_hidden(). It matches
// only the control itself, not its descendants, and clears dead popup entries on the way.
void UiRoot::forget_control(Control* c) {
  if (_hover.get() == c) _hover.reset();
  if (_focus.get() == c) _focus.reset();
  if (_grab.get() == c) _grab.reset();
  if (_tooltip == c) _tooltip = nullptr;
  _popups.erase(std::remove_if(_popups.begin(), _popups.end(),
                               [&](const NodeRef<Popup>& p) { return !p || p.get() == c; }),
                _popups.end());
}

void UiRoot::control_hidden(Control* c) {
  auto inside = [&](Control* x) { return x && (x == c || c->is_ancestor_of(x)); };
  // Hidden controls lose focus and hover the usual way, so their exit hooks run.
  if (inside(_focus.get())) set_focus(nullptr);
  if (Control* h = _hover.get(); inside(h)) {
    // The reference is cleared before the hooks run, so a hook that asks hovered() no longer gets
    // the hidden control.
    _hover.reset();
    hide_tooltip();
    h->mouse_exited_hook();
    h->mouse_exited.emit();
  }
  // The grab ends without a release event; the rest of the gesture goes to whatever lies under the
  // pointer.
  if (inside(_grab.get())) _grab.reset();
}

// ---------------------------------------------------------------- focus

void UiRoot::set_focus(Control* c) {
  Control* old = _focus.get();
  if (old == c) return;
  // Stored before any hook or signal runs, so handlers that ask for the focus owner see the new
  // one, and a nested call with the same control returns at once.
  _focus = c;
  bool typed_before = old && old->wants_text_input();
  bool typed_now = c && c->wants_text_input();
  // Moving from one text control to another emits the new one, moving off text emits null, and
  // moving between two controls that take no text emits nothing.
  if (typed_before || typed_now) text_input_target_changed.emit(typed_now ? c : nullptr);
  if (old) {
    old->focus_exited_hook();
    old->focus_exited.emit();
    old->queue_redraw();
  }
  if (c) {
    // Scroll containers that follow focus bring the new owner into view.
    for (Control* a = c->parent_control(); a; a = a->parent_control())
      if (auto* sc = dynamic_cast<ScrollContainer*>(a); sc && sc->follow_focus())
        sc->ensure_control_visible(c);
    c->focus_entered_hook();
    c->focus_entered.emit();
    c->queue_redraw();
  }
}

// With popups opened in the order A, M, B and M the top modal, controls in M and B pass while
// those in A and the main tree do not.
bool UiRoot::inside_active_layer(const Control* c) const {
  Popup* modal = top_modal();
  if (!modal) return true;
  // Inside the top modal, or inside a popup opened after it.
  bool after = false;
  for (const auto& p : _popups) {
    if (p.get() == modal) after = true;
    if (after && p && (p.get() == c || p->is_ancestor_of(c))) return true;
  }
  return false;
}

void UiRoot::collect_focusable(Control& c, std::vector<Control*>& out) const {
  for (size_t i = 0; i < c.child_count(); ++i) {
    auto* k = dynamic_cast<Control*>(c.child(i));
    if (!k || !k->is_visible()) continue;
    // Only mode ALL joins keyboard navigation; a control with another mode than NONE can still get
    // focus by a press in route_input().
    if (k->focus_mode() == FocusMode::ALL && inside_active_layer(k)) out.push_back(k);
    collect_focusable(*k, out);
  }
}

Control* UiRoot::next_focusable(Control* from, bool forward) const {
  std::vector<Control*> all;
  collect_focusable(const_cast<UiRoot&>(*this), all);
  if (all.empty()) return nullptr;
  auto it = std::find(all.begin(), all.end(), from);
  if (it == all.end()) return forward ? all.front() : all.back();
  size_t i = static_cast<size_t>(it - all.begin());
  // Both directions wrap around. Adding the size before subtracting keeps the unsigned index from
  // underflowing: of three controls, going back from 0 gives (0 + 3 - 1) % 3 = 2.
  return forward ? all[(i + 1) % all.size()] : all[(i + all.size() - 1) % all.size()];
}

Control* UiRoot::neighbour_focusable(Control* from, Vec2 direction) const {
  std::vector<Control*> all;
  collect_focusable(const_cast<UiRoot&>(*this), all);
  if (!from) return all.empty() ? nullptr : all.front();
  Vec2 c0 = from->global_rect().center();
  Control* best = nullptr;
  float best_score = 0;
  for (Control* c : all) {
    if (c == from) continue;
    Vec2 d = c->global_rect().center() - c0;
    // Splits the distance between centres into a part along the direction and a part across it.
    // Going right, a control at offset (100, 0) scores 100 and one at (60, 30) scores 60 + 2 * 30
    // = 120, so the farther but straight one wins. Controls behind, or at most half a unit ahead,
    // are out, and a tie keeps the earlier in tree order.
    float along = d.x * direction.x + d.y * direction.y;
    if (along <= 0.5f) continue;
    float across = std::fabs(d.x * direction.y - d.y * direction.x);
    float score = along + across * 2.0f;  // prefer controls straight ahead
    if (!best || score < best_score) {
      best = c;
      best_score = score;
    }
  }
  return best;
}

// ---------------------------------------------------------------- popups

void UiRoot::popup_opened(Popup* p) {
  // Removing an existing entry first means that reopening a popup moves it to the top and the list
  // holds no duplicates.
  popup_closed(p);
  _popups.emplace_back(p);
  _redraw_dirty = true;
}

void UiRoot::popup_closed(Popup* p) {
  _popups.erase(std::remove_if(_popups.begin(), _popups.end(),
                               [&](const NodeRef<Popup>& r) { return !r || r.get() == p; }),
                _popups.end());
  _redraw_dirty = true;
}

Popup* UiRoot::top_popup() const {
  for (auto it = _popups.rbegin(); it != _popups.rend(); ++it)
    if (Popup* p = it->get(); p && p->is_visible_in_tree()) return p;
  return nullptr;
}

// May return a popup lying below top_popup(), when a non-modal one was opened from a modal.
Popup* UiRoot::top_modal() const {
  for (auto it = _popups.rbegin(); it != _popups.rend(); ++it)
    if (Popup* p = it->get(); p && p->is_visible_in_tree() && p->exclusive()) return p;
  return nullptr;
}

int UiRoot::open_popup_count() const {
  int n = 0;
  for (const auto& p : _popups)
    if (p && p->is_visible_in_tree()) ++n;
  return n;
}

namespace {
// Visits the top control and its descendants, hidden ones included, with an explicit stack of raw
// pointers. The callback must therefore not free controls that are still waiting on it.
template <typename F>
void for_branch(Control* top, F&& f) {
  std::vector<Control*> stack{top};
  while (!stack.empty()) {
    Control* c = stack.back();
    stack.pop_back();
    f(*c);
    for (size_t i = 0; i < c->child_count(); ++i)
      if (auto* k = dynamic_cast<Control*>(c->child(i))) stack.push_back(k);
  }
}
}  // namespace

void UiRoot::scroll_started(Control* scroller) {
  for_branch(scroller, [](Control& c) { c.scroll_started_hook(); });
  // Without this the control pressed at the start of the drag would go on receiving the gesture.
  _grab.reset();
}

void UiRoot::scroll_ended(Control* scroller) {
  for_branch(scroller, [](Control& c) { c.scroll_ended_hook(); });
}

// ---------------------------------------------------------------- tooltip

void UiRoot::advance(double delta) {
  Control* h = _hover.get();
  // The hint goes with its control: freed, hidden, covered or moved away from a pointer that
  // rests (a new screen over it gives no motion event to notice by).
  if (!h || h->tooltip_text().empty() || _buttons_down || !pointer_rests_on(*h)) {
    hide_tooltip();
    return;
  }
  _hover_time += delta;
  if (_hover_time >= TOOLTIP_DELAY && !(_tooltip && _tooltip->is_visible())) show_tooltip_for(h);
}

bool UiRoot::pointer_rests_on(const Control& c) {
  if (!c.is_visible_in_tree()) return false;
  // control_at() tests rectangles, so a pending layout has to run before the answer means
  // anything.
  update_layout();
  return control_at(_pointer) == &c;
}

void UiRoot::show_tooltip_for(Control* c) {
  if (!_tooltip) {
    _tooltip = make_child<Tooltip>();
  }
  _tooltip->set_text(c->atr(c->tooltip_text()));
  _tooltip->show_for(c->global_rect(), _pointer, size());
}

void UiRoot::hide_tooltip() {
  // Reset even when no tooltip is showing, so a call also restarts the wait for one.
  _hover_time = 0;
  if (_tooltip && _tooltip->is_visible()) _tooltip->hide();
}

// ---------------------------------------------------------------- input routing

Control* UiRoot::hit(Control& c, Vec2 p) const {
  if (!c.is_visible() || c.is_queued_for_deletion()) return nullptr;
  Vec2 local = p - c.global_position();
  if (c.clip_contents() && !c.has_point(local)) return nullptr;
  if (&c != this && c.mouse_filter() != MouseFilter::IGNORE && c.claims_point_over_children(local))
    return &c;
  for (size_t i = c.child_count(); i-- > 0;) {
    auto* k = dynamic_cast<Control*>(c.child(i));
    if (!k || k->is_top_level()) continue;
    if (Control* h = hit(*k, p)) return h;
  }
  if (&c != this && c.mouse_filter() != MouseFilter::IGNORE && c.has_point(local)) return &c;
  return nullptr;
}

Control* UiRoot::control_at(Vec2 p) const {
  std::vector<Control*> tops;
  collect_top_level(const_cast<UiRoot&>(*this), tops);
  // Popups (newest first), then other top-level controls, then the main tree.
  for (auto it = _popups.rbegin(); it != _popups.rend(); ++it) {
    Popup* pop = it->get();
    if (!pop || !pop->is_visible_in_tree()) continue;
    if (Control* h = hit(*pop, p)) return h;
    // A modal that was missed ends the search, so nothing beneath it can be hovered or pressed.
    if (pop->exclusive()) return nullptr;
  }
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    // The tooltip is passed over, otherwise it could take the hover from the control it describes
    // and hide itself.
    if (*it == _tooltip || dynamic_cast<Popup*>(*it)) continue;
    if (Control* h = hit(**it, p)) return h;
  }
  return hit(const_cast<UiRoot&>(*this), p);
}

void UiRoot::update_hover(Vec2 p) {
  Control* now = control_at(p);
  Control* old = _hover.get();
  // Motion within one control returns here, so it does not restart the tooltip's wait.
  if (now == old) return;
  hide_tooltip();
  _hover = now;
  if (old) {
    old->mouse_exited_hook();
    old->mouse_exited.emit();
    old->queue_redraw();
  }
  if (now) {
    now->mouse_entered_hook();
    now->mouse_entered.emit();
    now->queue_redraw();
  }
}

// Offers the event to the target and then its parents until one accepts it or has the STOP filter,
// and returns that control. The climb ends at a top-level control, even one that ignores the
// mouse, so a click in a popup does not reach the control that holds it.
Control* UiRoot::deliver_pointer(Control* target, const InputEvent& e, Vec2 canvas_pos) {
  for (Control* c = target; c; c = c->parent_control()) {
    if (c == this) break;
    if (c->mouse_filter() == MouseFilter::IGNORE) {
      if (c->is_top_level()) break;
      continue;
    }
    InputEvent local = e;
    local.position = canvas_pos - c->global_position();
    // Lowered before each control is asked, so a true value afterwards can only come from an
    // accept_event() made during this delivery.
    _accepted = false;
    c->gui_input(local);
    c->gui_input_signal.emit(local);
    if (_accepted) return c;
    // The wheel goes on up to whoever scrolls, whatever the filters below it say.
    if (c->mouse_filter() == MouseFilter::STOP && e.type != InputEventType::MOUSE_WHEEL) return c;
    if (c->is_top_level()) break;
  }
  return nullptr;
}

bool UiRoot::route_key(const InputEvent& e) {
  if (Control* f = _focus.get(); f && f->is_visible_in_tree()) {
    if (e.type == InputEventType::TEXT && !f->wants_text_input()) return false;
    for (Control* c = f; c && c != this; c = c->parent_control()) {
      _accepted = false;
      c->gui_input(e);
      c->gui_input_signal.emit(e);
      if (_accepted) return true;
      if (c->is_top_level()) break;
    }
  }
  if (e.type != InputEventType::KEY || !e.pressed) return false;
  if (is_action_pressed(e, UiAction::CANCEL)) {
    if (Popup* p = top_popup()) {
      p->cancel();
      return true;
    }
    return false;
  }
  // Read again because the handlers above may have moved the focus without accepting the key.
  Control* f = _focus.get();
  if (is_action_pressed(e, UiAction::FOCUS_NEXT) || is_action_pressed(e, UiAction::FOCUS_PREV)) {
    if (Control* n = next_focusable(f, is_action_pressed(e, UiAction::FOCUS_NEXT))) set_focus(n);
    // Tab counts as handled even when nothing can take focus, whereas an arrow key with no
    // neighbour stays unhandled.
    return true;
  }
  Vec2 dir(0.0f);
  if (is_action_pressed(e, UiAction::UP)) dir = Vec2(0, -1);
  if (is_action_pressed(e, UiAction::DOWN)) dir = Vec2(0, 1);
  if (is_action_pressed(e, UiAction::LEFT)) dir = Vec2(-1, 0);
  if (is_action_pressed(e, UiAction::RIGHT)) dir = Vec2(1, 0);
  if (dir != Vec2(0.0f)) {
    if (Control* n = neighbour_focusable(f, dir)) {
      set_focus(n);
      return true;
    }
  }
  return false;
}

bool UiRoot::route_input(const InputEvent& in) {
  InputEvent e = in;
  if (e.type == InputEventType::WINDOW_RESIZED) {
    set_window_size(Vec2(static_cast<float>(e.size.x), static_cast<float>(e.size.y)));
    // Reported as unhandled so that other readers also learn of the new size.
    return false;
  }
  // While the root makes its own pointer from touch 0, the platform's copies of the same touch
  // would press everything twice; they go on to the unhandled readers only.
  if (_emulate_mouse && e.made_from_touch && e.is_pointer()) return false;
  if (_emulate_mouse && (e.type == InputEventType::TOUCH || e.type == InputEventType::TOUCH_DRAG)) {
    if (e.touch_index != 0) return false;
    InputEvent m;
    if (e.type == InputEventType::TOUCH) {
      // A cancelled touch becomes a button release, so the press it began does not stay down.
      m = InputEvent::mouse_button(e.position, MouseButton::LEFT, e.pressed && !e.canceled);
    } else {
      m = InputEvent::mouse_motion(e.position, e.relative, mouse_button_bit(MouseButton::LEFT));
    }
    m.made_from_touch = true;
    e = m;
  }
  if (!e.is_pointer()) return route_key(e);
  // Reached by raw touches only when emulation is off; the platform's mouse copies then do the
  // work.
  if (e.type == InputEventType::TOUCH || e.type == InputEventType::TOUCH_DRAG) return false;

  Vec2 p = to_canvas(e.position);
  _pointer = p;
  if (e.type == InputEventType::MOUSE_BUTTON) {
    uint32_t bit = mouse_button_bit(e.button);
    if (e.pressed)
      _buttons_down |= bit;
    else
      _buttons_down &= ~bit;
  }
  update_layout();
  if (e.type == InputEventType::MOUSE_MOTION) update_hover(p);

  // The grabbing control gets motion and buttons wherever the pointer is, so its local position
  // may be negative or beyond its size. The wheel still goes to the control under the pointer.
  if (Control* g = _grab.get(); g && e.type != InputEventType::MOUSE_WHEEL) {
    InputEvent local = e;
    local.position = p - g->global_position();
    _accepted = false;
    g->gui_input(local);
    g->gui_input_signal.emit(local);
    // The grab lasts until no button is down: press left, press right, release left keeps it, and
    // releasing right ends it.
    if (e.type == InputEventType::MOUSE_BUTTON && !e.pressed && _buttons_down == 0) _grab.reset();
    return true;
  }

  Control* target = control_at(p);
  if (e.type == InputEventType::MOUSE_BUTTON && e.pressed) {
    hide_tooltip();
    // A press outside the top popup closes it when it is not modal; a modal swallows it.
    if (Popup* top = top_popup();
        top && !(target && (target == top || top->is_ancestor_of(target)))) {
      if (top->exclusive()) {
        if (!target || !inside_active_layer(target)) return true;
      } else {
        // The press is used up by closing, so it does not also act on the control beneath, and two
        // stacked popups take two presses.
        top->close();
        return true;
      }
    }
    // Focus goes to the nearest control from the target upwards that accepts it. If a STOP or
    // top-level control ends the climb first, the old focus stays.
    for (Control* c = target; c && c != this; c = c->parent_control()) {
      if (c->focus_mode() != FocusMode::NONE) {
        set_focus(c);
        break;
      }
      if (c->mouse_filter() == MouseFilter::STOP || c->is_top_level()) break;
    }
  }
  Control* taker = target ? deliver_pointer(target, e, p) : nullptr;
  bool handled = taker != nullptr;
  // The control that took the press receives the rest of the gesture.
  if (taker && e.type == InputEventType::MOUSE_BUTTON && e.pressed) _grab = taker;
  // While a modal is open, pointer events nobody took are still reported as handled, which keeps
  // them from unhandled readers such as a game world behind it.
  if (!handled && top_modal()) return true;
  return handled;
}

}  // namespace velmor::ui
