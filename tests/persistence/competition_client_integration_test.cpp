/*
 * Exercises CompetitionClient over real requests to a test game server: which base addresses it
 * accepts, how replies turn into results, and how a session begins, is checked and ends. The
 * address comes from the environment when the client enters the tree, so a test sets it before
 * making its client. A session is either adopted from a sign-in reply or resumed from disk, and a
 * resumed one holds back most requests until a profile check succeeds. SessionStore keeps the copy
 * on disk, and the tests compare it with the client's state and with the order of its
 * notifications.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "persistence/competition_client.h"
#include "persistence/competition_session_store.h"
#include "support/online_test_world.h"

namespace velmor {
namespace {

using testing::ApiUrl;
using testing::HttpReply;
using testing::OnlineTestWorld;
using testing::TestGameServer;

const std::string TOKEN = TestGameServer::word('a', 43);
const std::string OTHER_TOKEN = TestGameServer::word('b', 43);
const std::string PLAYER = TestGameServer::word('p', 24);

Json player_profile(const std::string& id = PLAYER, const std::string& type = "player") {
  return Json{{"id", id}, {"display_name", "Rita"}, {"account_type", type}};
}

// Notes every notification of a client in order.
struct Notes {
  // The callbacks capture `this`, so a Notes object has to stay where it was made; a copy would
  // leave them writing to the first one. Notes made after the set-up records just what the test
  // itself triggers.
  std::vector<std::string> seen;
  std::vector<Connection> hooks;
  explicit Notes(CompetitionClient& client) {
    auto note = [this](const char* name) { return [this, name] { seen.push_back(name); }; };
    hooks.push_back(client.session_changed.connect(note("session")));
    hooks.push_back(client.authority_changed.connect(note("authority")));
    hooks.push_back(client.session_revalidated.connect(note("revalidated")));
    hooks.push_back(client.profile_changed.connect(note("profile")));
    hooks.push_back(client.player_access_changed.connect(note("access")));
  }
};

class ClientTest : public ::testing::Test {
 protected:
  // `world` is declared before `api`, so the server's address is known when the environment is set
  // from it.
  ClientTest() : api(world.server.base_url()) {}
  // The client is made on first use, after `api` is in place. Tests that need another address make
  // their own client, because a client does not read the address again.
  CompetitionClient& client() {
    if (!_client) _client = world.tree.root()->make_child<CompetitionClient>(world.http);
    return *_client;
  }
  // If the await brings no result, value() throws and the test fails here, not later on an empty
  // result.
  RequestResult send(HttpMethod method, const std::string& route, Json payload = Json::object()) {
    return world.await(client().send(method, route, std::move(payload))).value();
  }
  // A signed-in session as a sign-in reply would bring it.
  void sign_in(const Json& profile = player_profile()) {
    // The server learns the token too, so that a later profile check for it succeeds.
    world.server.add_player(TOKEN, profile);
    ASSERT_TRUE(client().adopt(Json{{"token", TOKEN}, {"profile", profile}}));
  }
  // A stored session of this server, resumed and awaiting its profile check.
  void resume_stored(const Json& profile = player_profile()) {
    // The server is not told about this token. A test adds the player itself, which lets
    // ACheckNamingAnotherPlayer register the token for somebody else.
    SessionStore::save(world.server.base_url(), TOKEN, profile, unix_now());
    ASSERT_TRUE(client().resume_saved_session());
  }
  static int64_t unix_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  size_t count(const std::string& method, const std::string& path) {
    // Method and path both have to match, so GET and PATCH on /v1/profile are counted apart. The
    // comparison is a bool and adds 0 or 1.
    size_t n = 0;
    for (const auto& r : world.server.http().requests()) n += r.method == method && r.path == path;
    return n;
  }

  OnlineTestWorld world;
  ApiUrl api;
  CompetitionClient* _client = nullptr;
};

TEST(ClientAddress, AcceptedAndRefusedBaseAddresses) {
  struct Case {
    const char* candidate;
    const char* base;  // "" when refused
  };
  const Case cases[] = {
      {"https://game.example", "https://game.example"},
      {"https://game.example:8443/api/v2/", "https://game.example:8443/api/v2"},
      {"https://127.0.0.1:99999", "https://127.0.0.1:99999"},  // any five digits pass
      {"https://a-b.example/x_y.z/", "https://a-b.example/x_y.z"},
      {"https://game.example//", "https://game.example/"},
      {"http://localhost:8080/", "http://localhost:8080"},
      {"http://127.0.0.1:5/v1x", "http://127.0.0.1:5/v1x"},
      {"  https://game.example \t\n", "https://game.example"},
      {"http://localhost", ""},
      {"http://localhost/", ""},
      {"http://game.example:8080", ""},
      {"http://127.0.0.2:8080", ""},
      {"http://[::1]:8080", ""},
      {"https://", ""},
      {"https://game.example:", ""},
      {"https://game.example:123456", ""},
      {"https://game.example?x=1", ""},
      {"https://game.example/a?x=1", ""},
      {"https://game.example/#top", ""},
      {"https://user@game.example", ""},
      {"https://user:pw@game.example", ""},
      {"https://game.example/a b", ""},
      {"https://gäme.example", ""},
      {"ftp://game.example", ""},
      {"HTTPS://game.example", ""},
      {"game.example", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.candidate);
    EXPECT_EQ(CompetitionClient::choose_base_url(c.candidate, ""), c.base);
  }
  // An empty variable falls back to the build setting; a non-empty one replaces it, valid or not.
  EXPECT_EQ(CompetitionClient::choose_base_url(" \t", "https://b.example/"), "https://b.example");
  // A mistyped variable leaves the client without an address instead of quietly sending it to the
  // build's server.
  EXPECT_EQ(CompetitionClient::choose_base_url("http://nope", "https://b.example"), "");
  EXPECT_EQ(CompetitionClient::choose_base_url("https://a.example", "https://b.example"),
            "https://a.example");
}

TEST(ClientAddress, EnvironmentIsReadOnceWhenTheClientEntersTheTree) {
  OnlineTestWorld world;
  int port = world.server.http().port();
  {
    // The variable has to be set before make_child, since that is when the client reads it.
    ApiUrl api(" http://localhost:" + std::to_string(port) + "/ ");
    auto* client = world.tree.root()->make_child<CompetitionClient>(world.http);
    EXPECT_EQ(client->base_url(), "http://localhost:" + std::to_string(port));
    RequestResult health = world.await(client->send(HttpMethod::GET, "/v1/health")).value();
    EXPECT_TRUE(health.ok);
    EXPECT_TRUE(client->online());
  }
  // Refused addresses leave the client unconfigured: nothing goes out.
  for (std::string bad : std::vector<std::string>{
           "http://localhost", "http://example.invalid:" + std::to_string(port),
           "https://127.0.0.1:" + std::to_string(port) + "?q=1"}) {
    ApiUrl api(bad);
    // The health request above went to the same server and would spoil the count of zero.
    world.server.http().clear_requests();
    auto* client = world.tree.root()->make_child<CompetitionClient>(world.http);
    EXPECT_EQ(client->base_url(), "");
    RequestResult result = world.await(client->send(HttpMethod::GET, "/v1/health")).value();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "not_configured");
    EXPECT_FALSE(client->online());
    EXPECT_EQ(world.server.http().request_count(), 0u);
  }
}

// `ok` and `online` answer different questions. `online` says that a JSON object of acceptable
// size came back and was no redirect, so a 422 or 500 keeps it true while `ok` is false. Anything
// else becomes "offline" with empty data. An object without an error word yields "unknown", even
// when the request succeeded.
TEST_F(ClientTest, ReplyFormsAndWhatTheyYield) {
  struct Case {
    const char* name;
    HttpReply reply;
    bool ok;
    std::string error;
    bool online;
  };
  const std::string route = "/v1/runs";
  // The size limit is tested on both sides: 131072 bytes pass, one more does not, and a body that
  // gives no length is held to the same limit.
  const Case cases[] = {
      {"200 without error", HttpReply::json(200, R"({"run_id":"r1"})"), true, "unknown", true},
      {"200 with an error word", HttpReply::json(200, R"({"error":"late"})"), true, "late", true},
      {"422", HttpReply::json(422, R"({"error":"invalid_input"})"), false, "invalid_input", true},
      {"500 without error", HttpReply::json(500, "{}"), false, "unknown", true},
      {"body of exactly 131072 bytes", HttpReply::oversized(131072), true, "unknown", true},
      {"body of 131073 bytes", HttpReply::oversized(131073), false, "offline", false},
      {"131073 bytes, no length", HttpReply::oversized(131073, true), false, "offline", false},
      {"redirect", HttpReply::redirect(world.server.base_url() + "/v1/health"), false, "offline",
       false},
      {"302 without a Location", HttpReply::json(302, R"({"ok":true})"), false, "offline", false},
      {"307 without a Location", HttpReply::json(307, "{}"), false, "offline", false},
      {"JSON array", HttpReply::non_object_json(), false, "offline", false},
      {"HTML error page", HttpReply::html_page(502), false, "offline", false},
      {"HTML page with 200", HttpReply::html_page(200), false, "offline", false},
      {"not UTF-8", HttpReply::json(200, "{\"a\":\"\xff\"}"), false, "offline", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Start each case from the other `online` value, so the flag's change is seen.
    world.server.http().reply("POST", "/v1/health",
                              c.online ? HttpReply::html_page() : HttpReply::json(200, "{}"));
    send(HttpMethod::POST, "/v1/health");
    EXPECT_EQ(client().online(), !c.online);

    world.server.http().reply("POST", route, c.reply);
    RequestResult result = send(HttpMethod::POST, route, Json{{"board", "map:x"}});
    EXPECT_EQ(result.ok, c.ok);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(client().online(), c.online);
    if (c.error == "invalid_input") {
      EXPECT_EQ(result.data, Json({{"error", "invalid_input"}}));
    }
    if (c.error == "offline") {
      EXPECT_TRUE(result.data.empty());
    }
  }
}

// A hostile server's sign-in reply carries a token that would end the Authorization header
// (adding headers of its own, or a second request) or be cut short: a failed sign-in.
TEST_F(ClientTest, OnlyATokenOfTheBearerFormSignsIn) {
  // An accepted token has 1 to 1024 characters: letters, digits and -._~+/ first, with = allowed
  // at the end alone. That is why "ab=cd" and "==" fail while "aZ09-._~+/==" passes. Each case
  // starts without a session, so a token from the case before cannot show up in the request.
  struct Case {
    const char* name;
    std::string token;
    bool adopted;
  };
  // The NUL case gives its length of 7, because a std::string made from the bare literal would end
  // at the NUL and hold just "abc".
  const Case cases[] = {
      {"CR LF and a header", TOKEN + "\r\nX-Injected: yes", false},
      {"CR LF and a second request", "t\r\n\r\nGET /v1/profile HTTP/1.1\r\nHost: x", false},
      {"a line feed", "abc\ndef", false},
      {"a NUL", std::string("abc\0def", 7), false},
      {"a space", "abc def", false},
      {"padding alone", "==", false},
      {"padding inside", "ab=cd", false},
      {"not ASCII", "t\xC3\xA9", false},
      {"longer than 1024", std::string(1025, 'a'), false},
      {"empty", "", false},
      {"the server's own form", TOKEN, true},
      {"every character of the form", "aZ09-._~+/==", true},
      {"1024 characters", std::string(1024, 'x'), true},
  };
  const Json profile = player_profile();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    client().clear_session();
    world.server.http().clear_requests();
    world.server.http().reply(
        "POST", "/v1/auth/login",
        HttpReply::json(200, Json{{"token", c.token}, {"profile", profile}}.dump(
                                 -1, ' ', false, Json::error_handler_t::replace)));
    RequestResult reply = send(HttpMethod::POST, "/v1/auth/login", Json{{"email", "r@x"}});
    ASSERT_TRUE(reply.ok);
    // The sign-in request itself succeeds in every case; it is adopt that turns the token down,
    // leaving no token, no Authorization header and no stored session.
    EXPECT_EQ(client().adopt(reply.data), c.adopted);
    EXPECT_EQ(client().token(), c.adopted ? c.token : "");
    send(HttpMethod::GET, "/v1/profile/summary");
    auto sent = testing::requests_to(world.server.http(), "/v1/profile/summary");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].has_header("X-Injected"));
    if (c.adopted) {
      EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + c.token);
    } else {
      EXPECT_FALSE(sent[0].has_header("Authorization"));
      EXPECT_TRUE(SessionStore::load_saved(world.server.base_url(), unix_now()).empty());
    }
    EXPECT_EQ(count("GET", "/v1/profile"), 0u) << "no request was split off";
  }
}

TEST_F(ClientTest, ARefusedConnectionIsOffline) {
  testing::RefusedPort refused;
  // A client of its own is needed, since the address has to be in place before the client enters
  // the tree.
  ApiUrl elsewhere("http://127.0.0.1:" + std::to_string(refused.port()));
  auto* lonely = world.tree.root()->make_child<CompetitionClient>(world.http);
  RequestResult result = world.await(lonely->send(HttpMethod::GET, "/v1/health")).value();
  EXPECT_EQ(result.error, "offline");
  EXPECT_FALSE(lonely->online());
}

TEST_F(ClientTest, RequestsCarryTheirHeadersAndCompactSortedBodies) {
  send(HttpMethod::GET, "/v1/health");
  sign_in();
  send(HttpMethod::POST, "/v1/runs", Json{{"z", 1}, {"a", Json::array({1.5, "x"})}});
  // No payload is given here, and a PUT then sends "{}". The GET below is the opposite case: its
  // payload is dropped and the body stays empty.
  send(HttpMethod::PUT, "/v1/campaign/maps/m");
  send(HttpMethod::GET, "/v1/profile/summary", Json{{"ignored", true}});

  auto requests = world.server.http().requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].header("Accept"), "application/json");
  EXPECT_FALSE(requests[0].has_header("Authorization"));
  EXPECT_FALSE(requests[0].has_header("Content-Type"));
  EXPECT_EQ(requests[0].body, "");

  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].header("Authorization"), "Bearer " + TOKEN);
  EXPECT_EQ(requests[1].header("Content-Type"), "application/json");
  EXPECT_EQ(requests[1].body, R"({"a":[1.5,"x"],"z":1})");
  EXPECT_EQ(requests[2].method, "PUT");
  EXPECT_EQ(requests[2].body, "{}");
  EXPECT_EQ(requests[3].body, "");
  EXPECT_EQ(requests[3].header("Authorization"), "Bearer " + TOKEN);
}

TEST_F(ClientTest, TlsIsAlwaysVerified) {
  auto certificate = testing::TestCertificate::self_signed("IP:127.0.0.1");
  testing::TestHttpServer secure(certificate);
  ASSERT_TRUE(secure.start());
  secure.reply("GET", "/v1/health", HttpReply::json(200, "{}"));
  ApiUrl tls(secure.base_url());
  auto* client = world.tree.root()->make_child<CompetitionClient>(world.http);
  ASSERT_EQ(client->base_url(), secure.base_url());
  // A server whose certificate no trusted authority signed is never spoken to.
  EXPECT_EQ(world.await(client->send(HttpMethod::GET, "/v1/health"))->error, "offline");
  // The handshake fails before any request is sent, so neither a path nor a header reaches that
  // server.
  EXPECT_EQ(secure.request_count(), 0u);
  world.http.set_trusted_certificates(certificate.certificate_pem);
  EXPECT_TRUE(world.await(client->send(HttpMethod::GET, "/v1/health"))->ok);
}

TEST_F(ClientTest, ResumedSessionIsGatedUntilItsProfileCheck) {
  world.server.add_player(TOKEN, player_profile());
  // The first check cannot reach the server yet.
  world.server.http().reply("GET", "/v1/profile", HttpReply::html_page());
  resume_stored();
  Notes notes(client());
  EXPECT_TRUE(client().awaiting_session_revalidation());
  // The stored profile had an account type, but it is not handed out after a resume. The type has
  // to come from the server's check.
  EXPECT_EQ(client().profile(), Json({{"id", PLAYER}, {"display_name", "Rita"}}));
  ASSERT_TRUE(world.frames_until([&] { return count("GET", "/v1/profile") == 1; }));
  world.settle();
  EXPECT_TRUE(client().awaiting_session_revalidation());  // still pending, token kept
  EXPECT_EQ(client().token(), TOKEN);

  // Gated requests yield "offline" without the network and start exactly one check between
  // them; the three open routes go out.
  world.server.http().clear_requests();
  world.server.http().reply(
      "GET", "/v1/profile",
      HttpReply::json(200, R"({"profile":{"id":")" + PLAYER + R"(","account_type":"devMaster"}})")
          .after_ms(300));
  // The gate looks at the method as well as the path: PATCH on /v1/profile is held back although
  // the check itself is a GET on that path.
  EXPECT_EQ(send(HttpMethod::PATCH, "/v1/profile").error, "offline");
  EXPECT_EQ(send(HttpMethod::GET, "/v1/profile/summary").error, "offline");
  EXPECT_TRUE(send(HttpMethod::GET, "/v1/health").ok);
  EXPECT_TRUE(send(HttpMethod::POST, "/v1/auth/logout").ok);
  ASSERT_TRUE(world.frames_until([&] { return !client().awaiting_session_revalidation(); }));
  world.settle();
  EXPECT_EQ(count("GET", "/v1/profile"), 1u);
  EXPECT_EQ(count("PATCH", "/v1/profile"), 0u);
  EXPECT_EQ(count("GET", "/v1/profile/summary"), 0u);
  EXPECT_EQ(count("GET", "/v1/health"), 1u);

  EXPECT_EQ(client().verified_account_type(), "devMaster");
  EXPECT_TRUE(client().can_access_developer_tools());
  EXPECT_TRUE(client().profile_is_recent());
  EXPECT_EQ(notes.seen, (std::vector<std::string>{"authority", "profile", "revalidated"}));
  // Now every route goes out.
  EXPECT_EQ(send(HttpMethod::GET, "/v1/profile/summary").error, "not_found");
}

TEST_F(ClientTest, TwoChecksInOneFrameSendOneRequest) {
  sign_in();
  world.server.http().clear_requests();
  bool first = false;
  bool second = false;
  world.tree.start(testing::mark_done(client().refresh_account_authority(), &first));
  world.tree.start(testing::mark_done(client().refresh_account_authority(), &second));
  EXPECT_TRUE(second);  // the second returns at once: a check for this token is in flight
  ASSERT_TRUE(world.frames_until([&] { return first; }));
  world.settle();
  EXPECT_EQ(count("GET", "/v1/profile"), 1u);
  EXPECT_EQ(client().verified_account_type(), "player");
  // A later check is a new one.
  EXPECT_TRUE(world.await(client().refresh_account_authority()));
  EXPECT_EQ(count("GET", "/v1/profile"), 2u);
}

TEST_F(ClientTest, UnauthorizedEndsTheSessionUnlessTheCallerLostInterest) {
  sign_in();
  // Adopting a session also writes it to disk, which is why the file is there without an explicit
  // save.
  auto stored = SessionStore::file_path(world.server.base_url());
  ASSERT_TRUE(std::filesystem::exists(stored));
  world.server.http().reply("GET", "/v1/profile/summary", HttpReply::unauthorized().after_ms(200));

  // The caller's relevance test turns false while the 401 is on its way: nothing applies.
  bool wanted = true;
  std::optional<RequestResult> late;
  world.tree.start(testing::store_result(
      client().send_if_relevant(HttpMethod::GET, "/v1/profile/summary", {}, [&] { return wanted; }),
      &late));
  // The request is already on its way. The relevance test is asked again when the 401 arrives, so
  // the session survives it.
  wanted = false;
  ASSERT_TRUE(world.frames_until([&] { return late.has_value(); }));
  EXPECT_EQ(late->error, "cancelled");
  EXPECT_EQ(client().token(), TOKEN);
  EXPECT_TRUE(std::filesystem::exists(stored));

  // A 401 with another word changes nothing.
  world.server.http().reply("GET", "/v1/profile/card", HttpReply::json(401, R"({"error":"x"})"));
  EXPECT_EQ(send(HttpMethod::GET, "/v1/profile/card").error, "x");
  EXPECT_EQ(client().token(), TOKEN);

  // The plain 401 ends the session, removes its stored copy and notifies in order.
  world.tree.start(client().refresh_account_authority());
  // The account type and the access grant are put in place first, so that the end of the session
  // has both of them to take away.
  ASSERT_TRUE(world.frames_until([&] { return client().verified_account_type() == "player"; }));
  client().accept_profile_access(Json{{"atelier", "allow"}});
  Notes notes(client());
  RequestResult result = send(HttpMethod::GET, "/v1/profile/summary");
  EXPECT_EQ(result.error, "unauthorized");
  EXPECT_EQ(client().token(), "");
  EXPECT_TRUE(client().profile().empty());
  EXPECT_TRUE(client().player_access().empty());
  EXPECT_FALSE(std::filesystem::exists(stored));
  // The session comes last, when access and account type are already gone. Both are announced here
  // because both were set above.
  EXPECT_EQ(notes.seen, (std::vector<std::string>{"access", "authority", "session"}));
}

TEST_F(ClientTest, SignOutTellsTheServerAndForgetsAtOnce) {
  {
    Notes notes(client());
    client().sign_out();
    world.settle();
    EXPECT_TRUE(notes.seen.empty());
    EXPECT_EQ(world.server.http().request_count(), 0u);
  }
  sign_in();
  Notes notes(client());
  client().sign_out();
  EXPECT_EQ(client().token(), "");
  // No check has run and no access was granted, so there is just the session to announce, unlike
  // after the 401 above.
  EXPECT_EQ(notes.seen, (std::vector<std::string>{"session"}));
  EXPECT_FALSE(std::filesystem::exists(SessionStore::file_path(world.server.base_url())));
  ASSERT_TRUE(world.frames_until([&] { return count("POST", "/v1/auth/logout") == 1; }));
  auto logout = testing::requests_to(world.server.http(), "/v1/auth/logout");
  // The token was forgotten before this request reached the server, so sign_out has to pass it
  // along for the logout.
  EXPECT_EQ(logout[0].header("Authorization"), "Bearer " + TOKEN);
  EXPECT_EQ(logout[0].body, "{}");
  ASSERT_TRUE(world.frames_until([&] { return client().online(); }));
  EXPECT_EQ(notes.seen.size(), 1u);
}

TEST_F(ClientTest, ACheckNamingAnotherPlayer) {
  std::string stranger = TestGameServer::word('s', 24);
  world.server.add_player(TOKEN, player_profile(stranger));

  // An adopted session only loses its account type.
  ASSERT_TRUE(client().adopt(Json{{"token", TOKEN}, {"profile", player_profile()}}));
  EXPECT_TRUE(world.await(client().refresh_account_authority()));
  // A fresh sign-in outlives the mismatch: the token stays and the account type remains
  // unverified.
  EXPECT_EQ(client().token(), TOKEN);
  EXPECT_EQ(client().verified_account_type(), "");

  // A resumed one is cleared.
  client().clear_session();
  // This saves the session again, since clear_session has just ended the previous one. The check
  // then starts without a call from the test.
  resume_stored();
  Notes notes(client());
  ASSERT_TRUE(world.frames_until([&] { return client().token().empty(); }));
  EXPECT_EQ(notes.seen.back(), "session");
  EXPECT_TRUE(SessionStore::load_saved(world.server.base_url(), unix_now()).empty());
}

TEST_F(ClientTest, TransportFailureSwitchesDeveloperToolsOff) {
  sign_in(player_profile(PLAYER, "devMaster"));
  // The sign-in reply claims "devMaster", but the claim has no effect until a profile check
  // confirms it.
  EXPECT_FALSE(client().can_access_developer_tools());  // not verified yet
  EXPECT_TRUE(world.await(client().refresh_account_authority()));
  EXPECT_TRUE(client().can_access_developer_tools());
  Notes notes(client());
  world.server.http().reply("GET", "/v1/leaderboard", HttpReply::html_page());
  EXPECT_EQ(send(HttpMethod::GET, "/v1/leaderboard").error, "offline");
  // Losing contact withdraws the developer tools and nothing more: the token stays, and one
  // "authority" notification goes out.
  EXPECT_FALSE(client().can_access_developer_tools());
  EXPECT_EQ(client().token(), TOKEN);
  EXPECT_EQ(notes.seen, (std::vector<std::string>{"authority"}));
}

TEST_F(ClientTest, AccessGrantAndTheAtelier) {
  // The server's profile has no access entry while the stored one has a block, so the two sources
  // can be told apart.
  world.server.add_player(TOKEN, player_profile());
  Json blocked_profile = player_profile();
  blocked_profile["access"] = {{"atelier", "block"}};
  resume_stored(blocked_profile);
  // A stored block holds from the first frame, before any check.
  EXPECT_EQ(client().atelier_access(), "block");
  client().accept_profile_access(Json{{"atelier", "allow"}});  // ignored while pending
  EXPECT_EQ(client().atelier_access(), "block");
  ASSERT_TRUE(world.frames_until([&] { return !client().awaiting_session_revalidation(); }));
  // The fresh profile has no "access": the stored block stays until a grant says otherwise.
  client().accept_profile_access(Json{{"atelier", "allow"}, {"maps", {"a", "a", ""}}});
  EXPECT_EQ(client().atelier_access(), "allow");
  // The grant is tidied on the way in: {"a", "a", ""} becomes {"a"}, and the absent chapters
  // become an empty list.
  EXPECT_EQ(client().player_access(),
            Json({{"atelier", "allow"}, {"maps", {"a"}}, {"chapters", Json::array()}}));
  // Read back from disk, because a block has to hold from the first frame of the next run.
  EXPECT_FALSE(
      SessionStore::load_saved(world.server.base_url(), unix_now())["atelier_blocked"].get<bool>());
  client().accept_profile_access(Json{{"atelier", "block"}});
  EXPECT_TRUE(
      SessionStore::load_saved(world.server.base_url(), unix_now())["atelier_blocked"].get<bool>());
  client().clear_session();
  EXPECT_EQ(client().atelier_access(), "default");
}

TEST_F(ClientTest, ScoreSessionWaitsForTheRevalidation) {
  world.server.add_player(TOKEN, player_profile());
  world.server.http().reply(
      "GET", "/v1/profile",
      HttpReply::json(200, Json{{"profile", player_profile()}}.dump()).after_ms(200));
  resume_stored();
  world.settle(2);  // the deferred check is now in flight
  // The call waits for the check already in flight instead of sending another, so the count below
  // stays at one.
  std::optional<bool> ready = world.await(client().await_score_session(TOKEN));
  ASSERT_TRUE(ready.has_value());
  EXPECT_TRUE(*ready);
  EXPECT_EQ(count("GET", "/v1/profile"), 1u);
  // A token other than the current one cannot be confirmed, and neither can an empty one.
  EXPECT_FALSE(*world.await(client().await_score_session(OTHER_TOKEN)));
  EXPECT_FALSE(*world.await(client().await_score_session("")));
}

TEST_F(ClientTest, NothingSecretReachesTheLog) {
  std::vector<std::string> lines;
  auto previous =
      log::set_sink([&](log::Level, const std::string& line) { lines.push_back(line); });
  sign_in();
  send(HttpMethod::POST, "/v1/auth/login",
       Json{{"email", "r@x.example"}, {"password", "hunter22"}});
  world.await(client().refresh_account_authority());
  // The 401 makes the log also cover the end of a session, after sign-in, a password request and a
  // profile check.
  world.server.http().reply("GET", "/v1/profile/summary", HttpReply::unauthorized());
  send(HttpMethod::GET, "/v1/profile/summary");
  // The sink writes into the local `lines`, so it has to be taken out before the test returns.
  log::set_sink(previous);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find(TOKEN), std::string::npos) << line;
    EXPECT_EQ(line.find("hunter22"), std::string::npos) << line;
    EXPECT_EQ(line.find("Rita"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace velmor
