#include "engine/core/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/core/config_file.h"
#include "support/test_support.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(UserDataDir, OverrideThenXdgThenHome) {
  files::set_user_data_dir_override("/tmp/velmor-override");
  EXPECT_EQ(files::user_data_dir(), fs::path("/tmp/velmor-override"));
  files::set_user_data_dir_override({});

  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  std::string saved = old_xdg ? old_xdg : "";
  std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(files::user_data_dir(), fs::path("/srv/data/velmor"));
  ::setenv("XDG_DATA_HOME", "relative/not/allowed", 1);
  ::setenv("HOME", "/home/player", 1);
  EXPECT_EQ(files::user_data_dir(), fs::path("/home/player/.local/share/velmor"));
  ::setenv("HOME", saved_home.c_str(), 1);
  if (old_xdg)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
}

TEST(AtomicWrite, ReplacesWholeFileAndLeavesNoTemporaries) {
  TempDir dir;
  auto path = dir / "nested/save.json";
  ASSERT_TRUE(files::atomic_write_text(path, "first"));
  ASSERT_TRUE(files::atomic_write_text(path, "second, longer"));
  EXPECT_EQ(testing::read_text(path), "second, longer");
  int entries = 0;
  for (auto& e : fs::directory_iterator(path.parent_path())) entries += 1, (void)e;
  EXPECT_EQ(entries, 1);
}

TEST(AtomicWrite, FailureHalfWayKeepsTheOldFile) {
  TempDir dir;
  auto path = dir / "save.cfg";
  ASSERT_TRUE(files::atomic_write_text(path, "old contents"));
  std::string error;
  bool ok = files::atomic_write(
      path,
      [](std::ostream& out) -> bool {
        out << "half of the new";
        throw std::runtime_error("disk full");
      },
      &error);
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find("disk full"), std::string::npos);
  EXPECT_EQ(testing::read_text(path), "old contents");
  EXPECT_FALSE(files::atomic_write(path, [](std::ostream&) { return false; }));
  EXPECT_EQ(testing::read_text(path), "old contents");
  int entries = 0;
  for (auto& e : fs::directory_iterator(dir.path())) entries += 1, (void)e;
  EXPECT_EQ(entries, 1);
}

TEST(ReadText, CapAndMissing) {
  TempDir dir;
  testing::write_text(dir / "a.txt", "0123456789");
  EXPECT_EQ(files::read_text(dir / "a.txt", 10).value_or(""), "0123456789");
  std::string error;
  EXPECT_FALSE(files::read_text(dir / "a.txt", 9, &error).has_value());
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(files::read_text(dir / "none.txt", 100).has_value());
}

TEST(LoadJson, DamagedFileIsKeptAsideNotOverwritten) {
  TempDir dir;
  auto path = dir / "records.json";
  testing::write_text(path, "{\"best\": 12");
  auto first = files::load_json(path);
  EXPECT_EQ(first.status, files::LoadStatus::Damaged);
  EXPECT_EQ(first.kept_aside, dir / "records.json.bad");
  EXPECT_EQ(testing::read_text(dir / "records.json.bad"), "{\"best\": 12");
  EXPECT_FALSE(fs::exists(path));
  // A second damaged file does not replace the first one kept aside.
  testing::write_text(path, "garbage");
  EXPECT_EQ(files::load_json(path).kept_aside, dir / "records.json.bad.2");
  EXPECT_EQ(files::load_json(path).status, files::LoadStatus::Missing);
  ASSERT_TRUE(files::save_json(path, Json{{"best", 3}}));
  auto loaded = files::load_json(path);
  ASSERT_EQ(loaded.status, files::LoadStatus::Ok);
  EXPECT_EQ(loaded.value["best"], 3);
}

TEST(ConfigFile, EveryValueTypeRoundTrips) {
  TempDir dir;
  ConfigFile config;
  config.set_value("audio", "music_volume", 0.72);
  config.set_value("audio", "whole_real", 2.0);
  config.set_value("audio", "enabled", true);
  config.set_value("display", "profile", "mobile");
  config.set_value("display", "count", 3);
  config.set_value("display", "empty_text", "");
  config.set_value("tips", "list", Json::array({1, "two", 3.5, false}));
  config.set_value("weird [section]=", "key = with ; marks", "value\nwith newline");
  config.set_value("0123abcd", "show:automatic", false);
  ASSERT_EQ(config.save(dir / "settings.cfg"), ConfigFile::Error::Ok);

  ConfigFile loaded;
  ASSERT_EQ(loaded.load(dir / "settings.cfg"), ConfigFile::Error::Ok) << loaded.error_text();
  EXPECT_TRUE(loaded.get_value("audio", "music_volume").is_number_float());
  EXPECT_DOUBLE_EQ(loaded.get_real("audio", "music_volume", 0), 0.72);
  EXPECT_TRUE(loaded.get_value("audio", "whole_real").is_number_float());
  EXPECT_TRUE(loaded.get_value("display", "count").is_number_integer());
  EXPECT_EQ(loaded.get_value("audio", "enabled"), Json(true));
  EXPECT_EQ(loaded.get_text("display", "profile", ""), "mobile");
  EXPECT_EQ(loaded.get_value("display", "empty_text"), Json(""));
  EXPECT_EQ(loaded.get_value("tips", "list"), Json::array({1, "two", 3.5, false}));
  EXPECT_EQ(loaded.get_text("weird [section]=", "key = with ; marks", ""), "value\nwith newline");
  EXPECT_FALSE(loaded.get_bool("0123abcd", "show:automatic", true));
  EXPECT_EQ(loaded.encode(), config.encode());
  EXPECT_EQ(loaded.get_int("missing", "key", 7), 7);
}

TEST(ConfigFile, DamagedFileIsReportedAndKeptAside) {
  TempDir dir;
  testing::write_text(dir / "audio.cfg", "[audio]\nmusic_volume=0.5\nbroken line\n");
  ConfigFile config;
  EXPECT_EQ(config.load(dir / "audio.cfg"), ConfigFile::Error::Damaged);
  EXPECT_NE(config.error_text().find("line 3"), std::string::npos);
  EXPECT_TRUE(config.sections().empty());
  EXPECT_TRUE(fs::exists(dir / "audio.cfg.bad"));
  EXPECT_EQ(config.load(dir / "audio.cfg"), ConfigFile::Error::Missing);
}

}  // namespace
}  // namespace velmor
