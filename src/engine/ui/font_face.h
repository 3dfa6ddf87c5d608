#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/rect2.h"
#include "engine/ui/texture.h"

namespace velmor::ui {

// Where a rasterised glyph sits in its size's atlas, and how to place it on the baseline.
struct GlyphSlot {
  const Texture* page = nullptr;  // null for glyphs with no ink (spaces)
  Rect2 source;                   // texels in the page
  Vec2 offset{0, 0};              // top-left of the bitmap relative to the pen on the baseline
};

// One TrueType face and its glyph atlases, one set of pages per pixel size. Atlases grow on
// demand as text asks for glyphs; pages are CPU textures the renderer uploads lazily.
class FontFace {
 public:
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // A packaged path ("assets/fonts/DejaVuSans.ttf", found in the package roots) or an absolute
  // file path.
  static std::shared_ptr<FontFace> load_file(const std::string& path, std::string* error);
  static std::shared_ptr<FontFace> load_memory(std::vector<unsigned char> data,
                                               const std::string& name, std::string* error);

  const std::string& name() const { return _name; }
  // 0 when the face has no glyph for the character.
  int glyph_index(char32_t cp) const;
  float ascent(float size) const;
  float descent(float size) const;  // positive, below the baseline
  float line_gap(float size) const;
  float advance(int glyph, float size) const;
  float kerning(int left_glyph, int right_glyph, float size) const;
  const GlyphSlot& glyph(int glyph, int size);
  // The glyph grown by `outline` pixels on every side, in the same atlas; drawn under the glyph.
  const GlyphSlot& outline_glyph(int glyph, int size, int outline);
  int atlas_page_count(int size) const;

 private:
  FontFace();
  struct Impl;
  struct SizeAtlas {
    std::vector<TextureRef> pages;
    int shelf_x = 0, shelf_y = 0, shelf_h = 0;
    std::unordered_map<int, GlyphSlot> glyphs;
    std::unordered_map<int64_t, GlyphSlot> outlines;
  };
  float scale(float size) const;
  GlyphSlot place(SizeAtlas& atlas, int w, int h, const unsigned char* bitmap, Vec2 offset);
  std::vector<unsigned char> rasterise(int glyph, int size, int& x0, int& y0, int& w, int& h) const;

  std::string _name;
  std::unique_ptr<Impl> _impl;
  std::map<int, SizeAtlas> _atlases;
  mutable std::unordered_map<char32_t, int> _glyph_index_cache;
  mutable std::unordered_map<uint64_t, float> _kern_cache;
};

using FontFaceRef = std::shared_ptr<FontFace>;

}  // namespace velmor::ui
