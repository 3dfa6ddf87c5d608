#pragma once
#include "engine/ui/range.h"

namespace velmor::ui {

// A "background" box with a "fill" box over the part the value covers, and optionally the
// percentage as text.
class ProgressBar : public Range {
 public:
  explicit ProgressBar(std::string name = "ProgressBar");

  void set_show_percentage(bool on);
  bool show_percentage() const { return _show_percentage; }
  // The text drawn on the bar ("42 %"), empty when hidden.
  std::string percentage_text() const;

  std::string theme_type() const override { return "ProgressBar"; }
  Vec2 minimum_size() const override;
  void draw(Canvas& canvas) override;

 private:
  bool _show_percentage = false;
};

}  // namespace velmor::ui
