/*
 * Checks which chapter a win completes and whether a scope may still be asked about a chapter. The
 * first two tests pass in the levels, the play order, the ids already won and the index of the new
 * win, and expect a chapter number back, or 0 when the win finished no chapter. The last test
 * works through a temporary config file, so its calls depend on one another: what an earlier call
 * stored decides the later answer.
 */
#include "persistence/feedback_chapters.h"

#include <gtest/gtest.h>

#include "engine/core/config_file.h"
#include "support/test_support.h"

namespace velmor {
namespace {

using testing::TempDir;

Json plain_levels(int count) {
  Json levels = Json::array();
  for (int i = 0; i < count; ++i) levels.push_back(Json{{"id", "m" + std::to_string(i)}});
  return levels;
}

Json ids(std::initializer_list<int> numbers) {
  Json list = Json::array();
  for (int n : numbers) list.push_back("m" + std::to_string(n));
  return list;
}

TEST(FeedbackChapters, NewlyCompletedChapters) {
  const Json levels = plain_levels(8);  // chapters of six: m0..m5, then m6 and m7
  const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7};
  struct Case {
    const char* name;
    Json completed;
    int index;
    int64_t chapter;
  };
  // Index 5 lies in chapter 5 / 6 + 1 = 1 and index 7 in 7 / 6 + 1 = 2. The new win need not be in
  // the completed list, but a map already listed there finishes nothing again.
  const Case cases[] = {
      {"the sixth map with the other five won", ids({0, 1, 2, 3, 4}), 5, 1},
      {"the same map won again later", ids({0, 1, 2, 3, 4, 5}), 5, 0},
      {"a chapter that still has a map to win", ids({0, 1, 2, 4}), 5, 0},
      {"the short last chapter", ids({6}), 7, 2},
      {"a map outside the mode's order", ids({}), 9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FeedbackChapters::newly_completed(levels, all, c.completed, c.index, 6), c.chapter);
  }
  EXPECT_EQ(FeedbackChapters::newly_completed(levels, all, ids({}), 0, 0), 0);
}

TEST(FeedbackChapters, ServerCatalogueMapsCountByTheirClassicChapter) {
  auto placed = [](const char* id, Json slots) {
    return Json{{"id", id}, {"__campaign_slots", std::move(slots)}};
  };
  Json levels = Json::array({placed("x", {{"classic", {{"chapter_id", 4}}}}),
                             placed("y", {{"classic", {{"chapter_id", 4}}}}),
                             placed("z", {{"classic", {{"chapter_id", 9}}}}),
                             placed("w", {{"oneshot", {{"chapter_id", 1}}}})});
  const std::vector<int> order = {0, 1, 2, 3};
  // With x won before, winning y at index 1 finishes both maps of chapter 4. The result is the
  // stored chapter_id, where counting by six would give 1.
  EXPECT_EQ(FeedbackChapters::newly_completed(levels, order, Json({"x"}), 1, 6), 4);
  EXPECT_EQ(FeedbackChapters::newly_completed(levels, order, Json::array(), 1, 6), 0);
  EXPECT_EQ(FeedbackChapters::newly_completed(levels, order, Json::array(), 2, 6), 9);
  // A map without a classic placement has no chapter.
  EXPECT_EQ(FeedbackChapters::newly_completed(levels, order, Json({"x", "y", "z"}), 3, 6), 0);
}

TEST(FeedbackChapters, EachScopeIsAskedOncePerChapter) {
  TempDir dir;
  auto path = dir / "feedback_chapters.cfg";
  EXPECT_TRUE(FeedbackChapters::mark_first_offer("visitor", 1, path));
  EXPECT_FALSE(FeedbackChapters::mark_first_offer("visitor", 1, path));
  EXPECT_TRUE(FeedbackChapters::mark_first_offer("0a1b2c", 1, path));
  EXPECT_TRUE(FeedbackChapters::mark_first_offer("visitor", 2, path));
  // An empty scope and chapter 0 are refused even on a first call.
  EXPECT_FALSE(FeedbackChapters::mark_first_offer("", 3, path));
  EXPECT_FALSE(FeedbackChapters::mark_first_offer("visitor", 0, path));

  // Only a stored true counts as asked.
  ConfigFile file;
  ASSERT_EQ(file.load(path), ConfigFile::Error::Ok);
  file.set_value("visitor", "chapter_5", "true");
  file.set_value("visitor", "chapter_6", 1);
  ASSERT_EQ(file.save(path), ConfigFile::Error::Ok);
  // A text and a number are not booleans, so both chapters are still offered.
  EXPECT_TRUE(FeedbackChapters::mark_first_offer("visitor", 5, path));
  EXPECT_TRUE(FeedbackChapters::mark_first_offer("visitor", 6, path));

  // A file that cannot be read means no question this time.
  testing::write_text(path, "[visitor\nchapter_1 = ???");
  EXPECT_FALSE(FeedbackChapters::mark_first_offer("visitor", 7, path));
}

}  // namespace
}  // namespace velmor
