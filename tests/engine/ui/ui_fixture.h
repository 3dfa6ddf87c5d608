/*
 * Gives UI tests a scene tree with one UI root, and short helpers that feed it made-up mouse and
 * key events through push_input. Tests call layout() themselves after building or changing
 * controls, before they rely on sizes and positions. Derived fixtures can build controls in their
 * constructors, since the tree and root are ready by then.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/ui/ui_root.h"

namespace velmor::ui::testing {

// A scene tree with a UI root on a 1280 x 800 window, no GPU.
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    root = tree.root()->make_child<UiRoot>();
    root->set_window_size(Vec2(1280, 800));
  }

  // A plain control with a fixed minimum size.
  template <typename Parent>
  Control* block(Parent* parent, Vec2 min, int h_flags = SIZE_FILL, int v_flags = SIZE_FILL) {
    auto* c = parent->template make_child<Control>("Block");
    c->set_custom_minimum_size(min);
    c->set_h_size_flags(h_flags);
    c->set_v_size_flags(v_flags);
    return c;
  }

  void layout() { root->update_layout(); }

  void press(Vec2 at) { tree.push_input(InputEvent::mouse_button(at, MouseButton::LEFT, true)); }
  void release(Vec2 at) { tree.push_input(InputEvent::mouse_button(at, MouseButton::LEFT, false)); }
  void move(Vec2 to, Vec2 rel = Vec2(0.0f), uint32_t mask = 0) {
    tree.push_input(InputEvent::mouse_motion(to, rel, mask));
  }
  // Sends motion only, with the left button marked as held, so press() goes before it and
  // release() after. Moving 80 px up in 8 steps gives eight moves of -10.
  void drag(Vec2 from, Vec2 to, int steps = 4) {
    Vec2 prev = from;
    for (int i = 1; i <= steps; ++i) {
      Vec2 p = from + (to - from) * (static_cast<float>(i) / steps);
      move(p, p - prev, mouse_button_bit(MouseButton::LEFT));
      prev = p;
    }
  }
  void key(Key k, KeyModifiers mods = {}) {
    tree.push_input(InputEvent::key_event(k, true, mods));
    tree.push_input(InputEvent::key_event(k, false, mods));
  }

  SceneTree tree;
  UiRoot* root = nullptr;
};

}  // namespace velmor::ui::testing
