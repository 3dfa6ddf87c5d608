#pragma once
#include "engine/ui/container.h"

namespace velmor::ui {

// Children left to right at their minimum widths, starting a new line when the next one would
// pass the right edge. Children that expand horizontally share what is left of their line.
// Gaps: h_separation and v_separation. Its minimum height follows the width it is given.
class FlowContainer : public Container {
 public:
  explicit FlowContainer(std::string name = "FlowContainer") : Container(std::move(name)) {}

  std::string theme_type() const override { return "FlowContainer"; }
  Vec2 minimum_size() const override;
  void sort_children() override;
  void resized_hook() override;
  int line_count() const { return _lines; }

 private:
  struct Placement {
    std::vector<Rect2> cells;
    int lines = 0;
    float height = 0;
  };
  Placement arrange(float width) const;
  mutable int _lines = 0;
  float _last_height = -1;
};

}  // namespace velmor::ui
