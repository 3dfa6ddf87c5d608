/*
 * Sets the bounds of a level's tip list from both sides: lists at the limits pass, and lists just
 * past them fail. PhaseTips::valid judges the list as a whole, and PhaseTips::cards relies on the
 * same rules, returning the level's list when it is sound and an empty array otherwise.
 * PhaseTips::new_id has to produce ids that valid accepts, so the last test feeds its output back
 * in.
 */
#include "domain/phase_tips.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace velmor {
namespace {

// The defaults form a sound card, so a test changes just the part it is about.
Json card(const std::string& id, const std::string& title = "Gasolina",
          const std::string& text = "Cada galão rende quatro passos.") {
  return {{"id", id}, {"asset", "pickup:fuel"}, {"title", title}, {"text", text}};
}

Json cards_of(int count) {
  Json list = Json::array();
  for (int i = 0; i < count; ++i) list.push_back(card("tip_" + std::to_string(i)));
  return list;
}

TEST(PhaseTipsValid, SoundLists) {
  EXPECT_TRUE(PhaseTips::valid(Json::array()));
  EXPECT_TRUE(PhaseTips::valid(cards_of(1)));
  EXPECT_TRUE(PhaseTips::valid(cards_of(12)));
  // Limits count characters, not bytes: 80 and 640 accented letters fit.
  std::string title, text;
  // Each of these letters takes two bytes in UTF-8, so the title has 160 bytes and the text 1280;
  // a limit on bytes would refuse both.
  for (int i = 0; i < 80; ++i) title += "é";
  for (int i = 0; i < 640; ++i) text += "ç";
  // One letter and 63 underscores make 64 characters, the longest id allowed; the table below
  // refuses 65.
  Json at_limits = card(std::string(1, 'a') + std::string(63, '_'), title, text);
  at_limits["asset"] = std::string(192, 'x');
  EXPECT_TRUE(PhaseTips::valid(Json::array({at_limits, card("_"), card("Z9")})));
  // Space around the content is accepted as long as something visible remains.
  EXPECT_TRUE(PhaseTips::valid(Json::array({card("a", "  x  ", "\ty\n")})));
}

TEST(PhaseTipsValid, AnyBadCardSpoilsTheList) {
  struct Case {
    const char* what;
    Json list;
  };
  // Puts the bad card second, behind a sound one, so checking just the first card would not be
  // enough.
  auto with = [](const char* key, Json value) {
    Json c = card("ok");
    c[key] = std::move(value);
    return Json::array({card("first"), c});
  };
  // Leaves three of the four keys; together with the fifth-key case this demands exactly four.
  auto without = [](const char* key) {
    Json c = card("ok");
    c.erase(key);
    return Json::array({c});
  };
  Json fifth_key = card("ok");
  fifth_key["extra"] = "x";
  std::string accented_title;
  for (int i = 0; i < 81; ++i) accented_title += "á";

  const Case cases[] = {
      {"thirteen cards", cards_of(13)},
      {"not a list", Json::object()},
      {"null", Json()},
      {"a list of texts", Json::array({"tip"})},
      {"a fifth key", Json::array({fifth_key})},
      {"no id", without("id")},
      {"no asset", without("asset")},
      {"no title", without("title")},
      {"no text", without("text")},
      {"duplicate id", Json::array({card("same"), card("other"), card("same")})},
      {"id starting with a digit", with("id", "1tip")},
      {"empty id", with("id", "")},
      {"id of 65 characters", with("id", std::string(65, 'a'))},
      {"accented id", with("id", "dica_ção")},
      {"id with a hyphen", with("id", "tip-1")},
      {"id with a space", with("id", "tip 1")},
      {"numeric id", with("id", 7)},
      {"empty asset", with("asset", "")},
      {"asset of 193 characters", with("asset", std::string(193, 'x'))},
      {"asset not a text", with("asset", Json::array())},
      {"title of spaces", with("title", "   ")},
      {"title of control characters", with("title", "\t\r\n\x01 ")},
      {"title of unicode spaces", with("title", "\u00a0\u3000\u2003")},
      {"empty title", with("title", "")},
      {"title of 81 characters", with("title", accented_title)},
      {"title not a text", with("title", 5)},
      {"blank text", with("text", " \n ")},
      {"text of 641 characters", with("text", std::string(641, 'x'))},
      {"text null", with("text", nullptr)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(PhaseTips::valid(c.list)) << c.what;
    // One bad card empties the whole result: cards does not filter out the sound ones.
    EXPECT_EQ(PhaseTips::cards(Json{{"phase_tips", c.list}}), Json::array()) << c.what;
  }
}

TEST(PhaseTipsCards, TheLevelsListOnlyWhenValid) {
  Json level = {{"id", "m"}, {"phase_tips", cards_of(3)}};
  EXPECT_EQ(PhaseTips::cards(level), cards_of(3));
  // A missing field, a level that is not an object and a field of the wrong type all give an empty
  // array, not an error.
  EXPECT_EQ(PhaseTips::cards(Json::object()), Json::array());
  EXPECT_EQ(PhaseTips::cards(Json::array()), Json::array());
  EXPECT_EQ(PhaseTips::cards(Json{{"phase_tips", "x"}}), Json::array());
  EXPECT_EQ(PhaseTips::FIELD, "phase_tips");
}

TEST(PhaseTipsNewId, PrefixAndTwentyFourHexDigitsThatPassTheRule) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    std::string id = PhaseTips::new_id();
    // ASSERT rather than EXPECT, because substr(4) below throws on a string shorter than four
    // characters. The length is 4 for the prefix plus 24 digits.
    ASSERT_EQ(id.size(), 28u) << id;
    EXPECT_EQ(id.substr(0, 4), "tip_");
    EXPECT_EQ(id.substr(4).find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_TRUE(PhaseTips::valid(Json::array({card(id)}))) << id;
    seen.insert(id);
  }
  // The set drops repeats, so 20 entries mean that all 20 ids differ.
  EXPECT_EQ(seen.size(), 20u);
}

}  // namespace
}  // namespace velmor
