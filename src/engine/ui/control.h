#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/input_event.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/ui/canvas.h"
#include "engine/ui/theme.h"

namespace velmor::ui {

class UiRoot;

// Size flags of a control inside a container, per axis. SHRINK_BEGIN is the absence of the
// others: the control keeps its minimum size at the start of its cell.
enum SizeFlags : int {
  SIZE_SHRINK_BEGIN = 0,
  SIZE_FILL = 1,
  SIZE_EXPAND = 2,
  SIZE_EXPAND_FILL = 3,
  SIZE_SHRINK_CENTER = 4,
  SIZE_SHRINK_END = 8,
};

enum class MouseFilter { STOP, PASS, IGNORE };
// Which way an anchored control grows when its minimum size exceeds its anchored rectangle:
// towards the start (up or left), the end (down or right, the default) or both ways.
enum class GrowDirection { BEGIN, END, BOTH };
enum class FocusMode { NONE, CLICK, ALL };
enum class LayoutPreset {
  TOP_LEFT,
  TOP_RIGHT,
  BOTTOM_LEFT,
  BOTTOM_RIGHT,
  CENTER_LEFT,
  CENTER_TOP,
  CENTER_RIGHT,
  CENTER_BOTTOM,
  CENTER,
  LEFT_WIDE,
  TOP_WIDE,
  RIGHT_WIDE,
  BOTTOM_WIDE,
  FULL_RECT,
};

// The base of every 2D element: a rectangle placed by anchors (fractions of the parent's
// rectangle) and offsets (pixels from those anchors), never smaller than its minimum size.
// Containers override the placement of their children. Drawing and input go through the
// UiRoot the control lives under; without one (in layout tests) everything but routing works.
class Control : public Node {
 public:
  explicit Control(std::string name = "Control");
  ~Control() override;

  // ---- placement
  void set_anchor(Side side, float value);
  float anchor(Side side) const { return _anchor[side]; }
  void set_offset(Side side, float value);
  float offset(Side side) const { return _offset[side]; }
  void set_anchors_preset(LayoutPreset preset);
  // Anchors of the preset, and offsets that keep the control at its minimum size there.
  void set_anchors_and_offsets_preset(LayoutPreset preset, float margin = 0);
  // Position relative to the parent control (or the canvas for top-level controls).
  Vec2 position() const { return _position; }
  Vec2 size() const { return _size; }
  Rect2 rect() const { return Rect2(_position, _size); }
  Vec2 global_position() const;
  Rect2 global_rect() const { return Rect2(global_position(), _size); }
  // Direct placement; anchors stay and offsets follow.
  void set_position(Vec2 p);
  void set_size(Vec2 s);
  void set_global_position(Vec2 p);
  // Placement by a container: the rectangle as given (grown to the minimum size).
  void fit_in_rect(const Rect2& r);
  // Placed against the canvas instead of the parent (popups, tooltips).
  void set_top_level(bool on);
  bool is_top_level() const { return _top_level; }

  // ---- sizing
  void set_custom_minimum_size(Vec2 s);
  Vec2 custom_minimum_size() const { return _custom_minimum_size; }
  // The control's own content minimum (text, style box margins, children for containers).
  virtual Vec2 minimum_size() const { return Vec2(0.0f); }
  // max(custom, own); cached until update_minimum_size().
  Vec2 combined_minimum_size() const;
  // Call when whatever minimum_size() reads has changed.
  void update_minimum_size();
  void set_h_size_flags(int flags);
  void set_v_size_flags(int flags);
  int h_size_flags() const { return _h_flags; }
  int v_size_flags() const { return _v_flags; }
  void set_stretch_ratio(float r);
  float stretch_ratio() const { return _stretch_ratio; }
  void set_h_grow_direction(GrowDirection g);
  void set_v_grow_direction(GrowDirection g);
  GrowDirection h_grow_direction() const { return _h_grow; }
  GrowDirection v_grow_direction() const { return _v_grow; }

  // ---- visibility and look
  void set_visible(bool v);
  bool is_visible() const { return _visible; }
  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  // Visible itself and every control ancestor up to the root.
  bool is_visible_in_tree() const;
  void set_modulate(Color c);
  Color modulate() const { return _modulate; }
  // Tints this control's own drawing only, not its children.
  void set_self_modulate(Color c);
  Color self_modulate() const { return _self_modulate; }
  void set_clip_contents(bool on);
  bool clip_contents() const { return _clip_contents; }

  // ---- input and focus
  void set_mouse_filter(MouseFilter f) { _mouse_filter = f; }
  MouseFilter mouse_filter() const { return _mouse_filter; }
  void set_focus_mode(FocusMode m);
  FocusMode focus_mode() const { return _focus_mode; }
  void grab_focus();
  void release_focus();
  bool has_focus() const;
  void set_tooltip_text(std::string t) { _tooltip = std::move(t); }
  const std::string& tooltip_text() const { return _tooltip; }
  // The name screen readers announce (a source text, translated like the others).
  void set_accessibility_name(std::string n) { _accessibility_name = std::move(n); }
  const std::string& accessibility_name() const { return _accessibility_name; }
  std::string displayed_accessibility_name() const { return atr(_accessibility_name); }
  // Whether the pointer is over this control (as the router last saw it).
  bool is_hovered() const;
  // Marks the event being routed as consumed.
  void accept_event();
  // Hit test in control-local coordinates; controls with round shapes may narrow it.
  virtual bool has_point(Vec2 local) const;
  // Points this control takes before its children do (a scroll bar drawn over the content).
  virtual bool claims_point_over_children(Vec2 /*local*/) const { return false; }

  // ---- texts
  // Translate texts at display time, and again on a locale change (on by default).
  void set_auto_translate(bool on);
  bool auto_translate() const { return _auto_translate; }
  // The display form of a source text: translated when automatic translation is on.
  std::string atr(const std::string& text) const;

  // ---- theme
  void set_theme(ThemeRef theme);
  const ThemeRef& theme() const { return _theme; }
  // Looks a type up instead of the class's own (and then the class's own).
  void set_theme_type_variation(std::string v);
  virtual std::string theme_type() const { return "Control"; }
  void add_theme_stylebox_override(const std::string& name, StyleBoxRef box);
  void add_theme_color_override(const std::string& name, Color c);
  void add_theme_constant_override(const std::string& name, float v);
  void add_theme_font_override(const std::string& name, FontRef f);
  void add_theme_font_size_override(const std::string& name, float s);
  void add_theme_icon_override(const std::string& name, TextureRef t);
  void remove_theme_overrides();
  StyleBoxRef theme_stylebox(const std::string& name, const std::string& type = "") const;
  Color theme_color(const std::string& name, const std::string& type = "") const;
  float theme_constant(const std::string& name, const std::string& type = "") const;
  FontRef theme_font(const std::string& name = "font", const std::string& type = "") const;
  float theme_font_size(const std::string& name = "font_size", const std::string& type = "") const;
  TextureRef theme_icon(const std::string& name, const std::string& type = "") const;
  bool has_theme_stylebox_override(const std::string& name) const {
    return _stylebox_overrides.count(name) > 0;
  }

  // ---- tree helpers
  Control* parent_control() const;
  UiRoot* ui_root() const;
  // Asks for a new layout and a redraw of the whole canvas.
  void queue_layout();
  void queue_redraw();

  // ---- used by the root's layout, draw and input passes
  // Places the children (anchors for a plain control; containers override).
  virtual void layout_children();
  void layout_anchored_child(Control& child, const Rect2& parent_rect);
  void draw_tree(Canvas& canvas);
  virtual void draw(Canvas& /*canvas*/) {}
  // Called after the children are drawn (focus rings, scroll bars).
  virtual void draw_over(Canvas& /*canvas*/) {}
  virtual void gui_input(const InputEvent& /*event*/) {}
  virtual void mouse_entered_hook() {}
  virtual void mouse_exited_hook() {}
  virtual void focus_entered_hook() {}
  virtual void focus_exited_hook() {}
  virtual void resized_hook() {}
  virtual void translation_changed_hook() {}
  // A drag that started on this control turned into a scroll: drop any press.
  virtual void scroll_started_hook() {}
  // That scroll ended (the finger or button lifted).
  virtual void scroll_ended_hook() {}
  // Text and key focus: controls that read typed text say so.
  virtual bool wants_text_input() const { return false; }

  Signal<> resized;
  Signal<> mouse_entered;
  Signal<> mouse_exited;
  Signal<> focus_entered;
  Signal<> focus_exited;
  Signal<> minimum_size_changed;
  Signal<> visibility_changed;
  Signal<const InputEvent&> gui_input_signal;

 protected:
  void enter_tree() override;
  void exit_tree() override;
  void parent_changed() override;
  // Shared by the theme look-ups: the type names to try, most specific first. The control's own
  // chain (empty `type`) is built once and kept.
  std::vector<std::string> theme_type_chain(const std::string& type) const;
  const std::vector<std::string>& own_type_chain() const;
  template <typename T, typename F>
  T lookup_theme(const std::map<std::string, T>& overrides, const std::string& name,
                 const std::string& type, F&& get) const;

 private:
  friend class UiRoot;
  void set_rect_internal(Vec2 pos, Vec2 size);
  void invalidate_minimum_up();
  void propagate_translation_changed();

  float _anchor[4] = {0, 0, 0, 0};
  float _offset[4] = {0, 0, 0, 0};
  Vec2 _position{0.0f};
  Vec2 _size{0.0f};
  Vec2 _custom_minimum_size{0.0f};
  mutable Vec2 _min_cache{0.0f};
  mutable bool _min_cache_valid = false;
  int _h_flags = SIZE_FILL;
  int _v_flags = SIZE_FILL;
  float _stretch_ratio = 1.0f;
  GrowDirection _h_grow = GrowDirection::END;
  GrowDirection _v_grow = GrowDirection::END;
  bool _visible = true;
  bool _top_level = false;
  bool _clip_contents = false;
  bool _auto_translate = true;
  Color _modulate{1, 1, 1, 1};
  Color _self_modulate{1, 1, 1, 1};
  MouseFilter _mouse_filter = MouseFilter::STOP;
  FocusMode _focus_mode = FocusMode::NONE;
  std::string _tooltip;
  std::string _accessibility_name;
  ThemeRef _theme;
  std::string _theme_type_variation;
  std::map<std::string, StyleBoxRef> _stylebox_overrides;
  std::map<std::string, Color> _color_overrides;
  std::map<std::string, float> _constant_overrides;
  std::map<std::string, FontRef> _font_overrides;
  std::map<std::string, float> _font_size_overrides;
  std::map<std::string, TextureRef> _icon_overrides;
  mutable UiRoot* _root_cache = nullptr;
  Control* _parent_control = nullptr;
  mutable std::vector<std::string> _type_chain;
};

}  // namespace velmor::ui
