/*
 * Decides whether typed account data may be sent and builds the JSON request from it, without
 * keeping any state. sign_form and code_form run their checks one after another and return at the
 * first failure with a notice key and the field to focus; when all pass, the request filled along
 * the way is returned. Both can call email_problem, which trims the text and hands it to
 * email_pattern. A partly filled request never leaves, since a failure returns a fresh Result.
 */
#include "presentation/competition/competition_form_checks.h"

#include "engine/core/text_util.h"

namespace velmor {
namespace {

// Tests one byte, so the bytes of a non-ASCII letter such as é fail and an address holding one is
// refused.
bool local_char(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  static constexpr std::string_view EXTRA = ".!#$%&'*+/=?^_{|}~`-";
  return EXTRA.find(c) != std::string_view::npos;
}

bool label_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

CompetitionFormChecks::Result stop(const char* notice, const char* focus) {
  CompetitionFormChecks::Result out;
  out.notice = notice;
  out.focus = focus;
  return out;
}

// Adds the accepted terms, or stops at the unticked box.
bool add_terms(bool has_terms, bool ticked, const std::string& version, Json& request) {
  if (!has_terms) return true;
  if (!ticked) return false;
  request["terms_accepted"] = version;
  return true;
}

}  // namespace

// Splits at the first '@'; a second one lands in the domain, where label_char refuses it. The size
// here counts bytes, which equals characters for any address that passes, as only ASCII gets
// through.
bool CompetitionFormChecks::email_pattern(std::string_view address) {
  if (address.empty() || address.size() > EMAIL_MAX) return false;
  size_t at = address.find('@');
  if (at == std::string_view::npos || at == 0) return false;
  for (size_t i = 0; i < at; ++i) {
    if (!local_char(address[i])) return false;
  }
  std::string_view domain = address.substr(at + 1);
  int labels = 0;
  size_t start = 0;
  while (true) {
    size_t dot = domain.find('.', start);
    std::string_view label =
        domain.substr(start, dot == std::string_view::npos ? dot : dot - start);
    // An empty label refuses a domain that is empty, starts or ends with a dot, or has two dots in
    // a row. "b.c" counts two labels and passes, "b" counts one and fails below.
    if (label.empty()) return false;
    for (char c : label) {
      if (!label_char(c)) return false;
    }
    ++labels;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return labels >= 2;
}

std::string CompetitionFormChecks::email_problem(std::string_view raw) {
  std::string email = text::trim(raw);
  if (email.empty()) return "COMP_AUTH_EMAIL_REQUIRED";
  if (text::utf8_length(email) > EMAIL_MAX || !email_pattern(email)) {
    return "COMP_AUTH_EMAIL_FORMAT";
  }
  return "";
}

Json CompetitionFormChecks::email_request(std::string_view email, bool short_codes) {
  Json request = {{"email", text::trim(email)}};
  if (short_codes) request["code_format"] = "short";
  return request;
}

CompetitionFormChecks::Result CompetitionFormChecks::sign_form(const SignForm& form) {
  if (std::string problem = email_problem(form.email); !problem.empty()) {
    Result out;
    out.notice = problem;
    out.focus = "email";
    return out;
  }
  std::string nickname = text::trim(form.nickname);
  if (form.has_nickname && text::utf8_length(nickname) < NICK_MIN) {
    return stop("COMP_AUTH_NAME_FORMAT", "nickname");
  }
  Result out;
  out.request["email"] = text::trim(form.email);
  if (!add_terms(form.has_terms, form.terms_ticked, form.terms_version, out.request)) {
    return stop("COMP_TERMS_REQUIRED", "terms");
  }
  if (form.has_password) {
    // The minimum length counts only for sign-up: a password of 5 characters stops a sign-up but
    // goes through at sign-in, where just an empty one is refused.
    bool too_short = form.signup && text::utf8_length(form.password) < PASSWORD_MIN;
    if (form.password.empty() || too_short) {
      return stop(form.signup ? "COMP_AUTH_NEW_PASSWORD" : "COMP_AUTH_PASSWORD_REQUIRED",
                  "password");
    }
    if (form.has_confirmation && form.confirmation != form.password) {
      return stop("COMP_PASSWORD_MISMATCH", "confirmation");
    }
    out.request["password"] = form.password;
  }
  if (form.has_nickname) out.request["display_name"] = nickname;
  if (form.signup && form.registration == "email" && form.email_code_length == SHORT_CODE_LENGTH) {
    out.request["code_format"] = "short";
  }
  return out;
}

CompetitionFormChecks::Result CompetitionFormChecks::code_form(const CodeForm& form) {
  std::string code = text::trim(form.code);
  size_t length = text::utf8_length(code);
  bool long_code = length == LONG_CODE_LENGTH;
  // With short codes on, 6 or 43 characters are accepted; without them any non-empty code goes on
  // unchanged.
  if (code.empty() ||
      (form.short_codes && length != static_cast<size_t>(SHORT_CODE_LENGTH) && !long_code)) {
    return stop("COMP_CODE_INVALID", "code");
  }
  // Only a short code is upper-cased, so "ab12cd" is sent as "AB12CD"; a 43-character one keeps
  // its case and needs no e-mail beside it.
  if (form.short_codes && !long_code) code = text::to_upper(code);
  Result out;
  out.request["code"] = code;
  if (form.stage == "verify" &&
      !add_terms(form.has_terms, form.terms_ticked, form.terms_version, out.request)) {
    return stop("COMP_TERMS_REQUIRED", "terms");
  }
  if (form.short_codes && !long_code) {
    if (std::string problem = email_problem(form.email); !problem.empty()) {
      Result bad;
      bad.notice = problem;
      bad.focus = "email";
      return bad;
    }
    out.request["email"] = text::trim(form.email);
  }
  if (text::utf8_length(form.password) < PASSWORD_MIN) {
    return stop("COMP_AUTH_NEW_PASSWORD", "password");
  }
  if (form.confirmation != form.password) return stop("COMP_PASSWORD_MISMATCH", "confirmation");
  out.request["password"] = form.password;
  return out;
}

}  // namespace velmor
