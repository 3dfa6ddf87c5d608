/*
 * Builds the part of the account card that stands in for the form while a stage runs. The stage
 * name picks one of five layouts: the e-mail code form, shared by verification and password reset,
 * or a wait, code or fallback view for an outside provider. Input flows from the fields through
 * the form checks, where there are any, into an action emitted by the page. No widget is kept in a
 * member; the handlers hold the pointers they need, and only the e-mail draft in the shared forms
 * object outlasts them.
 */
#include "presentation/competition/competition_account_stages.h"

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "presentation/competition/competition_forms.h"
#include "presentation/competition/competition_page.h"
#include "presentation/competition/competition_providers.h"

namespace velmor {

using namespace velmor::ui;

CompetitionAccountStages::CompetitionAccountStages(CompetitionPage& page, CompetitionForms& forms,
                                                   CompetitionProviders& providers)
    : _page(page), _forms(forms), _providers(providers) {}

// A name that matches none of the four provider stages gets the code form, which treats everything
// except "reset" as a verification.
void CompetitionAccountStages::build(Control& container, const std::string& stage) {
  if (stage == "social") return build_provider_wait(container);
  if (stage == "google_code") return build_google_code(container);
  if (stage == "google_native_wait") return build_native_wait(container);
  if (stage == "google_native_fallback") return build_native_fallback(container);
  build_code_form(container, stage);
}

void CompetitionAccountStages::back_button(Control& container, bool idle_only) {
  Button* back = _page.button(
      container, "VOLTAR", "soft", [this] { _page.emit("cancel_account_stage"); },
      "CompetitionStageBack");
  // The e-mail form locks its back button during a request. The provider views pass false, because
  // a wait must be possible to abandon while it is still running.
  if (idle_only) _forms.requires_idle(back);
}

// ------------------------------------------------------------------ e-mail codes

void CompetitionAccountStages::build_code_form(Control& container, const std::string& stage) {
  bool reset = stage == "reset";
  bool short_codes = _forms.short_email_codes();
  auto* form = container.make_child<VBoxContainer>("CompetitionCodeForm");
  form->add_theme_constant_override("separation", 8);
  std::string hint = reset ? "COMP_RESET_HINT" : "COMP_VERIFY_HINT";
  // Short codes have their own hint texts: a reset then uses COMP_RESET_HINT_SHORT.
  _page.label(*form, short_codes ? hint + "_SHORT" : hint, 15)->set_name("CompetitionStageHint");
  _forms.form_notice(*form);

  // Stays null when codes are long, and the handlers below must allow for that.
  LineEdit* email = nullptr;
  if (short_codes) {
    email =
        _forms.field(*form, "CompetitionVerifyEmail", "COMP_EMAIL", true,
                     static_cast<int>(CompetitionFormChecks::EMAIL_MAX), false, _forms.email_draft);
    _forms.clear_form_notice_on_edit(*email);
    email->text_changed.connect_forever([this](const std::string& t) { _forms.email_draft = t; });
  }
  // A long code is masked with the same flag as the password fields; a short one stays readable.
  LineEdit* code = _forms.field(*form, "CompetitionAccountCode", "COMP_ACCOUNT_CODE", true,
                                short_codes ? 43 : 128, !short_codes);
  LineEdit* password =
      _forms.field(*form, "CompetitionNewPassword", "COMP_NEW_PASSWORD", true, 128, true);
  LineEdit* confirm =
      _forms.field(*form, "CompetitionPasswordConfirm", "COMP_PASSWORD_CONFIRM", true, 128, true);
  for (LineEdit* f : {code, password, confirm}) _forms.clear_form_notice_on_edit(*f);
  // A reset concerns an account that already exists, so no terms box is built and the check is
  // told there is none.
  CheckBox* terms = reset ? nullptr : _providers.terms_checkbox(*form);

  // Runs long after build_code_form has returned, so everything is captured by copy, the stage
  // name included.
  auto confirm_code = [this, stage, short_codes, email, code, password, confirm, terms] {
    if (_forms.account_busy()) return;
    CompetitionFormChecks::CodeForm input;
    // The same reduced name is used for the check and as the emitted action, so the two cannot
    // differ.
    input.stage = stage == "reset" ? "reset" : "verify";
    input.short_codes = short_codes;
    input.email = email ? email->text() : "";
    input.code = code->text();
    input.password = password->text();
    input.confirmation = confirm->text();
    input.has_terms = terms != nullptr;
    input.terms_ticked = terms && terms->button_pressed();
    input.terms_version = _providers.terms_version();
    CompetitionFormChecks::Result result = CompetitionFormChecks::code_form(input);
    if (!result.ok()) {
      Control* focus = result.focus == "code"           ? static_cast<Control*>(code)
                       : result.focus == "terms"        ? static_cast<Control*>(terms)
                       : result.focus == "email"        ? static_cast<Control*>(email)
                       : result.focus == "password"     ? static_cast<Control*>(password)
                       : result.focus == "confirmation" ? static_cast<Control*>(confirm)
                                                        : nullptr;
      _forms.show_form_notice(result.notice, focus);
      return;
    }
    // Reached only after the check passed. A rejected form keeps what was typed, so one mistake
    // does not cost the other fields.
    password->set_text("");
    confirm->set_text("");
    code->set_text("");
    _forms.hide_form_notice();
    _page.emit(input.stage, result.request);
  };

  Button* submit =
      _page.button(*form, "COMP_CONFIRM_CODE", "secondary", confirm_code, "CompetitionConfirmCode");
  _forms.requires_idle(submit);
  // Resending needs an address: short codes bring a field for it, long codes depend on the
  // remembered draft. With neither, the button is left out.
  if (!reset && (short_codes || !_forms.email_draft.empty())) {
    Button* resend = _page.button(
        *form, "COMP_RESEND", "soft",
        [this, email] {
          // The address is the remembered one: the field's, or the one the form had.
          std::string problem = CompetitionFormChecks::email_problem(_forms.email_draft);
          if (!problem.empty()) {
            // The e-mail pointer is null for long codes, and the notice then has no field to
            // focus.
            _forms.show_form_notice(problem, email);
            return;
          }
          _forms.hide_form_notice();
          _page.emit("verify_resend", _forms.email_request(_forms.email_draft));
        },
        "CompetitionResendVerification");
    _forms.requires_idle(resend);
  }
  back_button(*form, true);

  // Enter walks down the form and confirms from the last field.
  if (email) {
    email->text_submitted.connect_forever(
        [this, code](const std::string&) { _forms.edit_field(code); });
  }
  code->text_submitted.connect_forever([this, password](const std::string&) {
    // Enter in the code field does nothing while a request runs, so the cursor stays put.
    if (!_forms.account_busy()) _forms.edit_field(password);
  });
  password->text_submitted.connect_forever(
      [this, confirm](const std::string&) { _forms.edit_field(confirm); });
  confirm->text_submitted.connect_forever([this, confirm_code](const std::string&) {
    if (!_forms.account_busy()) confirm_code();
  });
}

// ------------------------------------------------------------------ outside providers

void CompetitionAccountStages::build_provider_wait(Control& container) {
  auto* form = container.make_child<VBoxContainer>("CompetitionProviderWait");
  form->add_theme_constant_override("separation", 8);
  _page.label(*form, _page.flag("social_link") ? "COMP_SOCIAL_LINK_WAIT" : "COMP_SOCIAL_WAIT", 15)
      ->set_name("CompetitionStageHint");
  _forms.requires_idle(_page.button(
      *form, "COMP_SOCIAL_OPEN", "primary", [this] { _page.emit("social_open"); },
      "CompetitionSocialOpen"));
  // The switch to typing a code exists for Google alone; other providers are left with the open
  // and back buttons.
  if (_page.str("social_provider") == "google") {
    _forms.requires_idle(_page.button(
        *form, "COMP_GOOGLE_USE_CODE", "soft", [this] { _page.emit("google_code_start"); },
        "CompetitionGoogleUseCode"));
  }
  back_button(*form, false);
}

void CompetitionAccountStages::build_google_code(Control& container) {
  auto* form = container.make_child<VBoxContainer>("CompetitionGoogleCodeForm");
  form->add_theme_constant_override("separation", 8);
  _page.label(*form, "COMP_GOOGLE_CODE_HELP", 15)->set_name("CompetitionStageHint");
  LineEdit* code = _forms.field(*form, "CompetitionGoogleCode", "COMP_ACCOUNT_CODE", true, 8);
  // Button and Enter share this closure. The code goes out as typed, with no local check beyond
  // the busy test, so an empty one is sent too.
  auto submit = [this, code] {
    if (!_forms.account_busy()) _page.emit("google_code_submit", {{"code", code->text()}});
  };
  _forms.requires_idle(_page.button(*form, "COMP_GOOGLE_CONFIRM_CODE", "primary", submit,
                                    "CompetitionGoogleConfirmCode"));
  code->text_submitted.connect_forever([submit](const std::string&) { submit(); });
  _forms.requires_idle(_page.button(
      *form, "COMP_OPEN_GOOGLE", "soft", [this] { _page.emit("social_open"); },
      "CompetitionOpenGoogle"));
  back_button(*form, false);
}

// There is nothing to press here but the back button, so it must stay usable throughout the wait.
void CompetitionAccountStages::build_native_wait(Control& container) {
  _page.label(container, "COMP_GOOGLE_ANDROID_WAIT", 15)->set_name("CompetitionStageHint");
  back_button(container, false);
}

// Offers the typed code in place of the native sign-in, through the same "google_code_start"
// action as the provider wait.
void CompetitionAccountStages::build_native_fallback(Control& container) {
  _forms.requires_idle(_page.button(
      container, "COMP_GOOGLE_USE_CODE", "soft", [this] { _page.emit("google_code_start"); },
      "CompetitionGoogleUseCode"));
  back_button(container, false);
}

}  // namespace velmor
