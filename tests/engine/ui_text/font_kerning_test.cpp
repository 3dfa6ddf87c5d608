#include "engine/ui/font_kerning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmor::ui {
namespace {

// Big-endian table bytes with offsets patched in once their targets are placed.
struct Blob {
  std::vector<unsigned char> bytes;
  size_t pos() const { return bytes.size(); }
  size_t u16(int v) {
    size_t at = pos();
    bytes.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
    bytes.push_back(static_cast<unsigned char>(v & 0xff));
    return at;
  }
  size_t u32(uint32_t v) {
    size_t at = u16(static_cast<int>(v >> 16));
    u16(static_cast<int>(v & 0xffff));
    return at;
  }
  void tag(const char* t) { bytes.insert(bytes.end(), t, t + 4); }
  void patch16(size_t at, size_t v) {
    bytes[at] = static_cast<unsigned char>(v >> 8);
    bytes[at + 1] = static_cast<unsigned char>(v);
  }
  void patch32(size_t at, size_t v) {
    patch16(at, v >> 16);
    patch16(at + 2, v & 0xffff);
  }
};

// A positioning table with three pair lookups: an extension-wrapped glyph-pair lookup and a
// class lookup under "kern", and one more glyph-pair lookup under "liga" that must not count.
std::vector<unsigned char> positioning_table(size_t& gpos) {
  Blob b;
  b.u32(0);  // something before the table, so its offset is not 0
  const size_t g = gpos = b.pos();
  b.u16(1);
  b.u16(0);
  b.u16(0);  // no scripts needed
  size_t at_features = b.u16(0), at_lookups = b.u16(0);

  size_t fl = b.pos();
  b.patch16(at_features, fl - g);
  b.u16(2);
  b.tag("kern");
  size_t at_f1 = b.u16(0);
  b.tag("liga");
  size_t at_f2 = b.u16(0);
  b.patch16(at_f1, b.pos() - fl);
  b.u16(0);
  b.u16(2);
  b.u16(0);
  b.u16(1);
  b.patch16(at_f2, b.pos() - fl);
  b.u16(0);
  b.u16(1);
  b.u16(2);

  size_t ll = b.pos();
  b.patch16(at_lookups, ll - g);
  b.u16(3);
  size_t at_l[3] = {b.u16(0), b.u16(0), b.u16(0)};

  // Lookup 0: extension holding glyph pairs of glyph 10.
  size_t l0 = b.pos();
  b.patch16(at_l[0], l0 - ll);
  b.u16(9);
  b.u16(0);
  b.u16(1);
  size_t at_s0 = b.u16(0);
  size_t ext = b.pos();
  b.patch16(at_s0, ext - l0);
  b.u16(1);
  b.u16(2);
  size_t at_ext = b.u32(0);
  size_t pp1 = b.pos();
  b.patch32(at_ext, pp1 - ext);
  b.u16(1);
  size_t at_cov1 = b.u16(0);
  b.u16(0x0004);  // x advance only
  b.u16(0);
  b.u16(1);
  size_t at_set = b.u16(0);
  b.patch16(at_cov1, b.pos() - pp1);
  b.u16(1);
  b.u16(1);
  b.u16(10);
  b.patch16(at_set, b.pos() - pp1);
  b.u16(2);
  b.u16(20);
  b.u16(-50);
  b.u16(30);
  b.u16(-70);

  // Lookup 1: classes; the value records carry x placement before x advance.
  size_t l1 = b.pos();
  b.patch16(at_l[1], l1 - ll);
  b.u16(2);
  b.u16(0);
  b.u16(1);
  size_t at_s1 = b.u16(0);
  size_t pp2 = b.pos();
  b.patch16(at_s1, pp2 - l1);
  b.u16(2);
  size_t at_cov2 = b.u16(0);
  b.u16(0x0005);
  b.u16(0);
  size_t at_cd1 = b.u16(0), at_cd2 = b.u16(0);
  b.u16(2);
  b.u16(2);
  for (int v : {0, 0, 99, -11, 0, 0, 5, -13}) b.u16(v);
  b.patch16(at_cov2, b.pos() - pp2);
  b.u16(2);  // range coverage: glyphs 10..12
  b.u16(1);
  b.u16(10);
  b.u16(12);
  b.u16(0);
  b.patch16(at_cd1, b.pos() - pp2);
  b.u16(1);  // array classes: 10 -> 1, 11 -> 0, 12 -> 1
  b.u16(10);
  b.u16(3);
  b.u16(1);
  b.u16(0);
  b.u16(1);
  b.patch16(at_cd2, b.pos() - pp2);
  b.u16(2);  // range classes: 20..25 -> 1
  b.u16(1);
  b.u16(20);
  b.u16(25);
  b.u16(1);

  // Lookup 2: only under "liga".
  size_t l2 = b.pos();
  b.patch16(at_l[2], l2 - ll);
  b.u16(2);
  b.u16(0);
  b.u16(1);
  size_t at_s2 = b.u16(0);
  size_t pp3 = b.pos();
  b.patch16(at_s2, pp3 - l2);
  b.u16(1);
  size_t at_cov3 = b.u16(0);
  b.u16(0x0004);
  b.u16(0);
  b.u16(1);
  size_t at_set3 = b.u16(0);
  b.patch16(at_cov3, b.pos() - pp3);
  b.u16(1);
  b.u16(1);
  b.u16(10);
  b.patch16(at_set3, b.pos() - pp3);
  b.u16(1);
  b.u16(20);
  b.u16(-1000);
  return b.bytes;
}

TEST(PairKerning, GlyphPairsInExtensionsAndClassPairsAddUp) {
  size_t gpos = 0;
  std::vector<unsigned char> table = positioning_table(gpos);
  PairKerning k;
  k.read(table.data(), table.size(), gpos);
  ASSERT_FALSE(k.empty());
  struct Case {
    int left, right, expected;
  };
  for (const Case& c : {Case{10, 20, -50 - 13},  // both lookups; "liga" ignored
                        Case{10, 30, -70},       // class 0 on the right: no class value
                        Case{11, 20, -11},       // class lookup only
                        Case{10, 25, -13},       // not in the pair set, in the class range
                        Case{13, 20, 0},         // covered by neither
                        Case{20, 10, 0}}) {
    EXPECT_EQ(k.pair(c.left, c.right), c.expected) << c.left << "," << c.right;
  }
}

TEST(PairKerning, MissingOrDamagedTablesGiveNothing) {
  size_t gpos = 0;
  std::vector<unsigned char> table = positioning_table(gpos);
  PairKerning none;
  none.read(table.data(), table.size(), 0);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.pair(10, 20), 0);
  // Every truncation reads safely (the sanitizer build would catch a stray read).
  for (size_t cut = 0; cut < table.size(); ++cut) {
    PairKerning k;
    k.read(table.data(), cut, gpos);
    (void)k.pair(10, 20);
    (void)k.pair(11, 25);
  }
  // A wrong version is not read.
  table[gpos + 1] = 2;
  PairKerning wrong;
  wrong.read(table.data(), table.size(), gpos);
  EXPECT_TRUE(wrong.empty());
}

}  // namespace
}  // namespace velmor::ui
