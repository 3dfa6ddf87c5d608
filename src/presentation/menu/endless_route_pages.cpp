/*
 * Turns the server's routes answer into a plain description of an endless page: title key,
 * subtitle, cards, paging buttons and, for an archive without entries, a state key. endless_page
 * picks the route the page speaks about and builds the fixed cards itself, while archive_page
 * fills in the list of past weeks. Both build their cards through card_of, so a card carries its
 * action and its route together. The week's dates come from plain integer calendar arithmetic and
 * do not depend on the device's clock or time zone.
 */
#include "presentation/menu/endless_route_pages.h"

#include <algorithm>

#include "engine/core/numbers.h"
#include "engine/core/text_util.h"
#include "presentation/ui/localization.h"

namespace velmor {
namespace {

struct CivilDate {
  int64_t year, month, day;
};

// The proleptic Gregorian date of a day count since 1970-01-01.
CivilDate civil_from_days(int64_t days) {
  // Years are counted from 1 March here, so a leap day falls at the end of a year and month
  // lengths follow one formula. Day 0 becomes 719468: era 4, day 135080 of the era, year 369 of
  // it, day 306 of that year, mp 10, which gives 1 January. January and February belong to the
  // next calendar year, hence 369 + 1600 + 1 = 1970.
  days += 719468;
  const int64_t era = floor_div(days, 146097);
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

CivilDate utc_date(int64_t unix_seconds) { return civil_from_days(floor_div(unix_seconds, 86400)); }

// Clamped so an absurd server time cannot overflow the shift.
int64_t seconds_of(const Json& route, std::string_view key) {
  return std::clamp<int64_t>(json::get_int(route, key, 0), -(int64_t(1) << 52), int64_t(1) << 52);
}

// The row's id doubles as the action; archive_page replaces it because its rows have no id.
EndlessCard card_of(const ModeCardRow& row, const Json& route) {
  return {mode_card_view(row, ModeAccess::Status::AVAILABLE), std::string(row.id), route};
}

void archive_page(EndlessPage& page, const Json& routes, bool waiting) {
  const Json& history = json::get_array(routes, "history");
  const int64_t offset = json::get_int(routes, "offset", 0);
  const int64_t total = json::get_int(routes, "total", 0);
  for (const Json& past : history) {
    ModeCardRow row{"",
                    "",
                    "ENDLESS_WEEKLY_OLD_DESC",
                    "ENDLESS_WEEKLY_HISTORY",
                    EndlessRoutePages::PAST_ACCENT,
                    EndlessRoutePages::PAST_ART};
    EndlessCard card = card_of(row, past);
    card.card.id = "past_" + json::get_text(past, "id");
    card.card.title = ShownText::as_is(EndlessRoutePages::date_range(past));
    card.action = "past";
    page.cards.push_back(std::move(card));
  }
  // With 30 weeks, offset 12 offers newer at 0 and older at 24; offset 24 offers only newer, since
  // 36 is past the total.
  if (!history.empty()) {
    const int64_t size = EndlessRoutePages::ARCHIVE_PAGE_SIZE;
    if (offset > 0) {
      page.paging.push_back({"ENDLESS_WEEKLY_NEWER", "archive_page",
                             Json{{"offset", std::max<int64_t>(0, offset - size)}}});
    }
    if (offset + size < total) {
      page.paging.push_back(
          {"ENDLESS_WEEKLY_OLDER", "archive_page", Json{{"offset", offset + size}}});
    }
    return;
  }
  // The presence of "current" marks an answer that did arrive, so an empty history then means no
  // past weeks. Without it the load counts as failed, and retry asks for the same offset again.
  if (waiting) {
    page.state_key = "ENDLESS_WEEKLY_LOADING";
  } else if (routes.is_object() && routes.contains("current")) {
    page.state_key = "ENDLESS_WEEKLY_ARCHIVE_EMPTY";
  } else {
    page.state_key = "ENDLESS_WEEKLY_ARCHIVE_ERROR";
    page.retry = EndlessButton{"COMP_RETRY_BOARD", "archive_page", Json{{"offset", offset}}};
  }
}

}  // namespace

std::array<int64_t, 5> EndlessRoutePages::week_dates(const Json& route) {
  CivilDate start = utc_date(seconds_of(route, "starts_at") - ZONE_SHIFT_SECONDS);
  // The end is exclusive, so one second is taken off: an end at 03:00 UTC is midnight in UTC-3 and
  // shows the day before.
  CivilDate end = utc_date(seconds_of(route, "ends_at") - ZONE_SHIFT_SECONDS - 1);
  return {start.day, start.month, end.day, end.month, end.year};
}

std::string EndlessRoutePages::date_range(const Json& route) {
  auto d = week_dates(route);
  return text::fill(Localization::text("ENDLESS_WEEKLY_DATES"), {d[0], d[1], d[2], d[3], d[4]});
}

EndlessPage endless_page(std::string_view page, const Json& routes, const Json& archived,
                         bool waiting) {
  const bool on_route = page == "route";
  const bool on_archive = page == "archive";
  const Json empty = Json::object();
  const Json& current = json::get_object(routes, "current");
  // Each branch is an existing Json, so the reference binds without a copy; that is why the empty
  // object is a named local.
  const Json& route = on_route ? (archived.is_object() ? archived : empty) : current;
  const bool no_route = route.empty();

  EndlessPage out;
  out.title = on_archive ? "ENDLESS_WEEKLY_ARCHIVE"
              : on_route ? "ENDLESS_WEEKLY_ROUTE"
                         : "ENDLESS_TITLE";
  if (no_route) {
    out.subtitle =
        ShownText::key(waiting ? "ENDLESS_WEEKLY_LOADING" : "ENDLESS_WEEKLY_UNAVAILABLE");
  } else if (on_archive) {
    out.subtitle = ShownText::key("ENDLESS_WEEKLY_ARCHIVE_DESC");
  } else {
    const char* lead = on_route ? "ENDLESS_WEEKLY_REPLAY_NOTE" : "ENDLESS_WEEKLY_ACTIVE";
    out.subtitle =
        ShownText::as_is(Localization::text(lead) + " · " + EndlessRoutePages::date_range(route));
  }

  if (on_archive) {
    archive_page(out, routes, waiting);
  } else {
    for (const ModeCardRow& row : EndlessRoutePages::ENDLESS_CARDS) {
      if (on_route && row.id == "archive") continue;
      EndlessCard card = card_of(row, route);
      const bool run = row.id == "regular" || row.id == "continuous";
      if (run && on_route) card.card.eyebrow = "ENDLESS_WEEKLY_REPLAY";
      if (run && !on_route && no_route && !waiting) card.card.eyebrow = "ENDLESS_WEEKLY_PRACTICE";
      out.cards.push_back(std::move(card));
    }
  }
  if (waiting) {
    for (EndlessCard& card : out.cards) card.card.pressable = false;
  }
  return out;
}

}  // namespace velmor
