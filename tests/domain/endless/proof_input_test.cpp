/*
 * Checks how a proof gets from a file or a text to a Json value, and how single numbers are tested
 * and converted. A failed read or decode is expected to come back as null instead of an exception,
 * so the tests look at the type of the result. The file test writes its inputs to a temporary
 * directory.
 */
#include "domain/competition/proof_input.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "support/test_support.h"

namespace velmor {
namespace {

TEST(ProofInputTest, WholeNumbers) {
  struct Case {
    Json value;
    bool accepted;
  };
  // A real counts when its value is whole, so 3.0 passes and 5.5 does not; true and "1" are
  // refused although both could convert to 1.
  for (const Case& c : std::vector<Case>{
           {0, true},
           {5, true},
           {3.0, true},
           {-0.0, true},
           {6, false},
           {-1, false},
           {5.5, false},
           {std::numeric_limits<double>::infinity(), false},
           {std::numeric_limits<double>::quiet_NaN(), false},
           {true, false},
           {"1", false},
           {nullptr, false},
           {Json::array({1}), false},
           {Json::object(), false},
           {Json(std::numeric_limits<uint64_t>::max()), false},
       }) {
    // dump() writes infinity and NaN as null, so a failure on either is labelled null.
    EXPECT_EQ(ProofInput::integer_between(c.value, 0, 5), c.accepted) << c.value.dump();
  }
  EXPECT_TRUE(ProofInput::integer_between(-1, -1, 1));
  EXPECT_TRUE(ProofInput::integer_between(-1.0, -1, 1));
  EXPECT_FALSE(ProofInput::integer_between(Json(7u), -5, -1));
  EXPECT_EQ(ProofInput::whole(Json(3.0)), 3);
  EXPECT_EQ(ProofInput::whole(Json(-1)), -1);
}

TEST(ProofInputTest, ReadFile) {
  testing::TempDir dir;
  const std::string array = (dir / "array.json").string();
  testing::write_text(array, "[]");
  EXPECT_EQ(ProofInput::read_file({array}), Json::array()) << "any JSON value comes back";
  EXPECT_TRUE(ProofInput::read_file({}).is_null());
  EXPECT_TRUE(ProofInput::read_file({array, array}).is_null());
  EXPECT_TRUE(ProofInput::read_file({(dir / "missing.json").string()}).is_null());
  const std::string garbage = (dir / "garbage.json").string();
  testing::write_text(garbage, "{\"seed\": ");
  EXPECT_TRUE(ProofInput::read_file({garbage}).is_null());

  // One byte over the endless cap, well within the map cap.
  const std::string big = (dir / "big.json").string();
  std::string text = "{\"pad\": \"";
  // The opening is 9 characters and the closing 2, so the padding is MAX_BYTES + 1 - 11 and the
  // whole text ends one byte over.
  text += std::string(ProofInput::MAX_BYTES + 1 - text.size() - 2, 'x');
  text += "\"}";
  ASSERT_EQ(text.size(), ProofInput::MAX_BYTES + 1);
  testing::write_text(big, text);
  EXPECT_TRUE(ProofInput::read_file({big}).is_null());
  Json read = ProofInput::read_file({big}, ProofInput::MAX_WITH_MAP_BYTES);
  ASSERT_TRUE(read.is_object());
  EXPECT_EQ(read["pad"].get<std::string>().size(), ProofInput::MAX_BYTES + 1 - 11);
  EXPECT_EQ(ProofInput::MAX_WITH_MAP_BYTES, 1183744u);
}

TEST(ProofInputTest, DecodeTakesOneDocumentAndNothingElse) {
  const std::string proof = R"({"seed": 123456, "events": [[0, 250000, 96]]})";
  struct Case {
    std::string text;
    bool decoded;
  };
  // The JSON library alone would take several of the refused texts: its parser treats a zero byte
  // as the end of input, skips a UTF-8 byte order mark and keeps the last of two equal keys.
  // decode has to refuse them itself.
  const Case cases[] = {
      {proof, true},
      {"\n\t " + proof + " \r\n", true},
      {proof + std::string(1, '\0') + "garbage", false},
      {proof + std::string(1, '\0'), false},
      {proof + proof, false},
      {proof + "\n" + R"({"seed": 100000})", false},
      {"\xEF\xBB\xBF" + proof, false},
      {proof + "\x1A", false},
      // A key twice anywhere: another reader may keep the first value and see another proof.
      {R"({"seed": 1, "events": [[0, 4]], "seed": 123456})", false},
      {R"({"seed": 123456, "events": [], "official_map": {"rows": 3, "rows": 15}})", false},
      {R"({"seed": 123456, "events": [{"a": 1}, {"a": 2}]})", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProofInput::decode(c.text).is_object(), c.decoded)
        << ::testing::PrintToString(c.text);
  }
  EXPECT_TRUE(ProofInput::decode(proof, proof.size() - 1).is_null());
}

}  // namespace
}  // namespace velmor
