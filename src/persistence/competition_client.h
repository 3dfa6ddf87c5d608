#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/json_util.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/net/http_client.h"
#include "persistence/request_result.h"

namespace velmor {

// The one gateway through which the game exchanges JSON with its game server, and the holder of
// the online session: bearer token, profile, verified account type and access grant.
//
// Lifetime: the competition controller creates it and adds it as its child; the base address
// is chosen once, when the client first enters the tree (VELMOR_API_URL, else the build
// setting; see choose_base_url). It then lives as long as the program. Main thread only.
//
// Requests (routines; every caller awaits them):
//   RequestResult r = co_await client.send(HttpMethod::POST, "/v1/runs", {{"board", key}});
//   auto relevant = [serial, mine = _serial] { return serial == mine; };
//   RequestResult r = co_await client.send_if_relevant(HttpMethod::GET, route, {}, relevant);
// A caller notes client.token() (and its own serial) before awaiting and drops the result if
// either changed. Each request carries "Accept: application/json", the bearer token when one
// is held, and for POST, PATCH and PUT the payload as compact JSON (sorted keys); time-out 12 s,
// no redirect followed, replies over 131072 bytes refused. TLS is always verified.
//
// Results: see RequestResult. "offline" covers: the revalidation gate (below), a request that
// cannot start, any transport failure (time-out, refused, redirect, oversized body) and a body
// that is not a UTF-8 JSON object (an HTML error page too, whatever its status). "cancelled":
// the relevance test said no when the reply came; nothing of that reply takes effect.
//
// Session states: signed out; resumed and pending (a stored session not yet confirmed by
// GET /v1/profile); signed in unverified; signed in verified ("player" or "devMaster").
// While a resumed session is pending only GET /v1/profile, /v1/health and /v1/auth/logout go
// out; any other request yields "offline" and schedules one profile check at the end of the
// frame (one check per token is ever in flight). A 401 {"error": "unauthorized"} for the token
// still held ends the session and removes its stored copy. A transport failure clears the
// verified account type (developer tools switch off until the next successful check).
//
// Notifications (no arguments): session_changed (adopt, resume, and the clearing of a session
// that had a token), authority_changed (the verified account type changed), session_revalidated
// (once, when a resumed session is confirmed), profile_changed (a check brought a different
// profile), player_access_changed (the grant changed). Clearing emits, each only on a change,
// player_access_changed, authority_changed, session_changed in that order.
class CompetitionClient : public Node {
 public:
  static constexpr double TIMEOUT_SECONDS = 12.0;
  static constexpr size_t MAX_REPLY = 131072;
  static constexpr int64_t RECENT_PROFILE_MS = 12000;
  static constexpr int64_t NEVER_CHECKED_MS = -15000;
  static constexpr const char* ENVIRONMENT_VARIABLE = "VELMOR_API_URL";
  static constexpr std::string_view PROFILE_ROUTE = "/v1/profile";
  static constexpr std::string_view HEALTH_ROUTE = "/v1/health";
  static constexpr std::string_view LOGOUT_ROUTE = "/v1/auth/logout";
  static constexpr std::string_view DEVELOPER_ACCOUNT = "devMaster";
  static constexpr std::string_view PLAYER_ACCOUNT = "player";

  explicit CompetitionClient(HttpClient& http);

  // ---- the base address
  // The candidate is the environment's value stripped of white space and control characters,
  // or when that is empty the build's setting, stripped. It is used only when acceptable, with
  // one trailing "/" removed; otherwise "" (online features off).
  static std::string choose_base_url(std::string_view environment_value,
                                     std::string_view build_value);
  // https://HOST[:PORT][/PATH] with HOST of ASCII letters, digits, "." and "-"; or
  // http://127.0.0.1:PORT[/PATH] or http://localhost:PORT[/PATH] (plain http only on the
  // loopback host, and only with a port, for development). PORT 1 to 5 digits; PATH "/" and
  // then ASCII letters, digits, "_", ".", "/" and "-". No user name, query or fragment.
  static bool acceptable_base_url(std::string_view candidate);

  // ---- the session, read by the rest of the game
  const std::string& base_url() const { return _base_url; }
  const std::string& token() const { return _token; }
  // As the server last sent it; {"id", "display_name"} for a resumed session until its first
  // check; empty when signed out.
  const Json& profile() const { return _profile; }
  // True after any reply that was a JSON object, false after a failed exchange.
  bool online() const { return _online; }
  // {"atelier", "maps", "chapters"} normalised by PlayerAccess, or an empty record.
  const Json& player_access() const { return _player_access; }
  // For the competition controller: merges the profile fields a display-name change returned.
  void merge_profile(const Json& fields);

  // ---- requests
  // route begins with "/v1/"; GET sends no body.
  Task<RequestResult> send(HttpMethod method, std::string route, Json payload = Json::object());
  // relevant: true while the caller still wants the answer (may be empty).
  Task<RequestResult> send_if_relevant(HttpMethod method, std::string route, Json payload,
                                       std::function<bool()> relevant);

  // ---- session changes
  // Takes a fresh session from a sign-in reply holding "profile" (record) and "token"
  // (text of the bearer-token form, is_bearer_token) and stores it for this server; false (nothing
  // changed) otherwise. The caller follows it with a profile check.
  bool adopt(const Json& reply);
  // Takes this server's stored session, if any, as pending revalidation (true), and schedules
  // its profile check; true at once when a token is already held.
  bool resume_saved_session();
  // Starts POST /v1/auth/logout without waiting and forgets the session at once.
  void sign_out();
  // Forgets the session (and its stored copy, when that still holds this token).
  void clear_session();
  // One GET /v1/profile for the current token (single-flight per token).
  Task<void> refresh_account_authority();
  // Waits for the pending revalidation of the session of expected_token; true only when that
  // session is still held and confirmed.
  Task<bool> await_score_session(std::string expected_token);
  // Adopts a new grant from a server reply (only when signed in, not pending, and a record).
  void accept_profile_access(const Json& raw);

  // ---- answers
  // "default" without a token; "block" when the grant blocks (also while pending); "allow"
  // when it allows and the session is confirmed; "default" otherwise.
  std::string atelier_access() const;
  bool can_access_developer_tools() const;
  bool awaiting_session_revalidation() const { return _resume_pending; }
  // Not pending and the last successful profile check less than 12 s ago.
  bool profile_is_recent() const;
  // "" until a profile check succeeds for this session, then "player" or "devMaster".
  const std::string& verified_account_type() const { return _verified_account_type; }

  // Unix seconds, for the stored session's expiry (tests set a fake).
  void set_unix_clock(std::function<int64_t()> clock) { _unix_clock = std::move(clock); }

  Signal<> session_changed;
  Signal<> authority_changed;
  Signal<> session_revalidated;
  Signal<> profile_changed;
  Signal<> player_access_changed;

 protected:
  void enter_tree() override;

 private:
  static bool passes_revalidation_gate(HttpMethod method, std::string_view route);
  void schedule_profile_check();
  void apply_profile_check(const std::string& token, const std::string& noted_id,
                           const RequestResult& result);
  void apply_access(Json grant);
  void set_verified(std::string account_type);
  void forget_verified_if(const std::string& sent_token);
  int64_t monotonic_ms() const;
  int64_t unix_now() const;

  HttpClient& _http;
  std::function<int64_t()> _unix_clock;
  bool _base_chosen = false;
  std::string _base_url;
  std::string _token;
  Json _profile = Json::object();
  bool _online = false;
  Json _player_access = Json::object();
  std::string _verified_account_type;
  bool _resume_pending = false;
  std::string _check_in_flight;
  uint64_t _checks_finished = 0;
  int64_t _last_profile_check_ms = NEVER_CHECKED_MS;
};

}  // namespace velmor
