#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/loopback_listener.h"
#include "presentation/competition/social_handoff.h"
#include "support/loopback_peer.h"

namespace velmor {
namespace {

const std::string PROOF = "AbCdEfGhIjKlMnOpQrStUvWxYz0123456789_-abcde";  // 43 characters

// The browser's side.
using Browser = testing::LoopbackPeer;

// Polls like the controller does each frame, until a result or the time runs out.
std::string poll(SocialHandoff& handoff, int max_ms = 1000) {
  // The limit counts the sleeps, not real time, so the default allows 200 tries and may last
  // longer than a second. An empty result does not tell a refused request from one that has not
  // arrived.
  for (int waited = 0; waited < max_ms; waited += 5) {
    std::string result = handoff.take_proof();
    if (!result.empty()) return result;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return {};
}

// The Host line has to name the listening port, because a callback with a different host or port
// is refused.
std::string callback(const std::string& query, uint16_t port, const std::string& method = "GET") {
  return method + " /velmor-oauth?" + query +
         " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\nUser-Agent: browser\r\n\r\n";
}

// Replies are compared byte for byte, so a change in header order or in the page's markup fails
// here. The length is counted from the body and follows the message.
std::string page_for(std::string_view message) {
  std::string body =
      "<!doctype html><meta charset=utf-8><meta name=viewport "
      "content='width=device-width,initial-scale=1'><title>Velmor</title><p>" +
      std::string(message) + "</p>";
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: "
         "no-store\r\nReferrer-Policy: no-referrer\r\nConnection: close\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

const std::string NOT_FOUND =
    "HTTP/1.1 404 Not Found\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: "
    "no-store\r\nReferrer-Policy: no-referrer\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";

TEST(SocialHandoff, ListensOnTheFirstFreePortOfItsRangeWrappingAtTheTop) {
  LoopbackListener probe;
  // The test needs the bottom port of the range to be free. It is tried first and released again,
  // so that the hand-off can take it.
  if (!probe.listen(49152)) GTEST_SKIP() << "port 49152 is in use on this machine";
  probe.close();
  LoopbackListener top;
  top.listen(65535);  // taken, by us or by someone else

  SocialHandoff::Services services;
  services.random16 = [] { return uint16_t{65535}; };  // 65535 mod 16384 = 16383: port 65535
  SocialHandoff handoff(services);
  Json payload = handoff.prepare("google");
  // The start is 49152 + 16383 = 65535, which is taken, and the next try wraps round to 49152. The
  // payload names the port that was really opened.
  EXPECT_EQ(payload, Json({{"handoff", "loopback"}, {"port", 49152}}));
  EXPECT_EQ(handoff.port(), 49152);
}

TEST(SocialHandoff, TwentyFourTakenPortsGiveAnEmptyPayload) {
  std::vector<std::unique_ptr<LoopbackListener>> taken;
  for (uint16_t port = 50000; port < 50024; ++port) {
    taken.push_back(std::make_unique<LoopbackListener>());
    // The outcome is ignored on purpose: if another program already holds the port, it is just as
    // taken.
    taken.back()->listen(port);
  }
  SocialHandoff::Services services;
  // The value is 17232, and its remainder modulo 16384 is 848, so the search starts at 49152 + 848
  // = 50000. The 24 ports from there to 50023 are exactly the ones taken above.
  services.random16 = [] { return uint16_t{50000 - 49152 + 16384}; };
  SocialHandoff handoff(services);
  EXPECT_EQ(handoff.prepare("apple"), Json::object());
  EXPECT_EQ(handoff.port(), 0);
  // Google's typed code needs no listener at all.
  SocialHandoff manual;
  EXPECT_EQ(manual.prepare("google", true), Json::object());
  EXPECT_EQ(manual.port(), 0);
}

TEST(SocialHandoff, CallbackTable) {
  struct Case {
    const char* name;
    std::string provider;  // of the attempt
    std::string query;
    std::string host;  // the Host line ("" for 127.0.0.1 and the listening port)
    std::string method;
    std::string result;
  };
  const std::string proof_42 = PROOF.substr(0, 42);
  std::string encoded = PROOF;
  // The underscore is at index 36. The text grows to 45 characters and would be the valid proof if
  // it were decoded, so its refusal shows that proofs are compared as sent.
  encoded.replace(36, 1, "%5F");  // the "_" written percent-encoded
  const Case cases[] = {
      {"a Google proof", "google", "provider=google&proof=" + PROOF, "", "GET", PROOF},
      {"a 42-character proof", "google", "provider=google&proof=" + proof_42, "", "GET", ""},
      {"an Apple error", "apple", "provider=apple&error=apple_cancelled", "", "GET",
       "apple_cancelled"},
      {"another provider's error", "apple", "provider=apple&error=google_cancelled", "", "GET", ""},
      {"an error word not in the list", "apple", "provider=apple&error=apple_denied", "", "GET",
       ""},
      {"another provider's callback", "google", "provider=facebook&proof=" + PROOF, "", "GET", ""},
      {"a Host header naming localhost", "google", "provider=google&proof=" + PROOF,
       "Host: localhost:PORT", "GET", ""},
      {"a Host header with another port", "google", "provider=google&proof=" + PROOF,
       "Host: 127.0.0.1:1", "GET", ""},
      {"a Host header in capitals", "google", "provider=google&proof=" + PROOF,
       "HOST: 127.0.0.1:PORT", "GET", PROOF},
      {"no Host header", "google", "provider=google&proof=" + PROOF, "X-Host: 127.0.0.1:PORT",
       "GET", ""},
      {"a percent-encoded proof", "google", "provider=google&proof=" + encoded, "", "GET", ""},
      {"a POST", "google", "provider=google&proof=" + PROOF, "", "POST", ""},
      {"a later key replaces an earlier one", "google",
       "proof=nonsense&provider=google&&proof=" + PROOF + "&junk", "", "GET", PROOF},
      {"a proof before an error", "tiktok",
       "provider=tiktok&error=tiktok_unavailable&proof=" + PROOF, "", "GET", PROOF},
      {"neither proof nor error", "google", "provider=google", "", "GET", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a hand-off of its own, so no result or connection carries over.
    SocialHandoff handoff;
    ASSERT_EQ(handoff.prepare(c.provider)["handoff"], "loopback");
    uint16_t port = handoff.port();
    std::string host = c.host.empty() ? "Host: 127.0.0.1:PORT" : c.host;
    // The port is known only after prepare, so the table writes PORT and the number is put in
    // here.
    if (size_t at = host.find("PORT"); at != std::string::npos) {
      host.replace(at, 4, std::to_string(port));
    }
    std::string request =
        c.method + " /velmor-oauth?" + c.query + " HTTP/1.1\r\n" + host + "\r\nAccept: */*\r\n\r\n";
    Browser browser(port);
    ASSERT_TRUE(browser.connected);
    browser.send(request);
    // Cases that expect nothing always use up their whole wait, so they get the shorter one.
    EXPECT_EQ(poll(handoff, c.result.empty() ? 150 : 1000), c.result);
    std::string reply = browser.receive_all();
    if (c.result.empty()) {
      // The reply is the same for each refusal and gives no hint of the reason.
      EXPECT_EQ(reply, NOT_FOUND);
    } else {
      EXPECT_EQ(reply, page_for(c.result == PROOF ? SocialHandoff::PROOF_MESSAGE
                                                  : SocialHandoff::ERROR_MESSAGE));
    }
  }
}

TEST(SocialHandoff, AStrayRequestDoesNotStopTheRealCallback) {
  SocialHandoff handoff;
  handoff.prepare("google");
  {
    // The inner block closes this connection before the real callback opens its own.
    Browser icon(handoff.port());
    icon.send("GET /favicon.ico HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(handoff.port()) +
              "\r\n\r\n");
    EXPECT_EQ(poll(handoff, 150), "");
    EXPECT_EQ(icon.receive_all(), NOT_FOUND);
  }
  Browser browser(handoff.port());
  browser.send(callback("provider=google&proof=" + PROOF, handoff.port()));
  EXPECT_EQ(poll(handoff), PROOF);
}

TEST(SocialHandoff, AHeadSplitOverFramesIsAnsweredOnceWhole) {
  SocialHandoff handoff;
  handoff.prepare("facebook");
  Browser browser(handoff.port());
  std::string request =
      callback("provider=facebook&error=facebook_email_unverified", handoff.port());
  // The last three bytes are a line feed and the closing empty line. Without them the head is not
  // complete, so the first two pieces must give no result.
  size_t cut = request.size() - 3;
  browser.send(request.substr(0, 10));
  EXPECT_EQ(poll(handoff, 60), "");
  browser.send(request.substr(10, cut - 10));
  EXPECT_EQ(poll(handoff, 60), "");
  browser.send(request.substr(cut));
  EXPECT_EQ(poll(handoff), "facebook_email_unverified");
  EXPECT_EQ(browser.receive_all(), page_for(SocialHandoff::ERROR_MESSAGE));
}

TEST(SocialHandoff, OversizedOrSilentConnectionsAreClosedWithoutAnAnswer) {
  int64_t now = 1000;
  SocialHandoff::Services services;
  // The clock moves only when the test changes it. The sleeps in poll do not bring the deadline
  // nearer.
  services.clock_ms = [&] { return now; };
  SocialHandoff handoff(services);
  handoff.prepare("google");
  {
    Browser browser(handoff.port());
    // The padding alone is as long as the limit, so with the start of the request line in front of
    // it the head is too long, and it has no end.
    browser.send("GET /velmor-oauth?" + std::string(SocialHandoff::MAX_REQUEST, 'x'));
    EXPECT_EQ(poll(handoff, 300), "");
    // An empty reply means that the connection was closed without even a 404.
    EXPECT_EQ(browser.receive_all(), "");
  }
  {
    // A head of exactly 16384 bytes is still read.
    Browser browser(handoff.port());
    std::string request = callback("provider=google&proof=" + PROOF, handoff.port());
    // The header goes in before the closing empty line, so the head still ends correctly. The 9
    // taken off are the 7 characters of "X-Pad: " and the 2 of the line end.
    request.insert(
        request.size() - 2,
        "X-Pad: " + std::string(SocialHandoff::MAX_REQUEST - request.size() - 9, 'p') + "\r\n");
    ASSERT_EQ(request.size(), SocialHandoff::MAX_REQUEST);
    browser.send(request);
    EXPECT_EQ(poll(handoff), PROOF);
  }
  {
    Browser browser(handoff.port());
    browser.send("GET /velmor-oauth?provider=google");
    // This poll comes before the clock moves, so that the connection is picked up at the old time
    // and its deadline counts from there.
    EXPECT_EQ(poll(handoff, 100), "");
    now += SocialHandoff::READ_TIMEOUT_MS;  // exactly at the deadline: still waiting
    EXPECT_EQ(poll(handoff, 50), "");
    now += 1;
    EXPECT_EQ(poll(handoff, 50), "");
    EXPECT_EQ(browser.receive_all(), "");
  }
  // The listener is still there for the real callback.
  Browser browser(handoff.port());
  browser.send(callback("provider=google&proof=" + PROOF, handoff.port()));
  EXPECT_EQ(poll(handoff), PROOF);
}

TEST(SocialHandoff, OnlyTheProvidersOwnHttpsAddressIsOpened) {
  std::vector<std::string> opened;
  bool opener_works = true;
  SocialHandoff::Services services;
  services.open_url = [&](const std::string& url) {
    opened.push_back(url);
    return opener_works;
  };
  SocialHandoff handoff(services);
  EXPECT_FALSE(handoff.open_browser("https://accounts.google.com/o/oauth2"));  // no provider yet
  handoff.prepare("google");
  struct Case {
    const char* url;
    bool opens;
  };
  // The address must begin with the lower-case scheme and the provider's host followed by a slash.
  // The slash is what rules out hosts that merely start with the same name, as well as the form
  // with an @ sign.
  const Case cases[] = {
      {"https://accounts.google.com/o/oauth2/v2/auth?client_id=1", true},
      {"https://accounts.google.com/", true},
      {"https://accounts.google.com", false},
      {"https://accounts.google.com.evil.example/", false},
      {"https://accounts.google.com@evil.example/", false},
      {"http://accounts.google.com/", false},
      {"https://appleid.apple.com/auth", false},
      {"HTTPS://accounts.google.com/", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(handoff.open_browser(c.url), c.opens) << c.url;
  }
  // Only the two accepted addresses reached the opener. The refused ones were turned away before
  // it was called.
  EXPECT_EQ(opened.size(), 2u);
  opener_works = false;
  // The address is accepted here, but the opener's own failure is passed on.
  EXPECT_FALSE(handoff.open_browser("https://accounts.google.com/"));
  // A new prepare replaces the provider, and with it the host that may be opened.
  handoff.prepare("tiktok");
  opener_works = true;
  EXPECT_TRUE(handoff.open_browser("https://www.tiktok.com/v2/auth/authorize/"));
}

// The web build's page bridge does the hand-off instead of a listener.
class FakePage : public SocialHandoff::SignInPage {
 public:
  void prepare() override { calls.push_back("prepare"); }
  bool open(const std::string& url) override {
    calls.push_back("open " + url);
    return true;
  }
  std::optional<std::string> take(const std::string& provider) override {
    calls.push_back("take " + provider);
    // The result stays until the test changes it, so taking it does not use it up.
    return result;
  }
  void clear() override { calls.push_back("clear"); }
  std::vector<std::string> calls;
  // Without a value the page has nothing to hand over yet.
  std::optional<std::string> result;
};

TEST(SocialHandoff, TheWebPageHandsTheResultOver) {
  FakePage page;
  SocialHandoff::Services services;
  services.page = &page;
  {
    SocialHandoff handoff(services);
    // The typed code gives an empty payload here too, yet the page is still prepared, as the first
    // recorded call shows.
    EXPECT_EQ(handoff.prepare("google", true), Json::object());
    EXPECT_EQ(handoff.prepare("apple"), Json({{"handoff", "web"}}));
    EXPECT_EQ(handoff.port(), 0);
    EXPECT_TRUE(handoff.open_browser("https://appleid.apple.com/auth/authorize"));
    EXPECT_EQ(handoff.take_proof(), "");
    page.result = "google_cancelled";
    // The attempt is for Apple now, so the page's result is checked against the provider just as a
    // callback is.
    EXPECT_EQ(handoff.take_proof(), "");
    page.result = "apple_identity_invalid";
    EXPECT_EQ(handoff.take_proof(), "apple_identity_invalid");
    page.result = PROOF;
    EXPECT_EQ(handoff.take_proof(), PROOF);
    handoff.close();
  }
  EXPECT_EQ(page.calls[0], "prepare");
  EXPECT_EQ(page.calls[1], "prepare");
  EXPECT_EQ(page.calls[2], "open https://appleid.apple.com/auth/authorize");
  EXPECT_EQ(page.calls[3], "take apple");
  // Four takes fill places 3 to 6, so place 7 is the clear that close asks for.
  EXPECT_EQ(page.calls[7], "clear");
}

}  // namespace
}  // namespace velmor
