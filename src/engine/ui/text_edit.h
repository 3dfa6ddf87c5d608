#pragma once
#include "engine/ui/line_edit.h"

namespace velmor::ui {

// A multi-line text field: Enter breaks the line, Up and Down move between lines; otherwise it
// edits like a line edit.
class TextEdit : public LineEdit {
 public:
  explicit TextEdit(std::string name = "TextEdit") : LineEdit(std::move(name)) {
    _multiline = true;
  }
  int line_count() const { return static_cast<int>(line_starts().size()); }
  // Long lines wrap at the field's width; the field grows to show every line.
  void set_wrap(bool on) {
    _wrap = on;
    update_minimum_size();
    queue_redraw();
  }
  bool wrap() const { return _wrap; }
  int visual_line_count() const { return static_cast<int>(visual_lines().size()); }
  Vec2 minimum_size() const override;
  void resized_hook() override;
  std::string theme_type() const override { return "TextEdit"; }
};

}  // namespace velmor::ui
