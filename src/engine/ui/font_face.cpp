#include "engine/ui/font_face.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/package_root.h"
#include "engine/ui/font_kerning.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace velmor::ui {

namespace {
constexpr int ATLAS_PAGE_SIZE = 512;
// A size's first page is this tall and each new page twice the last, up to ATLAS_PAGE_SIZE: most
// sizes hold a few dozen glyphs, and a full page for each would keep a megabyte on the CPU and
// another in the renderer's copy. A page keeps its size once it holds a glyph: text already laid
// out this frame holds texture coordinates worked out from that size.
constexpr int PAGE_START_HEIGHT = 32;
constexpr int GLYPH_PADDING = 1;

// The height of the page that follows `last` (none: the first) and must hold a row `rows` tall.
int next_page_height(const Texture* last, int rows) {
  int height = last ? std::min(last->height * 2, ATLAS_PAGE_SIZE) : PAGE_START_HEIGHT;
  while (height < rows) height *= 2;
  return std::min(height, ATLAS_PAGE_SIZE);
}
}  // namespace

struct FontFace::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, line_gap = 0;
  PairKerning kerning;
};

FontFace::FontFace() : _impl(std::make_unique<Impl>()) {}
FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::load_file(const std::string& path, std::string* error) {
  std::filesystem::path file(path);
  if (!file.is_absolute()) {
    auto packaged = find_packaged_file(path);
    if (!packaged) {
      if (error) *error = "no packaged font at " + path;
      return nullptr;
    }
    file = *packaged;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open font " + path;
    return nullptr;
  }
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
  return load_memory(std::move(data), path, error);
}

std::shared_ptr<FontFace> FontFace::load_memory(std::vector<unsigned char> data,
                                                const std::string& name, std::string* error) {
  std::shared_ptr<FontFace> face(new FontFace());
  face->_name = name;
  face->_impl->data = std::move(data);
  auto& impl = *face->_impl;
  int offset = impl.data.size() >= 12 ? stbtt_GetFontOffsetForIndex(impl.data.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&impl.info, impl.data.data(), offset)) {
    if (error) *error = "not a TrueType font: " + name;
    return nullptr;
  }
  stbtt_GetFontVMetrics(&impl.info, &impl.ascent, &impl.descent, &impl.line_gap);
  impl.kerning.read(impl.data.data(), impl.data.size(), static_cast<size_t>(impl.info.gpos));
  return face;
}

int FontFace::glyph_index(char32_t cp) const {
  auto it = _glyph_index_cache.find(cp);
  if (it != _glyph_index_cache.end()) return it->second;
  int g = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(cp));
  _glyph_index_cache.emplace(cp, g);
  return g;
}

// Sizes are em sizes in pixels, as type scales are usually written.
float FontFace::scale(float size) const {
  return stbtt_ScaleForMappingEmToPixels(&_impl->info, size);
}
float FontFace::ascent(float size) const { return _impl->ascent * scale(size); }
float FontFace::descent(float size) const { return -_impl->descent * scale(size); }
float FontFace::line_gap(float size) const { return _impl->line_gap * scale(size); }

float FontFace::advance(int glyph, float size) const {
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&_impl->info, glyph, &adv, &lsb);
  return adv * scale(size);
}

float FontFace::kerning(int left_glyph, int right_glyph, float size) const {
  uint64_t key = (static_cast<uint64_t>(left_glyph) << 32) | static_cast<uint32_t>(right_glyph);
  auto it = _kern_cache.find(key);
  int units;
  if (it != _kern_cache.end()) {
    units = static_cast<int>(it->second);
  } else {
    units = _impl->kerning.empty()
                ? stbtt_GetGlyphKernAdvance(&_impl->info, left_glyph, right_glyph)
                : _impl->kerning.pair(left_glyph, right_glyph);
    _kern_cache.emplace(key, static_cast<float>(units));
  }
  return units * scale(size);
}

int FontFace::atlas_page_count(int size) const {
  auto it = _atlases.find(size);
  return it == _atlases.end() ? 0 : static_cast<int>(it->second.pages.size());
}

GlyphSlot FontFace::place(SizeAtlas& atlas, int w, int h, const unsigned char* bitmap,
                          Vec2 offset) {
  GlyphSlot slot;
  if (w <= 0 || h <= 0 || w + 2 * GLYPH_PADDING > ATLAS_PAGE_SIZE ||
      h + 2 * GLYPH_PADDING > ATLAS_PAGE_SIZE)
    return slot;
  int pw = w + 2 * GLYPH_PADDING, ph = h + 2 * GLYPH_PADDING;
  if (atlas.pages.empty() || atlas.shelf_x + pw > ATLAS_PAGE_SIZE) {
    atlas.shelf_x = 0;
    atlas.shelf_y += atlas.shelf_h;
    atlas.shelf_h = 0;
  }
  if (atlas.pages.empty() || atlas.shelf_y + ph > atlas.pages.back()->height) {
    const Texture* last = atlas.pages.empty() ? nullptr : atlas.pages.back().get();
    auto page = std::make_shared<Texture>(ATLAS_PAGE_SIZE, next_page_height(last, ph));
    page->source = _name + " atlas";
    // White ink everywhere; coverage goes to alpha so text tints by vertex colour.
    for (size_t i = 0; i < page->pixels.size(); i += 4) {
      page->pixels[i] = page->pixels[i + 1] = page->pixels[i + 2] = 255;
    }
    atlas.pages.push_back(page);
    atlas.shelf_x = atlas.shelf_y = atlas.shelf_h = 0;
  }
  Texture& page = *atlas.pages.back();
  int px = atlas.shelf_x + GLYPH_PADDING, py = atlas.shelf_y + GLYPH_PADDING;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) page.pixel(px + x, py + y)[3] = bitmap[y * w + x];
  ++page.version;
  slot.page = &page;
  slot.source = Rect2(static_cast<float>(px), static_cast<float>(py), static_cast<float>(w),
                      static_cast<float>(h));
  slot.offset = offset;
  atlas.shelf_x += pw;
  atlas.shelf_h = std::max(atlas.shelf_h, ph);
  return slot;
}

std::vector<unsigned char> FontFace::rasterise(int glyph, int size, int& x0, int& y0, int& w,
                                               int& h) const {
  float s = scale(static_cast<float>(size));
  int x1, y1;
  stbtt_GetGlyphBitmapBox(&_impl->info, glyph, s, s, &x0, &y0, &x1, &y1);
  w = x1 - x0;
  h = y1 - y0;
  std::vector<unsigned char> bitmap;
  if (w <= 0 || h <= 0) return bitmap;
  bitmap.resize(static_cast<size_t>(w) * h);
  stbtt_MakeGlyphBitmap(&_impl->info, bitmap.data(), w, h, w, s, s, glyph);
  return bitmap;
}

const GlyphSlot& FontFace::glyph(int glyph, int size) {
  SizeAtlas& atlas = _atlases[size];
  auto it = atlas.glyphs.find(glyph);
  if (it != atlas.glyphs.end()) return it->second;
  int x0, y0, w, h;
  std::vector<unsigned char> bitmap = rasterise(glyph, size, x0, y0, w, h);
  GlyphSlot slot =
      place(atlas, w, h, bitmap.data(), Vec2(static_cast<float>(x0), static_cast<float>(y0)));
  return atlas.glyphs.emplace(glyph, slot).first->second;
}

namespace {

// Background pixels of a glyph bitmap that the outside cannot reach: the counters of "o", "e",
// "a" and the like. Each gets the outline width its counter can take, so a thick outline keeps
// the holes open: half of what the counter's inscribed radius has beyond 1.5 px, so a small
// counter keeps most of its opening and a large one takes the full width. Pixels outside any
// counter get the full width (a negative entry).
std::vector<float> counter_widths(const std::vector<unsigned char>& ink, int w, int h, int r) {
  constexpr unsigned char INK = 128;
  std::vector<float> width(static_cast<size_t>(w) * h, -1.0f);
  std::vector<int> label(static_cast<size_t>(w) * h, 0);  // 0 unseen, -1 outside, >0 counter
  std::vector<int> stack;
  auto flood = [&](int start, int id) {
    stack.assign(1, start);
    label[start] = id;
    while (!stack.empty()) {
      int p = stack.back();
      stack.pop_back();
      int x = p % w, y = p / w;
      const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& n : next) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
        int q = n[1] * w + n[0];
        if (label[q] != 0 || ink[q] >= INK) continue;
        label[q] = id;
        stack.push_back(q);
      }
    }
  };
  for (int x = 0; x < w; ++x)
    for (int y : {0, h - 1})
      if (label[y * w + x] == 0 && ink[y * w + x] < INK) flood(y * w + x, -1);
  for (int y = 0; y < h; ++y)
    for (int x : {0, w - 1})
      if (label[y * w + x] == 0 && ink[y * w + x] < INK) flood(y * w + x, -1);
  int counters = 0;
  for (int p = 0; p < w * h; ++p)
    if (label[p] == 0 && ink[p] < INK) flood(p, ++counters);
  if (counters == 0) return width;
  // Inscribed radius of each counter: the largest distance from one of its pixels to ink.
  std::vector<float> inscribed(counters + 1, 0.0f);
  const int reach = 2 * r + 2;
  for (int p = 0; p < w * h; ++p) {
    if (label[p] <= 0) continue;
    int x = p % w, y = p / w;
    float best = static_cast<float>(reach);
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx) {
        int gx = x + dx, gy = y + dy;
        if (gx < 0 || gy < 0 || gx >= w || gy >= h || ink[gy * w + gx] < INK) continue;
        best = std::min(best, std::sqrt(static_cast<float>(dx * dx + dy * dy)));
      }
    inscribed[label[p]] = std::max(inscribed[label[p]], best);
  }
  for (int p = 0; p < w * h; ++p) {
    if (label[p] <= 0) continue;
    float d = inscribed[label[p]];
    width[p] = std::clamp((d - 1.5f) * 0.5f, 0.0f, static_cast<float>(r));
  }
  return width;
}

}  // namespace

// The glyph's coverage grown by a disc of the outline radius, with a soft edge, so an outline is
// one quad drawn under the glyph instead of many shifted copies. Inside the letters' holes the
// outline is only as wide as the hole allows.
const GlyphSlot& FontFace::outline_glyph(int glyph, int size, int outline) {
  if (outline <= 0) return this->glyph(glyph, size);
  SizeAtlas& atlas = _atlases[size];
  const int64_t key = static_cast<int64_t>(glyph) << 16 | std::min(outline, 0xffff);
  auto it = atlas.outlines.find(key);
  if (it != atlas.outlines.end()) return it->second;
  int x0, y0, w, h;
  std::vector<unsigned char> bitmap = rasterise(glyph, size, x0, y0, w, h);
  GlyphSlot slot;
  if (!bitmap.empty()) {
    const int r = outline, ow = w + 2 * r, oh = h + 2 * r;
    // The glyph placed in the grown frame, to find its counters there.
    std::vector<unsigned char> framed(static_cast<size_t>(ow) * oh, 0);
    for (int y = 0; y < h; ++y)
      std::copy_n(bitmap.begin() + static_cast<size_t>(y) * w, w,
                  framed.begin() + static_cast<size_t>(y + r) * ow + r);
    const std::vector<float> limit = counter_widths(framed, ow, oh, r);
    struct Tap {
      int dx, dy;
      float distance;
    };
    std::vector<Tap> taps;
    for (int dy = -r - 1; dy <= r + 1; ++dy)
      for (int dx = -r - 1; dx <= r + 1; ++dx) {
        float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
        if (d < r + 0.5f) taps.push_back({dx, dy, d});
      }
    std::vector<unsigned char> grown(static_cast<size_t>(ow) * oh, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        unsigned char c = bitmap[y * w + x];
        if (!c) continue;
        for (const Tap& t : taps) {
          int gx = x + r + t.dx, gy = y + r + t.dy;
          if (gx < 0 || gy < 0 || gx >= ow || gy >= oh) continue;
          float reach = limit[gy * ow + gx];
          // Disc weights: 1 inside the radius, fading over the last pixel.
          float weight = std::clamp((reach < 0 ? r : reach) + 0.5f - t.distance, 0.0f, 1.0f);
          if (weight <= 0) continue;
          auto v = static_cast<unsigned char>(c * weight + 0.5f);
          unsigned char& dst = grown[gy * ow + gx];
          dst = std::max(dst, v);
        }
      }
    slot = place(atlas, ow, oh, grown.data(),
                 Vec2(static_cast<float>(x0 - r), static_cast<float>(y0 - r)));
  }
  return atlas.outlines.emplace(key, slot).first->second;
}

}  // namespace velmor::ui
