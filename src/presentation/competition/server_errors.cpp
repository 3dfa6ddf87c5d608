/*
 * Maps an error code to a message key and the key to text, in three layers that call each other.
 * The text form asks the result overload for a key, and that overload hands the error code of a
 * failed result to the lookup. The lookup tries three code endings first, then scans the table in
 * order, then falls back. Keys travel as views of string literals, so they stay valid for the
 * whole run and nothing is allocated until the translation.
 */
#include "presentation/competition/server_errors.h"

#include "engine/ui/translation_server.h"

namespace velmor {
namespace {

// The size test comes first because the subtraction is unsigned: a text shorter than the ending
// would wrap to a huge position and substr would throw.
bool ends_with(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

}  // namespace

// Codes are compared whole and case-sensitively, and several codes may share one key. The array
// size is part of the type, so a new row needs the 35 raised here and in the declaration.
const std::array<ServerErrors::Row, 35> ServerErrors::ERRORS = {{
    {"terms_required", "COMP_TERMS_REQUIRED"},
    {"tiktok_disabled", "COMP_SOCIAL_PROVIDER_UNAVAILABLE"},
    {"tiktok_unavailable", "COMP_SOCIAL_PROVIDER_UNAVAILABLE"},
    {"tiktok_not_ready", "COMP_SOCIAL_RETRY"},
    {"tiktok_code_invalid", "COMP_SOCIAL_RETRY"},
    {"tiktok_identity_invalid", "COMP_SOCIAL_RETRY"},
    {"offline", "COMP_OFFLINE"},
    {"not_configured", "COMP_NOT_CONFIGURED"},
    {"unauthorized", "COMP_LOGIN_REQUIRED"},
    {"invalid_credentials", "COMP_BAD_LOGIN"},
    {"email_in_use", "COMP_EMAIL_IN_USE"},
    {"invalid_input", "COMP_BAD_INPUT"},
    {"account_suspended", "COMP_AUTH_SUSPENDED"},
    {"service_unavailable", "COMP_AUTH_SERVICE"},
    {"rate_limited", "COMP_RATE_LIMIT"},
    {"run_unavailable", "COMP_RUN_INVALID"},
    {"verification_unavailable", "COMP_VERIFY_UNAVAILABLE"},
    {"invalid_run", "COMP_RUN_INVALID"},
    {"queue_full", "COMP_QUEUE_FULL"},
    {"submission_conflict", "COMP_RUN_INVALID"},
    {"campaign_map_not_ranked", "COMP_LOCAL_UNAVAILABLE"},
    {"campaign_revision_changed", "COMP_CATALOG_REOPEN"},
    {"season_closed", "ENDLESS_WEEKLY_CLOSED"},
    {"endless_layout_changed", "ENDLESS_LAYOUT_CHANGED"},
    {"registration_closed", "COMP_REG_CLOSED"},
    {"invalid_email_code", "COMP_CODE_INVALID"},
    {"verification_required", "COMP_VERIFY_REQUIRED"},
    {"email_unverified", "COMP_VERIFY_REQUIRED"},
    {"email_not_verified", "COMP_VERIFY_REQUIRED"},
    {"google_unavailable", "COMP_GOOGLE_UNAVAILABLE"},
    {"google_disabled", "COMP_GOOGLE_UNAVAILABLE"},
    {"google_not_ready", "COMP_SOCIAL_RETRY"},
    {"google_code_invalid", "COMP_SOCIAL_RETRY"},
    {"google_identity_invalid", "COMP_SOCIAL_RETRY"},
    {"google_email_unverified", "COMP_SOCIAL_EMAIL_UNVERIFIED"},
}};

std::string_view ServerErrors::message_key(std::string_view error) {
  if (ends_with(error, IDENTITY_TAKEN_SUFFIX)) return "COMP_SOCIAL_LINK_TAKEN";
  if (ends_with(error, ACCOUNT_LINKED_SUFFIX)) return "COMP_SOCIAL_LINK_EXISTS";
  if (ends_with(error, LINK_REQUIRED_SUFFIX)) return "COMP_SOCIAL_LINK_FROM_PROFILE";
  for (const Row& row : ERRORS) {
    if (row.code == error) return row.key;
  }
  return FALLBACK_KEY;
}

// An empty key is the sign of success that notice tests for, so an ok result must return before
// the lookup, where an empty error would get the fallback key.
std::string_view ServerErrors::message_key(const RequestResult& result) {
  if (result.ok) return {};
  return message_key(result.error);
}

std::string ServerErrors::notice(const RequestResult& result) {
  std::string_view key = message_key(result);
  if (key.empty()) return {};
  return ui::tr(std::string(key));
}

}  // namespace velmor
