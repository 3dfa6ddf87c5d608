#pragma once
#include <array>
#include <string>
#include <string_view>

#include "persistence/request_result.h"

namespace velmor {

// Turns a request result into the one translated message the player sees; the only place
// where a server or client error code becomes a text (single flows keep a few overrides of
// their own). Screens and callers receive texts, never codes.
class ServerErrors {
 public:
  struct Row {
    std::string_view code;
    std::string_view key;
  };
  static const std::array<Row, 35> ERRORS;
  static constexpr std::string_view FALLBACK_KEY = "COMP_NETWORK_ERROR";
  // Provider codes ("google_link_required", "apple_identity_already_linked", ...) are matched
  // by their endings before the table, so every provider is covered.
  static constexpr std::string_view IDENTITY_TAKEN_SUFFIX = "_identity_already_linked";
  static constexpr std::string_view ACCOUNT_LINKED_SUFFIX = "_account_already_linked";
  static constexpr std::string_view LINK_REQUIRED_SUFFIX = "_link_required";

  // The message key of a result: "" when it is ok, else the suffix rules, then the table, then
  // the fallback (for "unknown", "cancelled" and every code the table does not name).
  static std::string_view message_key(const RequestResult& result);
  static std::string_view message_key(std::string_view error);
  // The key translated in the current locale at this moment; "" when the result is ok.
  static std::string notice(const RequestResult& result);
};

}  // namespace velmor
