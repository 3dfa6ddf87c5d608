#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/font_face.h"

namespace velmor::ui {

// A face with its fallback chain: a character the first face lacks comes from the first
// fallback that has it. Metrics are those of the first face.
class Font {
 public:
  struct Resolved {
    FontFace* face = nullptr;
    int glyph = 0;
  };

  Font() = default;
  explicit Font(FontFaceRef primary) { _chain.push_back(std::move(primary)); }

  static std::shared_ptr<Font> load(const std::string& path, std::string* error);
  // A new font with this one's chain and one more fallback at its end.
  std::shared_ptr<Font> with_fallback(FontFaceRef fallback) const;
  void add_fallback(FontFaceRef face) { _chain.push_back(std::move(face)); }
  const std::vector<FontFaceRef>& chain() const { return _chain; }
  bool valid() const { return !_chain.empty(); }

  // The first face holding the character, then the last-resort symbol face; the first face's
  // missing glyph when none has it.
  Resolved resolve(char32_t cp) const;

  // A symbol face every font tries after its own chain, for the odd pictograph no text face
  // carries. Loaded on first need from assets/fonts/Symbola.ttf unless set here (null: none).
  static void set_last_resort(FontFaceRef face);
  static FontFace* last_resort();
  bool has_char(char32_t cp) const;
  float ascent(float size) const;
  float descent(float size) const;
  float height(float size) const { return ascent(size) + descent(size); }
  float string_width(std::string_view text, float size) const;

  // Draws one line with its baseline at `baseline`. The outline is drawn first, around every
  // glyph, `outline` pixels wide.
  void draw_string(Canvas& canvas, Vec2 baseline, std::string_view text, float size,
                   const Color& color, float outline = 0.0f,
                   const Color& outline_color = colors::BLACK) const;

 private:
  std::vector<FontFaceRef> _chain;
};

using FontRef = std::shared_ptr<Font>;

// Draws one glyph at the pen position; shared by Font and TextLayout. With an outline, callers
// draw the outlines of a whole run first (draw_glyph_outline), then the glyphs, so an outline
// never covers the neighbouring glyph. Size, pen and outline are in canvas units; the glyphs
// come from the atlas at the canvas's raster scale.
void draw_glyph(Canvas& canvas, FontFace* face, int glyph, float size, Vec2 pen,
                const Color& color);
void draw_glyph_outline(Canvas& canvas, FontFace* face, int glyph, float size, Vec2 pen,
                        float outline, const Color& outline_color);

}  // namespace velmor::ui
