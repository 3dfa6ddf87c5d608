/*
 * Picks and checks the server address, sends JSON requests to it and keeps the session whose token
 * they carry. send_if_relevant is the one path to the HTTP client: it gates, builds and awaits the
 * request, then updates the online flag, the verified type or the session from the reply. Sign-in,
 * resume, profile checks and clearing change the same token, profile, grant and pending flag and
 * announce it by signals. A wait can end under another token or after the client is freed, so
 * routines copy the token and take life_token() beforehand. Until enter_tree has chosen an
 * address, requests yield NOT_CONFIGURED.
 */
#include "persistence/competition_client.h"

#include <chrono>
#include <cstdlib>
#include <memory>

#include "domain/player_access.h"
#include "engine/core/build_settings.h"
#include "engine/core/scene_tree.h"
#include "persistence/competition_session_store.h"
#include "persistence/online_words.h"

namespace velmor {
namespace {

// Explicit ranges keep the test independent of the locale and defined for negative char values,
// unlike std::isalnum.
bool ascii_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool host_char(char c) { return ascii_alnum(c) || c == '.' || c == '-'; }
bool path_char(char c) { return ascii_alnum(c) || c == '_' || c == '.' || c == '/' || c == '-'; }

// Reads ":PORT" (1 to 5 digits) at pos when present; false for a malformed port.
bool read_port(std::string_view text, size_t& pos, bool& present) {
  present = pos < text.size() && text[pos] == ':';
  if (!present) return true;
  size_t start = ++pos;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
  // A bare ":" gives 0 digits and fails, as does ":123456" with 6. The scan stops at the first
  // non-digit, which rest_is_path then judges.
  return pos - start >= 1 && pos - start <= 5;
}

bool rest_is_path(std::string_view text, size_t pos) {
  if (pos == text.size()) return true;
  if (text[pos] != '/') return false;
  for (size_t i = pos; i < text.size(); ++i) {
    if (!path_char(text[i])) return false;
  }
  return true;
}

// A route of our own making: "/v1/..." in printable ASCII, nothing that could change the address
// or the request line.
bool sound_route(std::string_view route) {
  // rfind with position 0 can match at the start alone, which makes it a prefix test.
  if (route.rfind("/v1/", 0) != 0) return false;
  for (char c : route) {
    auto byte = static_cast<unsigned char>(c);
    // Space, CR, LF and other control bytes fall under the lower bound, DEL and UTF-8 bytes under
    // the upper one. "?" passes, so a route may carry a query.
    if (byte <= 0x20 || byte >= 0x7F || c == '#') return false;
  }
  return true;
}

// Wall-clock time, because a stored session's expiry must be comparable between runs of the
// program.
int64_t system_unix_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The HTTP client is held by reference and must outlive this node.
CompetitionClient::CompetitionClient(HttpClient& http)
    : Node("CompetitionClient"), _http(http), _unix_clock(system_unix_seconds) {}

// ------------------------------------------------------------------ base address

bool CompetitionClient::acceptable_base_url(std::string_view candidate) {
  std::string_view rest;
  bool secure = false;
  if (candidate.rfind("https://", 0) == 0) {
    secure = true;
    rest = candidate.substr(8);
  } else if (candidate.rfind("http://", 0) == 0) {
    rest = candidate.substr(7);
  } else {
    return false;
  }
  size_t pos = 0;
  while (pos < rest.size() && host_char(rest[pos])) ++pos;
  std::string_view host = rest.substr(0, pos);
  if (host.empty()) return false;
  bool has_port = false;
  // Moves pos past the port, so it must run before rest_is_path.
  if (!read_port(rest, pos, has_port)) return false;
  if (!secure && (!has_port || (host != "127.0.0.1" && host != "localhost"))) return false;
  return rest_is_path(rest, pos);
}

std::string CompetitionClient::choose_base_url(std::string_view environment_value,
                                               std::string_view build_value) {
  std::string candidate = strip_edges(environment_value);
  // The build value stands in for an empty environment value, not for an unacceptable one: a
  // malformed environment address yields "".
  if (candidate.empty()) candidate = strip_edges(build_value);
  if (!acceptable_base_url(candidate)) return {};
  if (!candidate.empty() && candidate.back() == '/') candidate.pop_back();
  return candidate;
}

void CompetitionClient::enter_tree() {
  // The flag keeps the first choice if the node enters the tree again, even when that choice was
  // "".
  if (_base_chosen) return;
  _base_chosen = true;
  const char* environment = std::getenv(ENVIRONMENT_VARIABLE);
  // getenv returns null for an unset variable, and a string_view must not be built from null.
  _base_url = choose_base_url(environment ? environment : "", build_settings::online_base_url());
}

// ------------------------------------------------------------------ clocks and small state

int64_t CompetitionClient::monotonic_ms() const {
  // Seconds become whole milliseconds; outside a tree the time reads 0.
  return tree() ? static_cast<int64_t>(tree()->clock_now(Clock::REAL) * 1000.0) : 0;
}

int64_t CompetitionClient::unix_now() const { return _unix_clock ? _unix_clock() : 0; }

// The new value is in place before the signal, so listeners read it; setting the same value again
// emits nothing.
void CompetitionClient::set_verified(std::string account_type) {
  if (account_type == _verified_account_type) return;
  _verified_account_type = std::move(account_type);
  authority_changed.emit();
}

// A failure of a request sent under an earlier token says nothing about the present session, so
// its verified type is left alone.
void CompetitionClient::forget_verified_if(const std::string& sent_token) {
  if (_token == sent_token) set_verified("");
}

// Given keys overwrite, other keys stay. No signal is emitted and the stored session is not
// rewritten.
void CompetitionClient::merge_profile(const Json& fields) {
  if (!fields.is_object()) return;
  for (const auto& [key, value] : fields.items()) _profile[key] = value;
}

// ------------------------------------------------------------------ requests

bool CompetitionClient::passes_revalidation_gate(HttpMethod method, std::string_view route) {
  // Routes are compared whole, so a profile route with a query added would be held back too.
  if (route == PROFILE_ROUTE) return method == HttpMethod::GET;
  return route == HEALTH_ROUTE || route == LOGOUT_ROUTE;
}

Task<RequestResult> CompetitionClient::send(HttpMethod method, std::string route, Json payload) {
  RequestResult result =
      co_await send_if_relevant(method, std::move(route), std::move(payload), nullptr);
  co_return result;
}

Task<RequestResult> CompetitionClient::send_if_relevant(HttpMethod method, std::string route,
                                                        Json payload,
                                                        std::function<bool()> relevant) {
  if (_base_url.empty()) co_return RequestResult::own(RequestResult::NOT_CONFIGURED);
  // Several held-back requests may each schedule a check; the in-flight mark in
  // refresh_account_authority keeps them from running side by side for one token.
  if (_resume_pending && !passes_revalidation_gate(method, route)) {
    schedule_profile_check();
    co_return RequestResult::own(RequestResult::OFFLINE);
  }
  if (!sound_route(route)) co_return RequestResult::own(RequestResult::OFFLINE);

  HttpRequest request;
  request.method = method;
  request.url = _base_url + route;
  request.timeout_seconds = TIMEOUT_SECONDS;
  request.max_body_bytes = MAX_REPLY;
  request.headers.emplace_back("Accept", "application/json");
  if (!_token.empty()) request.headers.emplace_back("Authorization", "Bearer " + _token);
  if (method != HttpMethod::GET) {
    request.headers.emplace_back("Content-Type", "application/json");
    // A null payload still goes out as an empty JSON object, so the body agrees with its
    // Content-Type.
    request.body = payload.is_null() ? std::string("{}") : json::write_compact(payload);
  }
  // The member may change during the wait; this copy tells which session the reply belongs to.
  std::string sent_token = _token;
  std::weak_ptr<void> life = life_token();

  HttpResponse response = co_await _http.request(std::move(request));
  // The client may be gone by now (its owner freed); then nothing of the reply applies.
  if (life.expired()) co_return RequestResult::own(RequestResult::CANCELLED);
  // Tested before relevance, so a request that never started reports OFFLINE even if the caller
  // has lost interest.
  if (response.result == HttpResult::NOT_STARTED) {
    _online = false;
    forget_verified_if(sent_token);
    co_return RequestResult::own(RequestResult::OFFLINE);
  }
  // Must precede the changes below: an unwanted reply may neither alter the online flag nor end
  // the session.
  if (relevant && !relevant()) co_return RequestResult::own(RequestResult::CANCELLED);

  std::optional<Json> body;
  if (response.completed() && response.body.size() <= MAX_REPLY) {
    body = json::parse(response.body, {MAX_REPLY, 64});
  }
  if (!body || !body->is_object()) {
    _online = false;
    forget_verified_if(sent_token);
    co_return RequestResult::own(RequestResult::OFFLINE);
  }
  // Any JSON object proves the server was reached, so a 500 with an error record still counts as
  // online.
  _online = true;
  auto error = body->find("error");
  std::string error_word = error != body->end() && error->is_string()
                               ? error->get<std::string>()
                               : std::string(RequestResult::UNKNOWN);
  // A late 401 for a replaced token must not end the newer session, and a request sent without a
  // token has no session to end.
  if (response.status == 401 && error_word == "unauthorized" && _token == sent_token &&
      !sent_token.empty()) {
    clear_session();
  }
  RequestResult result;
  result.ok = response.status >= 200 && response.status <= 299;
  result.data = std::move(*body);
  result.error = std::move(error_word);
  co_return result;
}

// ------------------------------------------------------------------ session changes

bool CompetitionClient::adopt(const Json& reply) {
  if (!reply.is_object()) return false;
  auto profile = reply.find("profile");
  auto token = reply.find("token");
  // The token goes into every request's Authorization header as it is: one that is not of the
  // bearer-token form (a line break could add headers or split the request, a NUL cut it) is a
  // failed sign-in.
  if (profile == reply.end() || !profile->is_object() || token == reply.end() ||
      !token->is_string() || !is_bearer_token(token->get_ref<const std::string&>())) {
    return false;
  }
  // All checks are done by now, so a false return has changed nothing. The fields are set before
  // the first signal below, so its listeners see the new session.
  _token = token->get<std::string>();
  _profile = *profile;
  _resume_pending = false;
  // The sign-in reply counts as a fresh profile, so profile_is_recent holds straight away, though
  // the account type stays unverified until a check.
  _last_profile_check_ms = monotonic_ms();
  set_verified("");
  // The store refuses a token or id of the wrong form; the session still works for this run.
  SessionStore::save(_base_url, _token, _profile, unix_now());
  // A profile without "access" brings the empty grant.
  auto access = _profile.find("access");
  apply_access(PlayerAccess::normalize(access != _profile.end() ? *access : Json()));
  // Emitted last, when token, profile and grant all belong to the new session.
  session_changed.emit();
  return true;
}

bool CompetitionClient::resume_saved_session() {
  if (!_token.empty()) return true;
  Json stored = SessionStore::load_saved(_base_url, unix_now());
  if (stored.empty()) return false;
  _token = json::get_text(stored, "token");
  // The id is essential: refresh_account_authority gives up without one and later compares it with
  // the id the server returns.
  _profile = Json{{"id", json::get_text(stored, "player")},
                  {"display_name", json::get_text(stored, "nickname")}};
  // Set before apply_access, which then leaves the stored block as it is while the session is
  // unconfirmed.
  _resume_pending = true;
  _last_profile_check_ms = NEVER_CHECKED_MS;
  set_verified("");
  // A stored block holds from the first frame; an allowance waits for the check.
  apply_access(
      json::get_bool(stored, "atelier_blocked")
          ? Json{{"atelier", "block"}, {"maps", Json::array()}, {"chapters", Json::array()}}
          : Json::object());
  session_changed.emit();
  schedule_profile_check();
  return true;
}

// The logout route passes the revalidation gate, so a pending session can be signed out too.
// Without a token nothing happens.
void CompetitionClient::sign_out() {
  if (_token.empty()) return;
  // Sent with the token still held; its reply finds another token and changes only `online`.
  if (tree()) tree()->start(send(HttpMethod::POST, std::string(LOGOUT_ROUTE)), this);
  clear_session();
}

void CompetitionClient::clear_session() {
  bool had_token = !_token.empty();
  // The store needs the token to find its copy, so this comes before the token is cleared.
  if (had_token) SessionStore::clear(_base_url, _token);
  _token.clear();
  _resume_pending = false;
  _profile = Json::object();
  _last_profile_check_ms = NEVER_CHECKED_MS;
  // With the token already empty, apply_access emits its signal but writes nothing to the store.
  apply_access(Json::object());
  set_verified("");
  if (had_token) session_changed.emit();
}

// The tree is looked up when the deferred call runs; if the node has left it by then, no check
// starts.
void CompetitionClient::schedule_profile_check() {
  call_deferred([this] {
    if (tree()) tree()->start(refresh_account_authority(), this);
  });
}

Task<void> CompetitionClient::refresh_account_authority() {
  // Token and id are noted before the wait, so the reply is judged against the session that asked
  // for it.
  std::string token = _token;
  std::string noted_id = json::get_text(_profile, "id");
  if (token.empty() || noted_id.empty()) {
    set_verified("");
    co_return;
  }
  // A second caller returns at once without waiting for the result; await_score_session is the
  // routine that waits. The mark is the token itself, so a new session can start its check while
  // an old one is still out.
  if (_check_in_flight == token) co_return;
  _check_in_flight = token;

  // Unmarks the check and wakes its waiters however the routine ends (also when its owner is
  // freed while it waits), unless the client itself is gone.
  struct CheckMark {
    CompetitionClient* client;
    std::weak_ptr<void> life;
    std::string token;
    ~CheckMark() {
      if (life.expired()) return;
      // Another token's check may have replaced the mark meanwhile, and that one must stay.
      if (client->_check_in_flight == token) client->_check_in_flight.clear();
      ++client->_checks_finished;
    }
  };
  std::weak_ptr<void> life = life_token();
  RequestResult result;
  {
    CheckMark mark{this, life, token};
    result = co_await send(HttpMethod::GET, std::string(PROFILE_ROUTE));
    // Members may not be touched once the client is gone; the mark's destructor makes the same
    // test.
    if (life.expired()) co_return;
    if (_check_in_flight == token) _check_in_flight.clear();
    apply_profile_check(token, noted_id, result);
  }
}

void CompetitionClient::apply_profile_check(const std::string& token, const std::string& noted_id,
                                            const RequestResult& result) {
  // Also the way out after a 401: send has then cleared the session, so the tokens differ.
  if (_token != token) return;
  auto fresh = result.data.find("profile");
  if (!result.ok || fresh == result.data.end() || !fresh->is_object()) {
    // A pending session stays pending and keeps its token.
    set_verified("");
    return;
  }
  // The token answers for a different account. A resumed session is dropped entirely; a confirmed
  // one keeps its token and loses the verified type.
  if (json::get_text(*fresh, "id") != noted_id) {
    if (_resume_pending) {
      clear_session();
    } else {
      set_verified("");
    }
    return;
  }
  bool was_pending = _resume_pending;
  // Cleared before accept_profile_access, which ignores grants while the session is pending.
  _resume_pending = false;
  // Compared before the old profile is overwritten. A resumed profile holds just two fields, so a
  // fuller server profile counts as different.
  bool differed = *fresh != _profile;
  _profile = *fresh;
  _last_profile_check_ms = monotonic_ms();
  auto access = _profile.find("access");
  // A missing "access" becomes null and leaves the current grant standing, unlike in adopt, where
  // it is normalised to the empty grant.
  accept_profile_access(access != _profile.end() ? *access : Json());
  // Any type other than the developer one, a missing one included, is verified as a player.
  set_verified(json::get_text(_profile, "account_type") == DEVELOPER_ACCOUNT
                   ? std::string(DEVELOPER_ACCOUNT)
                   : std::string(PLAYER_ACCOUNT));
  if (differed) profile_changed.emit();
  if (was_pending) session_revalidated.emit();
}

Task<bool> CompetitionClient::await_score_session(std::string expected_token) {
  std::weak_ptr<void> life = life_token();
  if (!expected_token.empty() && expected_token == _token && _resume_pending) {
    if (_check_in_flight == expected_token) {
      while (!life.expired() && _token == expected_token && _check_in_flight == expected_token) {
        // The count is noted before waiting, so the end of any check wakes the routine; the loop
        // then tests again whether this token's check is still out.
        uint64_t seen = _checks_finished;
        // A named awaiter: g++ 12 can destroy a capturing temporary inside co_await twice.
        auto check_done = until([this, life, seen, expected_token] {
          return life.expired() || _checks_finished != seen || _token != expected_token;
        });
        co_await check_done;
      }
    } else {
      // No check is running for this token, so this routine performs it itself.
      co_await refresh_account_authority();
    }
  }
  if (life.expired()) co_return false;
  // A failed check leaves the session pending, so the answer is false although the token is still
  // held.
  co_return !expected_token.empty() && expected_token == _token && !_resume_pending;
}

// ------------------------------------------------------------------ access

void CompetitionClient::apply_access(Json grant) {
  // An unchanged grant neither writes to the store nor emits.
  if (grant == _player_access) return;
  _player_access = std::move(grant);
  if (!_token.empty() && !_resume_pending) {
    SessionStore::remember_atelier_block(
        _base_url, _token, json::get_text(_player_access, "atelier") == "block", unix_now());
  }
  player_access_changed.emit();
}

void CompetitionClient::accept_profile_access(const Json& raw) {
  if (_token.empty() || _resume_pending || !raw.is_object()) return;
  apply_access(PlayerAccess::normalize(raw));
}

std::string CompetitionClient::atelier_access() const {
  if (_token.empty()) return "default";
  std::string atelier = json::get_text(_player_access, "atelier");
  // Tested without regard to the pending flag, so a stored block holds at once, while "allow"
  // below waits for confirmation.
  if (atelier == "block") return "block";
  if (atelier == "allow" && !_resume_pending) return "allow";
  return "default";
}

// Can turn false in mid-session, since a transport failure clears the verified type.
bool CompetitionClient::can_access_developer_tools() const {
  return !_token.empty() && !_resume_pending && _verified_account_type == DEVELOPER_ACCOUNT;
}

bool CompetitionClient::profile_is_recent() const {
  // With NEVER_CHECKED_MS at -15000, even a clock at 0 gives an age of 15000 ms, over the 12000
  // limit, so an unchecked session is not recent.
  return !_resume_pending && monotonic_ms() - _last_profile_check_ms < RECENT_PROFILE_MS;
}

}  // namespace velmor
