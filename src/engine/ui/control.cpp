/*
 * Holds the placement, visibility, focus, text and theme state of a UI node and connects it to its
 * root. Changes reach the root as dirty flags through queue_layout() and queue_redraw(). Minimum
 * sizes are cached per control and invalidated up the parent chain; layout combines them with
 * anchors and offsets and stores rectangles through set_rect_internal(). Painting walks down the
 * tree in draw_tree(), while theme look-ups walk up it, from the control's own overrides through
 * its ancestors' themes to the built-in one.
 */
#include "engine/ui/control.h"

#include <algorithm>

#include "engine/ui/translation_server.h"
#include "engine/ui/ui_root.h"

namespace velmor::ui {

Control::Control(std::string name) : Node(std::move(name)) {}

Control::~Control() {
  // Walk again: the remembered root may be the one being destroyed.
  _root_cache = nullptr;
  // The root refers to controls by plain pointer, for example as focus owner, so it has to drop
  // this one before the memory goes.
  if (UiRoot* root = ui_root()) root->forget_control(this);
}

// ---------------------------------------------------------------- tree helpers

Control* Control::parent_control() const { return _parent_control; }

UiRoot* Control::ui_root() const {
  // Asked on every state query and redraw request, so the walk is remembered while the control
  // is inside a tree (leaving the tree forgets it).
  if (_root_cache) return _root_cache;
  UiRoot* found = nullptr;
  // Starts at the control itself, so a root finds itself.
  for (const Node* n = this; n; n = n->parent()) {
    if (auto* r = dynamic_cast<const UiRoot*>(n)) {
      found = const_cast<UiRoot*>(r);
      break;
    }
  }
  // Not kept outside the tree: parent_changed() clears only its own control's copy, so a change
  // higher up would leave a stale pointer here.
  if (is_inside_tree()) _root_cache = found;
  return found;
}

// A new layout also needs a redraw. Without a root the request is dropped, which is harmless
// because enter_tree() queues a layout.
void Control::queue_layout() {
  if (UiRoot* r = ui_root()) r->_layout_dirty = r->_redraw_dirty = true;
}

void Control::queue_redraw() {
  if (UiRoot* r = ui_root()) r->_redraw_dirty = true;
}

void Control::enter_tree() {
  // Built again now that the object is complete (a look-up made during construction saw a base
  // class's type name).
  _type_chain.clear();
  // The locale may have changed while this control was outside the tree.
  if (_auto_translate) translation_changed_hook();
  queue_layout();
}

void Control::exit_tree() {
  // Runs while the root can still be found; the cached pointer is cleared only afterwards.
  if (UiRoot* root = ui_root()) root->forget_control(this);
  _root_cache = nullptr;
}

void Control::parent_changed() {
  // The container it left shrinks, the one it joined grows.
  if (_parent_control) {
    // _parent_control still names the old parent at this point, which is the last chance to reach
    // it.
    _parent_control->update_minimum_size();
    _parent_control->queue_layout();
  }
  // Null when the parent is not a control, so walks over parent_control() end there.
  _parent_control = dynamic_cast<Control*>(parent());
  _root_cache = nullptr;
  // The minimum can depend on a theme inherited from the parent, so the old value no longer holds.
  _min_cache_valid = false;
  if (Control* p = parent_control()) p->update_minimum_size();
  queue_layout();
}

// ---------------------------------------------------------------- placement

void Control::set_anchor(Side side, float value) {
  _anchor[side] = value;
  queue_layout();
}

void Control::set_offset(Side side, float value) {
  _offset[side] = value;
  queue_layout();
}

// Anchors are fractions of the parent's size, 0 at the left or top and 1 at the right or bottom.
// Values a case does not set stay 0: BOTTOM_WIDE runs from 0 to 1 across and is pinned to 1
// vertically. Offsets are left as they were.
void Control::set_anchors_preset(LayoutPreset preset) {
  float l = 0, t = 0, r = 0, b = 0;
  switch (preset) {
    case LayoutPreset::TOP_LEFT:
      break;
    case LayoutPreset::TOP_RIGHT:
      l = r = 1;
      break;
    case LayoutPreset::BOTTOM_LEFT:
      t = b = 1;
      break;
    case LayoutPreset::BOTTOM_RIGHT:
      l = r = t = b = 1;
      break;
    case LayoutPreset::CENTER_LEFT:
      t = b = 0.5f;
      break;
    case LayoutPreset::CENTER_TOP:
      l = r = 0.5f;
      break;
    case LayoutPreset::CENTER_RIGHT:
      l = r = 1;
      t = b = 0.5f;
      break;
    case LayoutPreset::CENTER_BOTTOM:
      l = r = 0.5f;
      t = b = 1;
      break;
    case LayoutPreset::CENTER:
      l = r = t = b = 0.5f;
      break;
    case LayoutPreset::LEFT_WIDE:
      b = 1;
      break;
    case LayoutPreset::TOP_WIDE:
      r = 1;
      break;
    case LayoutPreset::RIGHT_WIDE:
      l = r = 1;
      b = 1;
      break;
    case LayoutPreset::BOTTOM_WIDE:
      t = b = 1;
      r = 1;
      break;
    case LayoutPreset::FULL_RECT:
      r = b = 1;
      break;
  }
  _anchor[SIDE_LEFT] = l;
  _anchor[SIDE_TOP] = t;
  _anchor[SIDE_RIGHT] = r;
  _anchor[SIDE_BOTTOM] = b;
  queue_layout();
}

void Control::set_anchors_and_offsets_preset(LayoutPreset preset, float margin) {
  set_anchors_preset(preset);
  // Read once. If the minimum grows later, the offsets stay and layout_anchored_child() enlarges
  // the rectangle by the grow direction.
  Vec2 m = combined_minimum_size();
  // For an extent of 40 and a margin of 8, an anchor of 0 gives offsets 8 and 48, 1 gives -48 and
  // -8, and 0.5 gives -20 and 20 without the margin. A stretched axis is inset by 8 at both ends.
  auto axis = [&](float a0, float a1, float extent, Side s0, Side s1) {
    if (a0 == a1) {
      // Pinned to one line: keep the minimum size, centred on it or against the edge.
      float start = a0 == 0 ? margin : (a0 == 1 ? -extent - margin : -extent * 0.5f);
      _offset[s0] = start;
      _offset[s1] = start + extent;
    } else {
      _offset[s0] = margin;
      _offset[s1] = -margin;
    }
  };
  axis(_anchor[SIDE_LEFT], _anchor[SIDE_RIGHT], m.x, SIDE_LEFT, SIDE_RIGHT);
  axis(_anchor[SIDE_TOP], _anchor[SIDE_BOTTOM], m.y, SIDE_TOP, SIDE_BOTTOM);
  queue_layout();
}

// Positions are relative to the parent control, so they add up along the chain. A top-level
// control's position is already global, so the sum stops once it has been included.
Vec2 Control::global_position() const {
  Vec2 p = _position;
  if (_top_level) return p;
  for (Control* c = parent_control(); c; c = c->parent_control()) {
    p += c->_position;
    if (c->_top_level) break;
  }
  return p;
}

// Stores the rectangle without touching offsets or queueing a layout, so the layout pass can call
// it without making itself dirty again. Both fields are set before the hook and the signal, so
// listeners see the final rectangle.
void Control::set_rect_internal(Vec2 pos, Vec2 size) {
  bool resized_now = size != _size;
  bool moved = pos != _position;
  _position = pos;
  _size = size;
  if (resized_now) {
    resized_hook();
    resized.emit();
  }
  if (resized_now || moved) queue_redraw();
}

// Moves opposite offsets by the same amount, so the next anchored layout arrives at the same place
// with the same size. The rectangle is also updated at once, so it can be read before that layout.
void Control::set_position(Vec2 p) {
  Vec2 d = p - _position;
  _offset[SIDE_LEFT] += d.x;
  _offset[SIDE_RIGHT] += d.x;
  _offset[SIDE_TOP] += d.y;
  _offset[SIDE_BOTTOM] += d.y;
  set_rect_internal(p, _size);
  queue_layout();
}

// Never goes below the minimum. The size change goes into the right and bottom offsets only, so
// the left and top edges stay: growing from 100 to 120 wide adds 20 to the right offset.
void Control::set_size(Vec2 s) {
  Vec2 m = combined_minimum_size();
  s = Vec2(std::max(s.x, m.x), std::max(s.y, m.y));
  _offset[SIDE_RIGHT] += s.x - _size.x;
  _offset[SIDE_BOTTOM] += s.y - _size.y;
  set_rect_internal(_position, s);
  queue_layout();
}

// Ancestors add the same amount to the old and the new global position, so the difference is valid
// in parent space too.
void Control::set_global_position(Vec2 p) { set_position(_position + (p - global_position())); }

// The path containers use. Offsets stay unchanged, and a minimum larger than the rectangle spills
// over to the right and bottom.
void Control::fit_in_rect(const Rect2& r) {
  Vec2 m = combined_minimum_size();
  set_rect_internal(r.position, Vec2(std::max(r.size.x, m.x), std::max(r.size.y, m.y)));
}

void Control::set_top_level(bool on) {
  _top_level = on;
  queue_layout();
}

void Control::layout_anchored_child(Control& child, const Rect2& parent_rect) {
  Vec2 ps = parent_rect.size;
  // In a parent 200 wide, anchors of 0.5 with offsets -20 and 20 give the span 80 to 120.
  float x0 = child._anchor[SIDE_LEFT] * ps.x + child._offset[SIDE_LEFT];
  float y0 = child._anchor[SIDE_TOP] * ps.y + child._offset[SIDE_TOP];
  float x1 = child._anchor[SIDE_RIGHT] * ps.x + child._offset[SIDE_RIGHT];
  float y1 = child._anchor[SIDE_BOTTOM] * ps.y + child._offset[SIDE_BOTTOM];
  Vec2 m = child.combined_minimum_size();
  Vec2 size(std::max(x1 - x0, m.x), std::max(y1 - y0, m.y));
  // Decides which edge holds when the minimum exceeds the span. For 80 to 120 with a minimum of
  // 60, BEGIN starts at 60, BOTH at 70, and otherwise the start stays at 80.
  auto grow = [](GrowDirection g, float start, float end, float extent) {
    if (g == GrowDirection::BEGIN) return end - extent;
    if (g == GrowDirection::BOTH) return (start + end - extent) * 0.5f;
    return start;
  };
  x0 = grow(child._h_grow, x0, x1, size.x);
  y0 = grow(child._v_grow, y0, y1, size.y);
  child.set_rect_internal(parent_rect.position + Vec2(x0, y0), size);
}

void Control::set_h_grow_direction(GrowDirection g) {
  if (g == _h_grow) return;
  _h_grow = g;
  queue_layout();
}

void Control::set_v_grow_direction(GrowDirection g) {
  if (g == _v_grow) return;
  _v_grow = g;
  queue_layout();
}

// Places children by their anchors; Container overrides this with its own sorting. Child
// rectangles are relative to this control, hence the zero origin. Hidden children keep their old
// rectangle until a layout after they are shown.
void Control::layout_children() {
  for (size_t i = 0; i < child_count(); ++i) {
    auto* c = dynamic_cast<Control*>(child(i));
    if (c && c->_visible && !c->_top_level) layout_anchored_child(*c, Rect2(Vec2(0.0f), _size));
  }
}

// ---------------------------------------------------------------- sizing

void Control::set_custom_minimum_size(Vec2 s) {
  if (s == _custom_minimum_size) return;
  _custom_minimum_size = s;
  update_minimum_size();
}

// Computed on demand and kept until invalidate_minimum_up() clears the flag. The custom size can
// only raise the control's own minimum, axis by axis.
Vec2 Control::combined_minimum_size() const {
  if (!_min_cache_valid) {
    Vec2 own = minimum_size();
    _min_cache =
        Vec2(std::max(own.x, _custom_minimum_size.x), std::max(own.y, _custom_minimum_size.y));
    _min_cache_valid = true;
  }
  return _min_cache;
}

void Control::invalidate_minimum_up() {
  for (Control* c = this; c; c = c->parent_control()) {
    c->_min_cache_valid = false;
    // A top-level control takes no part in its parent's layout, so its size cannot affect anything
    // above it.
    if (c->_top_level) break;
  }
}

void Control::update_minimum_size() {
  // Has to precede the signal, or a listener asking for the size would get the old cached value.
  invalidate_minimum_up();
  minimum_size_changed.emit();
  queue_layout();
}

void Control::set_h_size_flags(int flags) {
  _h_flags = flags;
  if (Control* p = parent_control()) p->update_minimum_size();
  queue_layout();
}
void Control::set_v_size_flags(int flags) {
  _v_flags = flags;
  if (Control* p = parent_control()) p->update_minimum_size();
  queue_layout();
}
void Control::set_stretch_ratio(float r) {
  _stretch_ratio = r;
  queue_layout();
}

// ---------------------------------------------------------------- look

void Control::set_visible(bool v) {
  if (v == _visible) return;
  _visible = v;
  // Hidden children drop out of a container's layout, so the parent's minimum may change as well.
  if (Control* p = parent_control()) p->update_minimum_size();
  queue_layout();
  if (!v) {
    // The root is told once _visible is already false, and before listeners hear of the change.
    if (UiRoot* r = ui_root()) r->control_hidden(this);
  }
  visibility_changed.emit();
}

// Checks every control up the chain, including those above a top-level one: hiding an ancestor
// hides it too.
bool Control::is_visible_in_tree() const {
  for (const Control* c = this; c; c = c->parent_control())
    if (!c->_visible) return false;
  return true;
}

void Control::set_modulate(Color c) {
  _modulate = c;
  queue_redraw();
}
void Control::set_self_modulate(Color c) {
  _self_modulate = c;
  queue_redraw();
}
void Control::set_clip_contents(bool on) {
  _clip_contents = on;
  queue_redraw();
}

// The modulate colour stays pushed for the whole subtree, while the self-modulate colour wraps
// only draw() and draw_over() and is popped before the children. Clipping likewise covers the
// children alone. Later siblings paint over earlier ones, and draw_over() lands on top of them
// all. Each push needs its matching pop, or the state leaks into the next control.
void Control::draw_tree(Canvas& canvas) {
  if (!_visible) return;
  canvas.push_modulate(_modulate);
  canvas.push_modulate(_self_modulate);
  draw(canvas);
  canvas.pop_modulate();
  if (_clip_contents) canvas.push_clip(global_rect());
  for (size_t i = 0; i < child_count(); ++i) {
    auto* c = dynamic_cast<Control*>(child(i));
    if (c && !c->_top_level) c->draw_tree(canvas);
  }
  if (_clip_contents) canvas.pop_clip();
  canvas.push_modulate(_self_modulate);
  draw_over(canvas);
  canvas.pop_modulate();
  canvas.pop_modulate();
}

// ---------------------------------------------------------------- input and focus

void Control::set_focus_mode(FocusMode m) {
  _focus_mode = m;
  // A control that no longer accepts focus must not go on receiving keys.
  if (m == FocusMode::NONE && has_focus()) release_focus();
}

void Control::grab_focus() {
  if (_focus_mode == FocusMode::NONE) return;
  // Keys must not leave an open modal popup.
  if (UiRoot* r = ui_root(); r && r->inside_active_layer(this)) r->set_focus(this);
}

void Control::release_focus() {
  // The ownership test keeps a control from taking focus away from another one.
  if (UiRoot* r = ui_root(); r && r->focus_owner() == this) r->set_focus(nullptr);
}

bool Control::has_focus() const {
  UiRoot* r = ui_root();
  return r && r->focus_owner() == this;
}

bool Control::is_hovered() const {
  UiRoot* r = ui_root();
  return r && r->hovered() == this;
}

void Control::accept_event() {
  if (UiRoot* r = ui_root()) r->accept_event();
}

bool Control::has_point(Vec2 local) const { return Rect2(Vec2(0.0f), _size).contains(local); }

// ---------------------------------------------------------------- texts

void Control::set_auto_translate(bool on) {
  if (on == _auto_translate) return;
  _auto_translate = on;
  // The whole subtree is told, because a child may read this flag too, as ChoiceList does with its
  // owner's.
  propagate_translation_changed();
}

std::string Control::atr(const std::string& text) const {
  return _auto_translate ? tr(text) : text;
}

void Control::propagate_translation_changed() {
  translation_changed_hook();
  for (size_t i = 0; i < child_count(); ++i)
    if (auto* c = dynamic_cast<Control*>(child(i))) c->propagate_translation_changed();
}

// ---------------------------------------------------------------- theme

void Control::set_theme(ThemeRef theme) {
  _theme = std::move(theme);
  update_minimum_size();
}

void Control::set_theme_type_variation(std::string v) {
  _theme_type_variation = std::move(v);
  // The variation heads the cached chain, so the chain has to be built again.
  _type_chain.clear();
  update_minimum_size();
}

// Style boxes, constants, fonts, font sizes and icons can alter the measured size, so their
// overrides refresh the minimum, which also queues a redraw. A colour override needs the redraw
// alone.
void Control::add_theme_stylebox_override(const std::string& n, StyleBoxRef b) {
  _stylebox_overrides[n] = std::move(b);
  update_minimum_size();
}
void Control::add_theme_color_override(const std::string& n, Color c) {
  _color_overrides[n] = c;
  queue_redraw();
}
void Control::add_theme_constant_override(const std::string& n, float v) {
  _constant_overrides[n] = v;
  update_minimum_size();
}
void Control::add_theme_font_override(const std::string& n, FontRef f) {
  _font_overrides[n] = std::move(f);
  update_minimum_size();
}
void Control::add_theme_font_size_override(const std::string& n, float s) {
  _font_size_overrides[n] = s;
  update_minimum_size();
}
void Control::add_theme_icon_override(const std::string& n, TextureRef t) {
  _icon_overrides[n] = std::move(t);
  update_minimum_size();
}
void Control::remove_theme_overrides() {
  _stylebox_overrides.clear();
  _color_overrides.clear();
  _constant_overrides.clear();
  _font_overrides.clear();
  _font_size_overrides.clear();
  _icon_overrides.clear();
  update_minimum_size();
}

// Lists type names from most to least specific: the variation, the control's own type, then their
// bases. An explicit type replaces the first two.
std::vector<std::string> Control::theme_type_chain(const std::string& type) const {
  std::vector<std::string> chain;
  if (!type.empty()) {
    chain.push_back(type);
  } else {
    if (!_theme_type_variation.empty()) chain.push_back(_theme_type_variation);
    chain.push_back(theme_type());
  }
  // Follow the bases the built-in theme names (CheckBox -> Button and so on).
  for (size_t i = 0; i < chain.size() && chain.size() < 8; ++i) {
    std::string base = Theme::fallback().type_base(chain[i]);
    // Skipping names already listed ends the loop when bases form a cycle, and the limit of 8
    // bounds a long chain.
    if (!base.empty() && std::find(chain.begin(), chain.end(), base) == chain.end())
      chain.push_back(base);
  }
  return chain;
}

// Empty means not built yet: a finished chain holds at least theme_type().
const std::vector<std::string>& Control::own_type_chain() const {
  if (_type_chain.empty()) _type_chain = theme_type_chain("");
  return _type_chain;
}

// Tries the control's own overrides, then each theme from this control upwards, then the built-in
// theme. The whole chain is tried on one theme before moving up, so a nearer theme's Button entry
// beats a farther theme's CheckBox entry. The getter returns a pointer, with null for no entry.
template <typename T, typename F>
T Control::lookup_theme(const std::map<std::string, T>& overrides, const std::string& name,
                        const std::string& type, F&& get) const {
  // Overrides belong to the control's own type, so a look-up for an explicit type ignores them.
  if (type.empty()) {
    auto it = overrides.find(name);
    if (it != overrides.end()) return it->second;
  }
  std::vector<std::string> explicit_chain;
  if (!type.empty()) explicit_chain = theme_type_chain(type);
  // Binds to one of two existing vectors without a copy; explicit_chain is declared outside so
  // that it outlives the loops below.
  const std::vector<std::string>& chain = type.empty() ? own_type_chain() : explicit_chain;
  for (const Control* c = this; c; c = c->parent_control()) {
    if (!c->_theme) continue;
    for (const auto& t : chain)
      if (auto* v = get(*c->_theme, t, name)) return *v;
  }
  for (const auto& t : chain)
    if (auto* v = get(Theme::fallback(), t, name)) return *v;
  // Nothing found gives a null reference or zero, which theme_font() and theme_font_size() take as
  // a cue to fall back further.
  return T{};
}

StyleBoxRef Control::theme_stylebox(const std::string& name, const std::string& type) const {
  return lookup_theme(_stylebox_overrides, name, type,
                      [](const Theme& th, const std::string& t, const std::string& n) {
                        return th.stylebox(t, n);
                      });
}
Color Control::theme_color(const std::string& name, const std::string& type) const {
  return lookup_theme(
      _color_overrides, name, type,
      [](const Theme& th, const std::string& t, const std::string& n) { return th.color(t, n); });
}
float Control::theme_constant(const std::string& name, const std::string& type) const {
  return lookup_theme(_constant_overrides, name, type,
                      [](const Theme& th, const std::string& t, const std::string& n) {
                        return th.constant(t, n);
                      });
}
TextureRef Control::theme_icon(const std::string& name, const std::string& type) const {
  return lookup_theme(
      _icon_overrides, name, type,
      [](const Theme& th, const std::string& t, const std::string& n) { return th.icon(t, n); });
}

FontRef Control::theme_font(const std::string& name, const std::string& type) const {
  FontRef f = lookup_theme(
      _font_overrides, name, type,
      [](const Theme& th, const std::string& t, const std::string& n) { return th.font(t, n); });
  // A null entry or override counts as unset. The search goes on with the nearest ancestor theme
  // that has a default font, then the built-in theme's, then default_font().
  if (f) return f;
  for (const Control* c = this; c; c = c->parent_control())
    if (c->_theme && c->_theme->default_font) return c->_theme->default_font;
  if (Theme::fallback().default_font) return Theme::fallback().default_font;
  return default_font();
}

float Control::theme_font_size(const std::string& name, const std::string& type) const {
  float s = lookup_theme(_font_size_overrides, name, type,
                         [](const Theme& th, const std::string& t, const std::string& n) {
                           return th.font_size(t, n);
                         });
  // Zero and negative sizes count as unset, so the nearest theme with a positive default decides,
  // and 16 is the last resort.
  if (s > 0) return s;
  for (const Control* c = this; c; c = c->parent_control())
    if (c->_theme && c->_theme->default_font_size > 0) return c->_theme->default_font_size;
  return Theme::fallback().default_font_size > 0 ? Theme::fallback().default_font_size : 16;
}

}  // namespace velmor::ui
