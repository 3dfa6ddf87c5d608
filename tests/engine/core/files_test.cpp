/*
 * Exercises the file layer that saves and settings rest on, using temporary folders and real child
 * processes. Writes must land whole or leave the old file alone, and a store that exists but
 * cannot be used is moved to a numbered ".bad" name before anything can replace it. ConfigFile is
 * tested on top of that, including updates that two processes make to one store. The process tests
 * step children through tell, heard, say and wait, so the order of events does not depend on
 * timing. File names and the save observer are covered last.
 */
#include "engine/core/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "engine/core/config_file.h"
#include "support/forked_child.h"
#include "support/test_support.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Precedence runs from the override through XDG_DATA_HOME to HOME. An empty override switches it
// off, and a relative XDG_DATA_HOME is passed over in favour of HOME.
TEST(UserDataDir, OverrideThenXdgThenHome) {
  files::set_user_data_dir_override("/tmp/velmor-override");
  EXPECT_EQ(files::user_data_dir(), fs::path("/tmp/velmor-override"));
  files::set_user_data_dir_override({});

  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  // Copied into strings because a later setenv may invalidate the pointers that getenv returned.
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
  // The folder "nested" does not exist yet; the write creates it.
  ASSERT_TRUE(files::atomic_write_text(path, "first"));
  ASSERT_TRUE(files::atomic_write_text(path, "second, longer"));
  EXPECT_EQ(testing::read_text(path), "second, longer");
  int entries = 0;
  for (auto& e : fs::directory_iterator(path.parent_path())) entries += 1, (void)e;
  // A leftover temporary would show up as a second entry beside save.json.
  EXPECT_EQ(entries, 1);
}

TEST(AtomicWrite, FailureHalfWayKeepsTheOldFile) {
  TempDir dir;
  auto path = dir / "save.cfg";
  ASSERT_TRUE(files::atomic_write_text(path, "old contents"));
  std::string error;
  // The writer fails after it has already produced output. The exception must not reach the caller
  // but turn into a false result with its message in error.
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
  // Returning false from the writer abandons the save in the same way as throwing.
  EXPECT_FALSE(files::atomic_write(path, [](std::ostream&) { return false; }));
  EXPECT_EQ(testing::read_text(path), "old contents");
  int entries = 0;
  for (auto& e : fs::directory_iterator(dir.path())) entries += 1, (void)e;
  EXPECT_EQ(entries, 1);
}

TEST(ReadText, CapAndMissing) {
  TempDir dir;
  testing::write_text(dir / "a.txt", "0123456789");
  // The cap is inclusive: 10 bytes pass a cap of 10. With a cap of 9 the result is empty with an
  // error, not the first 9 bytes.
  EXPECT_EQ(files::read_text(dir / "a.txt", 10).value_or(""), "0123456789");
  std::string error;
  EXPECT_FALSE(files::read_text(dir / "a.txt", 9, &error).has_value());
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(files::read_text(dir / "none.txt", 100).has_value());
}

TEST(LoadJson, DamagedFileIsKeptAsideNotOverwritten) {
  TempDir dir;
  auto path = dir / "records.json";
  // Cut off in the middle of an object, as an interrupted write would leave it.
  testing::write_text(path, "{\"best\": 12");
  auto first = files::load_json(path);
  EXPECT_EQ(first.status, files::LoadStatus::Damaged);
  EXPECT_EQ(first.kept_aside, dir / "records.json.bad");
  EXPECT_EQ(testing::read_text(dir / "records.json.bad"), "{\"best\": 12");
  EXPECT_FALSE(fs::exists(path));
  // A second damaged file does not replace the first one kept aside.
  testing::write_text(path, "garbage");
  EXPECT_EQ(files::load_json(path).kept_aside, dir / "records.json.bad.2");
  // The load before this one moved the damaged file away, so nothing is left under the original
  // name.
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
  // A whole real must be written so that it reads back as a real; as a plain 2 it would return as
  // an integer.
  config.set_value("audio", "whole_real", 2.0);
  config.set_value("audio", "enabled", true);
  config.set_value("display", "profile", "mobile");
  config.set_value("display", "count", 3);
  config.set_value("display", "empty_text", "");
  config.set_value("tips", "list", Json::array({1, "two", 3.5, false}));
  // Brackets, an equals sign, a semicolon and a newline all mean something in a line-based file,
  // so names and values holding them have to be quoted or escaped.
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
  // Encoding what was loaded gives the same text, so loading and saving again changes nothing.
  EXPECT_EQ(loaded.encode(), config.encode());
  EXPECT_EQ(loaded.get_int("missing", "key", 7), 7);
}

TEST(ConfigFile, DamagedFileIsReportedAndKeptAside) {
  TempDir dir;
  testing::write_text(dir / "audio.cfg", "[audio]\nmusic_volume=0.5\nbroken line\n");
  ConfigFile config;
  EXPECT_EQ(config.load(dir / "audio.cfg"), ConfigFile::Error::Damaged);
  EXPECT_NE(config.error_text().find("line 3"), std::string::npos);
  // The line "music_volume=0.5" was fine, yet it is dropped as well: a damaged file yields no
  // partial contents.
  EXPECT_TRUE(config.sections().empty());
  EXPECT_TRUE(fs::exists(dir / "audio.cfg.bad"));
  EXPECT_EQ(config.load(dir / "audio.cfg"), ConfigFile::Error::Missing);
}

// Sorted because a directory is listed in no particular order. The order is by character, so
// "bad.1000" comes before "bad.997".
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicWrite, ALongButValidNameSaves) {
  TempDir dir;
  // A map title of 250 characters gives a file name of 255 bytes, the longest a folder takes.
  for (size_t length : {238u, 245u, 250u}) {
    const std::string name = std::string(length, 'm') + ".json";
    SCOPED_TRACE(name.size());
    std::string error;
    ASSERT_TRUE(files::atomic_write_text(dir / name, "{}", &error)) << error;
    EXPECT_EQ(testing::read_text(dir / name), "{}");
  }
  EXPECT_EQ(names_in(dir.path()).size(), 3u) << "no temporary file stays behind";
}

// A save killed before its rename leaves its temporary file; start-up removes it, but never the
// file of a save another game process has in flight.
TEST(AtomicWrite, TemporariesOfKilledSavesGoAndOnesInFlightStay) {
  TempDir dir;
  const fs::path store = dir / "progress.json";
  ASSERT_TRUE(files::atomic_write_text(store, "old"));
  // Returns the body of a child process that stops in the middle of a save. Path and text are
  // captured by value because the returned function outlives this call. For "live save" the child
  // writes "liv", reports 'w', and adds "e save" only once it is told to go on.
  auto halfway_save = [&](const fs::path& path, const std::string& text) {
    return [path, text](testing::ForkedChild& self) {
      bool saved = files::atomic_write(path, [&](std::ostream& out) {
        // Flushed so that the part written so far has left the stream buffer before the parent
        // hears about it.
        out << text.substr(0, 3) << std::flush;
        self.tell('w');  // written in part; waits to be let go (or killed)
        self.hear();
        out << text.substr(3);
        return true;
      });
      return saved ? 0 : 1;
    };
  };
  testing::ForkedChild killed(halfway_save(store, "killed save"));
  // Waits until the temporary exists; killing the child any earlier might leave nothing to clean
  // up.
  ASSERT_EQ(killed.heard(), 'w');
  killed.kill_now();
  fs::create_directories(dir / "custom_maps");
  testing::ForkedChild live(halfway_save(dir / "custom_maps" / "live.json", "live save"));
  ASSERT_EQ(live.heard(), 'w');
  // Files of the older naming carried no lock: removed once a minute old, not before.
  testing::write_text(dir / ".settings.cfg.tmp-0123456789ab", "old naming");
  testing::write_text(dir / ".audio.cfg.tmp-ba9876543210", "old naming, just now");
  // Set back two minutes to pass the one-minute limit, while the ".audio.cfg" temporary keeps its
  // fresh time and must stay.
  fs::last_write_time(dir / ".settings.cfg.tmp-0123456789ab",
                      fs::file_time_type::clock::now() - std::chrono::minutes(2));
  // Not ours: other names stay.
  testing::write_text(dir / "notes.tmp", "x");
  testing::write_text(dir / ".velmor-notes.tmp", "x");
  const size_t before = names_in(dir.path()).size();
  // The seven are progress.json, the killed save's temporary, custom_maps, two files of the older
  // naming and two that are not ours.
  ASSERT_EQ(before, 7u) << ::testing::PrintToString(names_in(dir.path()));

  // The two removed are the killed save's temporary and the two-minute-old one.
  EXPECT_EQ(files::remove_stale_temporaries(dir.path()), 2u);
  EXPECT_EQ(names_in(dir.path()),
            (std::vector<std::string>{".audio.cfg.tmp-ba9876543210", ".velmor-notes.tmp",
                                      "custom_maps", "notes.tmp", "progress.json"}));
  EXPECT_EQ(testing::read_text(store), "old") << "the killed save changed nothing";
  // The one entry is the temporary; live.json itself appears only when the save completes.
  EXPECT_EQ(names_in(dir / "custom_maps").size(), 1u) << "the save in flight keeps its file";

  live.say('g');
  EXPECT_EQ(live.wait(), 0);
  EXPECT_EQ(testing::read_text(dir / "custom_maps" / "live.json"), "live save");
  EXPECT_EQ(names_in(dir / "custom_maps"), (std::vector<std::string>{"live.json"}));
}

TEST(KeepAside, TheNewestFewCopiesStay) {
  TempDir dir;
  const fs::path path = dir / "progress.json";
  // Copies left by the older rule, up to ".bad.999": the next damage used to overwrite that one.
  testing::write_text(dir / "progress.json.bad", "damage 1");
  for (int n = 2; n <= 999; ++n) {
    testing::write_text(dir / ("progress.json.bad." + std::to_string(n)),
                        "damage " + std::to_string(n));
  }
  testing::write_text(path, "damage 1000");
  // The next number is one above the highest in use, not the first free one, so a higher number
  // means a newer copy. Only the five newest remain, here 997 to 1001.
  EXPECT_EQ(files::keep_aside(path), dir / "progress.json.bad.1000");
  testing::write_text(path, "damage 1001");
  EXPECT_EQ(files::keep_aside(path), dir / "progress.json.bad.1001");
  EXPECT_EQ(names_in(dir.path()),
            (std::vector<std::string>{"progress.json.bad.1000", "progress.json.bad.1001",
                                      "progress.json.bad.997", "progress.json.bad.998",
                                      "progress.json.bad.999"}));
  EXPECT_EQ(testing::read_text(dir / "progress.json.bad.1001"), "damage 1001");
  EXPECT_EQ(testing::read_text(dir / "progress.json.bad.1000"), "damage 1000");

  // A fresh folder counts from ".bad", and other files' copies are no concern of this one's.
  TempDir fresh;
  testing::write_text(fresh / "settings.cfg.bad.7", "another store");
  testing::write_text(fresh / "audio.cfg.bad.x", "not a copy");
  // The first copy is plain ".bad" and the second ".bad.2", so seven rounds end at ".bad.7" and
  // leave 3 to 7. The 7 of settings.cfg does not shift this count, and ".bad.x" has no number, so
  // it is neither counted nor removed.
  for (int n = 1; n <= 7; ++n) {
    testing::write_text(fresh / "audio.cfg", std::to_string(n));
    files::keep_aside(fresh / "audio.cfg");
  }
  EXPECT_EQ(names_in(fresh.path()),
            (std::vector<std::string>{"audio.cfg.bad.3", "audio.cfg.bad.4", "audio.cfg.bad.5",
                                      "audio.cfg.bad.6", "audio.cfg.bad.7", "audio.cfg.bad.x",
                                      "settings.cfg.bad.7"}));
  EXPECT_EQ(testing::read_text(fresh / "audio.cfg.bad.7"), "7");
}

// A file that exists but cannot be used is kept aside by every store, so no save buries it.
TEST(LoadJson, UnreadableAndOversizedFilesAreKeptAside) {
  TempDir dir;
  const fs::path path = dir / "progress.json";
  testing::write_text(path, "{\"completed\": [\"a\"]}   ");
  // The text is 23 bytes long, more than the limits given here allow. It is valid JSON, so size is
  // the only reason to refuse it.
  auto oversized = files::load_json(path, {16, 8});
  EXPECT_EQ(oversized.status, files::LoadStatus::TooLarge);
  EXPECT_EQ(oversized.kept_aside, dir / "progress.json.bad");
  EXPECT_FALSE(fs::exists(path));

  fs::create_directories(path / "inside");  // not a file at all
  auto unreadable = files::load_json(path);
  EXPECT_EQ(unreadable.status, files::LoadStatus::Unreadable);
  EXPECT_EQ(unreadable.kept_aside, dir / "progress.json.bad.2");
  // The folder was moved as a whole, with its contents.
  EXPECT_TRUE(fs::exists(dir / "progress.json.bad.2" / "inside"));
  EXPECT_EQ(files::load_json(path).status, files::LoadStatus::Missing);

  if (geteuid() != 0) {  // the super-user reads every file
    testing::write_text(path, "{}");
    // Moving a file needs rights on its folder, not on the file, so one that cannot be read can
    // still be kept aside.
    fs::permissions(path, fs::perms::none);
    EXPECT_EQ(files::load_json(path).status, files::LoadStatus::Unreadable);
    EXPECT_TRUE(fs::exists(dir / "progress.json.bad.3"));
  }
}

TEST(ConfigFile, UnreadableFileIsKeptAsideLikeADamagedOne) {
  TempDir dir;
  const std::string keys = "[audio]\nmusic_volume=0.25\nenabled=false\n";
  // Over the store's 4 MiB cap: it cannot be read, and its keys must not be replaced unseen.
  testing::write_text(dir / "audio.cfg", keys + ";" + std::string(4u << 20, 'x') + "\n");
  ConfigFile config;
  EXPECT_EQ(config.load(dir / "audio.cfg"), ConfigFile::Error::Unreadable);
  EXPECT_TRUE(config.sections().empty());
  EXPECT_FALSE(fs::exists(dir / "audio.cfg"));
  // Only the start is compared, enough to show that the player's keys survived in the copy.
  EXPECT_EQ(testing::read_text(dir / "audio.cfg.bad").substr(0, keys.size()), keys);

  // An update over a file that could not be kept aside writes nothing.
  testing::write_text(dir / "sub" / "audio.cfg", "[a]\nb=1\n");
  // Without write permission on the folder nothing in it can be renamed, so keeping the file aside
  // must fail.
  fs::permissions(dir / "sub", fs::perms::owner_read | fs::perms::owner_exec);
  if (geteuid() != 0) {
    fs::permissions(dir / "sub" / "audio.cfg", fs::perms::none);
    ConfigFile locked;
    // The change would set b to 2. The contents compared below show that it never reached the
    // file.
    EXPECT_EQ(locked.update(dir / "sub" / "audio.cfg",
                            [](ConfigFile& c, ConfigFile::Error) {
                              c.set_value("a", "b", 2);
                              return true;
                            }),
              ConfigFile::Error::Unreadable);
    // Readable again, so that the contents can be compared.
    fs::permissions(dir / "sub" / "audio.cfg", fs::perms::owner_read);
    EXPECT_EQ(testing::read_text(dir / "sub" / "audio.cfg"), "[a]\nb=1\n");
  }
  // Gives the folder its write permission back; without it the entries inside could not be deleted
  // during clean-up.
  fs::permissions(dir / "sub", fs::perms::owner_all);
}

// Two processes changing one store take turns: the second reads only after the first wrote.
TEST(ConfigFile, AnUpdateWaitsForAnotherProcessHoldingTheStore) {
  TempDir dir;
  const fs::path path = dir / "settings.cfg";
  // Starts from an existing empty store, so both children update the same file.
  ASSERT_TRUE(ConfigFile().save(path) == ConfigFile::Error::Ok);
  testing::ForkedChild holder([&](testing::ForkedChild& self) {
    ConfigFile config;
    config.update(path, [&](ConfigFile& c, ConfigFile::Error) {
      // Sent from inside the update callback, so the store is held from here until the parent says
      // 'g'.
      self.tell('h');  // read, and holding the store
      self.hear();
      c.set_value("language", "locale", "fr_FR");
      return true;
    });
    return 0;
  });
  // The second child may start only after this; otherwise it could take the store first and the
  // test would prove nothing.
  ASSERT_EQ(holder.heard(), 'h');
  testing::ForkedChild second([&](testing::ForkedChild&) {
    ConfigFile config;
    return config.update(path,
                         [](ConfigFile& c, ConfigFile::Error) {
                           c.set_value("camera", "follow_vehicle", false);
                           return true;
                         }) == ConfigFile::Error::Ok
               ? 0
               : 1;
  });
  // Shows that the second child is really blocked before the holder is released.
  EXPECT_TRUE(second.waits_for_a_lock());
  holder.say('g');
  EXPECT_EQ(holder.wait(), 0);
  EXPECT_EQ(second.wait(), 0);
  ConfigFile saved;
  ASSERT_EQ(saved.load(path), ConfigFile::Error::Ok);
  // Both keys must be there. Had the second child read before the holder wrote, its save would
  // have dropped the locale.
  EXPECT_EQ(saved.get_text("language", "locale", ""), "fr_FR");
  EXPECT_FALSE(saved.get_bool("camera", "follow_vehicle", true));
}

TEST(StoreLock, NestsWithinOneThreadAndHoldsNothingWithoutItsFolder) {
  TempDir dir;
  {
    files::StoreLock outer(dir / "a.json");
    files::StoreLock inner(dir / "b.json");  // the same folder: no wait on itself
    EXPECT_TRUE(outer.held());
    EXPECT_TRUE(inner.held());
  }
  // With create_folder off, a missing folder means no lock and is left missing; callers have to
  // check held().
  files::StoreLock missing(dir / "nowhere" / "a.json", /*create_folder=*/false);
  EXPECT_FALSE(missing.held());
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  EXPECT_TRUE(fs::is_empty(dir.path())) << "no lock file joins the player's files";
}

TEST(PortableFileName, OnlyTheSafeSubsetReachesTheName) {
  // One underscore replaces one character, not one byte: the two-byte c with cedilla becomes a
  // single "_", while the two invalid bytes FF FE give two. Only a leading dot is replaced, so
  // ".." turns into "_." and, with the extension, "_..json". An empty stem takes the fallback
  // "mapa", and a long one is cut to MAX_NAME_STEM.
  struct Case {
    std::string stem;
    std::string name;
  };
  const Case cases[] = {
      {"cidade_rua_das_janelas", "cidade_rua_das_janelas.json"},
      {"a:b/c?d%e", "a_b_c_d_e.json"},
      {std::string("a\0/../b", 7), "a__.._b.json"},
      {"..", "_..json"},
      {".hidden", "_hidden.json"},
      {"line\r\nbreak", "line__break.json"},
      {"pra\u00e7a \u202egpj.exe", "pra_a__gpj.exe.json"},  // a letter, a space, a text flip
      {"\xFF\xFE", "__.json"},
      {"", "mapa.json"},
      {std::string(300, 'x'), std::string(files::MAX_NAME_STEM, 'x') + ".json"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files::portable_file_name(c.stem, "mapa", ".json"), c.name)
        << ::testing::PrintToString(c.stem);
  }
}

}  // namespace
}  // namespace velmor

namespace velmor {
namespace {

// The web build writes its browser-kept folder back after each save; it learns of them here.
TEST(SaveObserver, HearsEverySaveThatLandedAndNoneThatFailed) {
  testing::TempDir dir;
  std::vector<std::filesystem::path> heard;
  // The callback refers to the local list, so it has to be unset before the test ends.
  files::set_save_observer([&](const std::filesystem::path& path) { heard.push_back(path); });
  ASSERT_TRUE(files::atomic_write_text(dir / "a.json", "{}"));
  EXPECT_FALSE(files::atomic_write(dir / "b.json", [](std::ostream&) { return false; }));
  testing::write_text(dir / "c.json", "{broken");
  const std::filesystem::path aside = files::keep_aside(dir / "c.json");
  files::set_save_observer(nullptr);
  ASSERT_TRUE(files::atomic_write_text(dir / "d.json", "{}"));
  // The list holds the finished save and the name the damaged file was moved to. Missing from it
  // are b.json, whose writer failed, c.json, which the test helper wrote directly, and d.json,
  // saved after the observer was removed.
  EXPECT_EQ(heard, (std::vector<std::filesystem::path>{dir / "a.json", aside}));
}

}  // namespace
}  // namespace velmor
