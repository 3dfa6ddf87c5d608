// The release update check: the manifest's rules, the download address, the statuses and one
// check at a time, with a stand-in HTTP client finished by hand.

#include "persistence/android_release_update.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/json_util.h"
#include "engine/core/scene_tree.h"
#include "support/fake_http_client.h"

namespace velmor {
namespace {

using testing::FakeHttpClient;

// Ends just before the version: parse_manifest appends the version and ".apk" to it.
const char* const PREFIX = "https://site.test/velmor/download/Velmor-";

// A manifest that passes every rule, with one key replaced (or removed with a null).
std::string manifest(const std::string& key = "", Json value = nullptr) {
  Json m = {{"schema", 1},
            {"package", "org.velmor.game"},
            {"channel", "direct"},
            {"version_code", 42},
            {"version", "1.4.2"}};
  if (!key.empty()) {
    // Null is the marker for removal, so this helper cannot produce a key whose value is JSON
    // null.
    if (value.is_null()) {
      m.erase(key);
    } else {
      m[key] = std::move(value);
    }
  }
  return m.dump();
}

TEST(ReleaseManifestTest, EveryRuleMustPass) {
  // For a case that does not pass, code is 0 and serves as documentation; the loop checks the
  // refused release against a literal 0.
  struct Case {
    const char* name;
    std::string body;
    bool passes;
    int64_t code;
  };
  // Most entries change one key of a valid manifest, so a refusal can be traced to one rule. The
  // length case keeps a plausible start: "1111.2222.3333-beta" has 19 characters, and 12 zeros
  // bring it to 31. Numbers are judged by value, not by how they are written: 5.0 passes as 5 and
  // schema 1.0 as 1, while 5.5, text and booleans are refused.
  const Case cases[] = {
      {"valid", manifest(), true, 42},
      {"beta suffix", manifest("version", "1.2.3-beta"), true, 42},
      {"four-digit groups", manifest("version", "2024.12.31"), true, 42},
      {"two groups", manifest("version", "1.2"), false, 0},
      {"four groups", manifest("version", "1.2.3.4"), false, 0},
      {"five-digit group", manifest("version", "12345.1.1"), false, 0},
      {"rc suffix", manifest("version", "1.2.3-rc"), false, 0},
      {"31 characters", manifest("version", "1111.2222.3333-beta" + std::string(12, '0')), false,
       0},
      {"version as a number", manifest("version", 1.2), false, 0},
      {"code 5.0 counts as 5", manifest("version_code", 5.0), true, 5},
      {"code 5.5", manifest("version_code", 5.5), false, 0},
      {"code 0", manifest("version_code", 0), false, 0},
      {"code at the limit", manifest("version_code", 2100000000), true, 2100000000},
      {"code over the limit", manifest("version_code", 2100000001), false, 0},
      {"code as text", manifest("version_code", "42"), false, 0},
      {"code as a boolean", manifest("version_code", true), false, 0},
      {"code negative", manifest("version_code", -3), false, 0},
      {"schema 1.0", manifest("schema", 1.0), true, 42},
      {"schema 2", manifest("schema", 2), false, 0},
      {"schema as text", manifest("schema", "1"), false, 0},
      {"another package", manifest("package", "org.velmor.other"), false, 0},
      {"store channel", manifest("channel", "store"), false, 0},
      {"no version", manifest("version"), false, 0},
      {"no package", manifest("package"), false, 0},
      {"other keys ignored", manifest("notes", Json{{"deep", {{"er", {1, 2}}}}}), true, 42},
      {"a JSON array", "[" + manifest() + "]", false, 0},
      {"not JSON", "<html>Bad Gateway</html>", false, 0},
      {"cut short", manifest().substr(0, 40), false, 0},
      {"invalid UTF-8", "{\"schema\":1,\"package\":\"org.velmor.game\xff\"}", false, 0},
      {"empty", "", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AndroidRelease release = AndroidReleaseUpdate::parse_manifest(c.body, PREFIX);
    EXPECT_EQ(!release.empty(), c.passes);
    if (c.passes) {
      EXPECT_EQ(release.version_code, c.code);
    } else {
      // A refused manifest must leave nothing half filled in: a caller that looked at the address
      // or the code without asking empty() would find no usable value.
      EXPECT_TRUE(release.url.empty());
      EXPECT_EQ(release.version_code, 0);
    }
  }
}

TEST(ReleaseManifestTest, TheDownloadAddressIsBuiltOnlyFromAStrictVersion) {
  AndroidRelease release =
      AndroidReleaseUpdate::parse_manifest(manifest("version", "1.4.2-beta"), PREFIX);
  // The whole address is compared, which pins the order prefix, version, ".apk" and shows that the
  // beta suffix is carried into the file name unchanged.
  EXPECT_EQ(release.url, "https://site.test/velmor/download/Velmor-1.4.2-beta.apk");
  EXPECT_EQ(release.version, "1.4.2-beta");

  // Versions that would point the address somewhere else, or hide something in it.
  const std::string refused[] = {"1.2.3/../../evil",
                                 "1.2.3?x=1",
                                 "1.2.3#fragment",
                                 "1.2.3%2F..",
                                 "1.2.3\n",
                                 " 1.2.3",
                                 "1.2.3 ",
                                 std::string("1.2.3\0", 6),
                                 "1.2.3-beta/x",
                                 "1.2.3-beta.apk?",
                                 "1.2.3-BETA",
                                 "1.2.3-beta-beta",
                                 "../1.2.3",
                                 "+1.2.3",
                                 "1..2.3",
                                 "\xd9\xa1.\xd9\xa2.\xd9\xa3",              // Arabic-Indic digits
                                 "\xef\xbc\x91.\xef\xbc\x92.\xef\xbc\x93",  // full-width digits
                                 "1.2.3@evil.test",
                                 "1.2.3:8080"};
  // The entry with a NUL is built with an explicit length of 6, since a plain literal would end at
  // the NUL and become the valid "1.2.3". The digits from other scripts guard against a check that
  // accepts any Unicode digit instead of 0 to 9.
  for (const std::string& version : refused) {
    SCOPED_TRACE(version);
    // Tested on its own and through the manifest, so that parse_manifest is shown to apply the
    // same rule and not merely to offer it.
    EXPECT_FALSE(AndroidReleaseUpdate::valid_version(version));
    EXPECT_TRUE(AndroidReleaseUpdate::parse_manifest(manifest("version", version), PREFIX).empty());
  }
}

TEST(ReleaseManifestTest, StatusComparesVersionCodes) {
  // The installed code is the second number: 43 against 42 is "available", 42 against 42 is
  // "current". An installed code of 0 or -1 gives "unavailable" although 43 is greater, as there
  // is nothing meaningful to compare with.
  struct Case {
    int64_t release_code;
    int64_t installed;
    const char* status;
  };
  const Case cases[] = {{43, 42, "available"},
                        {42, 42, "current"},
                        {41, 42, "current"},
                        {43, 0, "unavailable"},
                        {43, -1, "unavailable"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release_code);
    AndroidRelease release{"1.0.0", "https://x/Velmor-1.0.0.apk", c.release_code};
    EXPECT_EQ(AndroidReleaseUpdate::status_for(release, c.installed), c.status);
  }
  // An empty release has code 0, which is below 42; it must still be "unavailable" and not pass
  // for an older release that means "current".
  EXPECT_EQ(AndroidReleaseUpdate::status_for({}, 42), "unavailable");
}

TEST(ReleaseManifestTest, OnlyAnOnlineAndroidProductionBuildWithACodeChecks) {
  // The one build that passes. The blocks below each restore it and spoil a single field, so every
  // condition is shown to be required by itself.
  const ReleaseBuild on{true, true, "production", 42};
  EXPECT_TRUE(AndroidReleaseUpdate::enabled(on));
  ReleaseBuild off = on;
  off.android = false;
  EXPECT_FALSE(AndroidReleaseUpdate::enabled(off));
  off = on;
  off.online = false;
  EXPECT_FALSE(AndroidReleaseUpdate::enabled(off));
  off = on;
  off.release_channel = "development";
  EXPECT_FALSE(AndroidReleaseUpdate::enabled(off));
  off = on;
  off.update_code = 0;
  EXPECT_FALSE(AndroidReleaseUpdate::enabled(off));
  // This desktop build is none of those.
  EXPECT_FALSE(AndroidReleaseUpdate::enabled());
}

// Runs a checker in a real scene tree over a fake client. A test starts a check, finishes the
// recorded exchange by hand and then calls frame(), which is when the answer is delivered; results
// collects what the signal carried.
class ReleaseCheckTest : public ::testing::Test {
 protected:
  // The defaults describe a build that may check, with installed code 42 and https endpoints, so a
  // test names just what it wants to differ.
  AndroidReleaseUpdate* make_checker(ReleaseBuild build = {true, true, "production", 42},
                                     AndroidReleaseUpdate::Endpoints endpoints = {
                                         "https://site.test/velmor/android-release.json", PREFIX,
                                         5.0}) {
    auto* checker = tree.root()->make_child<AndroidReleaseUpdate>(http, build, endpoints);
    checker->check_completed.connect_forever([this](std::string status, AndroidRelease release) {
      results.emplace_back(std::move(status), std::move(release));
    });
    return checker;
  }
  // One tick of a sixtieth of a second. It delivers a finished reply and also carries out a
  // pending queue_free().
  void frame() { tree.process_frame(1.0 / 60.0); }

  SceneTree tree;
  FakeHttpClient http;
  // A list and not just the latest answer, so that a signal sent twice for one check shows up in
  // the size.
  std::vector<std::pair<std::string, AndroidRelease>> results;
};

TEST_F(ReleaseCheckTest, OneGetForTheManifestEndsInOneResult) {
  AndroidReleaseUpdate* checker = make_checker();
  checker->check();
  ASSERT_EQ(http.sent.size(), 1u);
  const HttpRequest& request = http.last_request();
  EXPECT_EQ(request.method, HttpMethod::GET);
  EXPECT_EQ(request.url, "https://site.test/velmor/android-release.json");
  using Header = std::pair<std::string, std::string>;
  EXPECT_EQ(request.headers,
            (std::vector<Header>{{"Accept", "application/json"}, {"Cache-Control", "no-cache"}}));
  EXPECT_DOUBLE_EQ(request.timeout_seconds, 5.0);
  // The limit travels with the request, which lets the client stop an oversized body instead of
  // handing it over whole.
  EXPECT_EQ(request.max_body_bytes, 4096u);
  EXPECT_TRUE(checker->checking());

  // A second check while the first is under way does nothing.
  checker->check();
  EXPECT_EQ(http.sent.size(), 1u);

  // The index is the position in http.sent; 0 is the first request.
  http.reply(0, 200, manifest("version_code", 43));
  EXPECT_TRUE(results.empty()) << "the answer arrives on a frame, as a signal";
  frame();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].first, "available");
  EXPECT_EQ(results[0].second.url, "https://site.test/velmor/download/Velmor-1.4.2.apk");
  EXPECT_EQ(results[0].second.version_code, 43);
  // By the time the result has been delivered the checker is idle again, which is what allows the
  // check below to start.
  EXPECT_FALSE(checker->checking());

  // The next check asks again.
  checker->check();
  EXPECT_EQ(http.sent.size(), 2u);
  // The unchanged manifest has code 42, equal to the installed one, hence "current".
  http.reply(1, 200, manifest());
  frame();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1].first, "current");
}

TEST_F(ReleaseCheckTest, EveryFailureIsUnavailableWithNoRelease) {
  struct Case {
    const char* name;
    HttpResult result;
    int status;
    std::string body;
  };
  // The 404 and 500 cases carry a valid manifest, so the HTTP status alone must refuse them. In
  // the same way the body over the limit is a valid manifest followed by 4096 spaces, which JSON
  // permits, so its length is the sole reason. It arrives as COMPLETED, which shows that the
  // checker measures the body itself and does not rely on the client's BODY_TOO_LARGE.
  const Case cases[] = {
      {"not found", HttpResult::COMPLETED, 404, manifest()},
      {"server error", HttpResult::COMPLETED, 500, manifest()},
      {"malformed manifest", HttpResult::COMPLETED, 200, "{\"schema\":1,"},
      {"manifest breaks a rule", HttpResult::COMPLETED, 200, manifest("channel", "store")},
      {"body over the limit", HttpResult::COMPLETED, 200, manifest() + std::string(4096, ' ')},
      {"time-out", HttpResult::TIMED_OUT, 0, ""},
      {"redirect", HttpResult::REDIRECTED, 302, ""},
      {"too large", HttpResult::BODY_TOO_LARGE, 200, ""},
      {"no connection", HttpResult::CONNECT_FAILED, 0, ""},
      {"certificate", HttpResult::TLS_FAILED, 0, ""},
  };
  // One checker serves all the cases, so the loop also proves that a failure leaves it able to
  // check again.
  AndroidReleaseUpdate* checker = make_checker();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    results.clear();
    checker->check();
    // The list of sent requests is not cleared here and grows by one per case, so the newest is
    // the last.
    size_t index = http.sent.size() - 1;
    // Finished through the exchange itself, because the outcome has to be chosen along with the
    // status and the body.
    http.sent[index].exchange->finish({c.result, c.status, c.body});
    frame();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].first, "unavailable");
    EXPECT_TRUE(results[0].second.empty());
  }
}

TEST_F(ReleaseCheckTest, WhatCannotStartAnswersAtOnce) {
  struct Case {
    const char* name;
    ReleaseBuild build;
    std::string manifest_url;
    std::string download_prefix;
    bool refuse_start;
  };
  const std::string https_manifest = "https://site.test/velmor/android-release.json";
  const Case cases[] = {
      {"desktop build", {false, true, "production", 42}, https_manifest, PREFIX, false},
      {"development channel", {true, true, "development", 42}, https_manifest, PREFIX, false},
      {"client refuses", {true, true, "production", 42}, https_manifest, PREFIX, true},
      // The manifest is never fetched, nor a download offered, over plain http.
      {"http manifest",
       {true, true, "production", 42},
       "http://site.test/velmor/android-release.json",
       PREFIX,
       false},
      {"http downloads",
       {true, true, "production", 42},
       https_manifest,
       "http://site.test/velmor/download/Velmor-",
       false},
  };
  // The build and the endpoints are handed over when the checker is made, so each case needs a
  // checker of its own.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    results.clear();
    http.sent.clear();
    // Assigned on each pass, so the refusal of one case does not carry over to the next.
    http.refuse_start = c.refuse_start;
    AndroidReleaseUpdate* checker = make_checker(c.build, {c.manifest_url, c.download_prefix, 5.0});
    checker->check();
    ASSERT_EQ(results.size(), 1u) << "answered inside check(), before any frame";
    EXPECT_EQ(results[0].first, "unavailable");
    EXPECT_TRUE(results[0].second.empty());
    // An answer given at once must not leave the checker marked as busy, or later checks would be
    // ignored.
    EXPECT_FALSE(checker->checking());
    // Holds for the refusing client too: a request it turns down is not recorded as sent.
    EXPECT_TRUE(http.sent.empty());
    checker->queue_free();
    frame();
  }
}

TEST_F(ReleaseCheckTest, AFreedCheckerDropsItsRequestAndSaysNothing) {
  AndroidReleaseUpdate* checker = make_checker();
  checker->check();
  ASSERT_EQ(http.sent.size(), 1u);
  // Keeps a handle on the exchange, so its end can be examined after the checker is gone.
  auto exchange = http.sent[0].exchange;
  checker->queue_free();
  frame();
  EXPECT_TRUE(exchange->done());
  // Freeing the checker cancels the exchange, and the cancellation is not reported as
  // "unavailable": a listener hears nothing from a checker that was freed.
  EXPECT_EQ(exchange->response().result, HttpResult::CANCELLED);
  EXPECT_TRUE(results.empty());
}

}  // namespace
}  // namespace velmor
