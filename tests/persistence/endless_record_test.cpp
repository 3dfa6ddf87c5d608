// The endless personal records file: reading and keeping each variant's best, what an equal or
// lower score leaves alone, what the file keeps of others' keys, and damaged or unusable files.
#include "persistence/endless_record.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/config_file.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "support/test_support.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;

struct Records : ::testing::Test {
  testing::TempDir dir;
  fs::path file = dir / "endless_record.cfg";
  std::vector<std::string> warnings;
  log::Sink previous;

  void SetUp() override {
    previous =
        log::set_sink([this](log::Level, const std::string& line) { warnings.push_back(line); });
  }
  void TearDown() override { log::set_sink(previous); }

  ConfigFile stored() {
    ConfigFile f;
    EXPECT_EQ(f.load(file), ConfigFile::Error::Ok);
    return f;
  }
  bool warned(const std::string& text) const {
    for (const std::string& w : warnings)
      if (w.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(Records, EachVariantKeepsItsBestAndOnlyAHigherScoreIsWritten) {
  EXPECT_EQ(EndlessRecord::read(false, file), 0);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(EndlessRecord::keep(0, false, file), 0);  // nothing to keep: no file yet
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(EndlessRecord::keep(120, false, file), 120);
  EXPECT_EQ(stored().sections(), std::vector<std::string>{"pilot_points_v2"});
  EXPECT_EQ(stored().get_int("pilot_points_v2", "best", -1), 120);

  const std::string written = testing::read_text(file);
  const auto stamp = fs::last_write_time(file);
  for (int64_t score : {120, 80, -5}) {
    EXPECT_EQ(EndlessRecord::keep(score, false, file), 120) << score;
  }
  EXPECT_EQ(testing::read_text(file), written);
  EXPECT_EQ(fs::last_write_time(file), stamp);

  EXPECT_EQ(EndlessRecord::read(true, file), 0);
  EXPECT_EQ(EndlessRecord::keep(60, true, file), 60);
  EXPECT_EQ(EndlessRecord::read(true, file), 60);
  EXPECT_EQ(EndlessRecord::read(false, file), 120);
  EXPECT_EQ(EndlessRecord::keep(121, false, file), 121);
  EXPECT_EQ(stored().get_int("continuous_points_v2", "best", -1), 60);
  EXPECT_TRUE(warnings.empty());
  // No temporary file is left beside the records.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1u);
}

TEST_F(Records, OtherKeysSurviveAndANegativeBestCountsAsNone) {
  ConfigFile f;
  f.set_value("pilot_points_v2", "best", -40);
  f.set_value("pilot_points_v2", "note", "kept");
  f.set_value("other", "value", 2.5);
  ASSERT_EQ(f.save(file), ConfigFile::Error::Ok);
  EXPECT_EQ(EndlessRecord::read(false, file), 0);
  EXPECT_EQ(EndlessRecord::keep(1, false, file), 1);
  ConfigFile back = stored();
  EXPECT_EQ(back.get_int("pilot_points_v2", "best", -1), 1);
  EXPECT_EQ(back.get_text("pilot_points_v2", "note", ""), "kept");
  EXPECT_EQ(back.get_real("other", "value", 0), 2.5);
}

TEST_F(Records, ADamagedFileIsKeptAsideAndTheNextRecordStartsAFreshOne) {
  struct Case {
    const char* name;
    bool read_first;  // whether a read finds the damage before the first keep
  };
  for (Case c : {Case{"found by keep", false}, Case{"found by read", true}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    warnings.clear();
    const std::string damaged = "[pilot_points_v2\nbest = 9";  // a write cut short
    testing::write_text(file, damaged);
    if (c.read_first) {
      EXPECT_EQ(EndlessRecord::read(false, file), 0);
      EXPECT_TRUE(warned("Não foi possível ler os recordes da Corrida Infinita."));
    }
    EXPECT_EQ(EndlessRecord::keep(75, false, file), 75);
    EXPECT_EQ(EndlessRecord::read(false, file), 75);
    EXPECT_TRUE(warned("Não foi possível ler os recordes da Corrida Infinita."));
    // What was there stays beside the new file, for whoever wants it back.
    ASSERT_TRUE(fs::exists(dir / "endless_record.cfg.bad"));
    EXPECT_EQ(testing::read_text(dir / "endless_record.cfg.bad"), damaged);
  }
}

TEST_F(Records, AnUnreadableFileIsKeptAsideOrElseNeverWrittenOver) {
  // Over the store's size cap: it cannot be read, so it is moved aside whole.
  const std::string head = "[pilot_points_v2]\nbest = 900\n";
  testing::write_text(file, head + ";" + std::string(4u << 20, 'x') + "\n");
  EXPECT_EQ(EndlessRecord::read(false, file), 0);
  EXPECT_TRUE(warned("Não foi possível ler os recordes da Corrida Infinita."));
  EXPECT_EQ(testing::read_text(dir / "endless_record.cfg.bad").substr(0, head.size()), head);
  EXPECT_EQ(EndlessRecord::keep(10, false, file), 10);

  // One that can neither be read nor moved: 0, and the file stays as it was.
  if (geteuid() != 0) {
    const fs::path locked_dir = dir / "locked";
    const fs::path locked = locked_dir / "endless_record.cfg";
    testing::write_text(locked, "[pilot_points_v2]\nbest = 7\n");
    fs::permissions(locked, fs::perms::none);
    fs::permissions(locked_dir, fs::perms::owner_read | fs::perms::owner_exec);
    warnings.clear();
    EXPECT_EQ(EndlessRecord::keep(500, false, locked), 0);
    EXPECT_TRUE(warned("Não foi possível ler os recordes da Corrida Infinita."));
    fs::permissions(locked_dir, fs::perms::owner_all);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(testing::read_text(locked), "[pilot_points_v2]\nbest = 7\n");
  }
}

TEST_F(Records, ASaveThatFailsGivesTheOldBestAndSaysSo) {
  // The folder cannot be made: a plain file stands where it should be.
  testing::write_text(dir / "not_a_folder", "x");
  const fs::path blocked = dir / "not_a_folder" / "endless_record.cfg";
  EXPECT_EQ(EndlessRecord::keep(50, false, blocked), 0);
  EXPECT_TRUE(warned("Não foi possível salvar o recorde da Corrida Infinita.") ||
              warned("Não foi possível ler os recordes da Corrida Infinita."));
  EXPECT_EQ(testing::read_text(dir / "not_a_folder"), "x");
}

TEST_F(Records, TheDefaultFileLivesInTheUserDataFolder) {
  files::set_user_data_dir_override(dir.path());
  EXPECT_EQ(EndlessRecord::keep(33, true), 33);
  EXPECT_EQ(EndlessRecord::read(true), 33);
  EXPECT_EQ(EndlessRecord::read(), 0);
  EXPECT_TRUE(fs::exists(file));
  files::set_user_data_dir_override({});
}

}  // namespace
}  // namespace velmor
