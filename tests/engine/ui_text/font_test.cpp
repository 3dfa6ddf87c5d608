#include "engine/ui/font.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/text_util.h"
#include "fonts.h"

// A second, private copy of the rasteriser to cross-check the kerning reader against.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace velmor::ui {
namespace {

using testing::body_font;

TEST(Font, SymbolsThePrimaryFaceLacksComeFromTheFallback) {
  FontRef font = body_font();
  const FontFace* primary = font->chain()[0].get();
  const FontFace* fallback = font->chain()[1].get();
  const FontFace* last = Font::last_resort();
  ASSERT_NE(last, nullptr) << "assets/fonts/Symbola.ttf (run tools/setup.sh)";
  int from_fallback = 0;
  velmor::text::for_each_code_point("★☆⚠▼→‹›⏱∞·−", [&](char32_t cp, size_t, size_t) {
    Font::Resolved r = font->resolve(cp);
    EXPECT_NE(r.glyph, 0) << "no glyph for U+" << std::hex << static_cast<int>(cp);
    EXPECT_TRUE(r.face == primary || r.face == fallback || r.face == last);
    if (r.face == primary) {
      EXPECT_NE(primary->glyph_index(cp), 0);
    }
    if (r.face == fallback) {
      EXPECT_EQ(primary->glyph_index(cp), 0) << "the primary face had it";
      ++from_fallback;
    }
    if (r.face == last) {
      EXPECT_EQ(fallback->glyph_index(cp), 0) << "the fallback face had it";
    }
    EXPECT_TRUE(font->has_char(cp));
  });
  // The stars at least are not in the Latin face, so the chain is really used.
  EXPECT_EQ(font->resolve(U'★').face, fallback);
  // The stopwatch is in neither text face; the symbol face supplies it.
  EXPECT_EQ(font->resolve(U'⏱').face, last);
  EXPECT_GT(from_fallback, 0);
  // Plain letters stay in the primary face.
  EXPECT_EQ(font->resolve(U'a').face, primary);
  EXPECT_EQ(font->resolve(U'ç').face, primary);
}

TEST(Font, MissingEverywhereGivesThePrimaryMissingGlyph) {
  FontRef font = body_font();
  Font::Resolved r = font->resolve(U'\U000F0000');  // private use plane
  EXPECT_EQ(r.glyph, 0);
  EXPECT_EQ(r.face, font->chain()[0].get());
  EXPECT_FALSE(font->has_char(U'\U000F0000'));
}

TEST(Font, MeasureAddsAdvancesAndKerning) {
  // The Latin face ships without pair kerning; the fallback face has classic kerning pairs.
  FontRef font = body_font();
  FontFace* f = font->chain()[1].get();
  Font dejavu(font->chain()[1]);
  const float size = 32;
  EXPECT_EQ(dejavu.string_width("", size), 0.0f);
  int a = f->glyph_index(U'A'), v = f->glyph_index(U'V');
  float expected = f->advance(a, size) + f->kerning(a, v, size) + f->advance(v, size);
  EXPECT_FLOAT_EQ(dejavu.string_width("AV", size), expected);
  // The pair is kerned tighter than the glyphs side by side.
  EXPECT_LT(f->kerning(a, v, size), -1.0f);
  EXPECT_LT(f->kerning(f->glyph_index(U'T'), f->glyph_index(U'o'), size), -1.0f);
  EXPECT_EQ(f->kerning(f->glyph_index(U'o'), f->glyph_index(U'o'), size), 0.0f);
  // Widths scale with the size.
  EXPECT_NEAR(font->string_width("Entrega", 40), 2 * font->string_width("Entrega", 20), 0.01);
  // A mixed string adds the fallback's advance, with no kerning across faces.
  FontFace* p = font->chain()[0].get();
  int pa = p->glyph_index(U'A');
  float star = f->advance(font->resolve(U'★').glyph, size);
  EXPECT_NEAR(font->string_width("A★", size), p->advance(pa, size) + star, 0.001);
  EXPECT_GT(font->ascent(size), 0.0f);
  EXPECT_GT(font->descent(size), 0.0f);
  EXPECT_FLOAT_EQ(font->height(size), font->ascent(size) + font->descent(size));
}

TEST(Font, KerningMatchesTheReferenceReaderOnPlainPairTables) {
  // The fallback face keeps its pairs in plain pair lookups, which the reference reader handles
  // too; both must agree pair for pair.
  std::string bytes =
      velmor::testing::read_text(velmor::testing::source_dir() / "assets/fonts/DejaVuSans.ttf");
  stbtt_fontinfo info;
  ASSERT_TRUE(stbtt_InitFont(&info, reinterpret_cast<const unsigned char*>(bytes.data()), 0));
  FontFace* f = body_font()->chain()[1].get();
  const float size = 40;
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, size);
  const std::u32string letters = U"AVTWYLPFoeay.,rvkj";
  int kerned = 0;
  for (char32_t a : letters)
    for (char32_t b : letters) {
      int ga = f->glyph_index(a), gb = f->glyph_index(b);
      float expected = stbtt_GetGlyphKernAdvance(&info, ga, gb) * scale;
      EXPECT_NEAR(f->kerning(ga, gb, size), expected, 1e-3)
          << static_cast<char>(a) << static_cast<char>(b);
      kerned += expected != 0;
    }
  EXPECT_GT(kerned, 20);
}

TEST(Font, GlyphAtlasHoldsEachGlyphOncePerSize) {
  FontRef font = body_font();
  FontFace* f = font->chain()[0].get();
  int g = f->glyph_index(U'W');
  const GlyphSlot& s1 = f->glyph(g, 21);
  const GlyphSlot& s2 = f->glyph(g, 21);
  EXPECT_EQ(&s1, &s2);
  ASSERT_NE(s1.page, nullptr);
  EXPECT_GE(f->atlas_page_count(21), 1);
  // Ink landed in the page inside the slot, white with coverage in alpha.
  int inked = 0;
  for (int y = 0; y < static_cast<int>(s1.source.size.y); ++y)
    for (int x = 0; x < static_cast<int>(s1.source.size.x); ++x) {
      const uint8_t* p = s1.page->pixel(static_cast<int>(s1.source.left()) + x,
                                        static_cast<int>(s1.source.top()) + y);
      EXPECT_EQ(p[0], 255);
      inked += p[3] > 128;
    }
  EXPECT_GT(inked, 10);
  // Another size has its own slot, larger.
  const GlyphSlot& big = f->glyph(g, 42);
  EXPECT_NE(&big, &s1);
  EXPECT_GT(big.source.size.x, s1.source.size.x * 1.6f);
  // A space has no ink and no page.
  EXPECT_EQ(f->glyph(f->glyph_index(U' '), 21).page, nullptr);
}

TEST(Font, AtlasPagesStartSmallAndNeverChangeSizeUnderTheirGlyphs) {
  FontRef font = body_font();
  FontFace* f = font->chain()[0].get();
  const int size = 23;  // a size no other test here asks for
  const GlyphSlot& first = f->glyph(f->glyph_index(U'W'), size);
  ASSERT_NE(first.page, nullptr);
  const Texture* page = first.page;
  // A size with a word's worth of glyphs keeps a small page, not a full one.
  EXPECT_EQ(page->width, 512);
  EXPECT_LE(page->height, 64);
  const int height = page->height;
  auto ink = [&](const GlyphSlot& slot) {
    std::vector<uint8_t> out;
    for (int y = 0; y < int(slot.source.size.y); ++y)
      for (int x = 0; x < int(slot.source.size.x); ++x)
        out.push_back(slot.page->pixel(int(slot.source.left()) + x, int(slot.source.top()) + y)[3]);
    return out;
  };
  const Rect2 where = first.source;
  const std::vector<uint8_t> before = ink(first);
  std::vector<const GlyphSlot*> slots;
  for (char32_t cp = 0x21; cp < 0x21 + 300; ++cp) {
    if (int g = f->glyph_index(cp)) slots.push_back(&f->glyph(g, size));
  }
  // Text drawn earlier in a frame holds texture coordinates worked out from its page's size, so
  // a page that grew under it would show its glyphs squashed: later glyphs go to new pages, each
  // taller than the last, and every glyph lies inside the page it names.
  EXPECT_EQ(page->height, height);
  EXPECT_EQ(page->pixels.size(), size_t(page->width) * page->height * 4);
  EXPECT_GT(f->atlas_page_count(size), 1);
  EXPECT_EQ(first.page, page);
  EXPECT_EQ(first.source.left(), where.left());
  EXPECT_EQ(first.source.top(), where.top());
  EXPECT_EQ(ink(first), before);
  for (const GlyphSlot* slot : slots) {
    if (!slot->page) continue;
    EXPECT_LE(slot->source.bottom(), slot->page->height);
    EXPECT_LE(slot->source.right(), slot->page->width);
  }
}

TEST(Font, ManyGlyphsSpillOntoNewPages) {
  FontRef font = body_font();
  FontFace* f = font->chain()[1].get();
  for (char32_t cp = 0x21; cp < 0x21 + 600; ++cp) {
    int g = f->glyph_index(cp);
    if (g) f->glyph(g, 60);
  }
  EXPECT_GE(f->atlas_page_count(60), 2);
}

// Coverage of a slot, 0..255, at a texel of its bitmap.
int coverage(const GlyphSlot& slot, int x, int y) {
  const Texture& page = *slot.page;
  int px = static_cast<int>(slot.source.left()) + x, py = static_cast<int>(slot.source.top()) + y;
  return page.pixels[(static_cast<size_t>(py) * page.width + px) * 4 + 3];
}

TEST(Font, OutlinesKeepTheLettersHolesOpen) {
  FontFaceRef face = testing::packaged_face("Poppins-Bold.ttf");
  ASSERT_TRUE(face);
  struct Case {
    char32_t letter;
    int size, outline;
    bool counter;  // the letter has a hole in the middle
  };
  for (const Case& k : {Case{U'o', 17, 3, true}, Case{U'o', 40, 3, true}, Case{U'e', 17, 3, true},
                        Case{U'l', 17, 3, false}}) {
    SCOPED_TRACE(std::string(1, static_cast<char>(k.letter)) + " at " + std::to_string(k.size));
    int g = face->glyph_index(k.letter);
    const GlyphSlot plain = face->glyph(g, k.size);
    const GlyphSlot& grown = face->outline_glyph(g, k.size, k.outline);
    ASSERT_TRUE(plain.page && grown.page);
    // The outline slot is the glyph grown on every side.
    EXPECT_EQ(grown.source.size, plain.source.size + Vec2(2.0f * k.outline));
    const int cx = static_cast<int>(plain.source.size.x) / 2;
    const int cy = static_cast<int>(plain.source.size.y) / 2;
    if (k.counter && k.letter == U'o') {
      // The middle of the "o": clear in the glyph and still clear under the outline.
      EXPECT_LT(coverage(plain, cx, cy), 32);
      EXPECT_LT(coverage(grown, cx + k.outline, cy + k.outline), 64);
    }
    // Outside the letter the outline keeps its full width: two texels left of the leftmost ink
    // (a glyph texel x sits at x + outline in the grown slot).
    int left = 0;
    while (left < plain.source.size.x && coverage(plain, left, cy) < 128) ++left;
    EXPECT_GT(coverage(grown, left - 2 + k.outline, cy + k.outline), 200);
  }
}

TEST(Font, BadFontFilesAreRefusedWithAReason) {
  std::string error;
  EXPECT_EQ(FontFace::load_file("/nonexistent/font.ttf", &error), nullptr);
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  error.clear();
  std::vector<unsigned char> junk(64, 0x41);
  EXPECT_EQ(FontFace::load_memory(junk, "junk.ttf", &error), nullptr);
  EXPECT_NE(error.find("junk.ttf"), std::string::npos);
  EXPECT_EQ(FontFace::load_memory({}, "empty.ttf", &error), nullptr);
}

}  // namespace
}  // namespace velmor::ui
