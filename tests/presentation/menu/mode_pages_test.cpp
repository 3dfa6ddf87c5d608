/*
 * Checks the view models behind the mode screen and the endless pages without drawing anything.
 * Mode cards are built from a status callback; endless pages are built from a page name, a server
 * answer in JSON, a past route and a loading flag. The tests compare the resulting ids, captions,
 * actions and routes, which is what a press would pass on. Two helpers build the server answers,
 * and the pt_BR tables of the fixture make the date texts predictable.
 */
#include <gtest/gtest.h>

#include "menu_tables.h"
#include "presentation/menu/endless_route_pages.h"
#include "presentation/menu/menu_cards.h"

namespace velmor {
namespace {

using Status = ModeAccess::Status;

class ModePagesTest : public testing::MenuTablesTest {};

// Four modes go in and three cards come out: the hidden one gets no card, while the suspended one
// and the one needing an account stay visible but dimmed and unpressable.
TEST_F(ModePagesTest, ModeCardsFollowTheirStatus) {
  const std::map<std::string, Status> statuses = {{"classic", Status::AVAILABLE},
                                                  {"oneshot", Status::SUSPENDED},
                                                  {"delivery_window", Status::ACCOUNT_REQUIRED},
                                                  {"endless", Status::HIDDEN}};
  ModeScreenModel model =
      mode_screen_model([&](const std::string& mode) { return statuses.at(mode); });
  // This has to stop the test on a mismatch, because the loop below indexes three cards.
  ASSERT_EQ(model.cards.size(), 3u);
  const struct {
    const char* id;
    const char* eyebrow;
    bool available, arrow, dimmed;
  } expected[] = {
      {"classic", "MODE_CAMPAIGN", true, true, false},
      {"oneshot", "MODE_SUSPENDED", false, false, true},
      {"delivery_window", "MODE_ACCOUNT_REQUIRED", false, false, true},
  };
  for (size_t i = 0; i < 3; ++i) {
    const ModeCardView& card = model.cards[i];
    SCOPED_TRACE(card.id);
    EXPECT_EQ(card.id, expected[i].id);
    EXPECT_EQ(card.eyebrow, expected[i].eyebrow);
    EXPECT_EQ(card.available(), expected[i].available);
    EXPECT_EQ(card.pressable, expected[i].available);
    EXPECT_EQ(card.shows_arrow(), expected[i].arrow);
    EXPECT_EQ(card.dimmed(), expected[i].dimmed);
    EXPECT_FALSE(card.shows_lock());
  }
  EXPECT_EQ(model.cards[0].title, ShownText::key("Clássico"));
  EXPECT_EQ(model.cards[0].picture(), "assets/brand/campaign_cards/cidade_rua_das_janelas.webp");
  // Two columns start at exactly 670 px; one pixel less falls back to a single column.
  EXPECT_EQ(model.columns(670), 2);
  EXPECT_EQ(model.columns(669), 1);
}

TEST_F(ModePagesTest, EveryModeHiddenLeavesTheEmptyLineAndTheTeaser) {
  ModeScreenModel model = mode_screen_model([](const std::string&) { return Status::HIDDEN; });
  EXPECT_TRUE(model.none());
  // With no mode cards the grid stays at one column even at a width that would otherwise fit two.
  EXPECT_EQ(model.columns(1280), 1);
  const ModeCardView& teaser = model.teaser;
  EXPECT_EQ(teaser.id, "community");
  EXPECT_FALSE(teaser.pressable);
  EXPECT_FALSE(teaser.focusable());
  EXPECT_TRUE(teaser.shows_lock());
  EXPECT_FALSE(teaser.shows_arrow());
  EXPECT_EQ(teaser.eyebrow, "MODE_COMING_SOON");
  // The spoken description joins the translated eyebrow and description with a full stop, so it
  // depends on both entries of the pt_BR table.
  EXPECT_EQ(teaser.accessible_description(), "Em breve. Mapas da comunidade");

  // Unset provider: every mode has a card, the teaser stays last and disabled.
  ModeScreenModel all = mode_screen_model({});
  EXPECT_EQ(all.cards.size(), 4u);
  EXPECT_FALSE(all.teaser.pressable);
}

// The width a picture needs differs by card: the campaign card shows its picture from 365 px, the
// ranking card from 345 px. For subtitles at 499 px the second argument alone decides.
TEST_F(ModePagesTest, PicturesNeedRoom) {
  ModeCardView diorama = mode_screen_model({}).cards[0];
  ModeCardView ranking = mode_card_view(EndlessRoutePages::ENDLESS_CARDS[2], Status::AVAILABLE);
  EXPECT_EQ(ranking.picture(), "assets/ui/endless_ranking_card.svg");
  EXPECT_FALSE(diorama.shows_picture(364));
  EXPECT_TRUE(diorama.shows_picture(365));
  EXPECT_FALSE(ranking.shows_picture(344));
  EXPECT_TRUE(ranking.shows_picture(345));
  EXPECT_FALSE(MenuCards::shows_subtitle(499, false));
  EXPECT_TRUE(MenuCards::shows_subtitle(499, true));
}

TEST_F(ModePagesTest, WeekDatesAreThoseOfUtcMinusThree) {
  // 03:00 UTC Monday 1 June 2026 to 03:00 UTC Monday 8 June 2026.
  const int64_t start = 1780282800;
  Json week = {{"id", "w23"}, {"starts_at", start}, {"ends_at", start + 7 * 86400}};
  // The five numbers are start day, start month, end day, end month and end year. The end is
  // exclusive: 03:00 UTC on 8 June is midnight at UTC-3, yet the last day shown is the 7th.
  EXPECT_EQ(EndlessRoutePages::week_dates(week), (std::array<int64_t, 5>{1, 6, 7, 6, 2026}));
  EXPECT_EQ(EndlessRoutePages::date_range(week), "01/06 a 07/06/2026");
  // One second after 03:00 the end day is the 8th; a start before 03:00 UTC is the day before.
  week["ends_at"] = start + 7 * 86400 + 1;
  week["starts_at"] = start - 1;
  EXPECT_EQ(EndlessRoutePages::week_dates(week), (std::array<int64_t, 5>{31, 5, 8, 6, 2026}));
  // Across a year's end, missing values count as 0 (the epoch, shifted).
  Json new_year = {{"starts_at", 1798513200}, {"ends_at", 1799118000}};  // 2026-12-29 03:00 UTC
  EXPECT_EQ(EndlessRoutePages::week_dates(new_year), (std::array<int64_t, 5>{29, 12, 4, 1, 2027}));
  // Both times become 0, which is 21:00 on 31 December 1969 at UTC-3, so start and end fall on the
  // same day.
  EXPECT_EQ(EndlessRoutePages::week_dates(Json::object()),
            (std::array<int64_t, 5>{31, 12, 31, 12, 1969}));
  Localization::apply("en");
  // The week still holds the shifted times set above, hence 31 May and 8 June; the language
  // changes the joining word, not the dates.
  EXPECT_EQ(EndlessRoutePages::date_range(week), "31/05 to 08/06/2026");
}

// A route always lasts seven days from its start, which the expected date texts rely on.
Json route(const std::string& id, int64_t start) {
  return {{"id", id}, {"seed", 7}, {"starts_at", start}, {"ends_at", start + 7 * 86400}};
}

// The number of history rows is separate from the total, so a caller can describe one page of a
// longer archive. The rows share the same dates and differ by id, w0, w1 and so on, while the
// current route is called "now".
Json archive_answer(int64_t offset, int64_t total, int count) {
  Json history = Json::array();
  for (int i = 0; i < count; ++i) history.push_back(route("w" + std::to_string(i), 1780282800));
  return {{"current", route("now", 1780282800)},
          {"history", history},
          {"total", total},
          {"offset", offset},
          {"now", 1780300000}};
}

// Thirty weeks in pages of 12 start at offsets 0, 12 and 24. At 12 the newer button leads to 0 and
// the older one to 24; at 24 the six remaining rows reach 30, so there is no older button.
TEST_F(ModePagesTest, ArchivePagesOfThirty) {
  const struct {
    int64_t offset;
    int count;
    std::vector<std::pair<std::string, int64_t>> buttons;
  } cases[] = {
      {0, 12, {{"ENDLESS_WEEKLY_OLDER", 12}}},
      {12, 12, {{"ENDLESS_WEEKLY_NEWER", 0}, {"ENDLESS_WEEKLY_OLDER", 24}}},
      {24, 6, {{"ENDLESS_WEEKLY_NEWER", 12}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    EndlessPage page = endless_page("archive", archive_answer(c.offset, 30, c.count), {}, false);
    EXPECT_EQ(page.title, "ENDLESS_WEEKLY_ARCHIVE");
    EXPECT_EQ(page.subtitle, ShownText::key("ENDLESS_WEEKLY_ARCHIVE_DESC"));
    ASSERT_EQ(page.cards.size(), static_cast<size_t>(c.count));
    // The card id carries a "past_" prefix, but the route handed on keeps the server's own id.
    EXPECT_EQ(page.cards[0].card.id, "past_w0");
    EXPECT_EQ(page.cards[0].card.title, ShownText::as_is("01/06 a 07/06/2026"));
    EXPECT_EQ(page.cards[0].action, "past");
    EXPECT_EQ(page.cards[0].route["id"], "w0");
    ASSERT_EQ(page.paging.size(), c.buttons.size());
    for (size_t i = 0; i < c.buttons.size(); ++i) {
      EXPECT_EQ(page.paging[i].caption, c.buttons[i].first);
      EXPECT_EQ(page.paging[i].action, "archive_page");
      EXPECT_EQ(page.paging[i].route, (Json{{"offset", c.buttons[i].second}}));
    }
    EXPECT_TRUE(page.state_key.empty());
  }
}

// The three cases differ in two inputs: an empty object with the loading flag set means loading,
// an answer with zero weeks means an empty archive, and an empty object without the flag means an
// error. Retry is offered for the error alone.
TEST_F(ModePagesTest, ArchiveWithoutWeeksTellsLoadingEmptyOrError) {
  EndlessPage loading = endless_page("archive", Json::object(), {}, true);
  EXPECT_EQ(loading.state_key, "ENDLESS_WEEKLY_LOADING");
  EXPECT_EQ(loading.subtitle, ShownText::key("ENDLESS_WEEKLY_LOADING"));
  EXPECT_FALSE(loading.retry);

  EndlessPage none = endless_page("archive", archive_answer(0, 0, 0), {}, false);
  EXPECT_EQ(none.state_key, "ENDLESS_WEEKLY_ARCHIVE_EMPTY");
  EXPECT_FALSE(none.retry);
  EXPECT_EQ(none.columns(1280), 1);

  EndlessPage failed = endless_page("archive", Json::object(), {}, false);
  EXPECT_EQ(failed.state_key, "ENDLESS_WEEKLY_ARCHIVE_ERROR");
  EXPECT_EQ(failed.subtitle, ShownText::key("ENDLESS_WEEKLY_UNAVAILABLE"));
  // Stops the test here because the next lines dereference the optional retry button.
  ASSERT_TRUE(failed.retry);
  EXPECT_EQ(failed.retry->caption, "COMP_RETRY_BOARD");
  // Retrying asks for the first page, as a failed answer holds no offset to return to.
  EXPECT_EQ(failed.retry->route, (Json{{"offset", 0}}));
  EXPECT_TRUE(failed.cards.empty());
}

TEST_F(ModePagesTest, HubStates) {
  // Reduces a page to its card ids and eyebrows in order, so one comparison covers the number of
  // cards, their order and their labels.
  auto ids_and_eyebrows = [](const EndlessPage& page) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& c : page.cards) out.emplace_back(c.card.id, c.card.eyebrow);
    return out;
  };
  const std::vector<std::pair<std::string, std::string>> regular_eyebrows = {
      {"regular", "MODE_ENDLESS"},
      {"continuous", "MODE_ENDLESS"},
      {"ranking", "ENDLESS_WEEKLY_COMPETE"},
      {"archive", "ENDLESS_WEEKLY_HISTORY"}};

  // Loading: four cards that keep their look but cannot be pressed.
  EndlessPage loading = endless_page("hub", Json::object(), {}, true);
  EXPECT_EQ(loading.title, "ENDLESS_TITLE");
  EXPECT_EQ(loading.subtitle, ShownText::key("ENDLESS_WEEKLY_LOADING"));
  EXPECT_EQ(ids_and_eyebrows(loading), regular_eyebrows);
  // A loading card is not pressable but keeps its arrow and full brightness, unlike a suspended
  // mode card, which loses both.
  for (const auto& c : loading.cards) {
    EXPECT_FALSE(c.card.pressable);
    EXPECT_TRUE(c.card.shows_arrow());
    EXPECT_FALSE(c.card.dimmed());
  }

  // Unreachable server: practice runs on an empty route.
  EndlessPage offline = endless_page("hub", Json::object(), {}, false);
  EXPECT_EQ(offline.subtitle, ShownText::key("ENDLESS_WEEKLY_UNAVAILABLE"));
  EXPECT_EQ(offline.cards[0].card.eyebrow, "ENDLESS_WEEKLY_PRACTICE");
  EXPECT_EQ(offline.cards[1].card.eyebrow, "ENDLESS_WEEKLY_PRACTICE");
  for (const auto& c : offline.cards) {
    EXPECT_TRUE(c.card.pressable);
    EXPECT_EQ(c.route, Json::object()) << c.action;
  }

  // This week: the hub sends the current route with every card.
  Json answer = archive_answer(0, 30, 12);
  EndlessPage hub = endless_page("hub", answer, {}, false);
  EXPECT_EQ(hub.subtitle, ShownText::as_is("Semana ativa · 01/06 a 07/06/2026"));
  EXPECT_EQ(ids_and_eyebrows(hub), regular_eyebrows);
  // The current route must travel with each card, or the page opened next would not know which
  // week it is for.
  for (const auto& c : hub.cards) EXPECT_EQ(c.route["id"], "now") << c.action;
  EXPECT_EQ(hub.cards[3].action, "archive");
}

TEST_F(ModePagesTest, RoutePageReplaysThePastWeekWithoutTheArchiveCard) {
  // Starts seven days before the current week, on 25 May. Its exclusive end is 03:00 UTC on 1
  // June, so the subtitle ends on 31 May.
  Json past = route("w9", 1780282800 - 7 * 86400);
  EndlessPage page = endless_page("route", archive_answer(0, 30, 12), past, false);
  EXPECT_EQ(page.title, "ENDLESS_WEEKLY_ROUTE");
  EXPECT_EQ(page.subtitle, ShownText::as_is("Rota antiga · 25/05 a 31/05/2026"));
  ASSERT_EQ(page.cards.size(), 3u);
  EXPECT_EQ(page.cards[0].card.eyebrow, "ENDLESS_WEEKLY_REPLAY");
  EXPECT_EQ(page.cards[1].card.eyebrow, "ENDLESS_WEEKLY_REPLAY");
  EXPECT_EQ(page.cards[2].card.eyebrow, "ENDLESS_WEEKLY_COMPETE");
  for (const auto& c : page.cards) {
    EXPECT_NE(c.action, "archive");
    // The answer also contains a current route named "now"; comparing with the past one proves
    // that a replay does not slip into this week.
    EXPECT_EQ(c.route, past);
  }
}

}  // namespace
}  // namespace velmor
