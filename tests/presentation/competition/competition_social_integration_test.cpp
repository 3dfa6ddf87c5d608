// Sign-in and linking through the outside providers: the browser with its loopback callback,
// the code Google shows, and the native Google plug-in (a fake that answers, cancels or fails),
// against the local test game server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/competition/competition_online.h"
#include "support/loopback_peer.h"

namespace velmor {
namespace {

using testing::HttpReply;

// Sends actions to the competition screen and checks the account stage, the notice and the
// requests that reached the server. A sign-in takes one of three roads: a browser that calls back
// on a local port, a typed Google code, or the Android plug-in, which can fall back to the typed
// code. ProviderFlows switches the providers on and registers the secret; NativeGoogle adds the
// Android flag and the fake plug-in. Replies scripted for a route stand in for the server's own
// answer until they are cleared, so tests that script several outcomes clear them in between.
const std::string SECRET = "AB12CD34";  // the code the test provider shows
// 26 letters, 10 digits, two signs and 5 letters make 43 characters, none of which needs escaping
// in a query.
const std::string PROOF = "AbCdEfGhIjKlMnOpQrStUvWxYz0123456789_-abcde";

class ProviderFlows : public testing::CompetitionOnline {
 protected:
  void SetUp() override {
    CompetitionOnline::SetUp();
    // Facebook carries the text "yes" and not true, which the first test uses to show that a
    // provider must be exactly true to start.
    world.server.set_capabilities(
        {{"social_handoff", true},
         {"social_auth",
          {{"google", true}, {"apple", true}, {"facebook", "yes"}, {"tiktok", true}}},
         {"google_android_native", true}});
    world.server.set_provider_secret(SECRET, {{"id", std::string(24, 'g')}, {"display_name", "G"}});
  }
  // The browser coming back to the game with a query.
  void callback(const std::string& provider, const std::string& query) {
    // The port is the one the game announced in its latest start request, so a start must come
    // before this call, and a second attempt gets its own port.
    auto port = static_cast<uint16_t>(last_body("/v1/auth/" + provider + "/start")["port"]);
    testing::LoopbackPeer browser(port);
    ASSERT_TRUE(browser.connected);
    browser.send("GET /velmor-oauth?" + query +
                 " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n");
    // The game takes the request while frames run, so some pass between sending and reading the
    // answer.
    world.settle(10);
    browser.receive_all();
    idle();
  }
};

TEST_F(ProviderFlows, TheBrowserRoadSignsInWithTheProofItBringsBack) {
  // The browser road brings back PROOF, not the short code, so it needs its own entry; both lead
  // to the same player id.
  world.server.set_provider_secret(PROOF, {{"id", std::string(24, 'g')}});
  int closed = 0;
  auto hook = competition->closed.connect([&closed] { ++closed; });
  open("entry");

  act("social_start", {{"provider", "facebook"}});  // not exactly true: nothing happens
  EXPECT_EQ(count("POST", "/v1/auth/facebook/start"), 0u);

  act("social_start", {{"provider", "apple"}, {"terms_accepted", "v3"}});
  Json start = last_body("/v1/auth/apple/start");
  EXPECT_EQ(start["handoff"], "loopback");
  EXPECT_TRUE(start["port"].is_number_integer());
  EXPECT_EQ(shown()["account_stage"], "social");
  EXPECT_EQ(shown()["social_provider"], "apple");
  EXPECT_EQ(shown()["social_link"], false);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind("https://appleid.apple.com/", 0), 0u);
  // Opening the page again keeps the attempt going and just adds a second visit to the browser.
  act("social_open");
  EXPECT_EQ(opened.size(), 2u);

  // A marker of the provider ends the attempt with its message.
  callback("apple", "provider=apple&error=apple_cancelled");
  EXPECT_EQ(shown()["account_stage"], "");
  EXPECT_EQ(shown()["error"], ui::tr("COMP_SOCIAL_CANCELED"));
  // An error in the callback ends the attempt locally, without a finish request.
  EXPECT_EQ(count("POST", "/v1/auth/apple/finish"), 0u);

  // The cancelled attempt is over, so a new start is needed. The accepted terms version given here
  // has to turn up again in the finish request.
  act("social_start", {{"provider", "apple"}, {"terms_accepted", "v3"}});
  callback("apple", "provider=apple&proof=" + PROOF);
  Json finish = last_body("/v1/auth/apple/finish");
  EXPECT_EQ(finish["proof"], PROOF);
  EXPECT_EQ(finish["terms_accepted"], "v3");
  EXPECT_FALSE(finish["ticket"].get<std::string>().empty());
  ASSERT_TRUE(world.frames_until([&] { return closed == 1; }));
  EXPECT_FALSE(client().token().empty());
}

TEST_F(ProviderFlows, AnAttemptPastItsDeadlineEnds) {
  // The scripted start gives the attempt one second to live, well inside the limit of 3.0 given to
  // frames_until below.
  world.server.http().reply(
      "POST", "/v1/auth/tiktok/start",
      HttpReply::json(200, R"({"ticket":"k","authorization_url":"https://www.tiktok.com/a",)"
                           R"("expires_in":1})"));
  open("entry");
  act("social_start", {{"provider", "tiktok"}});
  EXPECT_EQ(shown()["account_stage"], "social");
  ASSERT_TRUE(world.frames_until([&] { return shown()["account_stage"] == ""; }, 3.0));
  EXPECT_EQ(shown()["error"], ui::tr("COMP_SOCIAL_RETRY"));
}

TEST_F(ProviderFlows, TheGoogleCodeIsEightCharactersOfItsAlphabet) {
  competition->android_build = true;
  // google_android_native is left out here. The change comes before the screen is opened, so no
  // refresh is needed.
  world.server.set_capabilities({{"social_handoff", true}, {"social_auth", {{"google", true}}}});
  int closed = 0;
  auto hook = competition->closed.connect([&closed] { ++closed; });
  open("entry");
  act("social_start", {{"provider", "google"}});
  // Without the native capability an Android build goes straight to the typed code.
  EXPECT_EQ(last_body("/v1/auth/google/start"), Json::object());
  EXPECT_EQ(shown()["account_stage"], "google_code");
  EXPECT_EQ(opened.size(), 1u);

  // In turn: seven characters, nine, a letter outside the alphabet, nothing, and a space in the
  // middle, which is not removed as spaces at the ends are.
  for (const char* bad : {"AB12CD3", "AB12CD345", "AB12CD3G", "", "AB 12CD3"}) {
    SCOPED_TRACE(bad);
    act("google_code_submit", {{"code", bad}});
    EXPECT_EQ(shown()["error"], ui::tr("COMP_GOOGLE_CODE_FORMAT"));
  }
  // The format is checked before anything is sent, so none of the bad codes reached the server.
  EXPECT_EQ(count("POST", "/v1/auth/google/finish"), 0u);

  // Answers that leave the attempt open, so the player can type again.
  world.server.http().reply_sequence("POST", "/v1/auth/google/finish",
                                     {HttpReply::json(409, R"({"error":"google_not_ready"})"),
                                      HttpReply::json(429, R"({"error":"rate_limited"})")});
  // The two scripted replies are used in order, 409 here and 429 for the next submit. The
  // lower-case code passes the format check.
  act("google_code_submit", {{"code", "ab12cd34"}});
  EXPECT_EQ(shown()["error"], ui::tr("COMP_GOOGLE_NOT_READY"));
  EXPECT_EQ(shown()["account_stage"], "google_code");
  act("google_code_submit", {{"code", "ab12cd34"}});
  EXPECT_EQ(shown()["error"], ui::tr("COMP_RATE_LIMIT"));
  EXPECT_EQ(shown()["account_stage"], "google_code");

  // One that ends it.
  world.server.http().reply("POST", "/v1/auth/google/finish",
                            HttpReply::json(422, R"({"error":"google_identity_invalid"})"));
  act("google_code_submit", {{"code", "ab12cd34"}});
  EXPECT_EQ(shown()["account_stage"], "");
  EXPECT_EQ(shown()["error"], ui::tr("COMP_SOCIAL_RETRY"));

  // The script has to go, or the 422 would also meet the good code. The attempt it ended is
  // replaced by a new start.
  world.server.http().clear_reply("POST", "/v1/auth/google/finish");
  act("social_start", {{"provider", "google"}});
  // Outer spaces, the tab and the lower case are cleaned up on the way: the server receives
  // AB12CD34.
  screen()->act("google_code_submit", {{"code", "  ab12CD34 \t"}});
  ASSERT_TRUE(world.frames_until([&] { return closed == 1; }));
  EXPECT_EQ(last_body("/v1/auth/google/finish")["code"], SECRET);
  EXPECT_FALSE(client().token().empty());
}

// ProviderFlows with a device that has the Google plug-in. The base set-up runs first because the
// controller must exist before its flag and plug-in pointer are set, and both are in place before
// a test opens the screen.
class NativeGoogle : public ProviderFlows {
 protected:
  void SetUp() override {
    ProviderFlows::SetUp();
    competition->android_build = true;
    competition->google_sign_in = &google;
  }
  testing::FakeGoogleSignIn google;
};

TEST_F(NativeGoogle, TheDevicesAnswerSignsIn) {
  int closed = 0;
  auto hook = competition->closed.connect([&closed] { ++closed; });
  open("entry");
  act("social_start", {{"provider", "google"}, {"terms_accepted", "v3"}});
  EXPECT_EQ(shown()["account_stage"], "google_native_wait");
  ASSERT_EQ(google.requests.size(), 1u);
  EXPECT_EQ(google.requests[0].client_id, "velmor-test.apps");
  EXPECT_EQ(google.requests[0].nonce.size(), 43u);
  // Waiting for the player's answer on the device does not count as busy; the stage alone tells of
  // it.
  EXPECT_FALSE(competition->busy());

  // An answer for another attempt is not this one's.
  google.credential_result.emit(google.requests[0].serial + 1, "ok", SECRET);
  world.settle();
  EXPECT_EQ(count("POST", "/v1/auth/google/native/finish"), 0u);

  google.answer(SECRET);
  ASSERT_TRUE(world.frames_until([&] { return closed == 1; }));
  Json finish = last_body("/v1/auth/google/native/finish");
  // The whole body is compared: the token, the nonce from the plug-in request and the terms
  // version, with no further field.
  EXPECT_EQ(
      finish,
      Json({{"id_token", SECRET}, {"nonce", google.requests[0].nonce}, {"terms_accepted", "v3"}}));
  EXPECT_FALSE(client().token().empty());
  EXPECT_GE(google.cancels, 1);  // the ended attempt lets go of the plug-in
}

TEST_F(NativeGoogle, FailuresFallBackToTheCodeRoadAndADismissalEndsTheAttempt) {
  // One row of the table. An empty device means the plug-in must not be asked at all, and an empty
  // stage means the attempt has ended.
  struct Case {
    std::string name;
    std::string native_start;   // a scripted start reply, or "" for the server's own
    std::string native_finish;  // a scripted finish reply, or ""
    std::string device;         // what the plug-in answers: "ok", "cancelled", "error"
    std::string stage;
    std::string notice;
  };
  // The first two starts are unusable, with a nonce one short of 43 or no client id, and fail
  // before the plug-in is asked. A dismissal or missing terms end the attempt; the other failures
  // offer the typed code.
  const std::vector<Case> cases = {
      {"42-character nonce",
       R"({"nonce":")" + std::string(42, 'n') + R"(","server_client_id":"c"})", "", "",
       "google_native_fallback", "COMP_GOOGLE_ANDROID_RETRY"},
      {"no client id", R"({"nonce":")" + std::string(43, 'n') + R"("})", "", "",
       "google_native_fallback", "COMP_GOOGLE_ANDROID_RETRY"},
      {"device failure", "", "", "error", "google_native_fallback", "COMP_GOOGLE_ANDROID_RETRY"},
      {"dismissed", "", "", "cancelled", "", "COMP_SOCIAL_CANCELED"},
      {"terms required", "", R"({"error":"terms_required"})", "ok", "", "COMP_TERMS_REQUIRED"},
      {"service down", "", R"({"error":"service_unavailable"})", "ok", "google_native_fallback",
       "COMP_AUTH_SERVICE"},
  };
  // The screen is opened once for the whole table, so each case must leave no attempt behind for
  // the next.
  open("entry");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Scripts outlast a case: without clearing, the start lacking a client id would also spoil
    // "device failure".
    world.server.http().clear_reply("POST", "/v1/auth/google/native/start");
    world.server.http().clear_reply("POST", "/v1/auth/google/native/finish");
    if (!c.native_start.empty()) {
      world.server.http().reply("POST", "/v1/auth/google/native/start",
                                HttpReply::json(200, c.native_start));
    }
    if (!c.native_finish.empty()) {
      // Both scripted failures use status 422, so the error name decides whether the attempt ends
      // or falls back.
      world.server.http().reply("POST", "/v1/auth/google/native/finish",
                                HttpReply::json(422, c.native_finish));
    }
    // The fake's counters run on through the table, so each case compares with the values from
    // before its own start.
    size_t asked = google.requests.size();
    int cancels = google.cancels;
    act("social_start", {{"provider", "google"}});
    if (!c.device.empty()) {
      ASSERT_EQ(google.requests.size(), asked + 1);
      google.reply(c.device, c.device == "ok" ? SECRET : "");
      idle();
    } else {
      EXPECT_EQ(google.requests.size(), asked);
    }
    EXPECT_EQ(shown()["account_stage"], c.stage);
    EXPECT_EQ(shown()["error"], ui::tr(c.notice));
    EXPECT_TRUE(client().token().empty());
    if (c.device == "cancelled") {
      EXPECT_GT(google.cancels, cancels);
    }
    if (c.stage == "google_native_fallback") {
      // From the fall-back the typed code is offered, with the same attempt.
      act("google_code_start");
      EXPECT_EQ(shown()["account_stage"], "google_code");
      EXPECT_EQ(last_body("/v1/auth/google/start"), Json::object());
      // Cancelling brings the stage back to empty, where the next case begins.
      act("cancel_account_stage");
      EXPECT_EQ(shown()["account_stage"], "");
    }
  }
}

TEST_F(ProviderFlows, LinkingNeedsTheCapabilityExceptForTikTok) {
  // Kept to check after linking that the session still belongs to this account.
  Json profile = add_account("ana@example.com", "segredo123");
  open("profile");
  act("login", {{"email", "ana@example.com"}, {"password", "segredo123"}});
  ASSERT_FALSE(client().token().empty());

  // The session is valid, yet without social_profile_link Google is refused with the login notice
  // and no request goes out. TikTok, next, passes under the same capabilities.
  act("social_link_start", {{"provider", "google"}});
  EXPECT_EQ(shown()["error"], ui::tr("COMP_LOGIN_REQUIRED"));
  EXPECT_EQ(count("POST", "/v1/profile/google/start"), 0u);

  act("social_link_start", {{"provider", "tiktok"}});
  EXPECT_EQ(count("POST", "/v1/profile/tiktok/start"), 1u);
  EXPECT_EQ(shown()["social_link"], true);
  EXPECT_EQ(shown()["account_stage"], "social");
  act("cancel_account_stage");
  EXPECT_EQ(shown()["social_link"], false);

  world.server.set_capabilities({{"social_handoff", true},
                                 {"social_auth", {{"google", true}}},
                                 {"social_profile_link", true}});
  // The screen is already open, so the controller has to read the changed capabilities again
  // before Google linking can start.
  act("refresh");
  world.server.set_provider_secret(PROOF, Json::object());
  act("social_link_start", {{"provider", "google"}});
  ASSERT_EQ(count("POST", "/v1/profile/google/start"), 1u);
  // Linking starts on a profile route, so callback(), which reads the port from the auth route,
  // cannot serve here.
  auto port = static_cast<uint16_t>(last_body("/v1/profile/google/start")["port"]);
  testing::LoopbackPeer browser(port);
  browser.send("GET /velmor-oauth?provider=google&proof=" + PROOF +
               " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n");
  ASSERT_TRUE(world.frames_until([&] { return count("POST", "/v1/profile/google/finish") == 1; }));
  idle();
  // The error field also carries good news: this is the notice of a finished link.
  EXPECT_EQ(shown()["error"], ui::tr("COMP_SOCIAL_LINK_DONE"));
  EXPECT_EQ(client().profile()["id"], profile["id"]);  // still the same account

  // A link whose session ends meanwhile links nothing.
  world.server.http().reply("POST", "/v1/profile/google/start",
                            HttpReply::json(200, R"({"ticket":"k2","authorization_url":)"
                                                 R"("https://accounts.google.com/x"})")
                                .after_ms(200));
  // Sent straight to the screen so that the test goes on at once: the reply is held back 200 ms,
  // and the sign-out has to happen while it is pending.
  screen()->act("social_link_start", {{"provider", "google"}});
  client().sign_out();
  idle();
  // The second start did go out, but its reply finds no session, so no stage opens.
  EXPECT_EQ(count("POST", "/v1/profile/google/start"), 2u);
  EXPECT_EQ(shown()["account_stage"], "");
  EXPECT_EQ(shown()["error"], ui::tr("COMP_LOGIN_REQUIRED"));
}

}  // namespace
}  // namespace velmor
