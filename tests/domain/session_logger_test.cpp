/*
 * Runs the session logger against a temporary folder and compares what it keeps in memory, what
 * has reached the disk and what it reads back as history. A start opens a file named from the
 * clock and the map's id, and later records join both the in-memory list and that file. Lines go
 * to disk in batches, at once for certain kinds of event, or at a close, so a test that reads the
 * file has to close the logger first or know that a flush has happened. When no stored file yields
 * a record, history falls back to the list in memory.
 */
#include "domain/session_logger.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/secure_random.h"
#include "support/test_support.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;

// Counts newline characters, so a last line without its newline is not counted and an empty file
// gives 0.
size_t line_count(const fs::path& path) {
  std::string text = testing::read_text(path);
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(SessionLoggerNames, MapIdPart) {
  struct Case {
    const char* level;
    const char* part;
  };
  // Letters are lowered, digits, hyphens and underscores stay, and any other character in these
  // cases becomes one underscore. The replacement works per character, not per byte: "ç" takes two
  // bytes in UTF-8 but gives a single "_". Runs are not merged, so the six characters of "../../"
  // give six underscores and no path separator reaches the file name.
  const Case cases[] = {
      {R"({"id": "cidade_rua_das_janelas"})", "cidade_rua_das_janelas"},
      {R"({"name": "sem id"})", "mapa"},
      {R"({"id": ""})", "mapa"},
      {R"({"id": "Rua Nova-2"})", "rua_nova-2"},
      {R"({"id": "Praça São João"})", "pra_a_s_o_jo_o"},
      {R"({"id": "../../etc/passwd"})", "______etc_passwd"},
      {R"({"id": 12})", "12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VelmorSessionLogger::map_id_part(Json::parse(c.level)), c.part) << c.level;
  }
  // std::tm counts years from 1900 and months from 0, so 11 is December.
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 25;
  t.tm_hour = 20;
  t.tm_min = 41;
  t.tm_sec = 5;
  // Only the last six digits of the number go into the name: 77123456 leaves 123456.
  EXPECT_EQ(VelmorSessionLogger::file_name(Json::parse(R"({"id": "cidade_rua_das_janelas"})"), t,
                                           77123456),
            "2026-12-25 20-41-05-123456_cidade_rua_das_janelas.jsonl");
  // Small values are padded to six digits, so 42 becomes 000042 and names from the same second
  // still sort as text in numeric order.
  EXPECT_EQ(VelmorSessionLogger::file_name(Json::object(), t, 42),
            "2026-12-25 20-41-05-000042_mapa.jsonl");
}

class SessionLoggerTest : public ::testing::Test {
 protected:
  // The fixture does not create this folder; a test that starts a session without creating it also
  // checks that the logger does.
  fs::path logs() const { return _dir / "logs"; }
  testing::TempDir _dir;
  Json _level = Json::parse(
      R"({"id": "cidade_rua_das_janelas", "name": "Rua das Janelas", "rows": 5, "cols": 7.0,
          "route": [[0, 0], [0, 1]]})");
};

TEST_F(SessionLoggerTest, StartWritesTheSessionRecord) {
  VelmorSessionLogger logger(logs());
  logger.start_session(_level, "classic", false);
  ASSERT_TRUE(logger.file_open());
  EXPECT_EQ(logger.current_path().parent_path(), logs());
  std::string name = logger.current_path().filename().string();
  EXPECT_TRUE(name.ends_with("_cidade_rua_das_janelas.jsonl")) << name;
  ASSERT_EQ(logger.entries().size(), 1u);
  // The checks through this reference come before the next record(), because adding to the list
  // can move its elements.
  const Json& first = logger.entries()[0];
  EXPECT_EQ(first["event"], "session_started");
  EXPECT_EQ(first["level_id"], "cidade_rua_das_janelas");
  EXPECT_EQ(first["level_name"], "Rua das Janelas");
  EXPECT_EQ(first["mode"], "classic");
  EXPECT_EQ(first["custom_map"], false);
  EXPECT_EQ(first["event_schema"], 2);
  EXPECT_EQ(first["simulation_revision"], 2);
  EXPECT_EQ(first["rows"], 5);
  EXPECT_EQ(first["cols"], 7);
  // The digest is taken over the compact serialised map, so the whitespace in the fixture's source
  // text plays no part.
  EXPECT_EQ(first["level_sha256"], sha256_hex(json::write_compact(_level)));
  EXPECT_EQ(first["at"].get<std::string>().size(), 19u);  // "YYYY-MM-DD HH:MM:SS"

  // The extra fields try to replace "event" and "at"; the kind passed as the first argument and
  // the logger's own time must win.
  logger.record("movement_queued", {{"tick", 3}, {"event", "spoofed"}, {"at", "x"}});
  // Two lines are fewer than a batch, so without this close the file would still be empty. The
  // path stays readable from the logger afterwards.
  logger.close();
  std::string text = testing::read_text(logger.current_path());
  ASSERT_EQ(line_count(logger.current_path()), 2u);
  // Keeps everything after the first newline, including the second line's own newline, which the
  // last check adds back.
  std::string second = text.substr(text.find('\n') + 1);
  Json parsed = Json::parse(second);
  EXPECT_EQ(parsed["event"], "movement_queued");
  EXPECT_NE(parsed["at"], "x");
  // Compact, keys sorted.
  EXPECT_EQ(second, json::write_compact(parsed) + "\n");
}

TEST_F(SessionLoggerTest, MapWithoutIdAndTwoStartsInOneSecond) {
  VelmorSessionLogger logger(logs());
  logger.start_session(Json::parse(R"({"name": "x"})"), "oneshot", true);
  fs::path first = logger.current_path();
  EXPECT_TRUE(first.filename().string().ends_with("_mapa.jsonl"));
  // The record keeps the missing id as empty text, while the file name uses the "mapa" fallback.
  EXPECT_EQ(logger.entries()[0]["level_id"], "");
  EXPECT_EQ(logger.entries()[0]["rows"], 0);
  // The first attempt is still open here and its only record is unwritten. The second start needs
  // a different name and must not lose that record, which the line count of the first file
  // confirms.
  logger.start_session(Json::parse(R"({"name": "x"})"), "oneshot", true);
  EXPECT_NE(logger.current_path(), first);
  EXPECT_EQ(logger.entries().size(), 1u);  // a new attempt starts with an empty list
  logger.close();
  EXPECT_TRUE(fs::exists(first));
  EXPECT_EQ(line_count(first), 1u);
}

TEST_F(SessionLoggerTest, BatchesOfTwelveAndImmediateFlushes) {
  struct Case {
    const char* last_kind;
    int records_before;  // after session_started
    size_t on_disk;
  };
  // session_started + 10 records = 11 lines stay in memory; the twelfth line goes out.
  const Case cases[] = {
      {"queue_undo", 9, 0}, {"queue_undo", 10, 12},     {"paused", 0, 2},
      {"resumed", 0, 0},    {"session_finished", 3, 5},
  };
  for (const Case& c : cases) {
    VelmorSessionLogger logger(logs());
    logger.start_session(_level, "classic", false);
    for (int i = 0; i < c.records_before; ++i) logger.record("queue_cleared", {{"tick", i}});
    logger.record(c.last_kind, {{"tick", 99}});
    EXPECT_EQ(line_count(logger.current_path()), c.on_disk) << c.last_kind << c.records_before;
    fs::path path = logger.current_path();
    logger.close();
    // Closing writes whatever was held back: the fillers plus the start record and the last
    // record.
    EXPECT_EQ(line_count(path), static_cast<size_t>(c.records_before + 2));
  }
}

TEST_F(SessionLoggerTest, FolderFailureLogsToMemoryOnly) {
  // A regular file takes the place of the parent folder, so creating "logs" beneath it has to
  // fail.
  testing::write_text(_dir / "blocker", "a file where the folder should be");
  VelmorSessionLogger logger(_dir / "blocker" / "logs");
  std::vector<std::string> warnings;
  auto previous = log::set_sink([&](log::Level, const std::string& m) { warnings.push_back(m); });
  logger.start_session(_level, "classic", false);
  logger.record("paused", {{"tick", 1}});
  // Put back before the checks, because the sink refers to the local vector and an ASSERT that
  // fails returns from the test early.
  log::set_sink(previous);
  EXPECT_FALSE(logger.file_open());
  EXPECT_TRUE(logger.current_path().empty());
  EXPECT_EQ(logger.entries().size(), 2u);
  // One warning for the start and none for the record after it: logging goes on in memory without
  // repeating the message.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(warnings[0].starts_with("Could not create session log directory: "));
  // Reading back falls to the current entries, without "log_file".
  Json history = logger.history_entries();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_FALSE(history[0].contains("log_file"));
}

TEST_F(SessionLoggerTest, HistoryReadsTheNewestFiles) {
  fs::create_directories(logs());
  // Ten files whose names sort by start time; the oldest two must not be read.
  for (int i = 0; i < 10; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "2026-01-%02d 10-00-00-000000_m%d.jsonl", i + 1, i);
    // Each file mixes two good records with a blank line, text that is not JSON and a JSON list,
    // which must all be skipped. The last record has no newline and must still be read.
    std::string text = R"({"event":"a","n":)" + std::to_string(i) + "}\n\n" + "not json\n[1,2]\n" +
                       R"({"event":"b","n":)" + std::to_string(i) + "}";
    testing::write_text(logs() / name, text);
  }
  // By name this would sort after all the others, so it would come first if files were not chosen
  // by extension.
  testing::write_text(logs() / "zzz.txt", R"({"event":"ignored"})");
  VelmorSessionLogger logger(logs());
  Json history = logger.history_entries();
  // Eight files with two records each give 16. Files come newest first but keep their own line
  // order, so the list runs from n = 9 down to n = 2, with "a" before "b".
  ASSERT_EQ(history.size(), 16u);
  EXPECT_EQ(history[0]["n"], 9);
  EXPECT_EQ(history[0]["event"], "a");
  EXPECT_EQ(history[1]["event"], "b");
  EXPECT_EQ(history[0]["log_file"], "2026-01-10 10-00-00-000000_m9.jsonl");
  EXPECT_EQ(history[15]["n"], 2);
  // The argument limits the number of files, not of records: one file still gives two.
  EXPECT_EQ(logger.history_entries(1).size(), 2u);

  // The open attempt's unflushed lines are read back too.
  logger.start_session(_level, "classic", false);
  logger.record("queue_cleared", {{"tick", 1}});
  // With room for one file, the open attempt must be chosen over the ten stored ones.
  Json with_current = logger.history_entries(1);
  ASSERT_EQ(with_current.size(), 2u);
  EXPECT_EQ(with_current[0]["event"], "session_started");
  EXPECT_EQ(with_current[1]["log_file"], logger.current_path().filename().string());
}

TEST_F(SessionLoggerTest, EmptyFolderGivesCurrentEntries) {
  fs::create_directories(logs());
  VelmorSessionLogger logger(logs());
  EXPECT_EQ(logger.history_entries(), Json::array());
  testing::write_text(logs() / "2026-01-01 00-00-00-000000_m.jsonl", "garbage\n");
  // No session was started, so this record exists only in memory. The stored file holds nothing
  // usable, and history falls back to this entry.
  logger.record("queue_cleared", {{"tick", 1}});
  Json history = logger.history_entries();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0]["event"], "queue_cleared");
}

TEST(SessionLoggerDefaultFolder, UsesTheUserDataDirectory) {
  testing::TempDir dir;
  files::set_user_data_dir_override(dir.path());
  {
    // The inner block destroys the logger before the override is cleared and the temporary folder
    // goes away.
    VelmorSessionLogger logger;
    logger.start_session(Json::parse(R"({"id": "m"})"), "classic", false);
    EXPECT_EQ(logger.current_path().parent_path(), dir.path() / "logs");
  }
  files::set_user_data_dir_override({});
}

}  // namespace
}  // namespace velmor
