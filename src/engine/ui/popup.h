#pragma once
#include "engine/ui/control.h"

namespace velmor::ui {

// A control drawn above the tree at a canvas position, hidden until popped up. An exclusive
// (modal) popup takes all input while open; a plain one closes on a press outside it. Either
// closes on the cancel action, and focus goes back to whatever had it before.
class Popup : public Control {
 public:
  explicit Popup(std::string name = "Popup");

  void set_exclusive(bool on) { _exclusive = on; }
  bool exclusive() const { return _exclusive; }

  // Shows at a canvas rectangle (grown to the minimum size).
  void popup(const Rect2& canvas_rect);
  // Shows centred on the canvas; a zero size means the minimum size. The size is kept within the
  // canvas where the minimum size allows, and the popup centres again when the canvas changes
  // while it is open (a turned phone, a resized window).
  void popup_centered(Vec2 size = Vec2(0.0f));
  // The root's canvas changed size while this popup is open.
  void canvas_changed();
  // Hides and gives focus back.
  void close();
  // The cancel action: closes (dialogs also report it).
  virtual void cancel();
  bool is_open() const { return is_visible(); }

  std::string theme_type() const override { return "Popup"; }
  Vec2 minimum_size() const override;
  void layout_children() override;
  void draw(Canvas& canvas) override;

  Signal<> opening;
  Signal<> closed;

 protected:
  void exit_tree() override;

 private:
  // Places the popup at the canvas's centre at its wanted size, then again by the size its
  // laid-out contents took.
  void centre(Vec2 want);

  bool _exclusive = false;
  bool _centred = false;
  Vec2 _centred_want{0.0f};
  NodeRef<Control> _focus_before;
};

}  // namespace velmor::ui
