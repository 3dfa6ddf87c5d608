// Weekly challenge links and the calendar behind route ids: which ids are routes, the link of a
// route, which received links are accepted, the archive position of an older route, and the one
// page script that hands over a link the web page received (run in a fake page).
#include "presentation/endless/weekly_challenge.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/json_util.h"
#include "support/test_support.h"

namespace velmor {
namespace {

TEST(WeeklyChallengeCalendar, RouteIdsAreMondaysFromTheFirstRouteOn) {
  struct Case {
    const char* id;
    bool valid;
  };
  const Case cases[] = {
      {"2026-12-07", true},   // the first route
      {"2026-12-14", true},   // a week later
      {"2027-01-04", true},   // across the year
      {"2028-02-28", true},   // a Monday of a leap year
      {"2026-11-30", false},  // a Monday before the first route
      {"2026-12-08", false},  // a Tuesday
      {"2026-12-13", false},  // a Sunday
      {"2026-2-07", false},   // nine characters
      {"2026-12-007", false}, {"2026/12/07", false}, {"2027-02-29", false},  // not a leap year
      {"2028-02-30", false},  {"2026-13-07", false}, {"2026-00-07", false},
      {"2026-12-00", false},  {"2026-12-32", false}, {"2026-12-0a", false},
      {"+026-12-07", false},  {" 026-12-07", false}, {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WeeklyChallenge::valid_route(c.id), c.valid) << c.id;
    EXPECT_EQ(WeeklyChallenge::url(c.id, false).empty(), !c.valid) << c.id;
  }
  EXPECT_EQ(WeeklyChallenge::route_day("2026-12-07"), WeeklyChallenge::FIRST_MONDAY);
  EXPECT_EQ(WeeklyChallenge::route_day("2026-12-14"),
            WeeklyChallenge::FIRST_MONDAY + WeeklyChallenge::WEEK);
  EXPECT_EQ(WeeklyChallenge::date_of(WeeklyChallenge::FIRST_MONDAY + 86399), "2026-12-07");
  EXPECT_EQ(WeeklyChallenge::route_of(WeeklyChallenge::FIRST_MONDAY + 6 * 86400), "2026-12-07");
  EXPECT_EQ(WeeklyChallenge::route_of(WeeklyChallenge::FIRST_MONDAY + 7 * 86400), "2026-12-14");
  EXPECT_EQ(WeeklyChallenge::route_of(WeeklyChallenge::FIRST_MONDAY - 1), "");
}

TEST(WeeklyChallengeCalendar, HistoryOffsetCountsWeeksBeforeTheCurrentRoute) {
  struct Case {
    const char* current;
    const char* requested;
    int64_t offset;
  };
  const Case cases[] = {
      {"2026-12-21", "2026-12-07", 1},  {"2026-12-21", "2026-12-14", 0},
      {"2026-12-21", "2026-12-21", -1}, {"2026-12-14", "2026-12-21", -1},
      {"2026-12-21", "2026-12-08", -1}, {"2026-12-22", "2026-12-07", -1},
      {"2027-03-01", "2026-12-07", 11}, {"2026-12-21", "", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WeeklyChallenge::history_offset(c.current, c.requested), c.offset)
        << c.current << " " << c.requested;
}

TEST(WeeklyChallengeLinks, TheLinkOfARouteAndTheModeNames) {
  const std::string base = WeeklyChallenge::base();
  ASSERT_NE(base.find("/velmor/desafio/"), std::string::npos);
  EXPECT_EQ(base.substr(base.size() - 16), "/velmor/desafio/");
  EXPECT_EQ(WeeklyChallenge::url("2026-12-07", true), base + "?modo=sem-parar&rota=2026-12-07");
  EXPECT_EQ(WeeklyChallenge::url("2026-12-14", false), base + "?modo=regular&rota=2026-12-14");
  EXPECT_EQ(WeeklyChallenge::url("2026-12-08", true), "");
  EXPECT_EQ(WeeklyChallenge::mode_key(true), "ENDLESS_CONTINUOUS");
  EXPECT_EQ(WeeklyChallenge::mode_key(false), "ENDLESS_WEEKLY_REGULAR");
  for (bool continuous : {false, true}) {
    auto back = WeeklyChallenge::parse(WeeklyChallenge::url("2027-01-04", continuous));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, (WeeklyChallenge::Request{"2027-01-04", continuous}));
  }
}

TEST(WeeklyChallengeLinks, OnlyALinkOfTheExactBaseAndTheTwoKeysIsAccepted) {
  const std::string base = WeeklyChallenge::base();
  std::string upper = base;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string http = base;
  if (http.rfind("https://", 0) == 0) http.erase(4, 1);
  std::string long_link = base + "?modo=regular&rota=2026-12-07&";
  while (long_link.size() < 101) long_link.insert(base.size() + 1, "x");
  struct Case {
    std::string link;
    std::optional<WeeklyChallenge::Request> request;
  };
  const WeeklyChallenge::Request regular{"2026-12-07", false};
  const WeeklyChallenge::Request non_stop{"2026-12-14", true};
  const std::vector<Case> cases = {
      {base + "?modo=regular&rota=2026-12-07", regular},
      {base + "?rota=2026-12-14&modo=sem-parar", non_stop},                 // either order
      {base + "?modo=regular&rota=2026-12-07&x=1", std::nullopt},           // a third key
      {base + "?modo=regular&modo=regular&rota=2026-12-07", std::nullopt},  // a key twice
      {base + "?modo=regular&rota=2026-12-07&rota=2026-12-07", std::nullopt},
      {base + "?modo=regular=x&rota=2026-12-07", std::nullopt},  // a value holding "="
      {base + "?modo=regular&&rota=2026-12-07", std::nullopt},   // an empty pair
      {base + "?modo=regular&rota=2026-12-07&", std::nullopt},   // a trailing "&"
      {base + "?modo&rota=2026-12-07", std::nullopt},            // a pair without "="
      {base + "?rota=2026-12-07", std::nullopt},                 // no mode
      {base + "?modo=regular", std::nullopt},                    // no route
      {base + "?", std::nullopt},
      {base, std::nullopt},
      {base + "?modo=Regular&rota=2026-12-07", std::nullopt},      // another mode word
      {base + "?modo=sem%2Dparar&rota=2026-12-07", std::nullopt},  // never decoded
      {base + "?modo=regular&rota=2026-12-08", std::nullopt},      // not a route
      {upper + "?modo=regular&rota=2026-12-07", std::nullopt},     // letter case of the base
      {http + "?modo=regular&rota=2026-12-07", std::nullopt},      // another scheme
      {base.substr(0, base.size() - 1) + "?modo=regular&rota=2026-12-07", std::nullopt},
      {"x" + base + "?modo=regular&rota=2026-12-07", std::nullopt},
      {long_link, std::nullopt},  // 101 characters
      {"", std::nullopt},
  };
  ASSERT_EQ(long_link.size(), 101u);
  for (const Case& c : cases) EXPECT_EQ(WeeklyChallenge::parse(c.link), c.request) << c.link;
  // 100 characters are still read (when the base leaves room for a link of that length).
  std::string padded = base + "?rota=2026-12-07&modo=regular";
  if (padded.size() <= 100) {
    EXPECT_TRUE(WeeklyChallenge::parse(padded).has_value());
  }
}

TEST(WeeklyChallengePending, EachPlatformHandsOverWhatItHolds) {
  // The desktop has no source.
  EXPECT_EQ(WeeklyChallenge::take_pending_url({}), "");
  // Android: the plug-in's answer as it comes.
  WeeklyChallenge::PendingSources android;
  int asked = 0;
  android.take_android_url = [&] {
    ++asked;
    return std::string("link");
  };
  EXPECT_EQ(WeeklyChallenge::take_pending_url(android), "link");
  EXPECT_EQ(asked, 1);
  // The web page: the one constant script, whose value counts only when it is text.
  WeeklyChallenge::PendingSources web;
  std::vector<std::string> scripts;
  std::optional<std::string> answer;
  web.evaluate_page_script = [&](std::string_view script) {
    scripts.emplace_back(script);
    return answer;
  };
  web.take_android_url = android.take_android_url;
  EXPECT_EQ(WeeklyChallenge::take_pending_url(web), "");
  answer = "from the page";
  EXPECT_EQ(WeeklyChallenge::take_pending_url(web), "from the page");
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(scripts[0], WeeklyChallenge::PENDING_SCRIPT);
  EXPECT_EQ(scripts[1], WeeklyChallenge::PENDING_SCRIPT);
  EXPECT_EQ(asked, 1);  // the web build never asks the Android plug-in
}

// The page script run by the system's script runner in a fake page: its tab storage, address
// and history. Prints the script's value, then what is left in the storage, then the address.
class PageScript : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no node";
  }
  std::vector<std::string> run(const std::string& stored, const std::string& hash,
                               bool storage_fails = false) {
    testing::TempDir dir;
    const std::filesystem::path page = dir / "page.js";
    std::string js = "var store = {};\n";
    if (!stored.empty()) js += "store['velmor.pending_challenge'] = " + quote(stored) + ";\n";
    js += "var address = {pathname: '/jogo/', search: '?v=2', hash: " + quote(hash) + "};\n";
    js +=
        "var window = {location: address, history: {state: {n: 1}, replaceState: "
        "function (state, title, url) { if (state !== window.history.state) throw 1; "
        "address.hash = ''; address.replaced = url; }}};\n";
    if (storage_fails) {
      js += "Object.defineProperty(window, 'sessionStorage', {get: function () { throw 2; }});\n";
    } else {
      js +=
          "window.sessionStorage = {getItem: function (k) { return k in store ? store[k] : "
          "null; }, removeItem: function (k) { delete store[k]; }};\n";
    }
    js += "var value = eval(" + quote(std::string(WeeklyChallenge::PENDING_SCRIPT)) + ");\n";
    js +=
        "console.log(JSON.stringify([value, store['velmor.pending_challenge'] || '', "
        "address.hash, address.replaced || '']));\n";
    testing::write_text(page, js);
    FILE* pipe = popen(("node '" + page.string() + "'").c_str(), "r");
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    Json parsed = Json::parse(out, nullptr, false);
    std::vector<std::string> fields;
    if (parsed.is_array())
      for (const Json& f : parsed) fields.push_back(f.get<std::string>());
    return fields;
  }
  static std::string quote(const std::string& text) { return Json(text).dump(); }
};

TEST_F(PageScript, TheStoredLinkWinsAndBothSourcesAreCleared) {
  const std::string link = WeeklyChallenge::url("2026-12-07", true);
  const std::string other = WeeklyChallenge::url("2026-12-14", false);
  // Percent-encoded in the fragment, as the page writes it.
  std::string encoded;
  for (char c : other) {
    if (c == '?' || c == '&' || c == '=' || c == ':' || c == '/') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      encoded += hex;
    } else {
      encoded += c;
    }
  }
  const std::string fragment = std::string(WeeklyChallenge::FRAGMENT_PREFIX) + encoded;
  using Fields = std::vector<std::string>;
  EXPECT_EQ(run(link, fragment), (Fields{link, "", "", "/jogo/?v=2"}));
  EXPECT_EQ(run("", fragment), (Fields{other, "", "", "/jogo/?v=2"}));
  EXPECT_EQ(run("", ""), (Fields{"", "", "", ""}));
  // Another fragment is the page's own business.
  EXPECT_EQ(run("", "#placar"), (Fields{"", "", "#placar", ""}));
  // A broken encoding reads as nothing but is still removed.
  EXPECT_EQ(run("", std::string(WeeklyChallenge::FRAGMENT_PREFIX) + "%E0%A4%A"),
            (Fields{"", "", "", "/jogo/?v=2"}));
  // Storage that cannot be reached leaves the fragment's link.
  EXPECT_EQ(run("", fragment, true), (Fields{other, "", "", "/jogo/?v=2"}));
}

TEST_F(PageScript, AFragmentOf400CharactersOrMoreIsRemovedUnread) {
  const std::string prefix(WeeklyChallenge::FRAGMENT_PREFIX);
  const std::string short_one = prefix + std::string(399 - prefix.size(), 'a');
  const std::string long_one = prefix + std::string(400 - prefix.size(), 'a');
  using Fields = std::vector<std::string>;
  EXPECT_EQ(run("", short_one),
            (Fields{std::string(399 - prefix.size(), 'a'), "", "", "/jogo/?v=2"}));
  EXPECT_EQ(run("", long_one), (Fields{"", "", "", "/jogo/?v=2"}));
}

}  // namespace
}  // namespace velmor
