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
  std::string theme_type() const override { return "TextEdit"; }
};

}  // namespace velmor::ui
