/*
 * Lays out the player's own section on the page body from the snapshot that CompetitionPage holds,
 * one card after another. Nothing here changes the account directly: presses become actions sent
 * through the page's emit, and the answer arrives as a later snapshot and a new build. Only the
 * deletion form keeps state between builds, an open flag and the id of the profile it was opened
 * for. The constructor also hooks the provider links into the account page, so that page can place
 * them inside a container of its own.
 */
#include "presentation/competition/competition_profile_page.h"

#include "engine/core/text_util.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/translation_server.h"
#include "presentation/competition/competition_account_page.h"
#include "presentation/competition/competition_forms.h"
#include "presentation/competition/competition_page.h"
#include "presentation/competition/competition_providers.h"
#include "presentation/competition/player_card_view.h"
#include "presentation/competition/player_honors_view.h"
#include "presentation/competition/player_profile_text.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

// The callback reads the profile record when the account page calls it, so the links follow the
// snapshot of that moment and not the one held at construction. It captures this object, which
// therefore has to stay alive and in place for as long as the account page may call it.
CompetitionProfilePage::CompetitionProfilePage(CompetitionPage& page, CompetitionForms& forms,
                                               CompetitionAccountPage& account,
                                               CompetitionProviders& providers)
    : _page(page), _forms(forms), _account(account), _providers(providers) {
  _account.on_social_links = [this](Control& container) {
    build_social_links(container, _page.record("profile"));
  };
}

void CompetitionProfilePage::build() {
  // These records are references used only during the build. The press callbacks below capture the
  // page, copied values or control pointers instead, never these references.
  const Json& profile = _page.record("profile");
  bool busy = _page.busy();
  const Json& self_card = _page.record("self_card");
  if (!self_card.empty()) {
    // The card's two callbacks capture the page and not this object; the last argument tells the
    // card that its own request is running, which is a separate flag from the page's busy.
    CompetitionPage* page = &_page;
    auto captions = [page](const std::string& id) { return page->player_card_caption(id); };
    _page.body()->add_child(PlayerCardView::make(
        self_card, true, captions,
        [page](const Json& choice) { page->emit("card_privacy", choice); },
        _page.flag("card_busy")));
  }
  // Just these three states add a status card. A missing or different value adds nothing, so a
  // card that is simply shown has no extra line under it.
  std::string card_status = _page.str("card_status");
  if (card_status == "loading" || card_status == "saved" || card_status == "error") {
    VBoxContainer* status = _page.card(nullptr, "CompetitionSelfCardStatus");
    std::string key = card_status == "loading" ? "PLAYER_CARD_LOADING"
                      : card_status == "saved" ? "PLAYER_CARD_SAVED"
                                               : "PLAYER_CARD_LOAD_ERROR";
    // Bold marks a finished outcome, saved or failed; the passing loading line stays regular.
    _page.label(*status, key, 16, card_status != "loading");
    if (card_status == "error") {
      _page.button(
          *status, "COMP_RETRY_BOARD", "soft", [this] { _page.emit("my_card_retry"); },
          "CompetitionRetrySelfCard");
    }
  }
  // The summary and distinctions stand in for the player card, so they are left out once self_card
  // has content. Campaign progress needs only a profile and shows in both cases.
  if (!profile.empty()) {
    if (self_card.empty()) {
      build_summary();
      build_distinctions(profile);
    }
    // The campaign buttons are blocked by either of two flags, the page's own request or a
    // campaign transfer marked busy inside its record. The rest of the build keeps using the page
    // flag alone.
    build_campaign_progress(busy || json::get_bool(_page.record("campaign_progress"), "busy"));
  }
  if (_page.flag("available")) {
    _account.build_online_account(busy, nullptr);
  } else if (!_page.str("error").empty()) {
    // Reached only when the service is not available and an error text exists, so an unavailable
    // service without an error adds no card here.
    _page.notice(*_page.card(nullptr, "CompetitionNoticeCard"));
  }
  // When the snapshot has no signed_in key, a non-empty profile counts as signed in. An explicit
  // false still shows the guest card even if a profile is present.
  if (!_page.flag("signed_in", !profile.empty())) build_guest_account(busy);
  _page.label(*_page.body(), "PLAYTIME_PRIVACY_NOTE", 14, false, Toy::CREAM)
      ->set_name("CompetitionPlaytimeNote");
  // While social_link is set, neither the deletion card nor the legal links are built. The links
  // additionally need a profile, and passing true lets them offer the deletion page when the
  // profile has no deletion form of its own.
  if (!_page.flag("social_link")) {
    build_account_deletion(profile, busy);
    if (!profile.empty()) _providers.build_legal_links(*_page.body(), true);
  }
  // Feedback is open even while a request runs.
  _page.button(
      *_page.body(), "FEEDBACK_PROFILE", "soft", [this] { _page.emit("feedback"); },
      "CompetitionFeedback");
}

// ------------------------------------------------------------------ summary and honours

void CompetitionProfilePage::build_summary() {
  // The early return comes before the card is made, so an empty summary leaves no bare card on the
  // page.
  const Json& summary = _page.record("profile_summary");
  if (summary.empty()) return;
  VBoxContainer* card = _page.card(nullptr, "CompetitionOnlineStats");
  _page.label(*card, "COMP_ONLINE_STATS", 21, true);
  // Each pair is a caption key and the summary field shown beside it, in display order. A new
  // statistic needs only a row here, and a field missing from the summary reads as 0.
  static constexpr std::pair<const char*, const char*> ROWS[] = {
      {"COMP_RANKED_MAPS", "classic_maps"},
      {"COMP_STARS", "classic_stars"},
      {"COMP_ENDLESS_BEST", "endless_points"},
      {"COMP_ENDLESS_DELIVERY_BEST", "endless_deliveries"},
  };
  for (const auto& [key, field] : ROWS) {
    // A score row takes finished text, not a key, so the caption is translated here.
    _page.score_row(*card, ui::tr(key), std::to_string(json::get_int(summary, field, 0)));
  }
  _page.button(
      *card, "COMP_OFFICIAL", "soft",
      [this] {
        _page.emit("section", {{"section", "boards"}});
      },
      "CompetitionStatsOfficial");
}

void CompetitionProfilePage::build_distinctions(const Json& profile) {
  const Json& summary = _page.record("profile_summary");
  VBoxContainer* card = _page.card(nullptr, "CompetitionDistinctions");
  _page.label(*card, "COMP_DISTINCTIONS", 21, true);
  // The profile's account type wins over the summary's, and "common" is the last resort. Presence
  // of the key decides, not its content, so a null in the profile still hides the summary's value.
  // The raw JSON value is passed on for account_type to interpret.
  Json type = profile.contains("account_type")   ? profile["account_type"]
              : summary.contains("account_type") ? summary["account_type"]
                                                 : Json("common");
  _page.score_row(*card, ui::tr("COMP_ACCOUNT_TYPE"), PlayerProfileText::account_type(type));
  PlayerHonorsView::append(*card, profile, summary, _page.level_names());
}

// ------------------------------------------------------------------ campaign

std::string CompetitionProfilePage::campaign_status_key(const Json& progress) {
  // The order of the tests matters: pending without available progress means a restore is awaited
  // and must be caught before the plain pending case. For example, pending with available false
  // gives COMP_CAMPAIGN_RESTORE_PENDING, with available true COMP_CAMPAIGN_PENDING. An empty or
  // unknown status falls through to the device text.
  std::string status = json::get_text(progress, "status");
  bool available = json::get_bool(progress, "available");
  if (status == "pending" && !available) return "COMP_CAMPAIGN_RESTORE_PENDING";
  if (status == "syncing") return "COMP_CAMPAIGN_SYNCING";
  if (status == "synced") return "COMP_CAMPAIGN_SYNCED";
  if (status == "pending") return "COMP_CAMPAIGN_PENDING";
  if (status == "save_error") return "COMP_CAMPAIGN_SAVE_ERROR";
  return "COMP_CAMPAIGN_DEVICE";
}

void CompetitionProfilePage::build_campaign_progress(bool busy) {
  // An empty record means there is nothing to report, and the whole card is omitted, sync button
  // included.
  const Json& progress = _page.record("campaign_progress");
  if (progress.empty()) return;
  VBoxContainer* card = _page.card(nullptr, "CompetitionCampaignProgress");
  _page.label(*card, "COMP_CAMPAIGN_SAVE", 21, true);
  bool available = json::get_bool(progress, "available");
  // Unavailable progress shows a dash instead of "0 / 0", which would read as a real result. With
  // available set, completed 12 and total 40 give "12 / 40".
  std::string maps = available ? text::fill("%d / %d", {json::get_int(progress, "completed"),
                                                        json::get_int(progress, "total")})
                               : "\u2014";
  std::string stars =
      available ? std::to_string(json::get_int(progress, "stars")) : std::string("\u2014");
  _page.score_row(*card, ui::tr("COMP_CAMPAIGN_MAPS"), maps);
  _page.score_row(*card, ui::tr("COMP_STARS"), stars);
  _page.label(*card, campaign_status_key(progress), 15, false, Toy::INK_SOFT)
      ->set_name("CompetitionCampaignStatus");
  // Import is offered only when the record allows it, together with its explaining note, while the
  // sync button below is there whenever the card is.
  if (json::get_bool(progress, "can_import")) {
    _page.label(*card, "COMP_CAMPAIGN_IMPORT_NOTE", 14);
    _page
        .button(
            *card, "COMP_CAMPAIGN_IMPORT", "secondary", [this] { _page.emit("campaign_import"); },
            "CompetitionImportCampaign")
        ->set_disabled(busy);
  }
  _page
      .button(
          *card, "COMP_CAMPAIGN_SYNC", "soft", [this] { _page.emit("campaign_sync"); },
          "CompetitionSyncCampaign")
      ->set_disabled(busy);
}

// ------------------------------------------------------------------ guest

void CompetitionProfilePage::build_guest_account(bool busy) {
  // The guest card is built for anyone not signed in, whether or not the online service is
  // available, because the nickname goes out as a "guest" action and not through the account
  // forms.
  VBoxContainer* card = _page.card(nullptr, "CompetitionGuestCard");
  _page.label(*card, "COMP_GUEST", 23, true);
  _page.label(*card, "COMP_GUEST_NOTE", 15, false, Toy::INK_SOFT);
  // The field starts with the guest name from the snapshot and takes at most GUEST_NICK_MAX
  // characters.
  LineEdit* name = _forms.field(*card, "CompetitionGuestName", "COMP_NICK", true, GUEST_NICK_MAX,
                                false, _page.str("guest_name"));
  // One callback serves both the button and the Enter key, so the two send the same payload. The
  // name is trimmed at that point, so "  Ana " goes out as "Ana", and a name of blanks goes out as
  // an empty string. It holds the field by pointer and must not be called after the card is gone.
  auto save = [this, name] { _page.emit("guest", {{"display_name", text::trim(name->text())}}); };
  _page.button(*card, "SALVAR", "secondary", save, "CompetitionSaveGuest")->set_disabled(busy);
  // Disabling the button does not stop the field from submitting, so Enter is connected only when
  // no request runs. The build that follows the end of the request connects it again.
  if (!busy) name->text_submitted.connect_forever([save](const std::string&) { save(); });
  // Leaving stays possible during a request, so this button is not tied to busy.
  _page.button(
      *card, "COMP_STAY", "soft", [this] { _page.emit("close"); }, "CompetitionStayOffline");
}

// ------------------------------------------------------------------ provider links

void CompetitionProfilePage::build_social_links(Control& container, const Json& profile) {
  // Works in two modes. Without social_profile_link only TikTok can be linked, and the section is
  // a single line or button; with it, every provider of the table gets either a confirmation or a
  // link button.
  const Json& open = _page.record("social_auth");
  if (!_page.flag("social_profile_link")) {
    // A closed TikTok hides this mode entirely, including the confirmation for an account that is
    // already linked.
    if (!CompetitionProviders::provider_open(open, "tiktok")) return;
    if (json::get_bool(profile, "tiktok_linked")) {
      _page.label(container, "COMP_TIKTOK_LINK_DONE", 14, true)->set_name("CompetitionTikTokDone");
    } else {
      _forms.requires_idle(_page.button(
          container, "COMP_TIKTOK_LINK", "secondary",
          [this] {
            _page.emit("social_link_start", {{"provider", "tiktok"}});
          },
          "CompetitionTikTokLink"));
    }
    return;
  }
  _page.label(container, "COMP_SOCIAL_LINK_TITLE", 17, true);
  _page.label(container, "COMP_SOCIAL_LINK_HINT", 14, false, Toy::INK_SOFT);
  // social_links has the same shape as social_auth, provider ids with booleans, so provider_open
  // can answer "is it linked" here and "does it accept sign-ins" further down.
  const Json& links = json::get_object(profile, "social_links");
  for (const CompetitionProviders::Provider& p : CompetitionProviders::PROVIDERS) {
    std::string id(p.id);
    std::string name(p.name);
    std::string control = "CompetitionLink" + name;
    // Links already made are tested first, so a linked provider keeps its confirmation line even
    // while it is closed for new sign-ins.
    if (CompetitionProviders::provider_open(links, p.id)) {
      _page.plain(container, text::fill(ui::tr("COMP_SOCIAL_LINKED_FORMAT"), {name}), 15, true,
                  CompetitionPage::CONFIRM);
      continue;
    }
    bool is_open = CompetitionProviders::provider_open(open, p.id);
    // The translated sentence takes the provider's name as its argument, and a closed provider
    // gets the unavailable wording on the same button instead of vanishing from the list.
    std::string caption = text::fill(
        ui::tr(is_open ? "COMP_SOCIAL_LINK_FORMAT" : "COMP_SOCIAL_UNAVAILABLE_FORMAT"), {name});
    Button* b = _page.button(
        container, caption, "secondary",
        [this, id] {
          _page.emit("social_link_start", {{"provider", id}});
        },
        control);
    // The caption is already translated and filled in, so the button must not look it up again as
    // a key.
    b->set_auto_translate(false);
    _forms.requires_idle(b);
    // Comes after requires_idle so that a closed provider starts disabled whatever state that call
    // leaves the button in.
    if (!is_open) b->set_disabled(true);
  }
}

// ------------------------------------------------------------------ deletion

void CompetitionProfilePage::build_account_deletion(const Json& profile, bool busy) {
  // The card needs both a profile id and the profile's deletion_available flag; otherwise nothing
  // is built and the remembered state is left as it was.
  std::string id = json::get_text(profile, "id");
  if (id.empty() || !json::get_bool(profile, "deletion_available")) return;
  // Ties the open form to one account. If it was opened for profile "a" and a snapshot for "b"
  // arrives, the form folds and "b" starts at the plain button. Rebuilds for the same id leave an
  // open form open.
  if (id != _deletion_owner) {
    _deletion_owner = id;
    _deletion_open = false;
  }
  VBoxContainer* card = _page.card(nullptr, "CompetitionDeletion");
  _page.label(*card, "COMP_DELETE_TITLE", 21, true);
  // Folded, the card holds just the button that opens the form, so the password field does not
  // exist until the player asks for it.
  if (!_deletion_open) {
    _forms.requires_idle(_page.button(
        *card, "COMP_LEGAL_DELETE_ACCOUNT", "soft",
        [this] {
          // The flag has to be set before the rebuild, because the new build reads it to choose
          // between the button and the form.
          _deletion_open = true;
          _page.rebuild();
        },
        "CompetitionOpenDelete"));
    return;
  }
  _page.label(*card, "COMP_DELETE_WARNING", 15);
  // Deletion has its own notice key, shown inside this card. It is finished text, hence plain and
  // not label.
  std::string notice = _page.str("deletion_notice");
  if (!notice.empty()) {
    _page.plain(*card, notice, 15, true, CompetitionPage::ERROR)
        ->set_name("CompetitionDeleteError");
  }
  LineEdit* password = _forms.field(*card, "CompetitionDeletePassword", "COMP_PASSWORD", true,
                                    CompetitionAccountPage::PASSWORD_MAX, true);
  // The consent sentence wraps beside its box instead of being cut inside the toggle.
  auto* consent_row = card->make_child<HBoxContainer>("CompetitionDeletionConsentRow");
  consent_row->add_theme_constant_override("separation", 8);
  // The box has no caption of its own; the tooltip and the accessibility name carry the sentence
  // for it, and the visible text is a separate label that can wrap.
  auto* consent = consent_row->make_child<CheckBox>("", "CompetitionDeletionConsent");
  Toy::style_toggle(*consent, 44, 14);
  consent->set_tooltip_text("COMP_DELETE_CONSENT");
  consent->set_accessibility_name("COMP_DELETE_CONSENT");
  consent->set_v_size_flags(SIZE_SHRINK_CENTER);
  Label* consent_text = _page.label(*consent_row, "COMP_DELETE_CONSENT", 14);
  consent_text->set_h_size_flags(SIZE_EXPAND_FILL);
  consent_text->set_v_size_flags(SIZE_SHRINK_CENTER);
  // Made without a callback because its handler needs the ready check, which can be written only
  // once the password and consent controls exist.
  Button* confirm =
      _page.button(*card, "COMP_DELETE_CONFIRM", "primary", nullptr, "CompetitionConfirmDelete");
  // Three conditions: no request running, consent ticked, and a password of at least PASSWORD_MIN
  // characters. The length is counted in UTF-8 characters, so "ção" counts as 3 although it takes
  // 5 bytes. busy is copied and stays fixed for this build; the two controls are read afresh on
  // every call.
  auto ready = [password, consent, busy] {
    return !busy && consent->button_pressed() &&
           text::utf8_length(password->text()) >= CompetitionFormChecks::PASSWORD_MIN;
  };
  auto follow = [confirm, ready] { confirm->set_disabled(!ready()); };
  // Sets the starting state, since the signals below fire only on later changes. With the box not
  // yet ticked, the button begins disabled.
  follow();
  password->text_changed.connect_forever([follow](const std::string&) { follow(); });
  consent->toggled.connect_forever([follow](bool) { follow(); });
  // The conditions are checked again at the press, so the action does not rest on the button's
  // disabled state alone.
  confirm->pressed.connect_forever([this, password, ready] {
    if (!ready()) return;
    // The password is copied before the field is cleared, otherwise an empty one would be sent.
    // Clearing comes before the emit, so the field no longer holds the password while the action
    // is handled.
    std::string typed = password->text();
    password->set_text("");
    _page.emit("delete_account", {{"password", typed}, {"confirm", true}});
  });
  _page
      .button(
          *card, "Cancelar", "soft",
          [this, password] {
            // Cancelling clears the password first, then folds the form and rebuilds, which brings
            // back the opening button.
            password->set_text("");
            _deletion_open = false;
            _page.rebuild();
          },
          "CompetitionCancelDelete")
      ->set_disabled(busy);
  // The help page changes nothing in the account, so it stays open to the player while a request
  // runs.
  _page.button(
      *card, "COMP_DELETE_HELP", "soft", [this] { _providers.open_legal("deletion"); },
      "CompetitionDeleteHelp");
}

}  // namespace velmor
