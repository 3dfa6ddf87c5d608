/*
 * Finds the kerning of a glyph pair directly in the font's bytes. read walks the table once and
 * keeps the offsets of the usable pair subtables, grouped by lookup; pair then searches those
 * subtables on each call and sums one adjustment per lookup. Nothing is copied out of the font, so
 * the data given to read must stay in place while pair is used.
 */
#include "engine/ui/font_kerning.h"

#include <algorithm>
#include <cstring>

namespace velmor::ui {

namespace {
// Each set bit in the low byte stands for one 16-bit field, so format 0x5 takes 4 bytes.
int value_record_size(uint16_t format) { return 2 * __builtin_popcount(format & 0xff); }
}  // namespace

int PairKerning::x_advance(size_t record, uint16_t format) const {
  if (!(format & 0x4)) return 0;
  // The fields for bits 0x1 and 0x2 come first when present: format 0x5 skips 2 bytes. The signed
  // cast turns 0xFFCE into -50.
  int skip = 2 * __builtin_popcount(format & 0x3);
  return static_cast<int16_t>(u16(record + skip));
}

size_t PairKerning::range_record(size_t table, int glyph) const {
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
      return r;
  }
  // 0 can mean "none" because a real record lies at least 4 bytes past the table's start.
  return 0;
}

int PairKerning::coverage_index(size_t table, int glyph) const {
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
    // A range from 10 to 20 whose value is 5 gives glyph 12 the index 5 + 12 - 10 = 7.
    if (size_t r = range_record(table, glyph)) return u16(r + 4) + glyph - u16(r);
  }
  return -1;
}

int PairKerning::glyph_class(size_t table, int glyph) const {
  uint16_t format = u16(table);
  if (format == 1) {
    int start = u16(table + 2), count = u16(table + 4);
    if (glyph >= start && glyph < start + count) return u16(table + 6 + 2 * (glyph - start));
  } else if (format == 2) {
    if (size_t r = range_record(table, glyph)) return u16(r + 4);
  }
  // Class 0 is a real class that holds the unlisted glyphs, not a failure, so pair goes on to look
  // up its cell.
  return 0;
}

void PairKerning::read(const unsigned char* data, size_t size, size_t gpos) {
  _data = data;
  _size = size;
  // Cleared before the early return, so a font without a usable table leaves empty() true.
  _lookups.clear();
  if (!gpos || u16(gpos) != 1) return;
  size_t features = gpos + u16(gpos + 6), lookups = gpos + u16(gpos + 8);
  std::vector<int> indices;
  for (int i = 0, n = u16(features); i < n; ++i) {
    size_t rec = features + 2 + 6 * i;
    // memcmp reads the bytes directly, without the bounds check in u16, so the whole record must
    // fit first.
    if (rec + 6 > _size || std::memcmp(_data + rec, "kern", 4) != 0) continue;
    size_t feature = features + u16(rec + 4);
    for (int k = 0, m = u16(feature + 2); k < m; ++k) indices.push_back(u16(feature + 4 + 2 * k));
  }
  std::sort(indices.begin(), indices.end());
  // Several "kern" features may name the same lookup; as pair adds up all lookups, a duplicate
  // would count its kerning twice.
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
        // The 32-bit offset counts from the extension subtable itself, so sub now points at the
        // wrapped pair subtable.
        sub += u32(sub + 4);
      } else if (type != 2) {
        continue;
      }
      if (sub < _size) subtables.push_back(sub);
    }
    // Lookups with no pair subtable are dropped, so empty() can send FontFace::kerning to
    // stb_truetype instead.
    if (!subtables.empty()) _lookups.push_back(std::move(subtables));
  }
}

int PairKerning::pair(int left, int right) const {
  int total = 0;
  for (const auto& lookup : _lookups) {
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
        // Cells lie row by row after a 16-byte header. With count2 = 4, c1 = 1, c2 = 2 and 2-byte
        // cells, the record is at sub + 16 + 6 * 2 = sub + 28.
        size_t rec = sub + 16 + (static_cast<size_t>(c1) * count2 + c2) * (size1 + size2);
        // A cell that adjusts by 0 still counts as a match and ends this lookup.
        total += x_advance(rec, vf1);
      } else {
        continue;
      }
      break;  // a lookup applies its first matching subtable only
    }
  }
  return total;
}

}  // namespace velmor::ui
