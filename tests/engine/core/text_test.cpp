/*
 * Tests the engine's small text and number helpers, each by comparing a call with a fixed result:
 * hashing, random bytes, UTF-8 counting, case and accent changes, template filling, and integer
 * division and rounding. The helpers under test share no state, so the tests can run in any order.
 * The samples lean on accented text, where counting bytes would give wrong answers.
 */
#include <gtest/gtest.h>

#include "engine/core/numbers.h"
#include "engine/core/secure_random.h"
#include "engine/core/text_util.h"

namespace velmor {
namespace {

TEST(Sha256, StandardVectors) {
  EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // At 56 bytes, the message leaves no room in its 64-byte block for the padding and length, so
  // this vector also exercises a second block.
  EXPECT_EQ(sha256_hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(sha256_hex("visitor").size(), 64u);
}

TEST(RandomBytes, LengthAndVariety) {
  // The argument counts bytes, and each byte becomes two hex digits.
  EXPECT_EQ(random_hex(16).size(), 32u);
  EXPECT_NE(random_hex(16), random_hex(16));
  EXPECT_TRUE(random_bytes(0).empty());
}

TEST(Utf8, CodePointCountsAndPrefix) {
  struct Case {
    const char* text;
    size_t length;
  };
  // Lengths are in code points: "ação" is 6 bytes but counts 4. A byte that isn't valid UTF-8
  // counts as one, as does a sequence cut short. The "\xff" literal is split because "\xffa" would
  // be read as one escape.
  const Case cases[] = {{"", 0},
                        {"abc", 3},
                        {"ação", 4},
                        {"Pátio Ñandú", 11},
                        {"−·…", 3},
                        {"🚐x", 2},
                        {"\xff"
                         "a",
                         2},
                        {"\xc3", 1}};
  for (const auto& c : cases) EXPECT_EQ(text::utf8_length(c.text), c.length) << c.text;
  EXPECT_EQ(text::utf8_prefix("ação rápida", 4), "ação");
  EXPECT_EQ(text::utf8_encode(text::utf8_decode("Tempo − 3 · ok…")), "Tempo − 3 · ok…");
}

TEST(TextCase, TrimLowerUpperFold) {
  EXPECT_EQ(text::trim("  \t olá \n"), "olá");
  EXPECT_EQ(text::trim("\u00a0 x \u3000"), "x");
  EXPECT_EQ(text::trim("   "), "");
  // Ÿ and ÿ are worth a case of their own: they don't lie 32 code points apart as Á and á do.
  EXPECT_EQ(text::to_lower("ÁRVORE Ção ÑANDÚ ŒUVRE Ÿ"), "árvore ção ñandú œuvre ÿ");
  EXPECT_EQ(text::to_upper("ação ñ œ ÿ"), "AÇÃO Ñ Œ Ÿ");
  // Folding keeps the case and may lengthen the text: Œ becomes two letters, and so does ß.
  EXPECT_EQ(text::fold_accents("Ação Pátio Ñandú Œuvre ß crème"),
            "Acao Patio Nandu OEuvre ss creme");
}

TEST(TemplateFill, Placeholders) {
  using text::fill;
  EXPECT_EQ(fill("%s tem %d pontos", {std::string("Ana"), int64_t{42}}), "Ana tem 42 pontos");
  EXPECT_EQ(fill("%.1f s", {1.25}), "1.2 s");  // printf rounding of binary 1.25
  EXPECT_EQ(fill("%.1f s", {2.36}), "2.4 s");
  EXPECT_EQ(fill("%02d:%02d", {int64_t{3}, int64_t{7}}), "03:07");
  EXPECT_EQ(fill("100%% %s", {std::string("ok")}), "100% ok");
  // A placeholder without a value stays in the text as written, so a short argument list neither
  // fails nor reads past its end.
  EXPECT_EQ(fill("%s e %s", {std::string("só um")}), "só um e %s");
  // A real value given to %d is cut toward zero, not rounded.
  EXPECT_EQ(fill("%d", {3.9}), "3");
  EXPECT_EQ(fill("fim %", {}), "fim %");
  EXPECT_EQ(text::placeholders("%s %d %% %.1f %02d"),
            (std::vector<std::string>{"%s", "%d", "%.1f", "%02d"}));
}

TEST(Numbers, FloorDivisionAndRounding) {
  struct Case {
    int64_t a, b, div, mod;
  };
  // Division rounds down and the remainder takes the divisor's sign, unlike the built-in
  // operators: -7 / 3 gives -3 and 2, since 3 * -3 + 2 = -7, where C++ gives -2 and -1.
  const Case cases[] = {
      {7, 3, 2, 1}, {-7, 3, -3, 2}, {7, -3, -3, -2}, {-7, -3, 2, -1}, {-6, 3, -2, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(floor_div(c.a, c.b), c.div) << c.a << "/" << c.b;
    EXPECT_EQ(floor_mod(c.a, c.b), c.mod) << c.a << "%" << c.b;
  }
  EXPECT_DOUBLE_EQ(floor_mod(-0.5, 2.0), 1.5);
  EXPECT_EQ(round_half_away(2.5), 3);
  EXPECT_EQ(round_half_away(-2.5), -3);
  EXPECT_EQ(round_half_away(-2.4), -2);
  // 7 / 2 is 3.5 and goes up to 4, while an exact 8 / 2 must stay at 4.
  EXPECT_EQ(ceil_div(int64_t{7}, int64_t{2}), 4);
  EXPECT_EQ(ceil_div(int64_t{8}, int64_t{2}), 4);
}

}  // namespace
}  // namespace velmor
