#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/test_http_server.h"

namespace velmor::testing {

// A stand-in game server on 127.0.0.1 (a TestHttpServer underneath): it serves the routes of
// the game's client with state of its own, while scripted replies (http().reply) take
// precedence per route, for misbehaviour. Routes served:
//   GET  /v1/health                 {"ok": true}
//   GET  /v1/profile                {"profile": ...} for a known bearer token, else 401
//   POST /v1/auth/logout            {"ok": true}
//   GET  /v1/campaign/catalog       the catalogue set with set_catalog (404 until then)
//   POST /v1/campaign/chapters, PUT /v1/campaign/maps/ID   a developer account's ("devMaster")
//                                   campaign edits against the catalogue's revision
//   GET/POST /v1/profile/progress   the player's rows, merged upwards by POST {"completed"}
//   POST /v1/profile/playtime       running totals per attempt id
// and the competition's routes:
//   GET  /v1/health                 the capabilities set with set_capabilities
//   POST /v1/auth/{login,register,verify,verify/resend,recover,reset}   e-mail accounts
//   POST /v1/auth/logout            ends a session the server issued (fixture players stay)
//   PATCH /v1/profile, POST /v1/profile/delete
//   GET  /v1/profile/summary, GET /v1/profile/card, PATCH /v1/profile/card/privacy,
//   GET  /v1/players/ID             what set_summary and set_card hold (404 otherwise)
//   GET  /v1/leaderboard            pages of the scores of add_score and of verified runs
//   POST /v1/runs, POST /v1/runs/finish, GET /v1/runs/status/ID   reservations, proofs checked
//                                   by the verifier of set_verifier, receipts
//   GET  /v1/endless/seasons        the page set with set_seasons
//   POST /v1/feedback               {"ok": true}, kept in feedback()
//   POST /v1/auth/PROVIDER/{start,finish}, /v1/profile/PROVIDER/{start,finish} and the
//   google ".../native/{start,finish}": outside sign-in and linking, the proof, code and id
//   token being the ones of set_provider_secret
// Every request is recorded (http().requests()).
class TestGameServer {
 public:
  using Json = nlohmann::json;

  TestGameServer();
  ~TestGameServer();
  TestGameServer(const TestGameServer&) = delete;
  TestGameServer& operator=(const TestGameServer&) = delete;

  // Serves on 127.0.0.1 at `port` (one the system picks for 0).
  bool start(int port = 0);
  std::string base_url() const { return _http.base_url(); }
  TestHttpServer& http() { return _http; }

  // A signed-in player: `token` (43 characters) names `profile` (with its 24-character "id").
  void add_player(const std::string& token, Json profile);
  void set_catalog(Json catalog);
  Json catalog() const;
  // Asked before a campaign edit is kept, with the catalogue it would make: false refuses the
  // edit (422 "invalid_campaign_map" or "invalid_chapter") and leaves the catalogue as it was.
  void set_campaign_check(std::function<bool(const Json& next)> check);
  // The progress rows the server holds for a player id.
  Json progress_of(const std::string& player_id) const;
  void set_progress(const std::string& player_id, Json rows);
  // The last "active_seconds" received per attempt id.
  std::map<std::string, int64_t> playtime() const;

  // A well-formed token or id for tests: `length` characters made from `seed`.
  static std::string word(char seed, size_t length);

  // ---- the competition
  // Merged into the health reply.
  void set_capabilities(Json capabilities);
  // An e-mail account; `verified` false makes sign-in ask for the code `code`.
  void add_account(const std::string& email, const std::string& password, Json profile,
                   bool verified = true, const std::string& code = "ABCDEF");
  // Whether registration replies ask for e-mail verification (code "ABCDEF").
  void set_registration_verifies(bool verifies);
  // The profile of a bearer token the server knows, or null.
  Json profile_of_token(const std::string& token) const;
  std::vector<std::string> logged_out() const;
  bool account_exists(const std::string& email) const;
  void set_summary(const std::string& player_id, Json summary);
  void set_card(const std::string& player_id, Json card);
  Json card_of(const std::string& player_id) const;
  // One leaderboard row (a weekly board is "BOARD@SEASON"): {"profile_id", "display_name", "score",
  // "ticks", "stars", "deliveries"}.
  void add_score(const std::string& board, Json row);
  // The "period_end" sent with pages of that period (none by default).
  void set_period_end(const std::string& period, int64_t unix_seconds);
  // Checks a finished run: (ticket, events) -> verdict {"ok": true, "score", ...} or
  // {"ok": false, "error"}. Without one, every run is rejected.
  void set_verifier(std::function<Json(const Json& ticket, const Json& events)> verifier);
  // Runs as reserved: run id -> {"ticket", "player", "status", "verdict", "events"}.
  Json runs() const;
  void set_seasons(Json page);
  std::vector<Json> feedback() const;
  // The proof (browser), code (typed) and id token (native) the provider accepts, and the
  // profile a provider sign-in brings.
  void set_provider_secret(const std::string& secret, Json profile);

  // ---- what a long-running server needs (tools/dev_server)
  // Makes the e-mail codes (by default every code is "ABCDEF").
  void set_code_source(std::function<std::string()> source);
  // Told of every code the server would send by e-mail: (address, "verify" or "reset", code).
  void set_mailer(
      std::function<void(const std::string&, const std::string&, const std::string&)> mailer);
  // Everything the server holds as one record (passwords only as salted hashes), and back.
  Json export_state() const;
  bool import_state(const Json& state);
  // A password as the server keeps it: PBKDF2-HMAC-SHA-256 over a random salt.
  struct PasswordHash {
    std::string salt;
    std::string hash;
  };
  static PasswordHash hash_password(const std::string& password);
  static bool password_matches(const PasswordHash& held, const std::string& password);

 private:
  struct State;
  HttpReply serve(const RecordedRequest& request);
  HttpReply serve_competition(const RecordedRequest& request, const Json& body, const Json* profile,
                              const std::string& bearer);

  TestHttpServer _http;
  std::unique_ptr<State> _state;
};

// The query of a request target, decoded: "a=1&b=x%20y" -> {a: 1, b: x y}.
std::map<std::string, std::string> query_of(const std::string& target);

// Requests recorded for one path (in order).
std::vector<RecordedRequest> requests_to(const TestHttpServer& server, const std::string& path);

}  // namespace velmor::testing
