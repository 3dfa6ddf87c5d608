// The competition screens' rules decided without controls: the frame's margins and keyboard
// inset, the filter dialog's geometry, the demo board, the player card's numbers and dates, the
// account forms' checks, the legal pages' addresses and the boards page's values.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "presentation/competition/competition_demo.h"
#include "presentation/competition/competition_filter_dialog.h"
#include "presentation/competition/competition_form_checks.h"
#include "presentation/competition/competition_providers.h"
#include "presentation/competition/competition_ranking_page.h"
#include "presentation/competition/competition_screen_layout.h"
#include "presentation/competition/player_card_view.h"
#include "presentation/ui/localization.h"

namespace velmor {
namespace {

using Layout = CompetitionScreenLayout;
using Checks = CompetitionFormChecks;

// The keyboard height is given in window pixels and has to be scaled to the viewport before it can
// be used as an inset.
TEST(CompetitionScreenLayout, KeyboardInsetScalesToTheViewportAndStopsShortOfTheTop) {
  struct Case {
    float keyboard, viewport, top, window, inset;
  };
  // In the second row the scaled height is 760 × 400 / 800 + 6 = 386, so the cap of 326 applies.
  // In the last row the cap itself is 60 - 10 - 64 = -14, and the inset becomes 0 rather than
  // negative.
  const std::vector<Case> cases = {
      {300, 400, 10, 800, 156},  // ceil(300 × 400 / 800) + 6; the cap (326) does not bite
      {760, 400, 10, 800, 326},  // the cap: floor(400 − 10 − 64)
      {0, 400, 10, 800, 0},      // no keyboard
      {-5, 400, 10, 800, 0},    {300, 400, 10, 0, 0},  // no window height known
      {301, 400, 10, 800, 157},                        // 150.5 rounds up
      {300, 60, 10, 800, 0},                           // a viewport lower than the cap's room
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Layout::keyboard_inset(c.keyboard, c.viewport, c.top, c.window), c.inset)
        << c.keyboard << " " << c.viewport;
  }
}

TEST(CompetitionScreenLayout, SafeAreaMarginsAreTheInsetRoundedUpPlusFiveAtLeastTen) {
  // Traced: 24.2 rounds up to 25 and gives 30, 5.1 rounds up to 6 and gives 11, and 4.9 gives 5 +
  // 5 = 10, right at the minimum.
  const std::vector<std::pair<float, float>> margins = {{24.2f, 30}, {0, 10},    {4.9f, 10},
                                                        {5, 10},     {5.1f, 11}, {30, 35}};
  for (const auto& [inset, margin] : margins) EXPECT_EQ(Layout::edge_margin(inset), margin);

  // A 1080 × 2400 phone with a 96 px notch on top and 48 px of gesture bar, drawn on a
  // 432 × 960 canvas (0.4 units a pixel).
  SafeArea safe{0, 96, 1080, 2400 - 96 - 48};
  // The four results are left, top, right and bottom. The safe area starts at 96 and is 2256 high,
  // so it ends at 2352 and leaves 48 px below: 48 × 0.4 = 19.2.
  auto insets = Layout::safe_insets(true, {432, 960}, {1080, 2400}, safe);
  EXPECT_FLOAT_EQ(insets[0], 0);
  EXPECT_FLOAT_EQ(insets[1], 38.4f);
  EXPECT_FLOAT_EQ(insets[2], 0);
  EXPECT_FLOAT_EQ(insets[3], 19.2f);
  // 38.4 rounds up to 39, plus 5.
  EXPECT_EQ(Layout::edge_margin(insets[1]), 44);
  // Off Android, or with nothing known, there is no inset.
  EXPECT_EQ(Layout::safe_insets(false, {432, 960}, {1080, 2400}, safe)[1], 0);
  // With no window size there is no scale to work out, so the answer is 0 instead of a division by
  // zero.
  EXPECT_EQ(Layout::safe_insets(true, {432, 960}, {0, 0}, safe)[1], 0);
  EXPECT_EQ(Layout::safe_insets(true, {432, 960}, {1080, 2400}, SafeArea{})[1], 0);
}

// Pins the exact limits at which the layout changes; where it matters, the values on both sides of
// a limit are tested.
TEST(CompetitionScreenLayout, ColumnEntryColumnsAndNavigation) {
  // The first argument picks the narrower limit of 456 over 660. Below the limit the width is the
  // screen less 26 and less both side values: 390 - 26 = 364, and 390 - 26 - 20 - 30 = 314. A
  // screen of 20 would give -6 and is held at 0.
  EXPECT_EQ(Layout::column_width(true, {1280, 800}, 0, 0), 456);
  EXPECT_EQ(Layout::column_width(false, {1280, 800}, 0, 0), 660);
  EXPECT_EQ(Layout::column_width(false, {390, 844}, 0, 0), 364);
  EXPECT_EQ(Layout::column_width(false, {390, 844}, 20, 30), 314);
  EXPECT_EQ(Layout::column_width(false, {20, 844}, 0, 0), 0);
  // The entry page puts its form beside the alternatives on low landscape screens only.
  EXPECT_EQ(Layout::entry_columns({620, 549}), 2);
  // One unit less in width, or in the next line one more in height than the 549 above, is enough
  // to go back to one column.
  EXPECT_EQ(Layout::entry_columns({619, 400}), 1);
  EXPECT_EQ(Layout::entry_columns({900, 550}), 1);
  EXPECT_EQ(Layout::entry_columns({390, 844}), 1);
  // The navigation row: never on the entry page; hidden under a keyboard, and under a field
  // being edited on a screen lower than 260.
  EXPECT_FALSE(Layout::navigation_visible(true, 0, false, 800));
  EXPECT_TRUE(Layout::navigation_visible(false, 0, false, 800));
  EXPECT_FALSE(Layout::navigation_visible(false, 120, false, 800));
  EXPECT_TRUE(Layout::navigation_visible(false, 0, true, 260));
  // Height counts here only because a field is being edited; the next line shows the row on a
  // screen of 200 without one.
  EXPECT_FALSE(Layout::navigation_visible(false, 0, true, 259));
  EXPECT_TRUE(Layout::navigation_visible(false, 0, false, 200));
}

// The width and the number of columns are decided separately, so a dialog across a narrow screen
// can still have two columns.
TEST(CompetitionFilterDialog, GeometryFollowsTheViewport) {
  struct Case {
    glm::vec2 viewport;
    float center_x, width;
    int columns;
  };
  // A viewport at least 700 wide puts the dialog in its right half, centred at three quarters: 800
  // gives 600, and 400 - 24 = 376 wide. Below 700 it is centred and takes the full width less 24,
  // at most 386. Two columns need a width of 425 or more and a height below 515. In the last row
  // 20 - 24 is negative, so the width is 0.
  const std::vector<Case> cases = {
      {{800, 450}, 600, 376, 2},     // right half, short: two columns
      {{400, 800}, 200, 376, 1},     // across the screen
      {{700, 800}, 525, 326, 1},     // 700 wide is wide: half of it less 24
      {{699, 800}, 349.5f, 386, 1},  // 699 is not: the whole width, capped at 386
      {{1280, 800}, 960, 386, 1},   {{425, 514}, 212.5f, 386, 2},
      {{424, 514}, 212, 386, 1},     // too narrow for two columns
      {{425, 515}, 212.5f, 386, 1},  // not short
      {{20, 300}, 10, 0, 1},         // never a negative width
  };
  for (const Case& c : cases) {
    auto g = CompetitionFilterDialog::geometry(c.viewport);
    // The viewport is printed with each check, since the rows have no names.
    EXPECT_FLOAT_EQ(g.center_x, c.center_x) << c.viewport.x << "x" << c.viewport.y;
    EXPECT_FLOAT_EQ(g.width, c.width) << c.viewport.x << "x" << c.viewport.y;
    EXPECT_EQ(g.columns, c.columns) << c.viewport.x << "x" << c.viewport.y;
    EXPECT_FLOAT_EQ(g.center_y, c.viewport.y / 2);
  }
}

TEST(CompetitionFilterDialog, BoardsAreGroupedByModeThenChapterInOrderOfAppearance) {
  // The order is chosen to show that nothing is sorted: a oneshot board comes first, and the
  // classic chapter 2 comes before chapter 1. Some entries lack a name or a chapter to exercise
  // the fallbacks.
  Json boards = Json::array({
      {{"id", "map:oneshot:b"}, {"map_name", "B"}, {"chapter", 1}},
      {{"id", "map:a"}, {"name", "A · x"}, {"chapter", 2}},
      {{"id", "map:c"}, {"chapter", 1}},
      {{"id", "endless"}},  // not a map board
      {{"id", "map:oneshot:d"}, {"map_name", "D"}},
  });
  auto groups = CompetitionFilterDialog::groups(boards);
  // The size checks that stop the test protect the indexing below them.
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].id, "oneshot");
  ASSERT_EQ(groups[0].chapters.size(), 1u);  // "d" has no chapter: chapter 1
  EXPECT_EQ(groups[0].chapters[0].maps.size(), 2u);
  EXPECT_EQ(groups[1].id, "classic");
  ASSERT_EQ(groups[1].chapters.size(), 2u);
  // Chapter 2 is first because board "map:a" is met before "map:c".
  EXPECT_EQ(groups[1].chapters[0].number, 2);
  EXPECT_EQ(groups[1].chapters[0].maps[0].second, "A · x");  // no map name: the name
  EXPECT_EQ(groups[1].chapters[1].maps[0].second, "map:c");  // neither: the id
  // The part between the two colons names the group. A map board with a single colon is classic,
  // and both endless boards share one group.
  EXPECT_EQ(CompetitionFilterDialog::group_of("endless_continuous"), "endless");
  EXPECT_EQ(CompetitionFilterDialog::group_of("map:delivery_window:x"), "delivery_window");
  EXPECT_EQ(CompetitionFilterDialog::group_of("map:x"), "classic");
  // The metrics depend on the group: endless boards have no time or stars, and map boards have no
  // deliveries.
  EXPECT_EQ(CompetitionFilterDialog::metrics_for("endless"),
            (std::vector<std::string>{"score", "deliveries"}));
  EXPECT_EQ(CompetitionFilterDialog::metrics_for("map:x"),
            (std::vector<std::string>{"score", "time", "stars"}));
}

// The demo board has to pass for a server page, so the totals, the player's own row and the order
// by metric are all checked.
TEST(CompetitionDemo, RowsPerPeriodAndOrderByMetric) {
  struct Case {
    std::string period;
    size_t rows;
  };
  // An unknown period such as "x" behaves like "all".
  for (const Case& c : std::vector<Case>{{"all", 32}, {"week", 26}, {"month", 29}, {"x", 32}}) {
    // The page size of 100 is larger than any total here, so the entries of one page must equal
    // the total.
    Json page = CompetitionDemo::standings("map:a", "score", c.period, 100, 0);
    EXPECT_EQ(page["total"], c.rows) << c.period;
    EXPECT_EQ(page["entries"].size(), c.rows) << c.period;
    // The player's row is there in every period.
    EXPECT_EQ(page["me"]["display_name"], CompetitionDemo::NAMES[CompetitionDemo::PLAYER_INDEX]);
    EXPECT_GT(page["me"]["rank"].get<int>(), 0);
  }
  Json all = CompetitionDemo::standings("map:a", "time", "all", 32, 0);
  std::set<int64_t> scores;
  // Below any tick count a row can have, so the first row always passes the comparison.
  int64_t last_ticks = -1;
  for (const Json& row : all["entries"]) {
    EXPECT_GE(row["score"].get<int64_t>(), 532);
    EXPECT_LE(row["score"].get<int64_t>(), 1000);
    EXPECT_GE(row["stars"].get<int64_t>(), 2);
    EXPECT_LE(row["stars"].get<int64_t>(), 5);
    EXPECT_GE(row["ticks"].get<int64_t>(), last_ticks);  // fewest ticks first
    last_ticks = row["ticks"].get<int64_t>();
    // Demo rows carry no `profile_id`, unlike the rows a server page would have.
    EXPECT_FALSE(row.contains("profile_id"));
    scores.insert(row["score"].get<int64_t>());
  }
  // A set drops duplicates, so 32 entries mean that no two rows share a score. The strict
  // comparison in the next check relies on this.
  EXPECT_EQ(scores.size(), 32u);  // every row its own score
  // Deliveries are all 1 on a map board: the score decides.
  Json deliveries = CompetitionDemo::standings("map:a", "deliveries", "all", 32, 0);
  for (size_t i = 1; i < deliveries["entries"].size(); ++i) {
    // Strictly greater is right here: with distinct scores there are no ties left to break.
    EXPECT_GT(deliveries["entries"][i - 1]["score"], deliveries["entries"][i]["score"]);
  }
  // An endless board also reports a seed, and the page size of 20 now cuts the 32 rows.
  Json endless = CompetitionDemo::standings("endless", "score", "all", 20, 0);
  EXPECT_EQ(endless["seed"], 314159);
  EXPECT_EQ(endless["entries"].size(), 20u);
}

TEST(CompetitionDemo, PagesAreAFunctionOfTheirArguments) {
  // Two calls with the same arguments must be equal in full, so neither the clock nor a random
  // source may take part.
  EXPECT_EQ(CompetitionDemo::standings("map:a", "score", "week", 20, 20),
            CompetitionDemo::standings("map:a", "score", "week", 20, 20));
  // A week has 26 rows, so an offset of 20 leaves 6, and their ranks go on at 21 instead of
  // starting again.
  Json tail = CompetitionDemo::standings("map:a", "score", "week", 20, 20);
  EXPECT_EQ(tail["entries"].size(), 6u);
  EXPECT_EQ(tail["entries"][0]["rank"], 21);
  // The offset equals the total, so the page is empty. The total and the player's row do not
  // depend on the page and are still there.
  Json beyond = CompetitionDemo::standings("map:a", "score", "all", 20, 32);
  EXPECT_TRUE(beyond["entries"].empty());
  EXPECT_EQ(beyond["total"], 32);
  EXPECT_FALSE(beyond["me"].empty());
  // Boards whose hashes differ modulo 31 order the same names differently, and some board among
  // a handful does.
  Json first = CompetitionDemo::standings("map:a", "score", "all", 32, 0)["entries"];
  bool differs = false;
  // One board that differs is enough, because some of these may share a remainder with "map:a".
  for (const char* board : {"map:b", "map:c", "map:d", "map:e", "map:f"}) {
    differs =
        differs || CompetitionDemo::standings(board, "score", "all", 32, 0)["entries"] != first;
  }
  EXPECT_TRUE(differs);
}

// Reads a whole number from loose JSON and gives the fallback, 7 here, for whatever is not a
// usable number.
TEST(PlayerCardView, CountRule) {
  // Fractions are cut toward zero, so 4.9 gives 4 and -4.9 gives -4. The limit for fractional
  // types lies under the signed 64-bit maximum of about 9.22e18, since 9.1e18 already falls back.
  // Text and booleans are not converted.
  const std::vector<std::pair<Json, int64_t>> cases = {
      {{{"n", 12}}, 12},
      {{{"n", -3}}, -3},
      {{{"n", 4.9}}, 4},
      {{{"n", -4.9}}, -4},
      {{{"n", 9.0e18}}, 9000000000000000000},
      {{{"n", 9.1e18}}, 7},  // too large: the fallback
      {{{"n", "12"}}, 7},
      {{{"n", true}}, 7},
      {{{"n", nullptr}}, 7},
      {{{"n", 18446744073709551615u}}, 7},  // beyond a signed whole number
      {Json::object(), 7},
  };
  for (const auto& [record, value] : cases) {
    EXPECT_EQ(PlayerCardView::count(record, "n", 7), value) << record.dump();
  }
}

// Private times are shown to the minute in UTC and public ones as a day. English puts the year
// first; the other locales tested here put the day first.
TEST(PlayerCardView, LastLoginDatesAndDays) {
  // One second after the epoch shows as 00:00, because seconds are dropped.
  EXPECT_EQ(PlayerCardView::private_last_login(1, "pt_BR"), "01/01/1970 00:00 UTC");
  EXPECT_EQ(PlayerCardView::private_last_login(1, "en"), "1970-01-01 00:00 UTC");
  // 1767225600 is the start of 1 January 2026 in UTC, and 13 hours and 7 minutes are added to it.
  EXPECT_EQ(PlayerCardView::private_last_login(1767225600 + 3600 * 13 + 60 * 7, "fr_FR"),
            "01/01/2026 13:07 UTC");
  EXPECT_EQ(PlayerCardView::private_last_login(253402300799, "en"), "9999-12-31 23:59 UTC");
  // Zero and negative times give an empty text, and so does the first second of the year 10000,
  // one past the last value accepted above.
  for (int64_t out_of_range : {int64_t{0}, int64_t{-1}, int64_t{253402300800}}) {
    EXPECT_EQ(PlayerCardView::private_last_login(out_of_range, "en"), "") << out_of_range;
  }
  // The form is strict: four, two and two digits with dashes between them. "+026" has the right
  // length, yet a sign does not count as a digit. Month and day are checked only against their own
  // ranges, so 31 February is displayed.
  const std::vector<std::pair<std::string, std::string>> days = {
      {"2026-12-07", "07/12/2026"}, {"2026-02-31", "31/02/2026"},  // days are only 1..31
      {"2026-13-01", ""},           {"2026-1-01", ""},
      {"+026-01-01", ""},           {"0000-01-01", ""},
      {"2026-00-10", ""},           {"2026-01-32", ""},
      {"2026/01/01", ""},           {"", ""}};
  for (const auto& [day, shown] : days) {
    EXPECT_EQ(PlayerCardView::display_day(day, "es_ES"), shown) << day;
  }
  EXPECT_EQ(PlayerCardView::display_day("2026-12-07", "en"), "2026-12-07");
  // The public day hides only when the card says so.
  Json card = {{"last_login_day", "2026-03-04"}};
  EXPECT_EQ(PlayerCardView::public_last_login(card, "pt_BR"), "04/03/2026");
  // The setting may sit inside `privacy` or at the top level of the card. This is the nested form.
  card["privacy"] = {{"show_last_login", false}};
  EXPECT_EQ(PlayerCardView::public_last_login(card, "pt_BR"), "");
  card["show_last_login"] = true;  // the top level wins
  EXPECT_EQ(PlayerCardView::public_last_login(card, "pt_BR"), "04/03/2026");
}

// Covers the two decisions made before a card is drawn: whether it may be shown, and which
// campaign numbers go on it.
TEST(PlayerCardView, RestrictionAndCampaignNumbers) {
  EXPECT_FALSE(PlayerCardView::restricted(Json::object()));
  EXPECT_TRUE(PlayerCardView::restricted({{"restricted", true}}));
  EXPECT_TRUE(PlayerCardView::restricted({{"private", true}}));
  EXPECT_TRUE(PlayerCardView::restricted({{"privacy", {{"public_profile", false}}}}));
  // A `public_profile` at the top level wins over the one inside `privacy`, the same order as for
  // the last login.
  EXPECT_FALSE(PlayerCardView::restricted(
      {{"privacy", {{"public_profile", false}}}, {"public_profile", true}}));

  struct Case {
    Json progress;
    int64_t percent, completed, total;
  };
  // `completed` is held between 0 and the total, so 20 of 12 becomes 12. Without a percent it is
  // worked out: 5 of 12 is 41.67, shown as 42. A percent in the record is used instead, limited to
  // 100. A total of 0 or less gives all zeros, with no division.
  const std::vector<Case> cases = {
      {{{"total", 12}, {"completed", 20}}, 100, 12, 12},
      {{{"total", 0}}, 0, 0, 0},
      {{{"total", 12}, {"completed", 5}}, 42, 5, 12},
      {{{"total", 8}, {"completed", 1}}, 13, 1, 8},  // 12.5 rounds half away from zero
      {{{"total", 12}, {"completed", 5}, {"percent", 150}}, 100, 5, 12},
      {{{"total", -4}, {"completed", 3}}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto numbers = PlayerCardView::campaign({{"progress", c.progress}});
    // Stops the test on a missing result, since the next lines read through it.
    ASSERT_TRUE(numbers) << c.progress.dump();
    EXPECT_EQ(numbers->percent, c.percent) << c.progress.dump();
    EXPECT_EQ(numbers->completed, c.completed) << c.progress.dump();
    EXPECT_EQ(numbers->total, c.total) << c.progress.dump();
  }
  // No numbers at all differ from numbers that are zero: a record marked unavailable, or an empty
  // one, gives nothing even when a total is present.
  EXPECT_FALSE(PlayerCardView::campaign({{"progress", {{"available", false}, {"total", 3}}}}));
  EXPECT_FALSE(PlayerCardView::campaign({{"progress", Json::object()}}));
  // The first key present is the one used, even when it is not a record.
  EXPECT_FALSE(PlayerCardView::campaign({{"progress", 3}, {"campaign", {{"total", 2}}}}));
  // A total by itself is enough for a result.
  EXPECT_TRUE(PlayerCardView::campaign({{"campaign", {{"total", 2}}}}));
}

TEST(PlayerCardView, BoardNames) {
  // The locale is global, so it is set here instead of relying on what an earlier test left.
  Localization::apply("pt_BR");
  // Knows one map and returns other ids unchanged. Passing null for it makes the id itself the
  // name.
  auto names = [](const std::string& id) { return id == "m1" ? "Mapa Um" : id; };
  // The expected suffix goes through the same text lookup, so the check does not depend on the
  // wording of the translation.
  EXPECT_EQ(PlayerCardView::board_name("map:oneshot:m1", nullptr),
            "m1 · " + Localization::text("OneShot"));
  // An unknown mode is dropped from the name instead of being shown raw.
  EXPECT_EQ(PlayerCardView::board_name("map:odd:m1", nullptr), "m1");
  EXPECT_EQ(PlayerCardView::board_name("map:m1", nullptr), "m1");
  EXPECT_EQ(PlayerCardView::board_name("map:window:m1", names),
            "Mapa Um · " + Localization::text("Janela de Entrega"));
  // Classic written out in the id gets its suffix, while the short form "map:m1" above has none.
  EXPECT_EQ(PlayerCardView::board_name("map:classic:m1", names),
            "Mapa Um · " + Localization::text("Clássico"));
  EXPECT_EQ(PlayerCardView::board_name("endless", nullptr), Localization::text("ENDLESS_TITLE"));
  // An id that is neither a map nor an endless board is returned as it is.
  EXPECT_EQ(PlayerCardView::board_name("weird", names), "weird");
}

TEST(CompetitionFormChecks, EmailPattern) {
  // Builds an address of exactly 254 characters. The third label has 254 - 64 - 1 - 63 - 1 - 63 -
  // 1 - 3 = 58 letters, so no part passes its own limit of 64 for the local part or 63 for a
  // label.
  std::string local(64, 'a');
  std::string long_domain = std::string(63, 'b') + "." + std::string(63, 'c') + "." +
                            std::string(254 - 64 - 1 - 63 - 1 - 63 - 1 - 3, 'd') + ".br";
  std::string exactly_254 = local + "@" + long_domain;
  // Guards the sum above: if it were off by one, the two cases at the limit would test something
  // else.
  ASSERT_EQ(exactly_254.size(), 254u);
  // The 255-character case just lengthens the last label, so the shape is still right and the
  // length alone refuses it. An underscore is accepted before the @ but not in the domain, and
  // letters outside ASCII are refused. Blank input is reported as missing, not as badly formed.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ana@example.com", ""},
      {"  ana@example.com  ", ""},  // trimmed before the check
      {"a.b+c_d~e'f`g{h}|i/j=k?l^m!n#o$p%q&r*s-t@sub-1.example.com.br", ""},
      {exactly_254, ""},
      {exactly_254 + "x", "COMP_AUTH_EMAIL_FORMAT"},
      {"", "COMP_AUTH_EMAIL_REQUIRED"},
      {"   ", "COMP_AUTH_EMAIL_REQUIRED"},
      {"ana@example", "COMP_AUTH_EMAIL_FORMAT"},  // one label
      {"ana@@example.com", "COMP_AUTH_EMAIL_FORMAT"},
      {"ana@exa@mple.com", "COMP_AUTH_EMAIL_FORMAT"},
      {"@example.com", "COMP_AUTH_EMAIL_FORMAT"},
      {"ana@example..com", "COMP_AUTH_EMAIL_FORMAT"},
      {"ana@.example.com", "COMP_AUTH_EMAIL_FORMAT"},
      {"ana@example.com.", "COMP_AUTH_EMAIL_FORMAT"},
      {"an a@example.com", "COMP_AUTH_EMAIL_FORMAT"},
      {"ana@exam_ple.com", "COMP_AUTH_EMAIL_FORMAT"},
      {"anã@example.com", "COMP_AUTH_EMAIL_FORMAT"},
  };
  for (const auto& [email, problem] : cases) {
    EXPECT_EQ(Checks::email_problem(email), problem) << email;
  }
}

// One notice and one field to focus come back, not a list, so the order of the checks decides what
// the player sees first.
TEST(CompetitionFormChecks, SignFormStopsAtTheFirstProblemInOrder) {
  // Returns a fresh, valid sign-up form each time. The `has_` flags say which fields the form
  // shows; the spaces around the values show which of them are trimmed.
  auto signup = [] {
    Checks::SignForm f;
    f.signup = true;
    f.registration = "open";
    f.email = " ana@example.com ";
    f.has_nickname = true;
    f.nickname = " Ana ";
    f.has_password = true;
    f.password = " segredo1 ";
    f.has_confirmation = true;
    f.confirmation = " segredo1 ";
    f.has_terms = true;
    f.terms_ticked = true;
    f.terms_version = "2026-01";
    return f;
  };
  struct Case {
    std::string name;
    std::function<void(Checks::SignForm&)> change;
    std::string notice, focus;
  };
  // The order is e-mail, nickname, terms, password, confirmation. Seven "ç" are 14 bytes in UTF-8
  // but still 7 characters, so counting bytes would wrongly accept them. The confirmation
  // "segredo1" fails because the password keeps its spaces.
  const std::vector<Case> cases = {
      {"everything wrong: the e-mail first",
       [](Checks::SignForm& f) {
         f.email = "x";
         f.nickname = "A";
         f.terms_ticked = false;
         f.password = "";
       },
       "COMP_AUTH_EMAIL_FORMAT", "email"},
      {"then the nickname",
       [](Checks::SignForm& f) {
         // Two spaces do not help: trimmed, the nickname has one character.
         f.nickname = " A ";
         f.terms_ticked = false;
       },
       "COMP_AUTH_NAME_FORMAT", "nickname"},
      {"then the terms",
       [](Checks::SignForm& f) {
         f.terms_ticked = false;
         // The password is too short as well, which shows that the terms are checked before it.
         f.password = "short";
       },
       "COMP_TERMS_REQUIRED", "terms"},
      {"a sign-up password of 7 characters",
       [](Checks::SignForm& f) { f.password = f.confirmation = "1234567"; },
       "COMP_AUTH_NEW_PASSWORD", "password"},
      {"characters, not bytes",
       [](Checks::SignForm& f) { f.password = f.confirmation = "ççççççç"; },
       "COMP_AUTH_NEW_PASSWORD", "password"},
      {"then the confirmation", [](Checks::SignForm& f) { f.confirmation = "segredo1"; },
       "COMP_PASSWORD_MISMATCH", "confirmation"},
      {"a sign-in takes any password",
       [](Checks::SignForm& f) {
         f.signup = false;
         // The fields that a sign-in form does not show are switched off together, so their checks
         // do not run.
         f.has_nickname = f.has_confirmation = f.has_terms = false;
         f.password = "x";
       },
       "", ""},
      {"but not an empty one",
       [](Checks::SignForm& f) {
         f.signup = false;
         f.has_nickname = f.has_confirmation = f.has_terms = false;
         f.password = "";
       },
       "COMP_AUTH_PASSWORD_REQUIRED", "password"},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so one change cannot leak into the next.
    Checks::SignForm form = signup();
    c.change(form);
    auto result = Checks::sign_form(form);
    EXPECT_EQ(result.notice, c.notice) << c.name;
    EXPECT_EQ(result.focus, c.focus) << c.name;
  }
  auto ok = Checks::sign_form(signup());
  ASSERT_TRUE(ok.ok());
  // The address and the nickname are trimmed, but the password must not be, or the player could
  // not sign in with what was typed. `terms_accepted` carries the version agreed to, not a yes or
  // no.
  EXPECT_EQ(ok.request, (Json{{"email", "ana@example.com"},
                              {"display_name", "Ana"},
                              {"password", " segredo1 "},  // exactly as typed
                              {"terms_accepted", "2026-01"}}));
  // Sign-up by e-mail first: nickname and address, and the short code format when offered.
  Checks::SignForm email_first;
  // Fields left at their defaults are absent from the form, so no password or terms are asked for
  // and none are sent.
  email_first.signup = true;
  email_first.registration = "email";
  email_first.email = "ana@example.com";
  email_first.has_nickname = true;
  email_first.nickname = "Ana";
  email_first.email_code_length = 6;
  EXPECT_EQ(
      Checks::sign_form(email_first).request,
      (Json{{"email", "ana@example.com"}, {"display_name", "Ana"}, {"code_format", "short"}}));
  // A length of 0 means that short codes are not offered, and the key is then left out of the
  // request.
  email_first.email_code_length = 0;
  EXPECT_FALSE(Checks::sign_form(email_first).request.contains("code_format"));
}

// Short codes need the address beside them to be matched, so the form decides from the code's
// length whether to send it.
TEST(CompetitionFormChecks, CodeFormWithAndWithoutShortCodes) {
  // Starts from a valid form in the verify stage, with a password that matches its confirmation.
  auto form = [](bool short_codes, const std::string& code) {
    Checks::CodeForm f;
    f.stage = "verify";
    f.short_codes = short_codes;
    f.email = "ana@example.com";
    f.code = code;
    f.password = f.confirmation = "segredo12";
    return f;
  };
  std::string long_code(43, 'k');
  // Short codes: six characters in capitals with the address; 43 exactly as typed without it.
  EXPECT_EQ(Checks::code_form(form(true, " abc1ef ")).request,
            (Json{{"code", "ABC1EF"}, {"email", "ana@example.com"}, {"password", "segredo12"}}));
  // The long code goes out without the address even though the form has one, and its small letters
  // are kept.
  EXPECT_EQ(Checks::code_form(form(true, long_code)).request,
            (Json{{"code", long_code}, {"password", "segredo12"}}));
  // Seven characters fit neither length, 6 or 43.
  EXPECT_EQ(Checks::code_form(form(true, "abcdefg")).notice, "COMP_CODE_INVALID");
  EXPECT_EQ(Checks::code_form(form(true, "  ")).notice, "COMP_CODE_INVALID");
  // Without short codes any code passes unchanged, never with an address.
  EXPECT_EQ(Checks::code_form(form(false, "xYz")).request,
            (Json{{"code", "xYz"}, {"password", "segredo12"}}));
  // The order: code, terms, e-mail, password, confirmation.
  Checks::CodeForm f = form(true, "abcdef");
  // From here the same form starts with several problems and loses one at a time, so each notice
  // shows which check comes next.
  f.has_terms = true;
  f.terms_version = "v2";
  f.email = "";
  f.password = "x";
  EXPECT_EQ(Checks::code_form(f).notice, "COMP_TERMS_REQUIRED");
  f.terms_ticked = true;
  EXPECT_EQ(Checks::code_form(f).notice, "COMP_AUTH_EMAIL_REQUIRED");
  f.email = "ana@example.com";
  EXPECT_EQ(Checks::code_form(f).notice, "COMP_AUTH_NEW_PASSWORD");
  f.password = "segredo12";
  // Both are long enough, so the difference between them is the problem that is left.
  f.confirmation = "segredo13";
  EXPECT_EQ(Checks::code_form(f).notice, "COMP_PASSWORD_MISMATCH");
  f.confirmation = "segredo12";
  EXPECT_EQ(Checks::code_form(f).request["terms_accepted"], "v2");
  // The reset stage never asks for the terms.
  f.stage = "reset";
  f.terms_ticked = false;
  // `has_terms` is still set and the box is not ticked, so the stage alone lifts the check.
  EXPECT_TRUE(Checks::code_form(f).ok());
}

TEST(CompetitionProviders, LegalPageAddresses) {
  struct Case {
    std::string document, locale, page;
  };
  // Any Portuguese locale, with or without a region, gets the Portuguese page, and the other
  // locales tested get the English one.
  const std::vector<Case> cases = {
      {"terms", "pt_BR", "velmor/termos.html"},
      {"privacy", "pt_BR", "velmor/privacidade.html"},
      {"deletion", "pt", "velmor/excluir-conta.html"},
      {"terms", "es", "en/velmor/terms.html"},
      {"privacy", "fr_FR", "en/velmor/privacy.html"},
      {"deletion", "en", "en/velmor/delete-account.html"},
  };
  for (const Case& c : cases) {
    std::string url = CompetitionProviders::legal_url(c.document, c.locale);
    EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    EXPECT_EQ(url.substr(url.find('/', 8) + 1), c.page) << c.document << " " << c.locale;
  }
  // An unknown document gives an empty address rather than a guess.
  EXPECT_EQ(CompetitionProviders::legal_url("cookies", "pt_BR"), "");
}

TEST(CompetitionRankingPage, ValuesAndPaging) {
  // A tick is 0.12 s: 37 × 0.12 = 4.44 and 100 × 0.12 = 12.00, always with two decimals.
  EXPECT_EQ(CompetitionRankingPage::metric_value({{"ticks", 37}}, "time"), "4.44 s");
  EXPECT_EQ(CompetitionRankingPage::metric_value({{"ticks", 100}}, "time"), "12.00 s");
  // A missing time is a dash, since 0.00 s would look like the best time possible. Missing stars,
  // two lines below, are simply 0.
  EXPECT_EQ(CompetitionRankingPage::metric_value(Json::object(), "time"), "\u2014");
  // A whole number that arrives as a fraction is shown without its decimals.
  EXPECT_EQ(CompetitionRankingPage::metric_value({{"score", 12.0}}, "score"), "12");
  EXPECT_EQ(CompetitionRankingPage::metric_value(Json::object(), "stars"), "0");
  // Gives the offset of the page that holds a rank, with 20 rows a page: rank 41 is at index 40,
  // so the offset is 40. Rank 20 is the last of the first page, and 21 opens the next.
  EXPECT_EQ(CompetitionRankingPage::page_of(41), 40);
  EXPECT_EQ(CompetitionRankingPage::page_of(20), 0);
  EXPECT_EQ(CompetitionRankingPage::page_of(21), 20);
  // An offset of 0 covers ranks 1 to 20, and an offset of 20 covers 21 to 40. Rank 20 is therefore
  // on the first page and off the second.
  EXPECT_FALSE(CompetitionRankingPage::rank_off_page(20, 0));
  EXPECT_TRUE(CompetitionRankingPage::rank_off_page(21, 0));
  EXPECT_TRUE(CompetitionRankingPage::rank_off_page(41, 0));
  EXPECT_TRUE(CompetitionRankingPage::rank_off_page(20, 20));
  EXPECT_FALSE(CompetitionRankingPage::rank_off_page(0, 20));  // no rank: no button
  // The second argument tells an endless board from a map, which break ties by different rules.
  EXPECT_EQ(CompetitionRankingPage::tie_key("score", false), "COMP_TIE_MAP");
  EXPECT_EQ(CompetitionRankingPage::tie_key("score", true), "COMP_TIE_ENDLESS");
  // Unknown names fall back to points and to the whole period, so a caption is never empty.
  EXPECT_EQ(CompetitionRankingPage::metric_key("odd"), "COMP_POINTS");
  EXPECT_EQ(CompetitionRankingPage::period_key("odd"), "COMP_ALL");
}

}  // namespace
}  // namespace velmor
