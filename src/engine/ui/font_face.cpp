#include "engine/ui/font_face.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace velmor::ui {

namespace {
constexpr int PAGE_SIZE = 512;
constexpr int GLYPH_PADDING = 1;
}  // namespace

struct FontFace::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, line_gap = 0;
  // Pair-adjustment subtables of the positioning table's "kern" feature, grouped by lookup.
  std::vector<std::vector<size_t>> kern_lookups;

  void find_kern_lookups();
  int gpos_kern(int left, int right) const;

  // Big-endian reads that give 0 past the end, so a damaged table cannot read out of bounds.
  uint16_t u16(size_t at) const {
    return at + 2 <= data.size() ? static_cast<uint16_t>(data[at] << 8 | data[at + 1]) : 0;
  }
  uint32_t u32(size_t at) const { return static_cast<uint32_t>(u16(at)) << 16 | u16(at + 2); }
  int coverage_index(size_t table, int glyph) const;
  int glyph_class(size_t table, int glyph) const;
  // The horizontal advance adjustment of a value record, 0 when the record has none.
  int x_advance(size_t record, uint16_t format) const;
};

namespace {
int value_record_size(uint16_t format) { return 2 * __builtin_popcount(format & 0xff); }
}  // namespace

int FontFace::Impl::x_advance(size_t record, uint16_t format) const {
  if (!(format & 0x4)) return 0;
  int skip = 2 * __builtin_popcount(format & 0x3);
  return static_cast<int16_t>(u16(record + skip));
}

int FontFace::Impl::coverage_index(size_t table, int glyph) const {
  uint16_t format = u16(table);
  if (format == 1) {
    int lo = 0, hi = static_cast<int>(u16(table + 2)) - 1;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      int g = u16(table + 4 + 2 * mid);
      if (g == glyph) return mid;
      if (g < glyph)
        lo = mid + 1;
      else
        hi = mid - 1;
    }
  } else if (format == 2) {
    int lo = 0, hi = static_cast<int>(u16(table + 2)) - 1;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      size_t r = table + 4 + 6 * mid;
      int start = u16(r), end = u16(r + 2);
      if (glyph < start)
        hi = mid - 1;
      else if (glyph > end)
        lo = mid + 1;
      else
        return u16(r + 4) + glyph - start;
    }
  }
  return -1;
}

int FontFace::Impl::glyph_class(size_t table, int glyph) const {
  uint16_t format = u16(table);
  if (format == 1) {
    int start = u16(table + 2), count = u16(table + 4);
    if (glyph >= start && glyph < start + count) return u16(table + 6 + 2 * (glyph - start));
  } else if (format == 2) {
    int lo = 0, hi = static_cast<int>(u16(table + 2)) - 1;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      size_t r = table + 4 + 6 * mid;
      int start = u16(r), end = u16(r + 2);
      if (glyph < start)
        hi = mid - 1;
      else if (glyph > end)
        lo = mid + 1;
      else
        return u16(r + 4);
    }
  }
  return 0;
}

// stb_truetype reads plain pair lookups only; fonts built with large kerning classes wrap
// theirs in extension lookups, so the positioning table is read here.
void FontFace::Impl::find_kern_lookups() {
  size_t gpos = static_cast<size_t>(info.gpos);
  if (!gpos || u16(gpos) != 1) return;
  size_t features = gpos + u16(gpos + 6), lookups = gpos + u16(gpos + 8);
  std::vector<int> indices;
  for (int i = 0, n = u16(features); i < n; ++i) {
    size_t rec = features + 2 + 6 * i;
    if (rec + 6 > data.size() || std::memcmp(&data[rec], "kern", 4) != 0) continue;
    size_t feature = features + u16(rec + 4);
    for (int k = 0, m = u16(feature + 2); k < m; ++k) indices.push_back(u16(feature + 4 + 2 * k));
  }
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  for (int index : indices) {
    if (index >= u16(lookups)) continue;
    size_t lookup = lookups + u16(lookups + 2 + 2 * index);
    uint16_t type = u16(lookup);
    std::vector<size_t> subtables;
    for (int k = 0, m = u16(lookup + 4); k < m; ++k) {
      size_t sub = lookup + u16(lookup + 6 + 2 * k);
      if (type == 9 && u16(sub) == 1) {
        if (u16(sub + 2) != 2) continue;
        sub += u32(sub + 4);
      } else if (type != 2) {
        continue;
      }
      if (sub < data.size()) subtables.push_back(sub);
    }
    if (!subtables.empty()) kern_lookups.push_back(std::move(subtables));
  }
}

int FontFace::Impl::gpos_kern(int left, int right) const {
  int total = 0;
  for (const auto& lookup : kern_lookups) {
    for (size_t sub : lookup) {
      uint16_t format = u16(sub);
      int cov = coverage_index(sub + u16(sub + 2), left);
      if (cov < 0) continue;
      uint16_t vf1 = u16(sub + 4), vf2 = u16(sub + 6);
      int size1 = value_record_size(vf1), size2 = value_record_size(vf2);
      bool found = false;
      if (format == 1) {
        if (cov >= u16(sub + 8)) continue;
        size_t set = sub + u16(sub + 10 + 2 * cov);
        int lo = 0, hi = static_cast<int>(u16(set)) - 1;
        size_t stride = 2 + size1 + size2;
        while (lo <= hi) {
          int mid = (lo + hi) / 2;
          size_t rec = set + 2 + stride * mid;
          int second = u16(rec);
          if (second == right) {
            total += x_advance(rec + 2, vf1);
            found = true;
            break;
          }
          if (second < right)
            lo = mid + 1;
          else
            hi = mid - 1;
        }
        if (!found) continue;  // the next subtable may hold the pair
      } else if (format == 2) {
        int c1 = glyph_class(sub + u16(sub + 8), left);
        int c2 = glyph_class(sub + u16(sub + 10), right);
        int count1 = u16(sub + 12), count2 = u16(sub + 14);
        if (c1 >= count1 || c2 >= count2) continue;
        size_t rec = sub + 16 + (static_cast<size_t>(c1) * count2 + c2) * (size1 + size2);
        total += x_advance(rec, vf1);
      } else {
        continue;
      }
      break;  // a lookup applies its first matching subtable only
    }
  }
  return total;
}

FontFace::FontFace() : _impl(std::make_unique<Impl>()) {}
FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::load_file(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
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
  impl.find_kern_lookups();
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
    units = _impl->kern_lookups.empty()
                ? stbtt_GetGlyphKernAdvance(&_impl->info, left_glyph, right_glyph)
                : _impl->gpos_kern(left_glyph, right_glyph);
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
  if (w <= 0 || h <= 0 || w + 2 * GLYPH_PADDING > PAGE_SIZE || h + 2 * GLYPH_PADDING > PAGE_SIZE)
    return slot;
  int pw = w + 2 * GLYPH_PADDING, ph = h + 2 * GLYPH_PADDING;
  if (atlas.pages.empty() || atlas.shelf_x + pw > PAGE_SIZE) {
    atlas.shelf_x = 0;
    atlas.shelf_y += atlas.shelf_h;
    atlas.shelf_h = 0;
  }
  if (atlas.pages.empty() || atlas.shelf_y + ph > PAGE_SIZE) {
    auto page = std::make_shared<Texture>(PAGE_SIZE, PAGE_SIZE);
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

// The glyph's coverage grown by a disc of the outline radius, with a soft edge, so an outline is
// one quad drawn under the glyph instead of many shifted copies.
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
    // Disc weights: 1 inside the radius, fading over the last pixel.
    struct Tap {
      int dx, dy;
      float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -r - 1; dy <= r + 1; ++dy)
      for (int dx = -r - 1; dx <= r + 1; ++dx) {
        float weight =
            std::clamp(r + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
        if (weight > 0) taps.push_back({dx, dy, weight});
      }
    std::vector<unsigned char> grown(static_cast<size_t>(ow) * oh, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        unsigned char c = bitmap[y * w + x];
        if (!c) continue;
        for (const Tap& t : taps) {
          int gx = x + r + t.dx, gy = y + r + t.dy;
          if (gx < 0 || gy < 0 || gx >= ow || gy >= oh) continue;
          auto v = static_cast<unsigned char>(c * t.weight + 0.5f);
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
