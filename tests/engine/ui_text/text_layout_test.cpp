#include "engine/ui/text_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/text_util.h"
#include "fonts.h"

namespace velmor::ui {
namespace {

using testing::body_font;
constexpr float SIZE = 19;

std::string line_text(const LayoutLine& line) {
  std::string out;
  for (const auto& g : line.glyphs) out += velmor::text::utf8_encode(std::u32string(1, g.cp));
  return out;
}

float measure(const std::string& text) { return body_font()->string_width(text, SIZE); }

TextLayout layout(const std::string& text, float width, AutowrapMode wrap, bool ellipsis = false,
                  int max_lines = 0) {
  TextLayout l;
  TextLayoutParams p;
  p.font = body_font().get();
  p.size = SIZE;
  p.width = width;
  p.wrap = wrap;
  p.ellipsis = ellipsis;
  p.max_lines = max_lines;
  l.build(p, text);
  return l;
}

TEST(TextLayout, SmartWrapBreaksBetweenWords) {
  struct Case {
    std::string text;
    float width;
    std::vector<std::string> lines;
  };
  const std::string a = "Colete", b = "todos", c = "os", d = "itens";
  std::vector<Case> cases = {
      // Exactly two words fit on the first line.
      {"Colete todos os itens", measure("Colete todos") + 1, {"Colete todos", "os itens"}},
      // Everything fits.
      {"Colete todos os itens", measure("Colete todos os itens") + 1, {"Colete todos os itens"}},
      // One word per line.
      {"Colete todos os itens", measure("Colete") + 1, {"Colete", "todos", "os", "itens"}},
      // Several spaces at a break vanish from both lines.
      {"Colete    todos", measure("Colete") + 2, {"Colete", "todos"}},
      // Explicit breaks keep empty lines.
      {"A\n\nB", 500, {"A", "", "B"}},
      // A word longer than the line is broken where it overflows, after a short word that
      // keeps its own line.
      {"ab mmmmmmmmmmmmmmmmmmmmmmmm",
       measure("mmmmmmmmmm") + 0.5f,
       {"ab", "mmmmmmmmmm", "mmmmmmmmmm", "mmmm"}},
  };
  for (const auto& k : cases) {
    TextLayout l = layout(k.text, k.width, AutowrapMode::WORD_SMART);
    ASSERT_EQ(l.line_count(), static_cast<int>(k.lines.size())) << k.text;
    for (size_t i = 0; i < k.lines.size(); ++i) {
      std::string got = line_text(l.lines()[i]);
      // Trailing spaces may stay in the glyph list but take no width.
      while (!got.empty() && got.back() == ' ') got.pop_back();
      EXPECT_EQ(got, k.lines[i]) << k.text << " line " << i;
      EXPECT_LE(l.lines()[i].width, k.width + 0.01f) << k.text << " line " << i;
      EXPECT_NEAR(l.lines()[i].width, measure(k.lines[i]), 0.5f) << k.text << " line " << i;
    }
  }
}

TEST(TextLayout, LineHeightAndSizeFollowTheLines) {
  TextLayout l = layout("um dois um dois", measure("um dois") + 1, AutowrapMode::WORD_SMART);
  ASSERT_EQ(l.line_count(), 2);
  EXPECT_FLOAT_EQ(l.line_height(), body_font()->height(SIZE));
  EXPECT_FLOAT_EQ(l.size().y, 2 * l.line_height());
  EXPECT_FLOAT_EQ(l.size().x, std::max(l.lines()[0].width, l.lines()[1].width));
  // Empty text is one empty line: a label keeps its height.
  TextLayout empty = layout("", 100, AutowrapMode::WORD_SMART);
  EXPECT_EQ(empty.line_count(), 1);
  EXPECT_EQ(empty.max_line_width(), 0.0f);
}

TEST(TextLayout, WithoutWrapLinesRunPastTheWidth) {
  TextLayout l = layout("Colete todos os itens", 40, AutowrapMode::OFF);
  ASSERT_EQ(l.line_count(), 1);
  EXPECT_GT(l.lines()[0].width, 40);
  // No width means no wrapping even in smart mode.
  EXPECT_EQ(layout("Colete todos os itens", 0, AutowrapMode::WORD_SMART).line_count(), 1);
}

TEST(TextLayout, EllipsisCutsLinesThatDoNotFit) {
  const float width = measure("Preparando") + 2;
  TextLayout cut = layout("Preparando interface e animações", width, AutowrapMode::OFF, true);
  ASSERT_EQ(cut.line_count(), 1);
  std::string shown = line_text(cut.lines()[0]);
  EXPECT_EQ(velmor::text::utf8_decode(shown).back(), U'…');
  EXPECT_LE(cut.lines()[0].width, width);
  EXPECT_EQ(shown.rfind("Prepa", 0), 0u);
  // No space is left before the ellipsis.
  EXPECT_EQ(shown.find(" …"), std::string::npos);

  TextLayout fits = layout("Pausa", width, AutowrapMode::OFF, true);
  EXPECT_EQ(line_text(fits.lines()[0]), "Pausa");

  // A line limit keeps the first lines and marks the cut on the last kept one.
  TextLayout limited = layout("um dois tres quatro cinco seis", measure("um dois") + 1,
                              AutowrapMode::WORD_SMART, true, 2);
  ASSERT_EQ(limited.line_count(), 2);
  std::string last = line_text(limited.lines()[1]);
  EXPECT_EQ(velmor::text::utf8_decode(last).back(), U'…');
  EXPECT_LE(limited.lines()[1].width, measure("um dois") + 1);

  // A width narrower than the ellipsis itself still gives just the ellipsis.
  TextLayout tiny = layout("Entrega", 2, AutowrapMode::OFF, true);
  EXPECT_EQ(line_text(tiny.lines()[0]), "…");
}

TEST(TextLayout, AlignmentPlacesEachLineInTheBox) {
  TextLayout l = layout("IIII", 0, AutowrapMode::OFF);
  const Rect2 box(100, 50, 300, 80);
  const float w = l.lines()[0].width;
  struct Case {
    HAlign h;
    VAlign v;
    float left;  // pen start of the line
    float top;   // top of the line
  };
  const float lh = l.line_height();
  for (const Case& k :
       {Case{HAlign::LEFT, VAlign::TOP, 100, 50},
        Case{HAlign::CENTER, VAlign::CENTER, 100 + (300 - w) / 2, 50 + (80 - lh) / 2},
        Case{HAlign::RIGHT, VAlign::BOTTOM, 400 - w, 130 - lh}}) {
    Canvas canvas;
    l.draw(canvas, box, k.h, k.v, colors::WHITE);
    ASSERT_EQ(canvas.vertices().size(), 16u);
    // The first glyph's quad starts at the pen plus its bearing, rounded to pixels.
    const auto& slot = l.lines()[0].glyphs[0].face->glyph(l.lines()[0].glyphs[0].glyph, 19);
    EXPECT_NEAR(canvas.vertices()[0].x, k.left + slot.offset.x, 1.0f);
    float baseline = k.top + l.ascent();
    EXPECT_NEAR(canvas.vertices()[0].y, baseline + slot.offset.y, 1.0f);
  }
}

TEST(TextLayout, OutlinesAreDrawnUnderAllTheGlyphs) {
  TextLayout l = layout("AV", 0, AutowrapMode::OFF);
  Canvas plain, outlined;
  l.draw(plain, Rect2(0, 0, 100, 40), HAlign::LEFT, VAlign::TOP, colors::WHITE);
  l.draw(outlined, Rect2(0, 0, 100, 40), HAlign::LEFT, VAlign::TOP, colors::WHITE, 2.0f,
         colors::BLACK);
  ASSERT_EQ(plain.vertices().size(), 8u);
  // One grown quad per glyph, all of them before the glyphs, so no outline covers a neighbour.
  ASSERT_EQ(outlined.vertices().size(), 16u);
  const auto& v = outlined.vertices();
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(v[i].color, to_rgba8(colors::BLACK));
  for (size_t i = 8; i < 16; ++i) EXPECT_EQ(v[i].color, to_rgba8(colors::WHITE));
  // The outline quad is the glyph's grown by the outline on every side.
  EXPECT_FLOAT_EQ(v[0].x, plain.vertices()[0].x - 2);
  EXPECT_FLOAT_EQ(v[0].y, plain.vertices()[0].y - 2);
  EXPECT_FLOAT_EQ(v[2].x, plain.vertices()[2].x + 2);
  EXPECT_FLOAT_EQ(v[2].y, plain.vertices()[2].y + 2);
  EXPECT_EQ(outlined.commands().size(), 1u);  // same atlas page
}

TEST(TextLayout, OutlineGlyphCoversTheGlyphAndItsRing) {
  FontFace* f = body_font()->chain()[0].get();
  int g = f->glyph_index(U'o');
  const GlyphSlot& fill = f->glyph(g, 40);
  const GlyphSlot& ring = f->outline_glyph(g, 40, 4);
  ASSERT_TRUE(fill.page && ring.page);
  EXPECT_EQ(&f->outline_glyph(g, 40, 4), &ring);
  EXPECT_EQ(ring.source.size, fill.source.size + Vec2(8, 8));
  EXPECT_EQ(ring.offset, fill.offset - Vec2(4, 4));
  auto alpha_at = [](const GlyphSlot& s, int x, int y) {
    return s.page->pixel(static_cast<int>(s.source.left()) + x,
                         static_cast<int>(s.source.top()) + y)[3];
  };
  int w = static_cast<int>(fill.source.size.x), h = static_cast<int>(fill.source.size.y);
  // Wherever the glyph has ink, the outline is solid; 3 px left of the leftmost ink too.
  int row = h / 2, first_ink = -1;
  for (int x = 0; x < w && first_ink < 0; ++x)
    if (alpha_at(fill, x, row) > 200) first_ink = x;
  ASSERT_GE(first_ink, 0);
  EXPECT_EQ(alpha_at(ring, first_ink + 4, row + 4), 255);
  EXPECT_GT(alpha_at(ring, first_ink + 4 - 3, row + 4), 200);
  // The far corners are empty.
  EXPECT_EQ(alpha_at(ring, 0, 0), 0);
  // Zero outline is the glyph itself.
  EXPECT_EQ(&f->outline_glyph(g, 40, 0), &fill);
}

TEST(TextLayout, GlyphsRasteriseAtTheCanvasRasterScale) {
  TextLayout l = layout("W", 0, AutowrapMode::OFF);
  Canvas normal, doubled;
  doubled.set_raster_scale(2);
  l.draw(normal, Rect2(10, 10, 100, 40), HAlign::LEFT, VAlign::TOP, colors::WHITE);
  l.draw(doubled, Rect2(10, 10, 100, 40), HAlign::LEFT, VAlign::TOP, colors::WHITE);
  ASSERT_EQ(doubled.vertices().size(), 4u);
  const LayoutGlyph& g = l.lines()[0].glyphs[0];
  const GlyphSlot& big = g.face->glyph(g.glyph, 38);
  // The quad keeps its size in canvas units but samples the twice-as-large glyph.
  float w = doubled.vertices()[1].x - doubled.vertices()[0].x;
  EXPECT_FLOAT_EQ(w, big.source.size.x / 2);
  EXPECT_NEAR(w, normal.vertices()[1].x - normal.vertices()[0].x, 1.0f);
  EXPECT_EQ(doubled.commands()[0].texture, big.page);
  // Corners land on whole device pixels.
  EXPECT_FLOAT_EQ(doubled.vertices()[0].x * 2, std::round(doubled.vertices()[0].x * 2));
  doubled.clear();
  EXPECT_EQ(doubled.raster_scale(), 2.0f);
  doubled.set_raster_scale(0);
  EXPECT_EQ(doubled.raster_scale(), 1.0f);
}

TEST(TextLayout, FallbackGlyphsAreLaidOutAndDrawn) {
  const std::string symbols = "★ ☆ ⚠ ▼ → ‹ › ⏱ ∞ · −";
  TextLayout l = layout(symbols, 0, AutowrapMode::OFF);
  ASSERT_EQ(l.line_count(), 1);
  int shown = 0;
  for (const auto& g : l.lines()[0].glyphs) {
    if (g.cp == U' ') continue;
    EXPECT_NE(g.glyph, 0);
    EXPECT_GT(g.advance, 0);
    ++shown;
  }
  EXPECT_EQ(shown, 11);
  Canvas canvas;
  l.draw(canvas, Rect2(0, 0, 600, 40), HAlign::LEFT, VAlign::TOP, colors::WHITE);
  EXPECT_EQ(canvas.vertices().size(), 11u * 4);
}

}  // namespace
}  // namespace velmor::ui
