#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmor::ui {

// Pair kerning of an OpenType font's positioning table ("GPOS"), "kern" feature: pair
// adjustments by glyph pairs (format 1) and by classes (format 2), also inside extension
// lookups. stb_truetype reads plain pair lookups only, and fonts with large kerning classes wrap
// theirs in extension lookups. Every read is bounds-checked, so a damaged table gives 0.
class PairKerning {
 public:
  // `data` (the whole font file) must outlive this object; `gpos` is the table's offset in it,
  // 0 when the font has none.
  void read(const unsigned char* data, size_t size, size_t gpos);
  // True when the table holds no kerning lookups (or there is no table).
  bool empty() const { return _lookups.empty(); }
  // Horizontal advance adjustment of the pair, in font units.
  int pair(int left, int right) const;

 private:
  // Big-endian reads that give 0 past the end.
  uint16_t u16(size_t at) const {
    return at + 2 <= _size ? static_cast<uint16_t>(_data[at] << 8 | _data[at + 1]) : 0;
  }
  uint32_t u32(size_t at) const { return static_cast<uint32_t>(u16(at)) << 16 | u16(at + 2); }
  // Format-2 coverage and class tables share one layout: sorted (start, end, value) ranges.
  // The offset of the range holding `glyph`, or 0 when none does.
  size_t range_record(size_t table, int glyph) const;
  int coverage_index(size_t table, int glyph) const;
  int glyph_class(size_t table, int glyph) const;
  // The horizontal advance adjustment of a value record, 0 when the record has none.
  int x_advance(size_t record, uint16_t format) const;

  const unsigned char* _data = nullptr;
  size_t _size = 0;
  // Pair-adjustment subtables, grouped by lookup.
  std::vector<std::vector<size_t>> _lookups;
};

}  // namespace velmor::ui
