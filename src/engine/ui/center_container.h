#pragma once
#include "engine/ui/container.h"

namespace velmor::ui {

// Children at their minimum size, centred (or at the top-left corner with use_top_left).
class CenterContainer : public Container {
 public:
  explicit CenterContainer(std::string name = "CenterContainer") : Container(std::move(name)) {}
  void set_use_top_left(bool on) {
    _use_top_left = on;
    queue_layout();
  }

  std::string theme_type() const override { return "CenterContainer"; }
  Vec2 minimum_size() const override;
  void sort_children() override;

 private:
  bool _use_top_left = false;
};

}  // namespace velmor::ui
