/*
 * Follows a player's access from the raw server record to the question of whether a map is open.
 * PlayerAccess::normalize turns any JSON into a record of known shape, and campaign_granted reads
 * that record, using the same blocks of six positions as chapter_id. level_available takes the
 * grant as a plain flag and weighs it with the play order and the completed maps. The atelier
 * check stands apart and looks just at a list of completed ids.
 */
#include "domain/player_access.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

TEST(PlayerAccessNormalize, CleansTheServerRecord) {
  struct Case {
    const char* raw;
    const char* expected;
  };
  // Anything but an object becomes an empty object, while an object, even an empty one, gains all
  // three keys. The atelier words are case-sensitive, and other values fall back to "default". In
  // the chapters row 1.0 repeats 1, while 2.5, 0, 1001, "3", true and null are dropped, which
  // leaves 1 and 1000 as the ends of the range.
  const Case cases[] = {
      {R"("x")", R"({})"},
      {R"(null)", R"({})"},
      {R"([])", R"({})"},
      {R"({})", R"({"atelier": "default", "maps": [], "chapters": []})"},
      {R"({"atelier": "allow"})", R"({"atelier": "allow", "maps": [], "chapters": []})"},
      {R"({"atelier": "block"})", R"({"atelier": "block", "maps": [], "chapters": []})"},
      {R"({"atelier": "Allow"})", R"({"atelier": "default", "maps": [], "chapters": []})"},
      {R"({"atelier": "BLOCK"})", R"({"atelier": "default", "maps": [], "chapters": []})"},
      {R"({"atelier": true, "maps": "a", "chapters": 3})",
       R"({"atelier": "default", "maps": [], "chapters": []})"},
      {R"({"chapters": [1, 1.0, 2.5, 0, 1001, "3", 1000, true, null]})",
       R"({"atelier": "default", "maps": [], "chapters": [1, 1000]})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlayerAccess::normalize(Json::parse(c.raw)), Json::parse(c.expected)) << c.raw;
  }
}

TEST(PlayerAccessNormalize, MapsKeepFirstOccurrenceOfAcceptableIds) {
  Json raw = {{"maps", {"a", "b", "a", "", 7, std::string(97, 'x'), std::string(96, 'y'), "b"}}};
  Json cleaned = PlayerAccess::normalize(raw);
  // Dropped are the repeats of "a" and "b", the empty text, the number and the 97-character id.
  // The order of first appearance is kept.
  EXPECT_EQ(cleaned["maps"], Json({"a", "b", std::string(96, 'y')}));
  // The bound counts characters, not bytes.
  std::string accented;
  for (int i = 0; i < 96; ++i) accented += "é";
  // 96 accented letters take 192 bytes and pass; one more letter is too long.
  EXPECT_EQ(PlayerAccess::normalize(Json{{"maps", {accented, accented + "é"}}})["maps"],
            Json({accented}));
  // Chapters are stored as integers even when sent as reals.
  Json chapters = PlayerAccess::normalize(Json::parse(R"({"chapters": [2.0, 2]})"))["chapters"];
  // 2.0 and 2 count as the same chapter. The size is asserted first because the next line reads
  // element 0.
  ASSERT_EQ(chapters.size(), 1u);
  EXPECT_TRUE(chapters[0].is_number_integer());
}

TEST(PlayerAccessChapters, SlotsOrBlocksOfSix) {
  Json plain = {{"id", "m"}};
  // Without slots the chapter is position / 6 + 1 in whole numbers: 5 gives 1, 6 gives 2 and 13
  // gives 3.
  EXPECT_EQ(PlayerAccess::chapter_id(plain, 0, "classic"), 1);
  EXPECT_EQ(PlayerAccess::chapter_id(plain, 5, "classic"), 1);
  EXPECT_EQ(PlayerAccess::chapter_id(plain, 6, "classic"), 2);
  EXPECT_EQ(PlayerAccess::chapter_id(plain, 13, "oneshot"), 3);

  Json slotted = Json::parse(
      R"({"id": "m", "__campaign_slots": {"classic": {"chapter_id": 7, "chapter_order": 2,
          "order": 0}}})");
  EXPECT_EQ(PlayerAccess::chapter_id(slotted, 0, "classic"), 7);
  // Once a map has slots, a mode missing from them gives 0; it does not fall back to the blocks of
  // six, which would give 1.
  EXPECT_EQ(PlayerAccess::chapter_id(slotted, 0, "oneshot"), 0);
}

TEST(PlayerAccessGrant, OnlyClassicCampaignMaps) {
  Json access = PlayerAccess::normalize(Json::parse(R"({"maps": ["granted"], "chapters": [2]})"));
  Json campaign = {{"id", "granted"}, {"development_status", "campaign"}};
  Json other = {{"id", "other"}, {"development_status", "campaign"}};
  Json dev = {{"id", "granted"}, {"development_status", "DEV"}};
  EXPECT_TRUE(PlayerAccess::campaign_granted(access, campaign, 0, "classic"));
  // Each of these three changes one thing in the granted call above: the mode, the position or the
  // development status. A listed id does not outweigh any of them.
  EXPECT_FALSE(PlayerAccess::campaign_granted(access, campaign, 0, "oneshot"));
  EXPECT_FALSE(PlayerAccess::campaign_granted(access, campaign, -1, "classic"));
  EXPECT_FALSE(PlayerAccess::campaign_granted(access, dev, 0, "classic"));
  // Granted by chapter: positions 6..11 are chapter 2.
  EXPECT_FALSE(PlayerAccess::campaign_granted(access, other, 5, "classic"));
  EXPECT_TRUE(PlayerAccess::campaign_granted(access, other, 6, "classic"));
  EXPECT_FALSE(PlayerAccess::campaign_granted(Json::object(), campaign, 0, "classic"));
}

TEST(PlayerAccessAvailability, UnlockOrder) {
  Json levels = Json::parse(R"([{"id": "first"}, {"id": "second"}, {"id": "cidade_teste_x"},
                                {"name": "no id"}, {"id": "fifth"}])");
  std::vector<int64_t> order = {0, 1, 2, 3, 4};
  struct Case {
    int64_t position;
    const char* completed;
    bool granted;
    bool independent;
    bool open;
  };
  // A position outside the order is closed even when granted, and position 0 is open with nothing
  // completed. Otherwise a grant or a completed predecessor opens a map. Position 2 opens although
  // "second" is not completed, where position 1 stays closed in the same state. In the last row
  // the completed value is a text, not a list, and counts as nothing completed.
  const Case cases[] = {
      {-1, "[]", true, true, false},
      {5, "[]", true, true, false},
      {0, "[]", false, false, true},
      {1, "[]", false, false, false},
      {1, R"(["first"])", false, false, true},
      {1, "[]", true, false, true},
      // A completed map stays open in classic even when its predecessor is not completed.
      {1, R"(["second"])", false, true, true},
      {1, R"(["second"])", false, false, false},
      {2, "[]", false, false, true},
      // A map without id is known by its catalogue position.
      {4, R"(["3"])", false, false, true},
      {3, R"(["3"])", false, true, true},
      {3, R"(["cidade_teste_x"])", false, false, true},
      {1, R"("first")", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlayerAccess::level_available(levels, order, c.position, Json::parse(c.completed),
                                            c.granted, c.independent),
              c.open)
        << c.position << " " << c.completed;
  }
  // The play order decides the predecessor, not the catalogue.
  std::vector<int64_t> reversed = {4, 0};
  // Position 1 is now catalogue entry 0, "first", and its predecessor is entry 4, "fifth", so
  // completing "second" does not help.
  EXPECT_TRUE(PlayerAccess::level_available(levels, reversed, 1, Json::parse(R"(["fifth"])"), false,
                                            false));
  EXPECT_FALSE(PlayerAccess::level_available(levels, reversed, 1, Json::parse(R"(["second"])"),
                                             false, false));
}

TEST(PlayerAccessAtelier, NeedsAllEighteenMaps) {
  Json all = Json::array();
  for (std::string_view id : PlayerAccess::ATELIER_CAMPAIGN) all.push_back(std::string(id));
  EXPECT_TRUE(PlayerAccess::atelier_campaign_completed(all));
  Json seventeen = all;
  // Swaps the tenth id for a foreign one, so the list keeps its length and a mere count of entries
  // would wrongly pass.
  seventeen.erase(seventeen.begin() + 9);
  seventeen.push_back("cidade_outra");
  EXPECT_FALSE(PlayerAccess::atelier_campaign_completed(seventeen));
  EXPECT_FALSE(PlayerAccess::atelier_campaign_completed(Json::object()));
  // The same check takes a plain vector of ids, and there too a single missing map is enough to
  // fail.
  std::vector<std::string> ids(all.begin(), all.end());
  EXPECT_TRUE(PlayerAccess::atelier_campaign_completed(ids));
  ids.pop_back();
  EXPECT_FALSE(PlayerAccess::atelier_campaign_completed(ids));
}

}  // namespace
}  // namespace velmor
