/*
 * Converts between moments, route ids and challenge links, and collects a link that arrived from
 * outside. route_day() is the single test of an id: url(), parse() and history_offset() all rest
 * on it, and its -1 stands for every kind of bad input. The calendar work is done in whole days by
 * a pair of inverse functions, with no time zone or system clock involved. take_pending_url()
 * hands back raw text, so a caller has to pass it through parse() before using it.
 */
#include "presentation/endless/weekly_challenge.h"

#include <array>
#include <cstdio>

#include "engine/core/build_settings.h"
#include "engine/platform/page_bridge.h"

namespace velmor {

namespace {

constexpr int64_t DAY = 86400;
// Where the page leaves a received link (as its script reads it).
constexpr std::string_view PENDING_ENTRY = "velmor.pending_challenge";
// This prefix, the entry name and the limit are spelled out again inside PENDING_SCRIPT, so a
// change to one has to be made in both places.
constexpr std::string_view PENDING_PREFIX = "#velmor-desafio=";
constexpr size_t PENDING_FRAGMENT_LIMIT = 400;

// Century years are leap only when divisible by 400: 2000 is, 2100 is not.
bool leap(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int64_t days_in_month(int64_t year, int64_t month) {
  static constexpr std::array<int64_t, 12> DAYS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month indexes the table directly, so it must already be within 1 to 12.
  return month == 2 && leap(year) ? 29 : DAYS[static_cast<size_t>(month - 1)];
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
  // The year is counted from March, which puts the leap day at its end; January and February
  // therefore belong to the year before.
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // With March as month 0, (153 * month + 2) / 5 gives the days before that month. For 2026-12-07
  // the month is 9, so 275 + 7 - 1 = 281.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years, always 146097 days, and 719468 moves the origin from 0000-03-01 to
  // 1970-01-01. For 2026-12-07: 5 * 146097 + 9777 - 719468 = 20794 days, which times 86400 is
  // FIRST_MONDAY.
  return era * 146097 + doe - 719468;
}

struct Civil {
  int64_t year, month, day;
};

Civil civil_from_days(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections take out the leap days before dividing by 365, so the last day of a leap year
  // doesn't spill into the next. Day 9777 of its era gives (9777 - 6) / 365 = 26.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Rounds towards minus infinity, where plain division rounds towards zero. One second before 1970
// must fall on day -1, not day 0.
int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool digit(char c) { return c >= '0' && c <= '9'; }

int64_t number(std::string_view digits) {
  int64_t out = 0;
  for (char c : digits) out = out * 10 + (c - '0');
  return out;
}

// Splits the query of a link into its "modo" and "rota" values; false as soon as a pair is
// empty, lacks "=", has a second "=", names another key or repeats one.
bool query_values(std::string_view rest, std::string& mode, std::string& route) {
  if (rest.empty()) return false;
  bool seen_mode = false, seen_route = false;
  while (true) {
    const size_t amp = rest.find('&');
    // Without a further "&" the position is npos and substr takes all that is left. After a
    // trailing "&" the rest is empty, so the next round rejects it.
    const std::string_view pair = rest.substr(0, amp);
    const size_t eq = pair.find('=');
    if (pair.empty() || eq == std::string_view::npos ||
        pair.find('=', eq + 1) != std::string_view::npos)
      return false;
    const std::string_view key = pair.substr(0, eq);
    const std::string_view value = pair.substr(eq + 1);
    if (key == "modo" && !seen_mode) {
      seen_mode = true;
      mode = value;
    } else if (key == "rota" && !seen_route) {
      seen_route = true;
      route = value;
    } else {
      return false;
    }
    // Success doesn't mean both keys were seen: "modo=regular" alone ends here with an empty
    // route, which parse() then turns down.
    if (amp == std::string_view::npos) return true;
    rest = rest.substr(amp + 1);
  }
}

}  // namespace

// Runs as one expression in the page; every failure ends in "".
const std::string_view WeeklyChallenge::PENDING_SCRIPT = R"JS((function () {
  var entry = "velmor.pending_challenge";
  var prefix = "#velmor-desafio=";
  var stored = "";
  try {
    var storage = window.sessionStorage;
    stored = storage.getItem(entry) || "";
    storage.removeItem(entry);
  } catch (error) {
    stored = "";
  }
  var decoded = "";
  var hash = "";
  try {
    hash = String(window.location.hash || "");
  } catch (error) {
    hash = "";
  }
  if (hash.indexOf(prefix) === 0) {
    if (hash.length < 400) {
      try {
        decoded = decodeURIComponent(hash.substring(prefix.length));
      } catch (error) {
        decoded = "";
      }
    }
    try {
      window.history.replaceState(window.history.state, "",
                                  window.location.pathname + window.location.search);
    } catch (error) {
    }
  }
  var result = stored !== "" ? stored : decoded;
  return typeof result === "string" ? result : "";
})())JS";

std::string WeeklyChallenge::base() { return build_settings::maker_site_url() + std::string(PATH); }

int64_t WeeklyChallenge::route_day(std::string_view id) {
  if (id.size() != 10 || id[4] != '-' || id[7] != '-') return -1;
  for (size_t i = 0; i < id.size(); ++i)
    if (i != 4 && i != 7 && !digit(id[i])) return -1;
  const int64_t year = number(id.substr(0, 4));
  const int64_t month = number(id.substr(5, 2));
  const int64_t day = number(id.substr(8, 2));
  // The month range is tested before days_in_month(), which would otherwise index outside its
  // table.
  if (year < 2026 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month))
    return -1;
  const int64_t seconds = days_from_civil(year, month, day) * DAY;
  if (date_of(seconds) != id) return -1;
  // Only whole weeks from the first Monday count: 2026-12-14 leaves remainder 0, while 2026-12-08
  // leaves 86400 and is refused.
  if (seconds < FIRST_MONDAY || (seconds - FIRST_MONDAY) % WEEK != 0) return -1;
  return seconds;
}

std::string WeeklyChallenge::date_of(int64_t unix_seconds) {
  const Civil c = civil_from_days(floor_div(unix_seconds, DAY));
  char out[64];
  std::snprintf(out, sizeof out, "%04lld-%02lld-%02lld", static_cast<long long>(c.year),
                static_cast<long long>(c.month), static_cast<long long>(c.day));
  return out;
}

std::string WeeklyChallenge::route_of(int64_t unix_seconds) {
  // Has to come before the division, which rounds towards zero and would put the days just before
  // the first route into its week.
  if (unix_seconds < FIRST_MONDAY) return "";
  // Drops the part of the week already gone: 2026-12-16 is 9 days in, 9 / 7 gives 1 week, so the
  // route is 2026-12-14.
  return date_of(FIRST_MONDAY + (unix_seconds - FIRST_MONDAY) / WEEK * WEEK);
}

int64_t WeeklyChallenge::history_offset(std::string_view current, std::string_view requested) {
  const int64_t now = route_day(current);
  const int64_t then = route_day(requested);
  // A bad `current` makes `now` -1, and every valid older route is then not below it, so this one
  // test covers both ids.
  if (then < 0 || then >= now) return -1;
  return (now - then) / WEEK - 1;
}

std::string WeeklyChallenge::url(std::string_view route, bool continuous) {
  if (!valid_route(route)) return "";
  return base() + "?modo=" + std::string(continuous ? CONTINUOUS_WORD : REGULAR_WORD) +
         "&rota=" + std::string(route);
}

std::optional<WeeklyChallenge::Request> WeeklyChallenge::parse(std::string_view raw) {
  const std::string start = base() + "?";
  // The "?" belongs to the compared start, so a longer path after the base is refused too.
  if (raw.size() > MAX_LINK || raw.substr(0, start.size()) != start) return std::nullopt;
  std::string mode, route;
  if (!query_values(raw.substr(start.size()), mode, route)) return std::nullopt;
  if ((mode != REGULAR_WORD && mode != CONTINUOUS_WORD) || !valid_route(route)) return std::nullopt;
  return Request{route, mode == CONTINUOUS_WORD};
}

std::string WeeklyChallenge::mode_key(bool continuous) {
  return continuous ? "ENDLESS_CONTINUOUS" : "ENDLESS_WEEKLY_REGULAR";
}

std::string WeeklyChallenge::take_pending_url(const PendingSources& sources) {
  // When the page bridge is set its answer is final: an empty or failed evaluation gives "" and
  // the Android source is not asked.
  if (sources.evaluate_page_script) {
    std::optional<std::string> taken = sources.evaluate_page_script(PENDING_SCRIPT);
    return taken ? *taken : "";
  }
  if (sources.take_android_url) return sources.take_android_url();
  return "";
}

std::string WeeklyChallenge::take_pending_url(PageBridge& page) {
  // As the page script does: the entry the page stored, else the address fragment.
  std::string stored = page.storage_get(PageBridge::Storage::TAB, PENDING_ENTRY).value_or("");
  page.storage_remove(PageBridge::Storage::TAB, PENDING_ENTRY);
  // The fragment is taken even when a stored entry will win, so no older link stays behind to be
  // delivered next time.
  std::string decoded = page.take_fragment(PENDING_PREFIX, PENDING_FRAGMENT_LIMIT).value_or("");
  return !stored.empty() ? stored : decoded;
}

}  // namespace velmor
