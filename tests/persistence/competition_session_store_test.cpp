/*
 * Exercises how a competition session and a guest name are stored, read back, refused and removed.
 * The fixture points the user data folder at a temporary directory, so SessionStore and
 * CompetitionGuest write real files there that the tests can inspect or tamper with. SessionStore
 * takes the current time as an argument in seconds, which lets expiry be tested without waiting.
 * One test puts an in-memory map in place of the files; both that switch and the folder override
 * outlast a test, so TearDown resets them.
 */
#include "persistence/competition_session_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/core/config_file.h"
#include "engine/core/files.h"
#include "persistence/competition_guest.h"
#include "support/test_support.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

const std::string ADDRESS = "https://game.example/api";
// Passed as the current time; a record saved at T expires at T + 604800 = 1800604800.
const int64_t T = 1'800'000'000;

std::string word(char c, size_t length) { return std::string(length, c); }
// 43 characters is the length the store accepts: the table further down has 42 and 44 refused.
const std::string TOKEN = word('t', 43);
const std::string PLAYER = word('p', 24);

// The shape save() takes: id is loaded back as player and display_name as nickname. With atelier
// at "allow", atelier_blocked loads as false.
Json profile(const std::string& id = PLAYER) {
  return Json{{"id", id}, {"display_name", "Rita"}, {"access", {{"atelier", "allow"}}}};
}

class SessionStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { files::set_user_data_dir_override(dir.path()); }
  void TearDown() override {
    // The storage is a local of the test body, already destroyed by now, so the store must not
    // keep its pointer for the next test.
    SessionStore::use_page_storage(nullptr);
    files::set_user_data_dir_override({});
  }
  TempDir dir;
};

TEST_F(SessionStoreTest, RecordLastsSevenDaysFromItsSave) {
  SessionStore::save(ADDRESS, TOKEN, profile(), T);
  Json loaded = SessionStore::load_saved(ADDRESS, T + SessionStore::TTL - 1);
  // An assertion, as the checks below need a record whose fields they can read.
  ASSERT_FALSE(loaded.empty());
  EXPECT_EQ(loaded["token"], TOKEN);
  EXPECT_EQ(loaded["player"], PLAYER);
  EXPECT_EQ(loaded["nickname"], "Rita");
  EXPECT_EQ(loaded["expires"], T + SessionStore::TTL);
  EXPECT_EQ(loaded["atelier_blocked"], false);
  EXPECT_TRUE(fs::exists(SessionStore::file_path(ADDRESS)));

  // At T + 604800 the record has lapsed: it is removed, not just ignored.
  EXPECT_TRUE(SessionStore::load_saved(ADDRESS, T + SessionStore::TTL).empty());
  EXPECT_FALSE(fs::exists(SessionStore::file_path(ADDRESS)));
}

TEST_F(SessionStoreTest, EachServerHasItsOwnRecord) {
  SessionStore::save(ADDRESS, TOKEN, profile(), T);
  EXPECT_TRUE(SessionStore::load_saved("https://other.example", T).empty());
  EXPECT_FALSE(SessionStore::load_saved(ADDRESS, T).empty());
  // For this address the name is 18 + 64 + 5 = 87 characters long; its length is checked, not its
  // text.
  EXPECT_EQ(SessionStore::file_path(ADDRESS).filename().string().size(),
            std::string("online_session_v1_").size() + 64 + 5);
}

TEST_F(SessionStoreTest, FileIsReadableByItsOwnerOnly) {
  // Under the common umask other files come out world-readable; this one must not.
  mode_t previous = ::umask(022);
  SessionStore::save(ADDRESS, TOKEN, profile(), T);
  // The control: with umask 022 an ordinary file gets 0666 less 022 = 0644, which shows that 0600
  // below comes from the store and not from the umask.
  testing::write_text(dir / "plain.txt", "x");
  struct stat info {};
  ASSERT_EQ(::stat((dir / "plain.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644);
  ASSERT_EQ(::stat(SessionStore::file_path(ADDRESS).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);
  // A rewrite (the atelier flag) keeps the mode.
  SessionStore::remember_atelier_block(ADDRESS, TOKEN, true, T);
  ASSERT_EQ(::stat(SessionStore::file_path(ADDRESS).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);
  EXPECT_EQ(SessionStore::load_saved(ADDRESS, T)["atelier_blocked"], true);
  ::umask(previous);
}

TEST_F(SessionStoreTest, TokensAndIdsOfTheWrongFormAreNeitherSavedNorLoaded) {
  struct Case {
    std::string token;
    std::string player;
    bool valid;
  };
  // The cases ending in +, / or = are 43 characters long, so it is the character that gets them
  // refused; _ and - are accepted. Ids are refused at 23 and 25 characters, and at 24 when one is
  // a dot.
  const Case cases[] = {
      {TOKEN, PLAYER, true},
      {word('a', 42), PLAYER, false},
      {word('a', 44), PLAYER, false},
      {word('a', 42) + "+", PLAYER, false},
      {word('a', 42) + "/", PLAYER, false},
      {word('a', 42) + "=", PLAYER, false},
      {"_-" + word('Z', 41), PLAYER, true},
      {TOKEN, word('p', 23), false},
      {TOKEN, word('p', 25), false},
      {TOKEN, word('p', 23) + ".", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token + " / " + c.player);
    // Removes what the previous round left; otherwise a valid record's file would still exist and
    // hide that save() refused this one.
    SessionStore::clear(ADDRESS);
    SessionStore::save(ADDRESS, c.token, profile(c.player), T);
    EXPECT_EQ(fs::exists(SessionStore::file_path(ADDRESS)), c.valid);

    // The same record written by someone else is refused on load (and removed).
    testing::write_text(SessionStore::file_path(ADDRESS), Json{{"token", c.token},
                                                               {"player", c.player},
                                                               {"nickname", "x"},
                                                               {"expires", T + 10},
                                                               {"atelier_blocked", false}}
                                                              .dump());
    EXPECT_EQ(SessionStore::load_saved(ADDRESS, T).empty(), !c.valid);
    EXPECT_EQ(fs::exists(SessionStore::file_path(ADDRESS)), c.valid);
  }
}

TEST_F(SessionStoreTest, StoredRecordsThatFailAreRemovedAndDamagedOnesLeft) {
  auto path = SessionStore::file_path(ADDRESS);
  // The flag is text on purpose: the record must still load, with atelier_blocked read as false.
  Json good = {{"token", TOKEN},
               {"player", PLAYER},
               {"nickname", "Rita"},
               {"expires", T + 100},
               {"atelier_blocked", "yes"}};
  struct Case {
    const char* name;
    std::string text;
    bool loads;
    // Separates the two kinds of failure: a JSON object with a bad field is deleted, while text
    // that is oversized or no JSON object stays on disk.
    bool kept;
  };
  // Works on a copy, so the cases don't affect each other. A key that good lacks, such as pad, is
  // added and here only makes the text too long.
  auto with = [&](const char* key, Json value) {
    Json record = good;
    record[key] = std::move(value);
    return record.dump();
  };
  // Read at T, expires must lie from T + 1 to T + 604800: T itself has lapsed, and T + 604801 is
  // further ahead than a save made now would give.
  const Case cases[] = {
      {"sound (a flag that is not true reads false)", good.dump(), true, true},
      {"expiry more than seven days ahead", with("expires", T + SessionStore::TTL + 1), false,
       false},
      {"expiry exactly seven days ahead", with("expires", T + SessionStore::TTL), true, true},
      {"expired", with("expires", T), false, false},
      {"expiry as text", with("expires", "soon"), false, false},
      {"nickname of 97 characters", with("nickname", std::string(97, 'n')), false, false},
      {"nickname of 96 accented characters",
       with("nickname",
            [] {
              std::string s;
              // Each é takes two bytes in UTF-8, so 96 of them are 192 bytes; that they load shows
              // the limit counts characters.
              for (int i = 0; i < 96; ++i) s += "é";
              return s;
            }()),
       true, true},
      {"not JSON", "{token", false, true},
      {"JSON but not an object", "[1,2]", false, true},
      {"over 2048 bytes", with("pad", std::string(2100, 'x')), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew each round, since a failing case may have deleted the file.
    testing::write_text(path, c.text);
    Json loaded = SessionStore::load_saved(ADDRESS, T);
    EXPECT_EQ(!loaded.empty(), c.loads);
    if (c.loads) {
      EXPECT_EQ(loaded["atelier_blocked"], false);
    }
    EXPECT_EQ(fs::exists(path), c.kept);
  }
}

TEST_F(SessionStoreTest, NicknameIsCutToNinetySixCharacters) {
  std::string name;
  // Mixes one-byte and two-byte characters: the 96 kept ones take 48 + 96 = 144 bytes, whereas a
  // cut at 96 bytes would leave 64 characters.
  for (int i = 0; i < 100; ++i) name += (i % 2 ? "ã" : "b");
  // save() shortens a long name where load_saved() refuses one of 97 characters, so the cut is
  // what keeps such a player's record loadable.
  SessionStore::save(ADDRESS, TOKEN, Json{{"id", PLAYER}, {"display_name", name}}, T);
  Json loaded = SessionStore::load_saved(ADDRESS, T);
  std::string expected;
  for (int i = 0; i < 96; ++i) expected += (i % 2 ? "ã" : "b");
  EXPECT_EQ(loaded["nickname"], expected);
}

TEST_F(SessionStoreTest, ClearingAndTheAtelierFlagRespectTheStoredToken) {
  // Well formed but not the stored token, so the calls below are ignored for the mismatch and not
  // for its form.
  std::string other = word('o', 43);
  SessionStore::save(ADDRESS, TOKEN, profile(), T);
  SessionStore::clear(ADDRESS, other);
  EXPECT_FALSE(SessionStore::load_saved(ADDRESS, T).empty());

  SessionStore::remember_atelier_block(ADDRESS, other, true, T);
  EXPECT_EQ(SessionStore::load_saved(ADDRESS, T)["atelier_blocked"], false);

  // The same flag as stored writes nothing: the file is not replaced.
  auto path = SessionStore::file_path(ADDRESS);
  // The trailing space leaves the JSON valid but would be lost if the record were written out
  // again, so it reveals a rewrite.
  testing::write_text(path, testing::read_text(path) + " ");
  SessionStore::remember_atelier_block(ADDRESS, TOKEN, false, T);
  EXPECT_EQ(testing::read_text(path).back(), ' ');

  // The flag keeps the record's expiry.
  SessionStore::remember_atelier_block(ADDRESS, TOKEN, true, T + 50);
  // Had the flag's write at T + 50 restarted the seven days, this would be T + 604850.
  EXPECT_EQ(SessionStore::load_saved(ADDRESS, T + 60)["expires"], T + SessionStore::TTL);

  SessionStore::clear(ADDRESS, TOKEN);
  EXPECT_FALSE(fs::exists(path));
  // Saved again so that the clear without a token, which removes the record whoever it belongs to,
  // has something to remove.
  SessionStore::save(ADDRESS, TOKEN, profile(), T);
  SessionStore::clear(ADDRESS);
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(SessionStoreTest, EmptyAddressStoresNothing) {
  SessionStore::save("", TOKEN, profile(), T);
  // Looks at the whole folder, so a file under any name would be noticed.
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_TRUE(SessionStore::load_saved("", T).empty());
}

// The web build's page storage takes the same records under its own key.
class FakePageStorage : public SessionStore::PageStorage {
 public:
  std::optional<std::string> get_item(const std::string& key) override {
    auto it = items.find(key);
    // A missing key gives nullopt, distinct from a stored empty string.
    return it == items.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  void set_item(const std::string& key, const std::string& value) override { items[key] = value; }
  void remove_item(const std::string& key) override { items.erase(key); }
  std::map<std::string, std::string> items;
};

TEST_F(SessionStoreTest, PageStorageHoldsTheRecordInTheWebBuild) {
  FakePageStorage page;
  // Must come before the save; from here records go to the map, and the empty folder below
  // confirms that no file is written as well.
  SessionStore::use_page_storage(&page);
  SessionStore::save(ADDRESS, TOKEN, profile(), T);
  ASSERT_EQ(page.items.size(), 1u);
  // rfind with position 0 can match only at the start, so this tests the key's prefix.
  EXPECT_EQ(page.items.begin()->first.rfind("velmor.session.v1.", 0), 0u);
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_EQ(SessionStore::load_saved(ADDRESS, T)["token"], TOKEN);
  SessionStore::clear(ADDRESS, word('o', 43));
  EXPECT_EQ(page.items.size(), 1u);
  SessionStore::clear(ADDRESS, TOKEN);
  EXPECT_TRUE(page.items.empty());
}

TEST_F(SessionStoreTest, GuestNames) {
  struct Case {
    std::string value;
    std::string stored;  // "" when refused
  };
  // Names are trimmed before they are judged: "  x  " becomes one character and is refused, and a
  // tab or newline is dropped at the ends but refused inside. 24 characters pass and 25 don't. The
  // \x7F literal is split because the following a would otherwise be read as part of the hex
  // escape.
  const Case cases[] = {
      {"  x  ", ""},
      {"  Ana  ", "Ana"},
      {"\t\nBia\r", "Bia"},
      {"An\ta", ""},
      {"An\na", ""},
      {"An\x7F"
       "a",
       ""},
      {std::string(24, 'g'), std::string(24, 'g')},
      {std::string(25, 'g'), ""},
      {"Zé Ção", "Zé Ção"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // A known name to fall back on: a refused value must return false and leave "Before" in place.
    CompetitionGuest::save_name("Before");
    EXPECT_EQ(CompetitionGuest::save_name(c.value), !c.stored.empty());
    EXPECT_EQ(CompetitionGuest::read_name(), c.stored.empty() ? "Before" : c.stored);
  }
  // The whole file is replaced: one section, one key.
  ConfigFile config;
  ASSERT_EQ(config.load(dir / "velmor_guest.cfg"), ConfigFile::Error::Ok);
  EXPECT_EQ(config.sections(), std::vector<std::string>{"guest"});
  EXPECT_EQ(config.section_keys("guest"), std::vector<std::string>{"name"});
}

TEST_F(SessionStoreTest, GuestNameIsEmptyWithoutAReadableFile) {
  EXPECT_EQ(CompetitionGuest::read_name(), "");
  // A file that parses but has no guest section reads the same as no file at all.
  testing::write_text(dir / "velmor_guest.cfg", "[other]\nkey=1\n");
  EXPECT_EQ(CompetitionGuest::read_name(), "");
}

}  // namespace
}  // namespace velmor
