#pragma once
#include "engine/ui/container.h"

namespace velmor::ui {

// Children in rows of `columns` cells, in child order. A column is as wide as its widest
// child's minimum and a row as tall as its tallest; columns (rows) holding a child that
// expands horizontally (vertically) share the room left over. Gaps: h_separation and
// v_separation.
class GridContainer : public Container {
 public:
  explicit GridContainer(std::string name = "GridContainer") : Container(std::move(name)) {}
  void set_columns(int columns);
  int columns() const { return _columns; }

  std::string theme_type() const override { return "GridContainer"; }
  Vec2 minimum_size() const override;
  void sort_children() override;

 private:
  struct Tracks {
    std::vector<float> col_min, row_min;
    std::vector<bool> col_expand, row_expand;
  };
  Tracks measure(const std::vector<Control*>& kids) const;

  int _columns = 1;
};

}  // namespace velmor::ui
