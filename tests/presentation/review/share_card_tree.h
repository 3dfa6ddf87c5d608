#pragma once
// A UI tree with a result card for the share dialog to open over, in Portuguese, and helpers to
// find the dialog's parts and run frames.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "presentation/result/result_share_card.h"
#include "presentation/ui/localization.h"

namespace velmor::testing {

struct ShareCardTree {
  // False when the translation tables cannot be read.
  bool build() {
    static bool tables = [] { return Localization::load_tables() > 0; }();
    Localization::apply("pt_BR");
    root = tree.root()->make_child<ui::UiRoot>();
    root->set_base_size(ui::Vec2(1280, 800));
    root->set_window_size(ui::Vec2(1280, 800));
    parent = root->make_child<ui::Control>("ResultCard");
    return tables;
  }
  ~ShareCardTree() { ResultShareCard::set_services({}); }

  // Frames as the game runs them; `draw_pass` stands for what the frame's drawing does.
  void frames(int n, const std::function<void()>& draw_pass = {}) {
    for (int i = 0; i < n; ++i) {
      tree.process_frame(1.0 / 60);
      if (draw_pass) draw_pass();
      tree.frame_drawn();
    }
  }
  template <typename T>
  static T* find(ui::Control& where, const std::string& name) {
    return dynamic_cast<T*>(where.find_descendant(name));
  }
  static std::string hint(ui::Control& dialog) {
    auto* label = find<ui::Label>(dialog, ResultShareCard::HINT_NAME);
    return label ? label->text() : "<none>";
  }

  SceneTree tree;
  ui::UiRoot* root = nullptr;
  ui::Control* parent = nullptr;
};

}  // namespace velmor::testing
