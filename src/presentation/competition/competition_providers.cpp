/*
 * Builds the provider buttons, the terms question and the legal links that the account pages
 * share. A press on an open provider goes through social_entry, which sends "social_start" at once
 * or first asks about the terms in a dialog; a press on a closed one opens a notice. terms_version
 * decides for all of them whether terms exist: when it is empty, no dialog or checkbox appears and
 * add_terms lets the request through. Provider state is read from the snapshot's social_auth
 * record, and the one thing kept between calls is the notice dialog.
 */
#include "presentation/competition/competition_providers.h"

#include "engine/core/build_settings.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_cache.h"
#include "engine/ui/translation_server.h"
#include "presentation/competition/competition_dialog.h"
#include "presentation/competition/competition_forms.h"
#include "presentation/competition/competition_page.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// Multiplied over the whole button, icon included, so a closed provider looks greyed and slightly
// transparent while it can still be pressed.
constexpr Color CLOSED_TINT{0.71f, 0.71f, 0.71f, 0.85f};
constexpr CompetitionDialog::Size TERMS_SIZE{160, 260, 480};
constexpr CompetitionDialog::Size MAINTENANCE_SIZE{132, 225, 390};

// Builds a control's name by raising the first letter: "google" with prefix "Competition" gives
// "CompetitionGoogle". The arithmetic holds only for ids that begin with a lowercase ASCII letter,
// which the ids in PROVIDERS do. An empty id gives the bare prefix.
std::string control_name(std::string_view prefix, std::string_view provider) {
  std::string id(provider);
  if (!id.empty()) id[0] = static_cast<char>(id[0] - 'a' + 'A');
  return std::string(prefix) + id;
}

}  // namespace

CompetitionProviders::CompetitionProviders(CompetitionPage& page, CompetitionForms& forms)
    : _page(page), _forms(forms) {}

// Only a real boolean true counts as open. A missing provider, null, the number 1 or the text
// "true" all read as closed, and the type check has to come before get.
bool CompetitionProviders::provider_open(const Json& social_auth, std::string_view provider) {
  auto it = social_auth.find(provider);
  return it != social_auth.end() && it->is_boolean() && it->get<bool>();
}

void CompetitionProviders::social_buttons(Control& container) {
  auto* grid = container.make_child<GridContainer>("CompetitionSocial");
  // Two columns put the four providers in a two by two block.
  grid->set_columns(2);
  grid->add_theme_constant_override("h_separation", 8);
  grid->add_theme_constant_override("v_separation", 8);
  grid->set_h_size_flags(SIZE_EXPAND_FILL);
  const Json& open = _page.record("social_auth");
  // Looked up before the loop because every closed provider's notice depends on it, whichever
  // button is being built.
  bool google_open = provider_open(open, "google");
  for (const Provider& p : PROVIDERS) {
    // An owned copy of the id, since the press callbacks keep it and pass it on as a std::string.
    std::string id(p.id);
    bool is_open = provider_open(open, p.id);
    Button* b = grid->add_child(
        Toy::button(std::string(p.name), "soft", CompetitionPage::BUTTON_FONT, BUTTON_SIZE, 10));
    b->set_name(control_name("Competition", p.id));
    // A provider's name is its own, in every language.
    b->set_auto_translate(false);
    b->set_custom_minimum_size(Vec2(BUTTON_SIZE, BUTTON_SIZE));
    b->set_h_size_flags(SIZE_EXPAND_FILL);
    b->set_icon(load_texture(std::string(p.icon)));
    b->set_icon_max_width(ICON_WIDTH);
    b->add_theme_constant_override("h_separation", 8);
    std::string caption = ui::tr(std::string(p.key));
    // Only an open provider waits for the form to be idle and starts a sign-in. A closed one is
    // dimmed but left enabled, because its press is what explains why it is closed.
    if (is_open) {
      b->set_tooltip_text(caption);
      b->set_accessibility_name(caption);
      _forms.requires_idle(b);
      b->pressed.connect_forever([this, id] { social_entry(id); });
    } else {
      // The state is added to the spoken and hovering text, as the dimming alone would not reach a
      // player who relies on a screen reader.
      caption += " · " + ui::tr("COMP_SOCIAL_MAINTENANCE");
      b->set_tooltip_text(caption);
      b->set_accessibility_name(caption);
      b->set_modulate(CLOSED_TINT);
      b->pressed.connect_forever([this, id, google_open] { show_social_notice(id, google_open); });
    }
  }
}

void CompetitionProviders::social_entry(const std::string& provider) {
  std::string terms = terms_version();
  // Without terms there is nothing to ask, so the sign-in starts directly and carries no
  // terms_accepted entry.
  if (terms.empty()) {
    _page.emit("social_start", {{"provider", provider}});
    return;
  }
  Control* parent = _page.dialog_parent();
  // The question cannot be shown without a layer for dialogs, and then no sign-in is started
  // either.
  if (!parent) return;
  // The provider's accessibility key doubles as the dialog title; an id outside the table would
  // leave the title empty.
  std::string key;
  for (const Provider& p : PROVIDERS) {
    if (p.id == provider) key = p.key;
  }
  auto* dialog =
      parent->add_child(std::make_unique<CompetitionDialog>("CompetitionSocialTerms", TERMS_SIZE));
  // A new dialog is made for each press, because its buttons are bound to one provider and one
  // terms version, so it is freed on closing instead of being kept.
  dialog->free_when_closed();
  dialog->set_content(key, "COMP_SOCIAL_TERMS_NOTE");
  CompetitionPage* page = &_page;
  dialog->add_button("VOLTAR", "soft", nullptr, "CompetitionSocialTermsCancel");
  // For a player who already has an account: the request goes out without terms_accepted, so the
  // receiver can tell it from an acceptance.
  dialog->add_button(
      "COMP_SIGN_IN", "soft",
      [page, provider] {
        page->emit("social_start", {{"provider", provider}});
      },
      "CompetitionExistingSocialAccount");
  dialog->add_button(
      "COMP_ACCEPT_TERMS_SHORT", "primary",
      [page, provider, terms] {
        // Sends the version captured when the dialog opened, which is the one the player was asked
        // about, even if a newer snapshot has arrived since.
        page->emit("social_start", {{"provider", provider}, {"terms_accepted", terms}});
      },
      "CompetitionSocialTermsAccept");
  dialog->open();
}

void CompetitionProviders::show_social_notice(const std::string& provider, bool google_open) {
  Control* parent = _page.dialog_parent();
  if (!parent) return;
  // The notice dialog is made on first need and reused. Its button is added only at creation,
  // otherwise every showing would add another one; title and body are replaced each time.
  CompetitionDialog* dialog = _maintenance.get();
  if (!dialog) {
    dialog = parent->add_child(
        std::make_unique<CompetitionDialog>("CompetitionSocialMaintenance", MAINTENANCE_SIZE));
    dialog->add_button("CONTINUAR", "secondary", nullptr, "CompetitionSocialMaintenanceClose");
    _maintenance = dialog;
  }
  std::string key;
  for (const Provider& p : PROVIDERS) {
    if (p.id == provider) key = p.key;
  }
  // TikTok has its own text whatever Google's state. For the others the choice follows
  // google_open: with Apple closed, an open Google gives the general body and a closed Google the
  // e-mail one.
  std::string body = provider == "tiktok" ? "COMP_TIKTOK_PENDING"
                     : google_open        ? "COMP_SOCIAL_MAINTENANCE_BODY"
                                          : "COMP_SOCIAL_MAINTENANCE_EMAIL";
  dialog->set_content(key, body);
  dialog->open();
}

// ------------------------------------------------------------------ terms

std::string CompetitionProviders::terms_version() const {
  // The build setting is tested first, so a terms version in the snapshot has no effect in a build
  // without legal pages.
  if (!_page.services().legal_pages_enabled) return "";
  return _page.str("terms_version");
}

CheckBox* CompetitionProviders::terms_checkbox(Control& container) {
  // Null tells the calling form that no acceptance is needed, and add_terms accepts that same
  // null.
  if (terms_version().empty()) return nullptr;
  auto* row = container.make_child<HBoxContainer>("CompetitionTermsRow");
  row->add_theme_constant_override("separation", 8);
  auto* box = row->make_child<CheckBox>("", "CompetitionAcceptTerms");
  Toy::style_toggle(*box, 44, 14);
  box->set_accessibility_name("COMP_ACCEPT_TERMS");
  box->set_v_size_flags(SIZE_SHRINK_CENTER);
  Label* text = _page.label(*row, "COMP_ACCEPT_TERMS", 14);
  text->set_name("CompetitionAcceptTermsText");
  text->set_h_size_flags(SIZE_EXPAND_FILL);
  text->set_v_size_flags(SIZE_SHRINK_CENTER);
  return box;
}

bool CompetitionProviders::add_terms(CheckBox* box, Json& request) {
  // Callers pass on whatever terms_checkbox returned. Null leaves the request untouched and
  // succeeds, an unticked box stops it with a notice at the box, and a ticked one adds the version
  // held at the time of sending.
  if (!box) return true;
  if (!box->button_pressed()) {
    _forms.show_form_notice("COMP_TERMS_REQUIRED", box);
    return false;
  }
  request["terms_accepted"] = terms_version();
  return true;
}

// ------------------------------------------------------------------ legal pages

std::string CompetitionProviders::legal_url(const std::string& document,
                                            const std::string& locale) {
  // Tests the start of the locale, so "pt" and "pt_BR" both choose the Portuguese pages and every
  // other language gets the English ones.
  bool portuguese = locale.rfind("pt", 0) == 0;
  std::string page;
  if (document == "terms") page = portuguese ? "termos.html" : "terms.html";
  if (document == "privacy") page = portuguese ? "privacidade.html" : "privacy.html";
  if (document == "deletion") page = portuguese ? "excluir-conta.html" : "delete-account.html";
  // A document name that matched none of the three yields an empty address, which open_legal takes
  // as nothing to open.
  if (page.empty()) return "";
  // Portuguese pages lie directly under velmor/, the English ones under en/velmor/. So "terms"
  // with "pt_BR" ends in velmor/termos.html, and with "fr" in en/velmor/terms.html.
  return build_settings::maker_site_url() + "/" + (portuguese ? "" : "en/") + "velmor/" + page;
}

void CompetitionProviders::open_legal(const std::string& document) const {
  std::string url = legal_url(document, Localization::current());
  // The opener may be unset, and calling an empty std::function would throw. Its result is not
  // used, so a failed opening shows no message here.
  if (!url.empty() && _page.services().open_url) _page.services().open_url(url);
}

void CompetitionProviders::build_legal_links(Control& container, bool signed_in) {
  if (!_page.services().legal_pages_enabled) return;
  auto* group = container.make_child<VBoxContainer>("CompetitionLegalLinks");
  group->add_theme_constant_override("separation", 6);
  const Json& profile = _page.record("profile");
  // Offered when the profile lacks deletion_available, the case in which the profile page builds
  // no deletion form. A caller that leaves signed_in at its default does not get this button.
  if (signed_in && !json::get_bool(profile, "deletion_available")) {
    _page.button(
        *group, "COMP_LEGAL_DELETE_ACCOUNT", "soft", [this] { open_legal("deletion"); },
        "CompetitionLegalDeleteAccount");
  }
  // Side by side when both fit, else one above the other.
  auto* row = group->make_child<FlowContainer>("CompetitionLegalRow");
  row->add_theme_constant_override("h_separation", 8);
  row->add_theme_constant_override("v_separation", 6);
  _page.button(
      *row, "COMP_LEGAL_TERMS", "soft", [this] { open_legal("terms"); }, "CompetitionLegalTerms",
      true);
  _page.button(
      *row, "COMP_LEGAL_PRIVACY", "soft", [this] { open_legal("privacy"); },
      "CompetitionLegalPrivacy", true);
}

}  // namespace velmor
