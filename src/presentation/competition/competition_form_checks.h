#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/json_util.h"

namespace velmor {

// The account forms' checks, in the fixed order the player meets them, decided without any
// control: what was typed goes in, and out comes either the request to send or the one notice
// to show with the field to focus. Passwords are taken exactly as typed; e-mail addresses and
// nicknames trimmed.
class CompetitionFormChecks {
 public:
  CompetitionFormChecks() = delete;

  static constexpr size_t EMAIL_MAX = 254;
  static constexpr size_t PASSWORD_MIN = 8;
  static constexpr size_t NICK_MIN = 2;
  static constexpr int64_t SHORT_CODE_LENGTH = 6;
  static constexpr size_t LONG_CODE_LENGTH = 43;

  // The outcome: `notice` empty and the request to send, or the notice key and the field to
  // focus ("email", "nickname", "terms", "password", "confirmation", "code").
  struct Result {
    std::string notice;
    std::string focus;
    Json request = Json::object();
    bool ok() const { return notice.empty(); }
  };

  // The sign-in or sign-up form. Fields the form does not show are marked absent.
  struct SignForm {
    bool signup = false;
    std::string registration = "closed";
    int64_t email_code_length = 0;
    std::string email;
    bool has_nickname = false;
    std::string nickname;
    bool has_password = false;
    std::string password;
    bool has_confirmation = false;
    std::string confirmation;
    // The terms checkbox (shown only with a terms version).
    bool has_terms = false;
    bool terms_ticked = false;
    std::string terms_version;
  };
  static Result sign_form(const SignForm& form);

  // The e-mail code form of the stages "verify" and "reset".
  struct CodeForm {
    std::string stage = "verify";
    bool short_codes = false;
    std::string email;
    std::string code;
    std::string password;
    std::string confirmation;
    bool has_terms = false;
    bool terms_ticked = false;
    std::string terms_version;
  };
  static Result code_form(const CodeForm& form);

  // "" for an acceptable address, else "COMP_AUTH_EMAIL_REQUIRED" or "COMP_AUTH_EMAIL_FORMAT".
  static std::string email_problem(std::string_view raw);
  // The whole (trimmed) text matches local@label.label…, at most 254 characters.
  static bool email_pattern(std::string_view address);
  // {"email": trimmed} plus "code_format" "short" with short codes.
  static Json email_request(std::string_view email, bool short_codes);
};

}  // namespace velmor
