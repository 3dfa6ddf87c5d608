/*
 * Picks a face for each character and uses it to measure and draw single lines of text.
 * string_width and draw_string both resolve characters the same way and step the pen by the same
 * kerning and advance, so their widths agree. Drawing takes the glyph's atlas slot at the canvas's
 * raster scale and emits one textured quad for it. The last-resort face sits in one static slot
 * that all fonts share.
 */
#include "engine/ui/font.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/text_util.h"

namespace velmor::ui {
using velmor::text::for_each_code_point;

std::shared_ptr<Font> Font::load(const std::string& path, std::string* error) {
  auto face = FontFace::load_file(path, error);
  if (!face) return nullptr;
  return std::make_shared<Font>(std::move(face));
}

std::shared_ptr<Font> Font::with_fallback(FontFaceRef fallback) const {
  // The copy shares its faces, and so their glyph atlases, with this font; only the chain is
  // separate. A null fallback gives a plain copy.
  auto copy = std::make_shared<Font>(*this);
  if (fallback) copy->add_fallback(std::move(fallback));
  return copy;
}

namespace {
struct LastResort {
  FontFaceRef face;
  bool chosen = false;
};
LastResort& last_resort_slot() {
  static LastResort slot;
  return slot;
}
}  // namespace

void Font::set_last_resort(FontFaceRef face) {
  last_resort_slot().face = std::move(face);
  // Marked even for a null face, which keeps last_resort from loading its default.
  last_resort_slot().chosen = true;
}

FontFace* Font::last_resort() {
  LastResort& slot = last_resort_slot();
  if (!slot.chosen) {
    // Set before the load, so a missing file is tried and warned about once, not for each symbol.
    slot.chosen = true;
    std::string error;
    slot.face = FontFace::load_file("assets/fonts/Symbola.ttf", &error);
    if (!slot.face) log::warning("fonts: no last-resort symbol face: " + error);
  }
  return slot.face.get();
}

Font::Resolved Font::resolve(char32_t cp) const {
  for (const auto& face : _chain) {
    int g = face->glyph_index(cp);
    if (g != 0) return {face.get(), g};
  }
  // Plain text never reaches the last resort, so it is only loaded when a symbol needs it.
  if (!_chain.empty() && cp > 0x7f)
    if (FontFace* extra = last_resort())
      if (int g = extra->glyph_index(cp)) return {extra, g};
  // The face is null for an empty chain, so string_width and draw_string return early before they
  // would dereference it.
  return {_chain.empty() ? nullptr : _chain.front().get(), 0};
}

bool Font::has_char(char32_t cp) const { return resolve(cp).glyph != 0; }

float Font::ascent(float size) const { return _chain.empty() ? 0 : _chain.front()->ascent(size); }
float Font::descent(float size) const { return _chain.empty() ? 0 : _chain.front()->descent(size); }

float Font::string_width(std::string_view text, float size) const {
  if (_chain.empty()) return 0;
  float x = 0;
  Resolved prev;
  for_each_code_point(text, [&](char32_t cp, size_t, size_t) {
    Resolved r = resolve(cp);
    // Glyph indices mean something only within their own face, so a pair that spans two faces gets
    // no kerning.
    if (prev.face && prev.face == r.face) x += r.face->kerning(prev.glyph, r.glyph, size);
    x += r.face->advance(r.glyph, size);
    prev = r;
  });
  return x;
}

namespace {
// Places a slot rasterised at `scale` device pixels per canvas unit, snapped to whole device
// pixels so small text stays crisp.
void draw_slot(Canvas& canvas, const GlyphSlot& slot, Vec2 pen, float scale, const Color& color) {
  if (!slot.page) return;
  // A pen at 10.3 with scale 2 and offset 1 gives 21.6, which rounds to device pixel 22 and lands
  // at canvas 11.
  Vec2 origin(std::round(pen.x * scale + slot.offset.x), std::round(pen.y * scale + slot.offset.y));
  Rect2 dest(origin / scale, slot.source.size / scale);
  float pw = static_cast<float>(slot.page->width), ph = static_cast<float>(slot.page->height);
  canvas.draw_quad(slot.page, dest, slot.source.left() / pw, slot.source.top() / ph,
                   slot.source.right() / pw, slot.source.bottom() / ph, color);
}

int raster_size(float size, float scale) {
  return std::max(1, static_cast<int>(std::lround(size * scale)));
}
}  // namespace

void draw_glyph(Canvas& canvas, FontFace* face, int glyph, float size, Vec2 pen,
                const Color& color) {
  if (!face) return;
  float scale = canvas.raster_scale();
  draw_slot(canvas, face->glyph(glyph, raster_size(size, scale)), pen, scale, color);
}

void draw_glyph_outline(Canvas& canvas, FontFace* face, int glyph, float size, Vec2 pen,
                        float outline, const Color& outline_color) {
  if (!face || outline <= 0 || outline_color.a <= 0) return;
  float scale = canvas.raster_scale();
  // An outline of 0.4 at scale 1 rounds to 0. outline_glyph would then return the plain glyph, to
  // be drawn in the outline colour.
  int grown = static_cast<int>(std::lround(outline * scale));
  if (grown <= 0) return;
  draw_slot(canvas, face->outline_glyph(glyph, raster_size(size, scale), grown), pen, scale,
            outline_color);
}

void Font::draw_string(Canvas& canvas, Vec2 baseline, std::string_view text, float size,
                       const Color& color, float outline, const Color& outline_color) const {
  if (_chain.empty()) return;
  // Both passes restart at the baseline and step alike, so each outline lands under its glyph;
  // without an outline only pass 1 runs.
  for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
    Vec2 pen = baseline;
    Resolved prev;
    for_each_code_point(text, [&](char32_t cp, size_t, size_t) {
      Resolved r = resolve(cp);
      if (prev.face && prev.face == r.face) pen.x += r.face->kerning(prev.glyph, r.glyph, size);
      // Spaces need no quad but still move the pen and take part in kerning.
      if (cp != U' ') {
        if (pass == 0)
          draw_glyph_outline(canvas, r.face, r.glyph, size, pen, outline, outline_color);
        else
          draw_glyph(canvas, r.face, r.glyph, size, pen, color);
      }
      pen.x += r.face->advance(r.glyph, size);
      prev = r;
    });
  }
}

}  // namespace velmor::ui
