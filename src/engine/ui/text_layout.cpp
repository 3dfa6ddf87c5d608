/*
 * Turns UTF-8 text into positioned glyph lines and draws them. build() splits the text at line
 * breaks, shapes each paragraph into one row of glyphs, cuts that row into lines when wrapping is
 * on, and then applies the line limit and the ellipsis. draw() works from the stored lines,
 * metrics and font size, so it follows build(). The glyphs hold raw face pointers, which must
 * still be valid when drawing.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/text_util.h"

namespace velmor::ui {
using velmor::text::utf8_decode;

namespace {
bool is_space(char32_t cp) { return cp == U' ' || cp == U'\t'; }

// The glyphs of trailing spaces stay in the line; only the width leaves them out, so centred and
// right-aligned text lines up by its last visible glyph. A line of spaces has width 0.
void finish_line(LayoutLine& line) {
  // Trailing spaces take no room at a break.
  float w = 0;
  for (const auto& g : line.glyphs)
    if (!is_space(g.cp)) w = g.x + g.advance;
  line.width = w;
}
}  // namespace

// Makes one glyph per code point, with x running on through the whole paragraph. Kerning is added
// to the left glyph's advance, and only when both neighbours resolve to the same face, as glyph
// numbers mean nothing in another face.
void TextLayout::shape(std::u32string_view text, std::vector<LayoutGlyph>& out) const {
  out.clear();
  const Font& font = *_params.font;
  float x = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    Font::Resolved r = font.resolve(text[i]);
    LayoutGlyph g{r.face, r.glyph, text[i], x, r.face ? r.face->advance(r.glyph, _params.size) : 0};
    if (i + 1 < text.size()) {
      Font::Resolved next = font.resolve(text[i + 1]);
      if (next.face == r.face && r.face)
        g.advance += r.face->kerning(r.glyph, next.glyph, _params.size);
    }
    x += g.advance;
    out.push_back(g);
  }
}

// Drops glyphs from the end until the ellipsis fits, and drops spaces so that it sits against a
// word. With width 50, an ellipsis of 10 and glyphs of 12, a line ending at 48 loses one glyph (58
// is too wide), and the ellipsis goes at 36 for a width of 46. If the ellipsis alone is too wide,
// it is still added.
void TextLayout::trim_with_ellipsis(LayoutLine& line, float width) const {
  const Font& font = *_params.font;
  Font::Resolved dots = font.resolve(U'\u2026');
  float dots_w = dots.face ? dots.face->advance(dots.glyph, _params.size) : 0;
  while (!line.glyphs.empty() &&
         (line.glyphs.back().x + line.glyphs.back().advance + dots_w > width ||
          is_space(line.glyphs.back().cp))) {
    line.glyphs.pop_back();
  }
  float x = line.glyphs.empty() ? 0 : line.glyphs.back().x + line.glyphs.back().advance;
  line.glyphs.push_back({dots.face, dots.glyph, U'\u2026', x, dots_w});
  line.width = x + dots_w;
}

void TextLayout::build(const TextLayoutParams& params, std::string_view text) {
  _params = params;
  _lines.clear();
  // Without a usable font there are no lines and the metrics are zero, so draw() returns at once.
  if (!params.font || !params.font->valid()) {
    _line_height = _ascent = 0;
    return;
  }
  _ascent = params.font->ascent(params.size);
  _line_height = params.font->height(params.size);
  const bool wrap = params.wrap != AutowrapMode::OFF && params.width > 0;
  std::u32string all = utf8_decode(text);
  std::vector<LayoutGlyph> shaped;

  size_t para_start = 0;
  // Runs once more after a final line break, so "a\n" gives two lines and an empty text gives one
  // empty line.
  while (true) {
    size_t para_end = all.find(U'\n', para_start);
    std::u32string_view para(
        all.data() + para_start,
        (para_end == std::u32string::npos ? all.size() : para_end) - para_start);
    // Drops the carriage return of a CRLF line end.
    if (!para.empty() && para.back() == U'\r') para.remove_suffix(1);
    shape(para, shaped);
    if (!wrap) {
      LayoutLine line;
      line.glyphs = shaped;
      finish_line(line);
      _lines.push_back(std::move(line));
    } else {
      size_t start = 0;
      while (start < shaped.size() || start == 0) {
        // Skip the spaces a break left at the start of a wrapped line.
        if (start > 0)
          while (start < shaped.size() && is_space(shaped[start].cp)) ++start;
        if (start >= shaped.size() && start > 0) break;
        // Positions count from the start of the paragraph; taking off the line's first x makes
        // them relative to the line.
        float origin = start < shaped.size() ? shaped[start].x : 0;
        size_t end = start;
        size_t last_break = std::string::npos;  // index after the last space seen
        // With width 50 and advances of 12, "ab cd" overflows at "d" (right edge 60). The last
        // space is at index 2, so the line is "ab" and the next one starts at "c", with origin 36.
        while (end < shaped.size()) {
          const auto& g = shaped[end];
          if (is_space(g.cp)) {
            // Holds the index of the space itself, so a break there leaves the space out of this
            // line.
            last_break = end;
            ++end;
            continue;
          }
          float right = g.x + g.advance - origin;
          if (right > params.width && end > start) {
            if (last_break != std::string::npos) end = last_break;
            break;
          }
          ++end;
        }
        LayoutLine line;
        for (size_t i = start; i < end; ++i) {
          LayoutGlyph g = shaped[i];
          g.x -= origin;
          line.glyphs.push_back(g);
        }
        finish_line(line);
        _lines.push_back(std::move(line));
        if (end >= shaped.size()) break;
        start = end;
      }
    }
    if (para_end == std::u32string::npos) break;
    para_start = para_end + 1;
  }

  // The last kept line takes the ellipsis even if it fits, to show that text was cut after it.
  if (params.max_lines > 0 && static_cast<int>(_lines.size()) > params.max_lines) {
    _lines.resize(params.max_lines);
    if (params.ellipsis && params.width > 0) trim_with_ellipsis(_lines.back(), params.width);
  }
  if (params.ellipsis && params.width > 0) {
    for (auto& line : _lines)
      if (line.width > params.width) trim_with_ellipsis(line, params.width);
  }
}

float TextLayout::max_line_width() const {
  float w = 0;
  for (const auto& l : _lines) w = std::max(w, l.width);
  return w;
}

void TextLayout::draw(Canvas& canvas, const Rect2& box, HAlign h, VAlign v, const Color& color,
                      float outline, const Color& outline_color, float line_spacing) const {
  if (_lines.empty()) return;
  float step = _line_height + line_spacing;
  // Spacing lies between lines, not after the last: three lines of 20 with spacing 4 take 72 - 4 =
  // 68, and centred in a box of 100 they start 16 below its top.
  float total = step * _lines.size() - line_spacing;
  float y = box.top();
  if (v == VAlign::CENTER) y += (box.size.y - total) * 0.5f;
  if (v == VAlign::BOTTOM) y += box.size.y - total;
  // Outlines of every line first, then the glyphs over them.
  for (int pass = outline > 0 && outline_color.a > 0 ? 0 : 1; pass < 2; ++pass) {
    float line_y = y;
    for (const auto& line : _lines) {
      float x = box.left();
      if (h == HAlign::CENTER) x += (box.size.x - line.width) * 0.5f;
      if (h == HAlign::RIGHT) x += box.size.x - line.width;
      float baseline = line_y + _ascent;  // glyphs snap to device pixels when drawn
      for (const auto& g : line.glyphs) {
        if (is_space(g.cp)) continue;
        Vec2 pen(x + g.x, baseline);
        if (pass == 0)
          draw_glyph_outline(canvas, g.face, g.glyph, _params.size, pen, outline, outline_color);
        else
          draw_glyph(canvas, g.face, g.glyph, _params.size, pen, color);
      }
      line_y += step;
    }
  }
}

}  // namespace velmor::ui
