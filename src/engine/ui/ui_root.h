#pragma once
#include <vector>

#include "engine/ui/control.h"

namespace velmor::ui {

class Popup;
class Tooltip;

// The top of a control tree: owns the canvas size (a base canvas stretched to the window with
// aspect "expand": the shorter window side maps to the base, the other grows), lays the tree
// out when something changed, draws it into a Canvas in tree order with popups and the tooltip
// on top, and routes input: global input (Node::input) first, then controls top-most first with
// their mouse filters, then unhandled input. Works without a window: tests set a window size
// and push events through the SceneTree.
class UiRoot : public Control {
 public:
  static constexpr float BASE_WIDTH = 1280.0f;
  static constexpr float BASE_HEIGHT = 800.0f;

  UiRoot();
  ~UiRoot() override;

  // ---- content scale
  void set_base_size(Vec2 base);
  Vec2 base_size() const { return _base; }
  // Window size in device pixels.
  void set_window_size(Vec2 device_pixels);
  Vec2 window_size() const { return _window; }
  // Safe area in device pixels (defaults to the whole window).
  void set_safe_area(const Rect2& device_rect);
  Rect2 safe_area_canvas() const;
  // An extra factor on top of the stretch (larger UI on small, dense screens); 1 by default.
  void set_content_scale_factor(float factor);
  float content_scale_factor() const { return _scale_factor; }
  // Device pixels per canvas unit: the stretch of the base canvas times the factor.
  float content_scale() const { return _scale; }
  Vec2 canvas_size() const { return size(); }
  Vec2 to_canvas(Vec2 window_pos) const { return window_pos / _scale; }
  Vec2 to_window(Vec2 canvas_pos) const { return canvas_pos * _scale; }

  // ---- frame
  // Lays out when something changed since the last pass; returns whether it ran.
  bool update_layout();
  uint64_t layout_pass_count() const { return _layout_passes; }
  bool layout_pending() const { return _layout_dirty; }
  bool redraw_pending() const { return _redraw_dirty; }
  // Lays out if needed and rebuilds the draw list.
  void render(Canvas& canvas);
  // Advances tooltip timing and caret blinking (called by the tree every frame).
  void advance(double delta);

  // ---- input
  // The router the SceneTree calls after the nodes' input(); true when a control took it.
  bool route_input(const InputEvent& event);
  void accept_event() { _accepted = true; }
  // Touch 0 also drives a pointer (made-from-touch), and the platform's own mouse copies of
  // touches are then ignored. Off to use the platform's copies instead.
  void set_emulate_mouse_from_touch(bool on) { _emulate_mouse = on; }
  Control* control_at(Vec2 canvas_pos) const;
  Control* hovered() const { return _hover.get(); }
  Vec2 pointer_position() const { return _pointer; }

  // ---- focus
  void set_focus(Control* c);
  Control* focus_owner() const { return _focus.get(); }
  // Next or previous focusable control in tree order (inside the top modal, if any).
  Control* next_focusable(Control* from, bool forward) const;
  // Nearest focusable control in a direction from the focused one.
  Control* neighbour_focusable(Control* from, Vec2 direction) const;

  // ---- popups
  void popup_opened(Popup* p);
  void popup_closed(Popup* p);
  Popup* top_popup() const;
  Popup* top_modal() const;
  int open_popup_count() const;

  // Inside the top modal popup (or a popup above it), or anywhere when none is open.
  bool inside_active_layer(const Control* c) const;

  // A drag on a scroll container became a scroll: everything inside it drops its press.
  void scroll_started(Control* scroller);
  void scroll_ended(Control* scroller);

  std::string theme_type() const override { return "UiRoot"; }
  void layout_children() override;

  // Called by controls leaving the tree or hiding.
  void forget_control(Control* c);
  void control_hidden(Control* c);

  Signal<> canvas_resized;
  // The window's device size changed, after the canvas followed it (a window dragged to a size
  // of the same shape keeps its canvas, so only this tells of it).
  Signal<> window_resized;
  // Focus moved onto a control that reads typed text (or off it: null). The application shell
  // starts or stops platform text input (and the on-screen keyboard) from this.
  Signal<Control*> text_input_target_changed;

 protected:
  void enter_tree() override;
  void exit_tree() override;
  void process(double delta) override { advance(delta); }

 private:
  friend class Control;
  void layout_tree(Control& c);
  void apply_scale();
  Control* hit(Control& c, Vec2 p) const;
  Control* deliver_pointer(Control* target, const InputEvent& e, Vec2 canvas_pos);
  bool route_key(const InputEvent& e);
  void update_hover(Vec2 canvas_pos);
  void collect_top_level(Control& c, std::vector<Control*>& out) const;
  void collect_focusable(Control& c, std::vector<Control*>& out) const;
  // Whether `c` is shown and still the control under the pointer.
  bool pointer_rests_on(const Control& c);
  void show_tooltip_for(Control* c);
  void hide_tooltip();

  Vec2 _base{BASE_WIDTH, BASE_HEIGHT};
  Vec2 _window{BASE_WIDTH, BASE_HEIGHT};
  Rect2 _safe_area{0, 0, BASE_WIDTH, BASE_HEIGHT};
  bool _safe_area_set = false;
  float _scale = 1.0f;
  float _scale_factor = 1.0f;
  bool _layout_dirty = true;
  bool _redraw_dirty = true;
  uint64_t _layout_passes = 0;
  bool _accepted = false;
  bool _emulate_mouse = true;
  Vec2 _pointer{-1.0f, -1.0f};
  uint32_t _buttons_down = 0;
  NodeRef<Control> _hover;
  NodeRef<Control> _focus;
  NodeRef<Control> _grab;
  std::vector<NodeRef<Popup>> _popups;
  Tooltip* _tooltip = nullptr;
  double _hover_time = 0;
  Connection _locale_connection;
};

}  // namespace velmor::ui
