#pragma once
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"

namespace velmor {

// A kit button of the atelier that keeps its whole caption in view. While its width holds the
// caption at the look it was styled with, it keeps that look; on a narrower width (a phone, a
// long language) the side margins give way first, down to 8 px, then the type, down to 13, as
// the kit's segmented rows do. A caption too long even then wraps at the styled type (up to
// three lines, in a narrow desktop drawer) and the button grows to hold them; only past that
// does it end in "…".
class EditorFitButton : public ui::Button {
 public:
  static constexpr float LEAST_MARGIN = 8;
  static constexpr float LEAST_FONT = 13;
  static constexpr int MAX_LINES = 3;

  explicit EditorFitButton(std::string text, std::string name = "Button");

  // Styles the button with the kit (Toy::style_button) and remembers that look as the one to
  // keep while it fits. `hold_height` keeps a one-line button at `min_height` even where the
  // kit's boxes would make it taller (compact headers).
  void style(const std::string& kind, float font_size, float min_height, float side_margin,
             bool hold_height = false);
  // The width the caption needs at the least look.
  float least_width() const;

  // True while the caption takes more than one line.
  bool wrapped() const { return _wrap; }

  ui::Vec2 minimum_size() const override;
  void draw(ui::Canvas& canvas) override;
  void resized_hook() override;
  void translation_changed_hook() override;

 private:
  void fit();
  void keep_to_height(float font);
  void build_wrapped();

  std::string _kind = "soft";
  float _font = 14, _height = 42, _margin = 12;
  bool _hold_height = false;
  float _shown_font = -1, _shown_margin = -1;
  bool _wrap = false;
  ui::TextLayout _lines;
};

// A grid of atelier buttons that drops to fewer columns (down to one) when a column would be
// too narrow for some button's caption even at its least look. Its minimum width is that of a
// single column, so a narrow parent can always give it the room to go down to one.
class EditorButtonGrid : public ui::GridContainer {
 public:
  EditorButtonGrid(std::string name, int max_columns);

  ui::Vec2 minimum_size() const override;
  void sort_children() override;

 private:
  int _max_columns;
};

}  // namespace velmor
