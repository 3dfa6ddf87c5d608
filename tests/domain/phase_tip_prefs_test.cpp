/*
 * Exercises the stored choices about tip cards against real files in a temporary folder.
 * hide_cards and set_automatic write a profile's choices, and visible_cards and automatic_enabled
 * read them back from the same path, so each test checks a save through a later read. Calls
 * without a path use the default file, which the fixture redirects into its own folder. The later
 * tests cover damaged, blocked and unreadable files, where reads fall back to showing everything
 * and a save must either succeed or report an error.
 */
#include "domain/phase_tip_prefs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/files.h"
#include "engine/core/secure_random.h"
#include "support/test_support.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;

Json card(const std::string& id) {
  return {{"id", id}, {"asset", "pickup:fuel"}, {"title", "T"}, {"text", "x"}};
}

// Reduces cards to their ids in list order, so the expectations below check order as well as
// membership.
std::vector<std::string> ids_of(const Json& cards) {
  std::vector<std::string> ids;
  for (const Json& c : cards) ids.push_back(c["id"].get<std::string>());
  return ids;
}

constexpr std::string_view VISITOR = "visitor";
// Stands for a signed-in profile beside the visitor: a digest in hex, where VISITOR is a plain
// word. The tests use the pair to show that one profile's choices do not leak into the other's.
const std::string PLAYER = sha256_hex("account|https://example.test|abc");

class PhaseTipPrefsTest : public ::testing::Test {
 protected:
  // Must run before any call without a path, or the test would touch the real user data folder.
  // googletest builds a new fixture for every test, so each one starts with its own _dir, and _dir
  // is destroyed only after TearDown has lifted the override.
  void SetUp() override { files::set_user_data_dir_override(_dir.path()); }
  void TearDown() override { files::set_user_data_dir_override({}); }
  fs::path path() const { return _dir / "phase_tips_hidden.cfg"; }

  testing::TempDir _dir;
  Json _cards = Json::array({card("tip_a"), card("tip_b"), card("tip_c")});
};

TEST_F(PhaseTipPrefsTest, WithoutFileEverythingShows) {
  EXPECT_EQ(PhaseTipPrefs::read_path(), path());
  EXPECT_TRUE(PhaseTipPrefs::automatic_enabled(VISITOR));
  EXPECT_EQ(PhaseTipPrefs::visible_cards(_cards, VISITOR), _cards);
  EXPECT_EQ(PhaseTipPrefs::visible_cards(Json::array(), VISITOR), Json::array());
  EXPECT_FALSE(fs::exists(path()));  // reading never creates the file
}

TEST_F(PhaseTipPrefsTest, HiddenCardsArePerProfile) {
  Json first_two = Json::array({_cards[0], _cards[1]});
  ASSERT_EQ(PhaseTipPrefs::hide_cards(first_two, VISITOR), ConfigFile::Error::Ok);
  EXPECT_EQ(ids_of(PhaseTipPrefs::visible_cards(_cards, VISITOR)),
            std::vector<std::string>{"tip_c"});
  // The other profile has hidden nothing, so it gets the list back unchanged.
  EXPECT_EQ(PhaseTipPrefs::visible_cards(_cards, PLAYER), _cards);

  // A new card of an edited map shows again; a kept id stays hidden.
  Json edited = Json::array({card("tip_new"), card("tip_b")});
  EXPECT_EQ(ids_of(PhaseTipPrefs::visible_cards(edited, VISITOR)),
            std::vector<std::string>{"tip_new"});

  // The file's sections are named by the digest of the profile id, never the id itself.
  std::string text = testing::read_text(path());
  // The first check proves that the digest is present, the second that no section carries the
  // plain id.
  EXPECT_NE(text.find(sha256_hex(VISITOR)), std::string::npos);
  EXPECT_EQ(text.find("[visitor]"), std::string::npos);
}

TEST_F(PhaseTipPrefsTest, AutomaticSwitchKeepsHiddenChoices) {
  ASSERT_EQ(PhaseTipPrefs::hide_cards(Json::array({_cards[1]}), PLAYER), ConfigFile::Error::Ok);
  ASSERT_EQ(PhaseTipPrefs::set_automatic(false, PLAYER), ConfigFile::Error::Ok);
  EXPECT_FALSE(PhaseTipPrefs::automatic_enabled(PLAYER));
  EXPECT_TRUE(PhaseTipPrefs::automatic_enabled(VISITOR));
  // With the switch off the result is empty, although only tip_b was hidden. The hidden ids stay
  // stored apart from the switch, so turning it on again brings back tip_a and tip_c but not
  // tip_b.
  EXPECT_EQ(PhaseTipPrefs::visible_cards(_cards, PLAYER), Json::array());

  ASSERT_EQ(PhaseTipPrefs::set_automatic(true, PLAYER), ConfigFile::Error::Ok);
  EXPECT_EQ(ids_of(PhaseTipPrefs::visible_cards(_cards, PLAYER)),
            (std::vector<std::string>{"tip_a", "tip_c"}));
}

TEST_F(PhaseTipPrefsTest, SavesKeepOtherProfiles) {
  // Three saves to one file, alternating between profiles: each must carry over what the earlier
  // ones wrote. The last also shows that hiding a card leaves the same profile's switch off.
  ASSERT_EQ(PhaseTipPrefs::hide_cards(Json::array({_cards[0]}), VISITOR), ConfigFile::Error::Ok);
  ASSERT_EQ(PhaseTipPrefs::set_automatic(false, PLAYER), ConfigFile::Error::Ok);
  ASSERT_EQ(PhaseTipPrefs::hide_cards(Json::array({_cards[2]}), PLAYER), ConfigFile::Error::Ok);
  EXPECT_EQ(ids_of(PhaseTipPrefs::visible_cards(_cards, VISITOR)),
            (std::vector<std::string>{"tip_b", "tip_c"}));
  EXPECT_FALSE(PhaseTipPrefs::automatic_enabled(PLAYER));
  EXPECT_TRUE(PhaseTipPrefs::automatic_enabled(VISITOR));
}

TEST_F(PhaseTipPrefsTest, ExplicitPathIsUsed) {
  fs::path other = _dir / "elsewhere.cfg";
  ASSERT_EQ(PhaseTipPrefs::set_automatic(false, VISITOR, other), ConfigFile::Error::Ok);
  EXPECT_FALSE(PhaseTipPrefs::automatic_enabled(VISITOR, other));
  EXPECT_TRUE(PhaseTipPrefs::automatic_enabled(VISITOR));
  EXPECT_FALSE(fs::exists(path()));
}

TEST_F(PhaseTipPrefsTest, DamagedFileIsKeptAsideNotOverwritten) {
  // The section header has no closing bracket, so the file does not parse even though it names the
  // right section.
  const std::string damaged = "[" + PhaseTipPrefs::section_for(PLAYER) + "\nthis is not a store";
  testing::write_text(path(), damaged);
  EXPECT_TRUE(PhaseTipPrefs::automatic_enabled(PLAYER));
  EXPECT_EQ(PhaseTipPrefs::visible_cards(_cards, PLAYER), _cards);

  ASSERT_EQ(PhaseTipPrefs::hide_cards(Json::array({_cards[0]}), PLAYER), ConfigFile::Error::Ok);
  EXPECT_EQ(ids_of(PhaseTipPrefs::visible_cards(_cards, PLAYER)),
            (std::vector<std::string>{"tip_b", "tip_c"}));
  // The damaged bytes survive beside the new file.
  bool found = false;
  for (const auto& entry : fs::directory_iterator(_dir.path())) {
    // rfind with position 0 matches only at the start of the name, which allows for anything added
    // after ".bad".
    if (entry.path().filename().string().rfind("phase_tips_hidden.cfg.bad", 0) == 0) {
      found = testing::read_text(entry.path()) == damaged;
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(PhaseTipPrefsTest, FailedSaveIsReportedAndChangesNothing) {
  // A file where the folder should be: nothing can be written below it.
  testing::write_text(_dir / "blocked", "x");
  fs::path inside = _dir / "blocked" / "phase_tips_hidden.cfg";
  // Both writers must return an error here, and the reads that follow must still give the defaults
  // rather than the values that could not be saved.
  EXPECT_NE(PhaseTipPrefs::set_automatic(false, VISITOR, inside), ConfigFile::Error::Ok);
  EXPECT_NE(PhaseTipPrefs::hide_cards(_cards, VISITOR, inside), ConfigFile::Error::Ok);
  EXPECT_TRUE(PhaseTipPrefs::automatic_enabled(VISITOR, inside));
  EXPECT_EQ(PhaseTipPrefs::visible_cards(_cards, VISITOR, inside), _cards);
  EXPECT_EQ(testing::read_text(_dir / "blocked"), "x");

  // A save leaves no temporary file behind.
  ASSERT_EQ(PhaseTipPrefs::set_automatic(false, VISITOR), ConfigFile::Error::Ok);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(_dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives no fixed order, so the names are sorted before the exact comparison.
  // Any third name, such as a leftover temporary file, fails it.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"blocked", "phase_tips_hidden.cfg"}));
}

TEST_F(PhaseTipPrefsTest, UnreadableFileIsMovedAsideBeforeSaving) {
  // A folder where the file should be cannot be read as a file.
  fs::create_directories(path() / "inner");
  // A file two levels down shows that the folder was moved with its contents, not emptied or
  // replaced.
  testing::write_text(path() / "inner" / "keep.txt", "x");
  EXPECT_TRUE(PhaseTipPrefs::automatic_enabled(VISITOR));
  ASSERT_EQ(PhaseTipPrefs::set_automatic(false, VISITOR), ConfigFile::Error::Ok);
  EXPECT_FALSE(PhaseTipPrefs::automatic_enabled(VISITOR));
  EXPECT_TRUE(fs::exists(_dir / "phase_tips_hidden.cfg.bad" / "inner" / "keep.txt"));
}

}  // namespace
}  // namespace velmor
