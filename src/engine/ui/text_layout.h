#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/font.h"

namespace velmor::ui {

enum class AutowrapMode { OFF, WORD_SMART };
enum class HAlign { LEFT, CENTER, RIGHT };
enum class VAlign { TOP, CENTER, BOTTOM };

struct LayoutGlyph {
  FontFace* face = nullptr;
  int glyph = 0;
  char32_t cp = 0;
  float x = 0;        // pen position within the line
  float advance = 0;  // including kerning with the next glyph of the same face
};

struct LayoutLine {
  std::vector<LayoutGlyph> glyphs;
  float width = 0;
};

struct TextLayoutParams {
  const Font* font = nullptr;
  float size = 16;
  float width = 0;  // 0 or less: unbounded
  AutowrapMode wrap = AutowrapMode::OFF;
  bool ellipsis = false;  // cut lines wider than `width` with "…"
  int max_lines = 0;      // 0: all lines; otherwise the last kept line takes the ellipsis
};

// Lines of glyphs for a text at one width. Smart wrapping breaks between words; a word wider
// than the line is broken where it overflows. Explicit line breaks always start a new line.
class TextLayout {
 public:
  void build(const TextLayoutParams& params, std::string_view text);

  const std::vector<LayoutLine>& lines() const { return _lines; }
  int line_count() const { return static_cast<int>(_lines.size()); }
  float line_height() const { return _line_height; }
  float ascent() const { return _ascent; }
  float max_line_width() const;
  Vec2 size() const { return Vec2(max_line_width(), _line_height * _lines.size()); }

  // Draws the lines inside a box with the given alignment; `line_spacing` adds to the height.
  void draw(Canvas& canvas, const Rect2& box, HAlign h, VAlign v, const Color& color,
            float outline = 0, const Color& outline_color = colors::BLACK,
            float line_spacing = 0) const;

 private:
  void shape(std::u32string_view text, std::vector<LayoutGlyph>& out) const;
  void trim_with_ellipsis(LayoutLine& line, float width) const;

  TextLayoutParams _params;
  std::vector<LayoutLine> _lines;
  float _line_height = 0;
  float _ascent = 0;
};

}  // namespace velmor::ui
