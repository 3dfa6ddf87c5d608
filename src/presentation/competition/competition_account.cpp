// The e-mail road of the account flows: sign-in, sign-up, nickname, e-mail codes, sign-out,
// account deletion, and the campaign restore and completion every sign-in shares.

#include <filesystem>
#include <system_error>

#include "engine/platform/google_sign_in.h"
#include "engine/ui/translation_server.h"
#include "persistence/campaign_progress_store.h"
#include "persistence/campaign_progress_sync.h"
#include "presentation/competition/competition.h"
#include "presentation/competition/server_errors.h"

namespace velmor {
namespace {

bool asks_for_verification(const std::string& error) {
  return error == "verification_required" || error == "email_unverified" ||
         error == "email_not_verified";
}

// A missing key, a null, the number 1 and the string "true" all count as false. The type is tested
// first, so get<bool> reads nothing but a boolean.
bool exactly_true(const Json& record, std::string_view key) {
  auto it = record.find(key);
  return it != record.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

// Runs one form action from request to final render. The kind doubles as the last part of the
// route, so "login" posts to /v1/auth/login, while "rename" patches the profile route and
// "verify_resend" has a path of its own. It is taken by value because it is still read after the
// coroutine has been suspended.
Task<void> Competition::_email_action(std::string kind, Json payload) {
  uint64_t serial = _entry_serial;
  _notice.clear();
  _action_busy = true;
  _render();
  bool rename = kind == "rename";
  HttpMethod method = rename ? HttpMethod::PATCH : HttpMethod::POST;
  std::string route = rename                    ? std::string(CompetitionClient::PROFILE_ROUTE)
                      : kind == "verify_resend" ? std::string("/v1/auth/verify/resend")
                                                : "/v1/auth/" + kind;
  RequestResult result = co_await _client->send(method, route, std::move(payload));
  // The serial moved on while the request ran, so this answer belongs to an earlier entry. It may
  // not touch the notice or the stage; the busy flag is still lowered and the result goes to
  // _release_dropped_session.
  if (serial != _entry_serial) {
    _action_busy = false;
    _release_dropped_session(result);
    _render();
    co_return;
  }
  std::string popup;
  if (!result.ok) {
    _notice = ServerErrors::notice(result);
    // A code form keeps its stage; the other forms move to the code when the server asks.
    bool code_form =
        kind == "verify" || kind == "verify_resend" || kind == "recover" || kind == "reset";
    // A "login" refused with "email_unverified" moves to the "verify" stage, while a refused
    // "reset" stays where it is, so the player can correct the code.
    if (!code_form && asks_for_verification(result.error)) _account_stage = "verify";
  } else if (rename) {
    auto fresh = result.data.find("profile");
    if (fresh != result.data.end() && fresh->is_object()) {
      _client->merge_profile(*fresh);
      auto name = fresh->find("display_name");
      if (!_self_card.empty() && name != fresh->end()) _self_card["display_name"] = *name;
      co_await _client->refresh_account_authority();
    }
  } else if (kind == "register" && exactly_true(result.data, "verification_required")) {
    // A "register" answer without this flag falls through to adopt below and signs in like a
    // login.
    _account_stage = "verify";
    _notice = ui::tr("COMP_EMAIL_VERIFY_SENT");
    popup = "COMP_EMAIL_CODE_CREATED";
  } else if (kind == "recover") {
    _account_stage = "reset";
    _notice = ui::tr("COMP_EMAIL_RESET_SENT");
    popup = "COMP_EMAIL_RESET_SENT";
  } else if (kind == "verify_resend") {
    _account_stage = "verify";
    _notice = ui::tr("COMP_EMAIL_VERIFY_SENT");
    popup = "COMP_EMAIL_RESEND_REQUESTED";
  } else if (kind == "reset") {
    _account_stage.clear();
    _notice = ui::tr("COMP_PASSWORD_RESET");
  } else if (_client->adopt(result.data)) {
    _account_stage.clear();
    _notice = ui::tr("COMP_SIGNED_IN");
    // The restore runs before the completion because the completion may close the page. The busy
    // flag stays up through both.
    co_await _restore_campaign();
    co_await _complete_sign_in();
  } else {
    _notice = ui::tr("COMP_NETWORK_ERROR");
  }
  _action_busy = false;
  _render();
  // An empty key, as after a failure or a plain sign-in, shows nothing.
  _show_email_popup(popup);
}

void Competition::_show_email_popup(const std::string& key) {
  if (key.empty()) return;
  CompetitionScreenApi* screen = _screen.get();
  if (screen && (_section == "entry" || _section == "profile")) screen->show_email_code_notice(key);
}

void Competition::_sign_out() {
  _client->sign_out();
  if (google_sign_in) google_sign_in->clear_google_state();
  _standings = Json::object();
  _summary = Json::object();
  _summary_owner.clear();
  _account_stage.clear();
  _notice = ui::tr("COMP_LOGGED_OUT");
  _render();
}

Task<void> Competition::_restore_campaign() {
  if (!campaign_sync) co_return;
  _restoring_campaign = true;
  _render();
  bool restored = co_await campaign_sync->restore_after_login();
  _restoring_campaign = false;
  // A failed restore is reported only while a token remains; without a session there is nothing
  // left to wait for.
  if (!restored && !_client->token().empty()) _notice = ui::tr("COMP_CAMPAIGN_RESTORE_PENDING");
}

Task<void> Competition::_complete_sign_in() {
  co_await _client->refresh_account_authority();
  // Refreshing the authority can leave no token, and then the sign-in ends here without closing
  // the page or loading anything.
  if (_client->token().empty()) co_return;
  if (_screen && _section == "entry") {
    _close(true);
    co_return;
  }
  co_await _load_summary();
  _request_self_card(false);
}

void Competition::_cancel_account_stage() {
  // A provider stage can be left even while busy, so this test comes before the busy() check that
  // holds back the e-mail stages.
  if (_in_provider_stage()) {
    _cancel_social();
    _action_busy = false;
    _notice.clear();
    _render();
    return;
  }
  if (busy()) return;
  _account_stage.clear();
  _render();
}

Task<void> Competition::_delete_account(Json payload) {
  const Json& profile = _client->profile();
  std::string player_id = json::get_text(profile, "id");
  if (busy() || _section != "profile" || _client->token().empty() ||
      !exactly_true(profile, "deletion_available") || player_id.empty()) {
    co_return;
  }
  // The token and the progress path are taken before the request, because another account may be
  // signed in when the answer arrives.
  std::string token = _client->token();
  std::filesystem::path progress =
      CampaignProgressStore::account_path(_client->base_url(), player_id);
  _action_busy = true;
  _notice.clear();
  _deletion_notice.clear();
  _render();
  RequestResult result = co_await _client->send(HttpMethod::POST, "/v1/profile/delete", payload);
  _action_busy = false;
  // An ok status is not enough: the body must also say "deleted": true before local files are
  // removed.
  bool deleted = result.ok && exactly_true(result.data, "deleted");
  bool same_session = _client->token() == token;
  if (deleted) {
    // The account is gone whoever is signed in now: its progress must not outlive it here.
    std::error_code ignored;
    std::filesystem::remove(progress, ignored);
    std::filesystem::remove(std::filesystem::path(progress.string() + ".tmp"), ignored);
    // The session and its notices are touched only if the token is still the one that asked for
    // the deletion.
    if (same_session) {
      _client->clear_session();
      _standings = Json::object();
      _account_stage.clear();
      _notice = ui::tr("COMP_DELETE_DONE");
    }
  } else if (same_session) {
    _deletion_notice = result.error == "invalid_credentials" && !result.ok
                           ? ui::tr("COMP_DELETE_BAD_PASSWORD")
                           : ServerErrors::notice(result);
  }
  _render();
  CompetitionScreenApi* screen = _screen.get();
  if (deleted && same_session && screen && _section == "profile") {
    screen->show_account_notice("CompetitionDeleteDone", "COMP_DELETE_TITLE", "COMP_DELETE_DONE");
  }
}

}  // namespace velmor
