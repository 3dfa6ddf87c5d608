/*
 * Pins the mode table down value by value, then the access rules that work on the same ids.
 * ModeCatalog answers fixed questions about an id, such as its title and board key, while
 * ModeAccess::status combines the id with rules parsed from JSON and two flags about the player.
 * The two classes meet in their lists of modes, which must stay equal. is_open then reduces a
 * status to yes or no.
 */
#include "domain/mode_catalog.h"

#include <gtest/gtest.h>

#include "domain/mode_access.h"

namespace velmor {
namespace {

using Status = ModeAccess::Status;

TEST(ModeCatalogTable, IdsTitlesAndPerModeRules) {
  struct Row {
    const char* mode;
    const char* title;
    bool chapters, map_board, legacy_key;
    const char* suffix;
  };
  // Classic is the one row with an empty suffix; the others, unknown ids included, repeat their
  // title there. Matching is exact, so "Classic" with a capital is unknown, and so is an empty id.
  const Row rows[] = {
      {"classic", "Clássico", true, true, true, ""},
      {"oneshot", "OneShot", false, true, false, "OneShot"},
      {"delivery_window", "Janela de Entrega", false, true, false, "Janela de Entrega"},
      {"endless", "ENDLESS_TITLE", false, false, false, "ENDLESS_TITLE"},
      // Ids outside the catalogue take classic's title but none of its rules.
      {"economy", "Clássico", false, false, false, "Clássico"},
      {"", "Clássico", false, false, false, "Clássico"},
      {"Classic", "Clássico", false, false, false, "Clássico"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ModeCatalog::title_key(r.mode), r.title) << r.mode;
    EXPECT_EQ(ModeCatalog::uses_chapter_progress(r.mode), r.chapters) << r.mode;
    EXPECT_EQ(ModeCatalog::has_map_leaderboard(r.mode), r.map_board) << r.mode;
    EXPECT_EQ(ModeCatalog::uses_legacy_map_board_key(r.mode), r.legacy_key) << r.mode;
    EXPECT_EQ(ModeCatalog::map_board_suffix_key(r.mode), r.suffix) << r.mode;
  }
  // The outer parentheses keep the commas inside the braces from splitting the macro's arguments.
  // Arrays compare element by element, so the order of the modes is fixed too.
  EXPECT_EQ(ModeCatalog::ALL,
            (std::array<std::string_view, 4>{"classic", "oneshot", "delivery_window", "endless"}));
  EXPECT_EQ(ModeCatalog::MAP_MODES,
            (std::array<std::string_view, 3>{"classic", "oneshot", "delivery_window"}));
  EXPECT_EQ(ModeAccess::ALL, ModeCatalog::ALL);
  EXPECT_EQ(ModeAccess::MAP_MODES, ModeCatalog::MAP_MODES);
  EXPECT_EQ(ModeAccess::ENDLESS, "endless");
}

TEST(ModeCatalogBoardKey, LegacyKeyForClassicOnly) {
  const std::string id = "cidade_rua_das_janelas";
  // Classic keys carry no mode part; the others put the mode between "map:" and the id, which
  // gives one map a separate board per mode.
  EXPECT_EQ(ModeCatalog::map_board_key(id, "classic"), "map:cidade_rua_das_janelas");
  EXPECT_EQ(ModeCatalog::map_board_key(id, "oneshot"), "map:oneshot:cidade_rua_das_janelas");
  EXPECT_EQ(ModeCatalog::map_board_key(id, "delivery_window"),
            "map:delivery_window:cidade_rua_das_janelas");
  // An empty id is not refused: it leaves the bare prefix.
  EXPECT_EQ(ModeCatalog::map_board_key("", "classic"), "map:");
}

TEST(ModeAccessStatus, FirstMatchingRuleWins) {
  struct Case {
    const char* mode;
    const char* rules;
    bool account, developer;
    Status expected;
  };
  const char* both = R"({"oneshot": {"private": true, "suspended": true}})";
  const char* account = R"({"endless": {"requires_account": true}})";
  const char* all_three =
      R"({"classic": {"private": true, "suspended": true, "requires_account": true}})";
  // The rows fix the order of the checks: unknown mode, private, suspended, account. With both
  // flags set, an ordinary player gets HIDDEN, while a developer passes the private check and
  // still stops at SUSPENDED. Being a developer does not replace an account, and naming an unknown
  // id in the rules does not make it a mode.
  const Case cases[] = {
      {"economy", "{}", true, true, Status::HIDDEN},
      {"economy", R"({"economy": {}})", true, true, Status::HIDDEN},
      {"oneshot", both, false, false, Status::HIDDEN},
      {"oneshot", both, true, false, Status::HIDDEN},
      {"oneshot", both, false, true, Status::SUSPENDED},
      {"classic", both, false, false, Status::AVAILABLE},  // the rule names another mode
      {"endless", account, false, false, Status::ACCOUNT_REQUIRED},
      {"endless", account, false, true, Status::ACCOUNT_REQUIRED},
      {"endless", account, true, false, Status::AVAILABLE},
      {"classic", all_three, false, true, Status::SUSPENDED},
      {"classic", all_three, false, false, Status::HIDDEN},
      {"delivery_window", R"({"delivery_window": {"private": true}})", false, true,
       Status::AVAILABLE},
      // Flags that are not booleans count as absent; so does a rules value of the wrong shape.
      {"classic", R"({"classic": {"suspended": "yes", "private": 1}})", false, false,
       Status::AVAILABLE},
      {"classic", R"({"classic": true})", false, false, Status::AVAILABLE},
      {"classic", R"([{"classic": {"suspended": true}}])", false, false, Status::AVAILABLE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ModeAccess::status(c.mode, Json::parse(c.rules), c.account, c.developer), c.expected)
        << c.mode << " " << c.rules << " account=" << c.account << " dev=" << c.developer;
  }
}

TEST(ModeAccessStatus, EmptyRulesOpenEveryMode) {
  // Four modes with both values of each flag give 16 calls, so no default may depend on the mode
  // or the player.
  for (std::string_view mode : ModeAccess::ALL) {
    for (bool account : {false, true}) {
      for (bool developer : {false, true}) {
        Status s = ModeAccess::status(mode, Json::object(), account, developer);
        EXPECT_EQ(s, Status::AVAILABLE) << mode;
        EXPECT_TRUE(ModeAccess::is_open(s));
      }
    }
  }
  for (Status s : {Status::SUSPENDED, Status::ACCOUNT_REQUIRED, Status::HIDDEN}) {
    EXPECT_FALSE(ModeAccess::is_open(s));
  }
}

}  // namespace
}  // namespace velmor
