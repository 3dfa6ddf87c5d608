// Sign-in and account linking through the outside providers: the browser road (the loopback
// hand-off), the code Google shows in the browser, and Android's native Google sign-in.

#include <algorithm>
#include <cctype>

#include "engine/core/scene_tree.h"
#include "engine/platform/google_sign_in.h"
#include "engine/ui/translation_server.h"
#include "persistence/online_words.h"
#include "presentation/competition/competition.h"
#include "presentation/competition/server_errors.h"

namespace velmor {
namespace {

// Lifetime in seconds assumed when an answer carries no expires_in. Callers clamp the value
// further: 1 to 600 for the browser and code roads, 10 to 300 for the native one.
constexpr int64_t DEFAULT_EXPIRES_SECONDS = 300;

bool ends_with(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

bool known_provider(const std::string& provider) {
  for (const auto& row : SocialHandoff::HOSTS) {
    if (row.provider == provider) return true;
  }
  return false;
}

int64_t expires_in(const Json& data) {
  return json::get_int(data, "expires_in", DEFAULT_EXPIRES_SECONDS);
}

}  // namespace

// _cancel_social clears the account stage only when this is true, so cancelling a provider attempt
// leaves other account stages as they are.
bool Competition::_in_provider_stage() const {
  return _account_stage == "social" || _account_stage == "google_code" ||
         _account_stage == "google_native_wait" || _account_stage == "google_native_fallback";
}

// Linking goes through the profile routes and signing in through the auth routes: google with link
// set gives "/v1/profile/google", to which callers add "/start" or "/finish".
std::string Competition::_provider_prefix(const std::string& provider, bool link) const {
  return (link ? "/v1/profile/" : "/v1/auth/") + provider;
}

// ------------------------------------------------------------------ start

void Competition::_social_start(const std::string& provider, bool manual_code, bool link,
                                const std::string& terms_accepted) {
  // The provider counts as open only when social_auth is an object holding a boolean true under
  // its name; a missing entry or another type closes it. Comparing with end() covers the case
  // where the capability is no object.
  const Json& open_now = _capability("social_auth");
  auto offered = open_now.is_object() ? open_now.find(provider) : open_now.end();
  bool open = offered != open_now.end() && offered->is_boolean() && offered->get<bool>();
  if (!_capability_true("social_handoff") || !known_provider(provider) || !open ||
      (manual_code && provider != "google")) {
    return;
  }
  // Linking attaches the provider to the current account, so it needs the profile section and a
  // session that is not awaiting revalidation. For tiktok the social_profile_link capability is
  // not consulted.
  if (link && (_section != "profile" || _client->token().empty() ||
               _client->awaiting_session_revalidation() ||
               (provider != "tiktok" && !_capability_true("social_profile_link")))) {
    _notice = ui::tr("COMP_LOGIN_REQUIRED");
    _render();
    return;
  }
  if (!link && !_client->token().empty()) return;
  // On Android, Google goes native when both the capability and the plugin are there; otherwise it
  // falls to the typed code, not to the loopback road.
  if (provider == "google" && !manual_code && android_build) {
    if (_capability_true("google_android_native") && google_sign_in) {
      _start(_native_google_start(link, terms_accepted));
      return;
    }
    manual_code = true;
  }

  // Cancel first, read the serial second: cancelling raises _provider_serial, so a value read
  // earlier would make this attempt's own answer look outdated.
  _cancel_social();
  uint64_t serial = _provider_serial;
  _handoff = std::make_unique<SocialHandoff>(handoff_services);
  Json start = _handoff->prepare(provider, manual_code);
  if (!manual_code && start.empty()) {
    // No loopback port could be had: Google still has its typed code.
    if (provider == "google") {
      // This calls itself once at most, because the branch needs manual_code to be false and the
      // call passes true.
      _social_start(provider, true, link, terms_accepted);
      return;
    }
    _cancel_social();
    _notice = ui::tr("COMP_SOCIAL_RETRY");
    _render();
    return;
  }
  _start(
      _social_start_request(provider, manual_code, link, terms_accepted, std::move(start), serial));
}

Task<void> Competition::_social_start_request(std::string provider, bool manual_code, bool link,
                                              std::string terms_accepted, Json start,
                                              uint64_t serial) {
  // The token is copied before the wait so that a change of session during the request can be
  // noticed afterwards.
  std::string link_session = link ? _client->token() : std::string();
  _action_busy = true;
  _render();
  RequestResult result = co_await _client->send(
      HttpMethod::POST, _provider_prefix(provider, link) + "/start", std::move(start));
  _action_busy = false;
  // A different serial means the attempt was cancelled or replaced during the wait. The answer is
  // dropped, and _social_attempt is left alone because it may belong to a newer attempt.
  if (serial != _provider_serial) {
    _render();
    co_return;
  }
  if (link && _client->token() != link_session) {
    _cancel_social();
    _notice = ui::tr("COMP_LOGIN_REQUIRED");
    _render();
    co_return;
  }
  std::string ticket = json::get_text(result.data, "ticket");
  if (result.ok && !ticket.empty()) {
    // The attempt keeps the server's own fields, among them ticket and authorization_url, and adds
    // what the finish step needs. The presence of link_session is what later marks it as a link.
    Json attempt = result.data;
    attempt["provider"] = provider;
    if (!link && !terms_accepted.empty()) attempt["terms_accepted"] = terms_accepted;
    if (link) attempt["link_session"] = link_session;
    // The deadline is in milliseconds: an expires_in of 900 is cut to 600 and ends 600000 ms from
    // now, while a missing one gives 300000 ms.
    attempt["deadline"] = _now_ms() + 1000 * std::clamp<int64_t>(expires_in(result.data), 1, 600);
    _social_attempt = std::move(attempt);
    _account_stage = manual_code ? "google_code" : "social";
    set_processing(true);
    // A browser that fails to open does not end the attempt; _social_open can try the same address
    // again until the deadline.
    if (!_handoff->open_browser(json::get_text(_social_attempt, "authorization_url"))) {
      _notice = ui::tr("COMP_SOCIAL_OPEN_FAILED");
    }
  } else {
    _cancel_social();
    _notice = result.ok ? ui::tr("COMP_NETWORK_ERROR") : ServerErrors::notice(result);
  }
  _render();
}

// ------------------------------------------------------------------ waiting for the browser

void Competition::_poll_social() {
  // Nothing happens while busy, so an attempt cannot expire here in the middle of its own finish
  // request.
  if (!_handoff || _social_attempt.empty() || busy()) return;
  if (_now_ms() > json::get_int(_social_attempt, "deadline")) {
    _cancel_social();
    _notice = ui::tr("COMP_SOCIAL_RETRY");
    _render();
    return;
  }
  // The typed code arrives through _google_code_submit, so on this road polling only enforces the
  // deadline.
  if (_account_stage == "google_code") return;
  std::string result = _handoff->take_proof();
  if (result.empty()) return;
  std::string provider = json::get_text(_social_attempt, "provider");
  // A result that starts with the provider's name and an underscore is an outcome, not a proof.
  // "google_cancelled" has the prefix "google_" and ends in "_cancelled", so it cancels the
  // attempt and shows COMP_SOCIAL_CANCELED.
  if (result.size() > provider.size() + 1 &&
      result.compare(0, provider.size() + 1, provider + "_") == 0) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> MARKERS = {{
        {"_cancelled", "COMP_SOCIAL_CANCELED"},
        {"_email_unverified", "COMP_SOCIAL_EMAIL_UNVERIFIED"},
        {"_unavailable", "COMP_SOCIAL_PROVIDER_UNAVAILABLE"},
        {"_identity_invalid", "COMP_SOCIAL_RETRY"},
    }};
    for (const auto& [ending, key] : MARKERS) {
      if (ends_with(result, ending)) {
        _cancel_social();
        _notice = ui::tr(std::string(key));
        _render();
        return;
      }
    }
    // An outcome with an unlisted ending is not sent as a proof; the attempt stays until its
    // deadline.
    return;
  }
  _start(_social_finish(result));
}

// Opens the running attempt's page again with the same ticket; the deadline is not extended.
void Competition::_social_open() {
  if (!_handoff || _social_attempt.empty()) return;
  bool opened = _handoff->open_browser(json::get_text(_social_attempt, "authorization_url"));
  _notice = opened ? std::string() : ui::tr("COMP_SOCIAL_OPEN_FAILED");
  _render();
}

void Competition::_google_code_submit(const Json& payload) {
  if (_account_stage != "google_code") return;
  std::string code = strip_edges(json::get_text(payload, "code"));
  // Lower-case input is accepted by raising it before the check. The lambda takes unsigned char
  // because std::toupper is undefined for negative char values.
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // Both length and characters are checked here, so a mistyped code costs no request and the
  // attempt stays open.
  bool well_formed =
      code.size() == GOOGLE_CODE_LENGTH && code.find_first_not_of(GOOGLE_CODE) == std::string::npos;
  if (!well_formed) {
    _notice = ui::tr("COMP_GOOGLE_CODE_FORMAT");
    _render();
    return;
  }
  _start(_social_finish(code));
}

// ------------------------------------------------------------------ finish (browser and code)

Task<void> Competition::_social_finish(std::string proof_or_code) {
  // Shared end of the browser and code roads. Everything needed after the request is copied into
  // locals first, because _cancel_social empties the attempt and clears the stage.
  if (_social_attempt.empty() || busy()) co_return;
  uint64_t serial = _provider_serial;
  bool code_road = _account_stage == "google_code";
  bool link = _social_attempt.contains("link_session");
  std::string link_session = json::get_text(_social_attempt, "link_session");
  std::string provider = json::get_text(_social_attempt, "provider");
  // The session must still be the one that started the link, or the provider would be attached to
  // another account.
  if (link && (link_session.empty() || link_session != _client->token())) {
    _cancel_social();
    _notice = ui::tr("COMP_LOGIN_REQUIRED");
    _render();
    co_return;
  }
  Json body = {{"ticket", json::get_text(_social_attempt, "ticket")},
               {code_road ? "code" : "proof", proof_or_code}};
  if (_social_attempt.contains("terms_accepted")) {
    body["terms_accepted"] = _social_attempt["terms_accepted"];
  }
  _action_busy = true;
  _render();
  RequestResult result = co_await _client->send(
      HttpMethod::POST, _provider_prefix(provider, link) + "/finish", std::move(body));
  // The busy flag is lowered by hand because _cancel_social does so only for a native attempt. A
  // late sign-in answer goes to _release_dropped_session instead of being adopted.
  if (serial != _provider_serial) {
    _action_busy = false;
    if (!link) _release_dropped_session(result);
    _render();
    co_return;
  }
  if (code_road && !result.ok) {
    // The attempt stays: the player can type the code again.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> RETRY = {{
        {"google_not_ready", "COMP_GOOGLE_NOT_READY"},
        {"google_code_invalid", "COMP_GOOGLE_CODE_INVALID"},
        {"offline", "COMP_OFFLINE"},
        {"rate_limited", "COMP_RATE_LIMIT"},
    }};
    // Errors outside this table fall through to _cancel_social, and the player has to start again.
    for (const auto& [error, key] : RETRY) {
      if (result.error == error) {
        _notice = ui::tr(std::string(key));
        _action_busy = false;
        _render();
        co_return;
      }
    }
  }
  // The attempt is over from here on, but _action_busy stays set until the end, covering the
  // account refresh or the campaign restore.
  _cancel_social();
  if (link) {
    if (result.ok && json::get_bool(result.data, "linked") && _client->token() == link_session) {
      co_await _client->refresh_account_authority();
      // The token is compared again because the session can change while the refresh is awaited.
      if (_client->token() == link_session) _notice = ui::tr("COMP_SOCIAL_LINK_DONE");
    } else if (!result.ok) {
      _notice = ServerErrors::notice(result);
    } else if (!json::get_bool(result.data, "linked")) {
      _notice = ui::tr("COMP_SOCIAL_RETRY");
    }
  } else if (result.ok && _client->adopt(result.data)) {
    _notice = ui::tr("COMP_SIGNED_IN");
    co_await _restore_campaign();
    co_await _complete_sign_in();
  } else {
    _notice = result.ok ? ui::tr("COMP_NETWORK_ERROR") : ServerErrors::notice(result);
  }
  _action_busy = false;
  _render();
}

// ------------------------------------------------------------------ native Google

Task<void> Competition::_native_google_start(bool link, std::string terms_accepted) {
  // As in _social_start, the serial is read after cancelling. It also goes to the plugin as the
  // request number, which lets _native_credential match answers to attempts.
  _cancel_social();
  uint64_t serial = _provider_serial;
  // A non-null _google_in_use marks a native attempt and tells _cancel_social which plugin to
  // stop.
  _google_in_use = google_sign_in;
  Json attempt = {{"provider", "google"}};
  if (link) {
    attempt["link_session"] = _client->token();
  } else if (!terms_accepted.empty()) {
    attempt["terms_accepted"] = terms_accepted;
  }
  _social_attempt = attempt;
  std::string link_session = _client->token();
  _account_stage = "google_native_wait";
  _action_busy = true;
  _notice.clear();
  _render();
  RequestResult result = co_await _client->send(
      HttpMethod::POST, _provider_prefix("google", link) + "/native/start", Json::object());
  // Nothing to tidy up: with _google_in_use set, the _cancel_social that raised the serial has
  // already lowered the busy flag.
  if (serial != _provider_serial) co_return;
  _action_busy = false;
  _native_nonce = json::get_text(result.data, "nonce");
  std::string client_id = json::get_text(result.data, "server_client_id");
  if (link && _client->token() != link_session) {
    _cancel_social();
    _notice = ui::tr("COMP_LOGIN_REQUIRED");
    _render();
    co_return;
  }
  if (!result.ok || _native_nonce.size() != NATIVE_NONCE_LENGTH || client_id.empty()) {
    _native_fallback(ServerErrors::notice(result));
    co_return;
  }
  // Connected before the request goes out, so an answer emitted during request_google still finds
  // its listener.
  _credential_hook = _google_in_use->credential_result.connect(
      [this](int64_t answer_serial, const std::string& status, const std::string& id_token) {
        _native_credential(answer_serial, status, id_token);
      });
  _google_in_use->request_google(static_cast<int64_t>(serial), client_id, _native_nonce);
  // The wait is held between 10 and 300 seconds: an expires_in of 5 waits 10, a missing one 300.
  _start(_native_timer(serial,
                       static_cast<double>(std::clamp<int64_t>(expires_in(result.data), 10, 300))));
  _render();
}

// The timer is not stopped when an attempt ends; it wakes, sees another serial and does nothing. A
// good credential does not raise the serial, so the limit also covers the finish request.
Task<void> Competition::_native_timer(uint64_t serial, double wait_seconds) {
  co_await seconds(wait_seconds, Clock::REAL);
  if (serial == _provider_serial && _google_in_use) _native_fallback(ui::tr("COMP_SOCIAL_RETRY"));
}

void Competition::_native_credential(int64_t answer_serial, const std::string& status,
                                     const std::string& id_token) {
  // Answers of an earlier attempt are not this one's; only the current one ends the wait.
  if (answer_serial != static_cast<int64_t>(_provider_serial) || !_google_in_use ||
      _native_nonce.empty()) {
    return;
  }
  // One answer ends the wait, so the hook is dropped before the status is looked at.
  _credential_hook.disconnect();
  if (status == "cancelled") {
    _cancel_social();
    _notice = ui::tr("COMP_SOCIAL_CANCELED");
    _render();
    return;
  }
  if (status != "ok" || id_token.empty()) {
    _native_fallback("");
    return;
  }
  // The session may have changed while the player was choosing an account, so a link is checked
  // again before the token is sent.
  if (_social_attempt.contains("link_session")) {
    std::string link_session = json::get_text(_social_attempt, "link_session");
    if (link_session.empty() || link_session != _client->token()) {
      _cancel_social();
      _notice = ui::tr("COMP_LOGIN_REQUIRED");
      _render();
      return;
    }
  }
  _start(_native_finish(_provider_serial, id_token));
}

Task<void> Competition::_native_finish(uint64_t serial, std::string id_token) {
  bool link = _social_attempt.contains("link_session");
  std::string link_session = json::get_text(_social_attempt, "link_session");
  Json body = {{"nonce", _native_nonce}, {"id_token", std::move(id_token)}};
  if (_social_attempt.contains("terms_accepted")) {
    body["terms_accepted"] = _social_attempt["terms_accepted"];
  }
  _action_busy = true;
  _render();
  RequestResult result = co_await _client->send(
      HttpMethod::POST, _provider_prefix("google", link) + "/native/finish", std::move(body));
  // The timer or a cancel got here first and has already reset the busy flag and stage; only an
  // unused sign-in session is left to hand over.
  if (serial != _provider_serial) {
    if (!link) _release_dropped_session(result);
    co_return;
  }
  if (!result.ok) {
    // These refusals close the attempt. Any other error moves to the fallback stage, which keeps
    // the provider, link session and accepted terms.
    static constexpr std::array<std::string_view, 6> FINAL = {"google_link_required",
                                                              "google_identity_already_linked",
                                                              "google_account_already_linked",
                                                              "account_suspended",
                                                              "terms_required",
                                                              "registration_closed"};
    if (std::find(FINAL.begin(), FINAL.end(), result.error) != FINAL.end()) {
      _cancel_social();
      _notice = ServerErrors::notice(result);
      _render();
    } else {
      _native_fallback(ServerErrors::notice(result));
    }
    co_return;
  }
  if (link) {
    // Cancelling before the refresh raises the serial, so the timer cannot turn a finished link
    // into a fallback.
    _cancel_social();
    if (json::get_bool(result.data, "linked") && _client->token() == link_session) {
      co_await _client->refresh_account_authority();
      if (_client->token() == link_session) _notice = ui::tr("COMP_SOCIAL_LINK_DONE");
    } else {
      _notice = ui::tr("COMP_SOCIAL_RETRY");
    }
  } else if (_client->adopt(result.data)) {
    // Cancelled only after adopt succeeds, because the failing branch calls _native_fallback,
    // which still reads _social_attempt.
    _cancel_social();
    _notice = ui::tr("COMP_SIGNED_IN");
    co_await _restore_campaign();
    co_await _complete_sign_in();
  } else {
    _native_fallback(ui::tr("COMP_NETWORK_ERROR"));
    co_return;
  }
  _render();
}

// The order matters: the fields to keep are copied before _cancel_social empties the attempt, and
// the stage is set after it, since cancelling clears provider stages. With no hand-off left,
// _poll_social ignores the kept attempt, which has no deadline.
void Competition::_native_fallback(const std::string& message) {
  Json kept = {{"provider", json::get_text(_social_attempt, "provider", "google")}};
  for (const char* key : {"link_session", "terms_accepted"}) {
    if (_social_attempt.contains(key)) kept[key] = _social_attempt[key];
  }
  _cancel_social();
  _social_attempt = std::move(kept);
  _account_stage = "google_native_fallback";
  _notice = message.empty() ? ui::tr("COMP_GOOGLE_ANDROID_RETRY") : message;
  _render();
}

// ------------------------------------------------------------------ cancel

void Competition::_cancel_social() {
  // Raising the serial is what invalidates requests and timers still waiting; each compares its
  // own copy when it resumes. Safe to call with no attempt running.
  ++_provider_serial;
  _social_attempt = Json::object();
  if (_google_in_use) {
    _credential_hook.disconnect();
    GoogleSignIn* plugin = _google_in_use;
    // Cleared before cancel_google is called, so an answer the plugin gives during the call finds
    // no attempt in use.
    _google_in_use = nullptr;
    plugin->cancel_google();
    _action_busy = false;
  }
  _native_nonce.clear();
  if (_in_provider_stage()) _account_stage.clear();
  set_processing(false);
  if (_handoff) {
    _handoff->close();
    _handoff.reset();
  }
}

}  // namespace velmor
