/*
 * Checks how progress records are updated, viewed by mode, merged and stored. A win goes into the
 * statistics of its mode, and classic wins are mirrored in the top-level fields. Loading repairs
 * or sets aside a bad file, while saving merges the file's content into the caller's record before
 * writing it under a folder lock. The later tests fork child processes to play a second game on
 * the same folder, and messages between the processes fix the order of their steps.
 */
#include "persistence/progress_store.h"

#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "support/forked_child.h"
#include "support/test_support.h"

namespace velmor {
namespace {

using testing::TempDir;

// Has no schema_version on purpose: its presence later shows that a load or a save has touched the
// record.
Json default_record() {
  return Json{{"completed", Json::array()}, {"best_scores", Json::object()}};
}

TEST(ProgressStore, SavedFileIsTabIndentedSortedAndByteExact) {
  TempDir dir;
  Json record = default_record();
  ProgressStore::record_win(record, "classic", "a1", 900, 3, 12.5, 2);
  ProgressStore::record_win(record, "oneshot", "a2", 1200, 5, 30.0, 4);
  ASSERT_TRUE(ProgressStore::save_progress(dir / "progress.json", record));
  EXPECT_EQ(testing::read_text(dir / "progress.json"),
            testing::read_text(testing::fixture_path("progress/two_wins.json")));
  // Saving adds the version to the caller's record too, not just to the file.
  EXPECT_EQ(record["schema_version"], 1);
  // Read back and saved again, the file does not change by a byte.
  Json again = ProgressStore::load_progress(dir / "progress.json", default_record());
  ASSERT_TRUE(ProgressStore::save_progress(dir / "copy.json", again));
  EXPECT_EQ(testing::read_text(dir / "copy.json"), testing::read_text(dir / "progress.json"));
}

TEST(ProgressStore, LoadingKeepsUnusableFilesAsideAndNormalises) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    Json expected;
    bool kept_aside;
  };
  const Json fallback = default_record();
  Json normalised = fallback;
  normalised["schema_version"] = 1;
  // Damage to one field is repaired in memory and the file stays where it is; a file that is no
  // JSON object at all is moved aside. Unknown keys survive, and an absent "completed" is not
  // filled in, as the last case shows.
  const Case cases[] = {
      {"missing file gives the default untouched", nullptr, fallback, false},
      {"a text 'completed' becomes an empty list",
       R"({"completed": "a1", "best_scores": {"a1": 5}})",
       Json{{"completed", Json::array()}, {"best_scores", {{"a1", 5}}}, {"schema_version", 1}},
       false},
      {"a list instead of a record", "[1, 2]", normalised, true},
      {"text that is not JSON", "{\"completed\": [", normalised, true},
      {"an old version is raised, a bad best_scores emptied",
       R"({"schema_version": 0, "best_scores": 3, "extra": true})",
       Json{{"schema_version", 1}, {"best_scores", Json::object()}, {"extra", true}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so a .bad file left by one cannot satisfy the check of the next.
    TempDir dir;
    auto path = dir / "progress.json";
    if (c.text) testing::write_text(path, c.text);
    EXPECT_EQ(ProgressStore::load_progress(path, fallback), c.expected);
    EXPECT_EQ(std::filesystem::exists(dir / "progress.json.bad"), c.kept_aside);
    if (c.kept_aside) {
      EXPECT_EQ(testing::read_text(dir / "progress.json.bad"), c.text);
      // The bad file is renamed, not copied, so the next save starts from a free path with the old
      // text still kept.
      EXPECT_FALSE(std::filesystem::exists(path));
    }
  }
}

TEST(ProgressStore, ModeViewsOfARecordWrittenBeforeModeStatistics) {
  // Such a record has top-level fields only. They count as classic progress, which is why the
  // oneshot view below is empty.
  Json old{{"completed", {"a1", "a2"}},
           {"best_scores", {{"a1", 700}}},
           {"best_stars", {{"a1", 2}, {"a2", 4}}}};
  Json classic = ProgressStore::for_mode(old, "classic");
  EXPECT_EQ(classic["completed"], Json({"a1", "a2"}));
  EXPECT_EQ(classic["best_stars"], Json({{"a1", 2}, {"a2", 4}}));
  EXPECT_EQ(classic["best_scores"], Json::object());  // an older scoring is never shown
  EXPECT_EQ(ProgressStore::for_mode(old, "oneshot"), Json({{"completed", Json::array()},
                                                           {"best_scores", Json::object()},
                                                           {"best_stars", Json::object()}}));

  ProgressStore::record_win(old, "classic", "a3", 950, 5, 10.0, 1);
  EXPECT_EQ(old["mode_stats"]["classic"]["score_rules"], 2);
  EXPECT_EQ(old["mode_stats"]["classic"]["best_scores"], Json({{"a3", 950}}));
  // The first classic win under the current rules also clears the old 700 of a1 from the mirror,
  // while completed maps and stars are carried over.
  EXPECT_EQ(old["best_scores"], Json({{"a3", 950}}));
  EXPECT_EQ(old["completed"], Json({"a1", "a2", "a3"}));
  EXPECT_EQ(old["best_stars"]["a2"], 4);
}

TEST(ProgressStore, EachFieldKeepsItsOwnBestAndModesStayApart) {
  Json record = default_record();
  ProgressStore::record_win(record, "classic", "a1", 900, 4, 20.5, 2);
  // A worse score with better stars, time and fuel: each field is compared by itself, so the
  // result mixes both wins as 900, 5, 25.0 and 3. The larger time is the better one.
  ProgressStore::record_win(record, "classic", "a1", 800, 5, 25.0, 3);
  const Json& stats = record["mode_stats"]["classic"];
  EXPECT_EQ(stats["best_scores"]["a1"], 900);
  EXPECT_EQ(stats["best_stars"]["a1"], 5);
  EXPECT_EQ(stats["best_times"]["a1"], 25.0);
  EXPECT_EQ(stats["best_fuel"]["a1"], 3);
  // Winning a map twice lists it once.
  EXPECT_EQ(stats["completed"], Json({"a1"}));
  EXPECT_EQ(record["completed"], Json({"a1"}));

  // A full copy, since the next win changes the record in place.
  Json before = record;
  ProgressStore::record_win(record, "oneshot", "a2", 1500, 5, 9.0, 1);
  // The top-level fields mirror classic alone, so a oneshot win must leave them as they were.
  for (const char* key : {"completed", "best_scores", "best_stars"}) {
    EXPECT_EQ(record[key], before[key]) << key;
  }
  EXPECT_EQ(record["mode_stats"]["classic"], before["mode_stats"]["classic"]);
  EXPECT_EQ(ProgressStore::for_mode(record, "oneshot")["best_scores"], Json({{"a2", 1500}}));
}

TEST(ProgressStore, ClassicStatisticsWithoutScoresFallBackToTheMirror) {
  // The score_rules value is the one record_win writes, so the mirror's scores count as current
  // and may fill the gap. In the older record above, without statistics, they were hidden.
  Json record{{"best_scores", {{"a1", 640}}},
              {"mode_stats", {{"classic", {{"score_rules", 2}, {"completed", {"a1"}}}}}}};
  EXPECT_EQ(ProgressStore::for_mode(record, "classic")["best_scores"], Json({{"a1", 640}}));
  // Stored numbers may come back as reals; the best-of compares them as whole numbers.
  record["mode_stats"]["classic"]["best_scores"] = {{"a1", 640.0}};
  ProgressStore::record_win(record, "classic", "a1", 600, 1, 1.0, 0);
  EXPECT_EQ(record["mode_stats"]["classic"]["best_scores"]["a1"], 640);
}

TEST(ProgressStore, AFailedSaveReportsAndKeepsTheRecord) {
  TempDir dir;
  testing::write_text(dir / "blocked", "a file where a folder should be");
  Json record = default_record();
  std::vector<std::string> lines;
  // The sink is global to the process; the previous one is put back right after the save so that
  // later tests log as before.
  auto previous =
      log::set_sink([&](log::Level, const std::string& line) { lines.push_back(line); });
  EXPECT_FALSE(ProgressStore::save_progress(dir / "blocked" / "progress.json", record));
  log::set_sink(previous);
  // A failed save leaves not even a schema_version behind in the caller's record.
  EXPECT_EQ(record, default_record());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Could not save local progress.");
}

// Two games on one user folder: the second started before the first saved its win, and saves
// its own record afterwards. Neither win may be lost, and no best is ever lowered.
TEST(ProgressStore, TwoGamesOnOneFolderKeepEveryWin) {
  TempDir dir;
  const auto path = dir / "progress.json";
  Json first = default_record();
  ProgressStore::record_win(first, "classic", "m1", 500, 2, 5.0, 1);
  ASSERT_TRUE(ProgressStore::save_progress(path, first));

  // Loaded before the other game saves, so this copy knows m1 but neither m2 nor s1.
  Json mine = ProgressStore::load_progress(path, default_record());  // this game starts
  // The child reports through its exit code, because a failed expectation inside a forked process
  // would not reach this test's result.
  testing::ForkedChild other([&](testing::ForkedChild&) {
    Json record = ProgressStore::load_progress(path, default_record());
    ProgressStore::record_win(record, "classic", "m2", 900, 3, 12.0, 2);
    ProgressStore::record_win(record, "oneshot", "s1", 1500, 5, 30.0, 4);
    return ProgressStore::save_progress(path, record) ? 0 : 1;
  });
  ASSERT_EQ(other.wait(), 0);
  // The other game has 900 points, 3 stars, 12.0 and 2 for m2, against 800, 2, 20.5 and 3 here.
  // The merge must take 900, 3, 20.5 and 3, some from each side.
  ProgressStore::record_win(mine, "classic", "m2", 800, 2, 20.5, 3);
  ProgressStore::record_win(mine, "classic", "m3", 700, 4, 8.0, 0);
  ASSERT_TRUE(ProgressStore::save_progress(path, mine));

  Json saved = ProgressStore::load_progress(path, default_record());
  EXPECT_EQ(saved, mine) << "the game's own record is the merged one";
  const Json& classic = saved["mode_stats"]["classic"];
  // The merged list keeps this record's own order; maps known only to the file would follow at the
  // end.
  EXPECT_EQ(classic["completed"], Json({"m1", "m2", "m3"}));
  EXPECT_EQ(saved["completed"], Json({"m1", "m2", "m3"}));
  EXPECT_EQ(classic["best_scores"], Json({{"m1", 500}, {"m2", 900}, {"m3", 700}}));
  EXPECT_EQ(saved["best_scores"], classic["best_scores"]);
  EXPECT_EQ(classic["best_stars"]["m2"], 3);
  EXPECT_EQ(saved["best_stars"]["m2"], 3);
  EXPECT_EQ(classic["best_times"]["m2"], 20.5);
  EXPECT_EQ(classic["best_fuel"]["m2"], 3);
  EXPECT_EQ(ProgressStore::for_mode(saved, "oneshot")["completed"], Json({"s1"}));
  EXPECT_EQ(saved["mode_stats"]["oneshot"]["best_fuel"]["s1"], 4);
}

// The read, merge and write of one game hold the folder: the other game's save waits for it.
TEST(ProgressStore, ASaveWaitsWhileAnotherGameSaves) {
  TempDir dir;
  const auto path = dir / "progress.json";
  Json start = default_record();
  ASSERT_TRUE(ProgressStore::save_progress(path, start));
  // The saver loads an empty record, reports it and stops. Its copy is therefore out of date by
  // the time it saves, and only a fresh read under the lock can find the holder's win.
  testing::ForkedChild saver([&](testing::ForkedChild& self) {
    Json record = ProgressStore::load_progress(path, default_record());
    self.tell('l');
    self.hear();
    ProgressStore::record_win(record, "classic", "saver", 100, 1, 1.0, 1);
    return ProgressStore::save_progress(path, record) ? 0 : 1;
  });
  ASSERT_EQ(saver.heard(), 'l');
  testing::ForkedChild holder([&](testing::ForkedChild& self) {
    // The lock lasts until the lambda returns, so it covers the read, the pause and the write.
    files::StoreLock lock(path);
    Json record = ProgressStore::load_progress(path, default_record());
    self.tell('h');
    self.hear();
    // Its own win goes in while it holds the folder, read before the saver could read.
    ProgressStore::record_win(record, "classic", "holder", 200, 2, 2.0, 2);
    // Writes directly rather than through save_progress, which takes the same lock that is already
    // held here.
    return files::atomic_write_text(path, ProgressStore::encode(record)) ? 0 : 1;
  });
  ASSERT_EQ(holder.heard(), 'h');
  saver.say('g');
  // Must be checked before the holder is released; afterwards the saver would no longer have
  // anything to wait for.
  EXPECT_TRUE(saver.waits_for_a_lock()) << "the saver read and wrote without waiting";
  holder.say('g');
  EXPECT_EQ(holder.wait(), 0);
  EXPECT_EQ(saver.wait(), 0);
  Json saved = ProgressStore::load_progress(path, default_record());
  // The saver's own win comes first and the holder's is appended from the file, which proves that
  // the saver read it after the wait.
  EXPECT_EQ(saved["completed"], Json({"saver", "holder"}));
}

TEST(ProgressStore, MergingKeepsTheBestOfBothAndDropsOlderScoring) {
  // The file holds scores of an older scoring for a1; this game's statistics are current.
  Json disk{{"completed", {"a1", "a4"}},
            {"best_scores", {{"a1", 9999}, {"a4", 9999}}},
            {"best_stars", {{"a1", 5}, {"a4", 1}}},
            {"mode_stats",
             {{"classic",
               {{"completed", {"a1", "a4"}},
                {"best_scores", {{"a1", 9999}, {"a4", 9999}}},
                {"best_stars", {{"a1", 5}, {"a4", 1}}}}},
              {"delivery_window",
               {{"score_rules", 2},
                {"completed", {"d1"}},
                {"best_scores", {{"d1", 300.0}}},
                {"best_times", {{"d1", 4.25}}}}}}},
            {"schema_version", 1},
            {"future_key", "kept"}};
  // The record being merged into. Its values win ties and its completed maps stay in front.
  Json mine{{"completed", {"a2"}}, {"best_scores", Json::object()}};
  ProgressStore::record_win(mine, "classic", "a2", 650, 3, 7.0, 2);
  ProgressStore::record_win(mine, "delivery_window", "d1", 300, 2, 4.0, 1);
  ProgressStore::merge_records(mine, disk);

  const Json& classic = mine["mode_stats"]["classic"];
  // An outdated scoring costs the file only its scores: its completed maps and stars are still
  // merged.
  EXPECT_EQ(classic["completed"], Json({"a2", "a1", "a4"}));
  EXPECT_EQ(classic["best_scores"], Json({{"a2", 650}})) << "older scores are never shown";
  EXPECT_EQ(mine["best_scores"], Json({{"a2", 650}}));
  EXPECT_EQ(classic["best_stars"], Json({{"a1", 5}, {"a2", 3}, {"a4", 1}}));
  EXPECT_EQ(mine["best_stars"], Json({{"a1", 5}, {"a2", 3}, {"a4", 1}}));
  EXPECT_EQ(classic["score_rules"], 2);
  const Json& window = mine["mode_stats"]["delivery_window"];
  EXPECT_EQ(window["best_scores"]["d1"], 300) << "a tie keeps this game's own value";
  // The file's 4.25 beats 4.0, while the stars exist on this side only and are kept.
  EXPECT_EQ(window["best_times"]["d1"], 4.25);
  EXPECT_EQ(window["best_stars"]["d1"], 2);
  EXPECT_EQ(mine["future_key"], "kept");

  // Merged with what it already holds, a record does not change by a byte.
  Json again = mine;
  // Merging must be repeatable, since every save merges the file that the previous save wrote.
  ProgressStore::merge_records(again, mine);
  EXPECT_EQ(ProgressStore::encode(again), ProgressStore::encode(mine));
}

}  // namespace
}  // namespace velmor
