/*
 * Builds the entry page and the account card, and turns what the player does there into actions
 * emitted through the page. build_online_account chooses between the signed-in block, a running
 * stage and the sign-in or sign-up form, from the page's snapshot and the _signup mode. The form
 * leaves its fields in node references, which submit and the recovery button read later.
 * refresh_entry works through the same kind of references to change parts in place, so forget has
 * to drop them before a rebuild. E-mail and nickname drafts live in the shared forms object and
 * outlast the widgets.
 */
#include "presentation/competition/competition_account_page.h"

#include "engine/core/text_util.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "presentation/competition/competition_account_stages.h"
#include "presentation/competition/competition_dialog.h"
#include "presentation/competition/competition_forms.h"
#include "presentation/competition/competition_page.h"
#include "presentation/competition/competition_providers.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

constexpr CompetitionDialog::Size NOTICE_SIZE{150, 224, 420};

}  // namespace

// The four collaborators are held by reference, so they must outlive this object.
CompetitionAccountPage::CompetitionAccountPage(CompetitionPage& page, CompetitionForms& forms,
                                               CompetitionAccountStages& stages,
                                               CompetitionProviders& providers)
    : _page(page), _forms(forms), _stages(stages), _providers(providers) {}

// Any other mode, including the "closed" that callers use as their default, means no sign-up.
bool CompetitionAccountPage::signup_possible(const std::string& registration) {
  return registration == "email" || registration == "open";
}

// Drops the references without deleting any node. _signup is left alone, so the chosen mode
// survives a rebuild.
void CompetitionAccountPage::forget() {
  _grid.reset();
  _notice_area.reset();
  _mode_row.reset();
  _alternatives.reset();
  _offline.reset();
  _email.reset();
  _nickname.reset();
  _password.reset();
  _confirmation.reset();
  _terms.reset();
}

// ------------------------------------------------------------------ entry page

void CompetitionAccountPage::build_entry() {
  VBoxContainer* card = _page.card(nullptr, "CompetitionEntryCard");
  card->add_theme_constant_override("separation", 5);

  auto* brand = card->make_child<HBoxContainer>("CompetitionEntryBrand");
  brand->set_alignment(BoxAlignment::CENTER);
  brand->add_theme_constant_override("separation", 10);
  // The badge holds the word mark's first letter, the same in every language.
  const std::string wordmark = "Velmor";
  auto* badge =
      brand->add_child(Toy::badge(wordmark.substr(0, 1), 32, Toy::TERRACOTTA, Toy::CREAM, 20));
  badge->set_v_size_flags(SIZE_SHRINK_CENTER);
  Label* mark = _page.plain(*brand, wordmark, 24, true);
  mark->set_name("CompetitionEntryWordmark");
  mark->set_autowrap(AutowrapMode::OFF);

  auto* area = card->make_child<VBoxContainer>("CompetitionEntryNotice");
  area->add_theme_constant_override("separation", 4);
  // Kept so that refresh_entry can refill the notice without rebuilding the card around it.
  _notice_area = area;
  fill_entry_notice();

  if (_page.flag("available")) {
    build_online_account(_page.busy(), card);
  } else {
    offline_button(*card);
  }
}

void CompetitionAccountPage::fill_entry_notice() {
  VBoxContainer* area = _notice_area.get();
  if (!area) return;
  _page.discard_children(*area);
  if (_page.flag("available")) {
    _page.notice(*area);
    if (_page.busy()) _page.label(*area, "COMP_BUSY", 16, true, CompetitionPage::CONFIRM);
  } else {
    _page.status(*area);
  }
  // With nothing to say the area is hidden.
  area->set_visible(area->child_count() > 0);
}

Button* CompetitionAccountPage::offline_button(Control& parent) {
  Button* b = _page.button(
      parent, "COMP_PLAY_OFFLINE", "soft", [this] { _page.emit("close"); }, "CompetitionSkipEntry");
  // Tied to the campaign restore and not to requires_idle, so an ordinary request leaves this way
  // out open. refresh_entry has to update the state itself for the same reason.
  b->set_disabled(_page.flag("restoring_campaign"));
  _offline = b;
  return b;
}

void CompetitionAccountPage::refresh_entry(const Json& previous) {
  const Json& now = _page.snapshot();
  // A missing key is compared as null, so a key absent from both snapshots counts as unchanged,
  // and so does one that went from absent to null.
  auto changed = [&](const char* key) {
    auto a = now.find(key);
    auto b = previous.find(key);
    Json x = a == now.end() ? Json() : *a;
    Json y = b == previous.end() ? Json() : *b;
    return x != y;
  };
  // While the service is unavailable the area shows the page's status, which these two keys do not
  // cover, so it is refilled on every refresh.
  if (changed("error") || changed("busy") || !_page.flag("available")) fill_entry_notice();
  if (changed("registration")) build_mode_row();
  // The alternatives column exists only beside the entry page's form. Its offline button is passed
  // as the child to spare, and build_alternatives then puts the others back around it.
  if ((changed("online") || changed("social_auth") || changed("email_recovery")) && _alternatives) {
    VBoxContainer* column = _alternatives.get();
    _page.discard_children(*column, _offline.get());
    build_alternatives(*column, true);
  }
  // Runs after the rebuilding above, so the buttons just created get the current busy state too.
  _forms.apply_busy();
  if (Button* offline = _offline.get()) offline->set_disabled(_page.flag("restoring_campaign"));
}

// ------------------------------------------------------------------ account card

void CompetitionAccountPage::build_online_account(bool /*busy*/, VBoxContainer* entry_card) {
  bool entry = entry_card != nullptr;
  // Remembered because build_mode_row needs it and can be called later from refresh_entry, where
  // no placement is passed.
  _profile_placement = !entry;
  VBoxContainer* container = entry_card;
  if (!container) {
    container = _page.card(nullptr, "CompetitionAccountCard");
    _page.label(*container, "COMP_ACCOUNT", 23, true)->set_name("CompetitionAccountTitle");
    _page.status(*container);
  }
  // If registration turns to "closed" while the sign-up form is chosen, the card drops back to
  // sign-in.
  if (!signup_possible(_page.str("registration", "closed"))) _signup = false;
  std::string stage = _page.str("account_stage");
  // A signed-in profile comes before any stage. The drafts belong to the forms for signing in, so
  // they are emptied here.
  if (_page.signed_in_profile()) {
    _forms.email_draft.clear();
    _forms.name_draft.clear();
    // Linking a provider happens on the profile placement only. A link with no named stage yet
    // shows the "social" wait; on the entry page the signed-in block is built regardless.
    if (!entry && _page.flag("social_link")) {
      _stages.build(*container, stage.empty() ? "social" : stage);
    } else {
      signed_in_block(*container, !entry);
    }
    return;
  }
  // A running stage takes the place of the form and its alternatives. The entry page still gets
  // its offline button, which would otherwise come from build_alternatives.
  if (!stage.empty()) {
    _stages.build(*container, stage);
    if (entry) offline_button(*container);
    _providers.build_legal_links(*container, false);
    return;
  }
  if (entry) {
    auto* grid = container->make_child<GridContainer>("CompetitionEntryActions");
    grid->add_theme_constant_override("h_separation", 16);
    grid->add_theme_constant_override("v_separation", 5);
    grid->set_h_size_flags(SIZE_EXPAND_FILL);
    // No column count is set here; action_grid hands the grid out to callers.
    _grid = grid;
    auto* form = grid->make_child<VBoxContainer>("CompetitionSignForm");
    form->add_theme_constant_override("separation", 6);
    form->set_h_size_flags(SIZE_EXPAND_FILL);
    auto* alternatives = grid->make_child<VBoxContainer>("CompetitionAlternatives");
    alternatives->add_theme_constant_override("separation", 6);
    alternatives->set_h_size_flags(SIZE_EXPAND_FILL);
    _alternatives = alternatives;
    build_form(*form, false);
    build_alternatives(*alternatives, true);
  } else {
    build_form(*container, true);
    build_alternatives(*container, false);
  }
  _providers.build_legal_links(*container, false);
}

void CompetitionAccountPage::signed_in_block(Control& container, bool profile_placement) {
  const Json& profile = _page.record("profile");
  Label* email = _page.plain(container, json::get_text(profile, "email"), 15, true);
  email->set_name("CompetitionProfileEmail");
  _page.label(container, "COMP_PUBLIC_NICK_NOTE", 14, false, Toy::INK_SOFT);
  LineEdit* nick = _forms.field(container, "CompetitionProfileName", "COMP_NICK", true,
                                PROFILE_NICK_MAX, false, json::get_text(profile, "display_name"));
  // Shared by the button and by Enter in the field. Enter does not pass through the button's
  // disabled state, so the busy check has to be made here.
  auto rename = [this, nick] {
    if (_forms.account_busy()) return;
    _page.emit("rename", {{"display_name", text::trim(nick->text())}});
  };
  _forms.requires_idle(_page.button(container, "SALVAR", "secondary", rename, "CompetitionRename"));
  nick->text_submitted.connect_forever([rename](const std::string&) { rename(); });
  if (profile_placement && on_social_links) on_social_links(container);
  _forms.requires_idle(_page.button(
      container, "COMP_SIGN_OUT", "soft", [this] { _page.emit("logout"); }, "CompetitionLogout"));
}

// ------------------------------------------------------------------ sign-in and sign-up

void CompetitionAccountPage::build_mode_row() {
  HBoxContainer* row = _mode_row.get();
  // There is no row while a stage or the signed-in block is on show, and a refresh may still call
  // this.
  if (!row) return;
  _page.discard_children(*row);
  bool possible = signup_possible(_page.str("registration", "closed"));
  // Without sign-up the row would hold a single choice, so the entry page hides it; the profile
  // placement keeps it.
  row->set_visible(possible || _profile_placement);
  auto mode = [this](bool signup) {
    // Pressing the mode already on show must not rebuild: the password fields have no draft and
    // would come back empty.
    if (_signup == signup) return;
    _signup = signup;
    _page.rebuild();
  };
  _forms.requires_idle(_page.button(
      *row, "COMP_SIGN_IN", _signup ? "soft" : "primary", [mode] { mode(false); },
      "CompetitionSignInMode", true));
  if (possible) {
    _forms.requires_idle(_page.button(
        *row, "COMP_SIGN_UP", _signup ? "primary" : "soft", [mode] { mode(true); },
        "CompetitionSignUpMode", true));
  }
}

// The fields follow the mode. Sign-in has e-mail and password; sign-up with "email" has nickname
// and e-mail; sign-up with "open" has nickname, e-mail, password, confirmation and the terms box.
void CompetitionAccountPage::build_form(VBoxContainer& form, bool profile_placement) {
  std::string registration = _page.str("registration", "closed");
  bool email_first = _signup && registration == "email";
  auto* row = form.make_child<HBoxContainer>("CompetitionModeRow");
  row->add_theme_constant_override("separation", 6);
  _mode_row = row;
  build_mode_row();
  _forms.form_notice(form);

  bool caption = profile_placement;
  LineEdit* nickname = nullptr;
  if (_signup) {
    nickname = _forms.field(form, "CompetitionSignupName", "COMP_NICK", caption, SIGNUP_NICK_MAX,
                            false, _forms.name_draft);
    nickname->text_changed.connect_forever([this](const std::string& t) { _forms.name_draft = t; });
    _forms.clear_form_notice_on_edit(*nickname);
  }
  LineEdit* email =
      _forms.field(form, "CompetitionEmail", "COMP_EMAIL", caption,
                   static_cast<int>(CompetitionFormChecks::EMAIL_MAX), false, _forms.email_draft);
  email->text_changed.connect_forever([this](const std::string& t) { _forms.email_draft = t; });
  _forms.clear_form_notice_on_edit(*email);
  LineEdit* password = nullptr;
  LineEdit* confirmation = nullptr;
  if (!email_first) {
    password =
        _forms.field(form, "CompetitionPassword", "COMP_PASSWORD", caption, PASSWORD_MAX, true);
    _forms.clear_form_notice_on_edit(*password);
  }
  if (_signup && registration == "open") {
    confirmation = _forms.field(form, "CompetitionPasswordConfirm", "COMP_PASSWORD_CONFIRM",
                                caption, PASSWORD_MAX, true);
    _forms.clear_form_notice_on_edit(*confirmation);
  }
  CheckBox* terms = nullptr;
  if (_signup && registration == "open") terms = _providers.terms_checkbox(form);
  _forms.requires_idle(_page.button(
      form, _signup ? "COMP_SIGN_UP" : "COMP_SIGN_IN", "secondary", [this] { submit(); },
      "CompetitionSubmit"));

  // Fields this form lacks are stored as null, so submit cannot pick up one left from an earlier
  // form.
  _nickname = nickname;
  _email = email;
  _password = password;
  _confirmation = confirmation;
  _terms = terms;

  // Enter moves down the form and submits from its last field.
  email->text_submitted.connect_forever([this, email, password](const std::string&) {
    if (_forms.account_busy()) return;
    // Sign-up with "email" has no password field, so the e-mail field is the last one and Enter
    // submits. Elsewhere the address must pass its check before the cursor moves on.
    if (!password) return submit();
    if (_forms.check_email(email)) _forms.edit_field(password);
  });
  if (password) {
    password->text_submitted.connect_forever([this, confirmation](const std::string&) {
      if (_forms.account_busy()) return;
      if (confirmation) return _forms.edit_field(confirmation);
      submit();
    });
  }
  if (confirmation) {
    confirmation->text_submitted.connect_forever([this](const std::string&) {
      if (!_forms.account_busy()) submit();
    });
  }
}

// Collects the form from the stored references, has it checked, and emits "register" or "login"
// with the request the check produced.
void CompetitionAccountPage::submit() {
  if (_forms.account_busy()) return;
  LineEdit* email = _email.get();
  if (!email) return;
  CompetitionFormChecks::SignForm input;
  input.signup = _signup;
  input.registration = _page.str("registration", "closed");
  input.email_code_length = _page.whole("email_code_length");
  input.email = email->text();
  LineEdit* nickname = _nickname.get();
  LineEdit* password = _password.get();
  LineEdit* confirmation = _confirmation.get();
  auto* terms = dynamic_cast<CheckBox*>(_terms.get());
  // The has_ flags tell a field that is not in this form from one left empty, since both give an
  // empty text.
  input.has_nickname = nickname != nullptr;
  input.nickname = nickname ? nickname->text() : "";
  input.has_password = password != nullptr;
  input.password = password ? password->text() : "";
  input.has_confirmation = confirmation != nullptr;
  input.confirmation = confirmation ? confirmation->text() : "";
  input.has_terms = terms != nullptr;
  input.terms_ticked = terms && terms->button_pressed();
  input.terms_version = _providers.terms_version();
  CompetitionFormChecks::Result result = CompetitionFormChecks::sign_form(input);
  if (!result.ok()) {
    // The check names the field at fault. An unknown name, or a field this form does not have,
    // gives null and the notice appears without a focus target.
    Control* focus = result.focus == "email"          ? static_cast<Control*>(email)
                     : result.focus == "nickname"     ? static_cast<Control*>(nickname)
                     : result.focus == "terms"        ? static_cast<Control*>(terms)
                     : result.focus == "password"     ? static_cast<Control*>(password)
                     : result.focus == "confirmation" ? static_cast<Control*>(confirmation)
                                                      : nullptr;
    _forms.show_form_notice(result.notice, focus);
    return;
  }
  // A password leaves the page only in the request.
  if (password) password->set_text("");
  if (confirmation) confirmation->set_text("");
  _forms.hide_form_notice();
  _page.emit(_signup ? "register" : "login", result.request);
}

// Serves both the first build and the refresh of the entry column. Sign-up mode leaves out the
// provider buttons and the recovery button.
void CompetitionAccountPage::build_alternatives(Control& column, bool entry) {
  if (!_signup) {
    _providers.social_buttons(column);
    if (entry) {
      // After a refresh the spared offline button stands ahead of the new provider row, so it is
      // moved to just behind that row, where a first build puts it.
      if (Button* offline = _offline.get(); offline && offline->parent() == &column) {
        Node* row = column.find_child("CompetitionSocial");
        if (row) column.move_child(offline, static_cast<size_t>(row->index()) + 1);
      }
    }
  }
  // Created only if this column does not already hold it; otherwise a refresh would add a second
  // one.
  if (entry && !(_offline && _offline->parent() == &column)) offline_button(column);
  if (_page.flag("email_recovery") && !_signup) {
    _forms.requires_idle(_page.button(
        column, "COMP_FORGOT", "soft",
        [this] {
          LineEdit* email = _email.get();
          // Recovery uses the address typed in the sign-in form, so without a valid one nothing is
          // sent.
          if (_forms.account_busy() || !_forms.check_email(email)) return;
          _forms.hide_form_notice();
          _page.emit("recover", _forms.email_request(email->text()));
        },
        "CompetitionRecover"));
    if (!entry) {
      _forms.requires_idle(_page.button(
          column, "COMP_HAVE_CODE", "soft", [this] { _page.emit("resume_email_verification"); },
          "CompetitionHaveCode"));
    }
  }
  // The retry button is offered in both modes, whenever the page is not online.
  if (!_page.flag("online")) {
    _forms.requires_idle(_page.button(
        column, "COMP_REFRESH", "soft", [this] { _page.emit("refresh"); },
        "CompetitionRetryConnection"));
  }
}

// ------------------------------------------------------------------ notices

void CompetitionAccountPage::show_account_notice(const std::string& dialog,
                                                 const std::string& title_key,
                                                 const std::string& message_key) {
  Control* parent = _page.dialog_parent();
  // Without a parent for dialogs the notice is dropped silently.
  if (!parent) return;
  auto* notice = parent->add_child(std::make_unique<CompetitionDialog>(dialog, NOTICE_SIZE));
  notice->set_content(title_key, message_key);
  notice->add_button("CONTINUAR", "secondary", nullptr, "CompetitionNoticeContinue");
  // No reference to the dialog is kept here, so it has to free itself on closing.
  notice->free_when_closed();
  notice->open();
}

}  // namespace velmor
