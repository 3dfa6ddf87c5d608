#pragma once
// Everything the game knows of weekly challenge links and of the calendar behind route ids:
// the link of a route for the share card, checking a received link, fetching a link that the
// web page or the Android plug-in received on the game's behalf, how many weeks back in the
// archive an older route lies, and the name of a route's mode. Stateless; main thread.
//
// A route id is the date of a week's Monday, "YYYY-MM-DD" in UTC, from 2026-12-07 (the first
// route) on, whole weeks apart. A link is the challenge base address followed by
// "?modo=WORD&rota=ID", WORD "regular" or "sem-parar". A received link is taken exactly as it
// stands: the exact base, the two keys once each, no percent-decoding.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmor {

class PageBridge;

class WeeklyChallenge {
 public:
  WeeklyChallenge() = delete;

  // Seconds since 1970-01-01 00:00 UTC of Monday 2026-12-07: the first route.
  static constexpr int64_t FIRST_MONDAY = 1796601600;
  static constexpr int64_t WEEK = 604800;
  static constexpr std::string_view PATH = "/velmor/desafio/";
  static constexpr size_t MAX_LINK = 100;
  static constexpr std::string_view REGULAR_WORD = "regular";
  static constexpr std::string_view CONTINUOUS_WORD = "sem-parar";
  // Where the web page leaves a received link: the tab storage entry, else the address
  // fragment (counted with its "#", shorter than MAX_FRAGMENT to be read).
  static constexpr std::string_view PENDING_ENTRY = "velmor.pending_challenge";
  static constexpr std::string_view FRAGMENT_PREFIX = "#velmor-desafio=";
  static constexpr size_t MAX_FRAGMENT = 400;

  // A challenge a valid link asks for.
  struct Request {
    std::string route;
    bool continuous = false;
    bool operator==(const Request&) const = default;
  };

  // The start of every link: the maker's site (a build setting) and PATH.
  static std::string base();

  // ---- the calendar
  // Seconds since 1970 of a valid route id's Monday at 00:00 UTC; -1 for anything else.
  static int64_t route_day(std::string_view id);
  static bool valid_route(std::string_view id) { return route_day(id) >= 0; }
  // The ten-character date of a day (seconds since 1970, UTC; any time of the day).
  static std::string date_of(int64_t unix_seconds);
  // The route whose week holds that moment ("" before the first route).
  static std::string route_of(int64_t unix_seconds);
  // The archive position of an older route: 0 for the week before `current`, 1 for two weeks
  // before, and so on; -1 when either id is not valid or `requested` is not older.
  static int64_t history_offset(std::string_view current, std::string_view requested);

  // ---- links
  // The challenge link of a route; "" for an id that is not a valid route.
  static std::string url(std::string_view route, bool continuous);
  // The request of an acceptable link, else nothing.
  static std::optional<Request> parse(std::string_view raw);
  // The translation key of a mode's name.
  static std::string mode_key(bool continuous);

  // ---- links received outside the game
  // What the platform offers to hand a received link over; a platform without either (the
  // desktop) never has one pending.
  struct PendingSources {
    // The web page's script bridge: evaluates a script in the page and gives its value when it
    // is text (nothing when it is not, or when the evaluation failed).
    std::function<std::optional<std::string>(std::string_view script)> evaluate_page_script;
    // Android: the VelmorGoogle plug-in's takeWeeklyChallengeUrl, when the plug-in offers it.
    std::function<std::string()> take_android_url;
  };
  // The one script the web page is ever asked to run for a pending link, fixed here and never
  // made from anything received: it takes the tab storage entry (removing it), else decodes a
  // short enough fragment, and removes the fragment from the address bar either way.
  static const std::string_view PENDING_SCRIPT;
  // A pending link, taken once (so it is handed over only once), or "".
  static std::string take_pending_url(const PendingSources& sources);
  // The same through the web page's bridge: the tab storage entry (removed), else a short enough
  // fragment, which leaves the address bar either way; "" when none is pending.
  static std::string take_pending_url(PageBridge& page);
};

}  // namespace velmor
