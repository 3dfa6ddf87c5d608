// The competition's account stages, outside providers and legal links, the profile page, the
// player card view and the feedback dialog, used as the player uses them.

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/text_util.h"
#include "engine/ui/check_box.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/popup.h"
#include "engine/ui/text_edit.h"
#include "engine/ui/toggle_switch.h"
#include "engine/ui/translation_server.h"
#include "presentation/competition/competition_dialog.h"
#include "presentation/competition/competition_profile_page.h"
#include "presentation/competition/competition_screen_fixture.h"
#include "presentation/competition/feedback_dialog.h"
#include "presentation/competition/player_card_view.h"

namespace velmor::testing {
namespace {

// The snapshot's email_code_length picks the form. With 6 it has an e-mail field, a readable code
// and a resend button; with 0 the code is masked and goes without an e-mail. The first half uses
// the verify stage, the second the reset stage.
TEST_F(CompetitionScreenTest, CodeStagesWithShortAndLongCodes) {
  make();
  Json stage = entry_snapshot();
  stage["account_stage"] = "verify";
  stage["email_code_length"] = 6;
  present("entry", stage);
  ASSERT_NE(field("CompetitionVerifyEmail"), nullptr);
  // The field's limit is 43 although the snapshot announces codes of 6, so the announced length
  // does not cap what can be typed.
  EXPECT_EQ(field("CompetitionAccountCode")->max_length(), 43);
  EXPECT_FALSE(field("CompetitionAccountCode")->secret());
  type("CompetitionVerifyEmail", "ana@example.com");
  // Typed in lower case on purpose: short codes are sent in capitals, so "abcdef" has to arrive as
  // "ABCDEF" in the payload below.
  type("CompetitionAccountCode", "abcdef");
  type("CompetitionNewPassword", "segredo12");
  type("CompetitionPasswordConfirm", "segredo12");
  click("CompetitionConfirmCode");
  ASSERT_EQ(kinds(), std::vector<std::string>{"verify"});
  EXPECT_EQ(last_payload(),
            (Json{{"code", "ABCDEF"}, {"email", "ana@example.com"}, {"password", "segredo12"}}));
  EXPECT_EQ(field("CompetitionAccountCode")->text(), "");
  EXPECT_EQ(field("CompetitionNewPassword")->text(), "");
  click("CompetitionResendVerification");
  EXPECT_EQ(last(),
            (std::pair<std::string, Json>{
                "verify_resend", {{"email", "ana@example.com"}, {"code_format", "short"}}}));

  // Long codes: a masked field of 128, sent as typed, no e-mail; no resend without an address
  // typed earlier.
  CompetitionScreen& fresh = make();
  // Copied from the six-character snapshot, so only the code length and the stage differ between
  // the two halves of the test.
  Json long_codes = stage;
  long_codes["email_code_length"] = 0;
  long_codes["account_stage"] = "reset";
  present("entry", long_codes);
  EXPECT_EQ(field("CompetitionVerifyEmail"), nullptr);
  EXPECT_TRUE(field("CompetitionAccountCode")->secret());
  EXPECT_EQ(field("CompetitionAccountCode")->max_length(), 128);
  EXPECT_EQ(button("CompetitionResendVerification"), nullptr);
  EXPECT_EQ(find("CompetitionAcceptTerms"), nullptr);
  type("CompetitionAccountCode", "xYz");
  // Both password fields get the same seven characters, so the error below cannot come from a
  // mismatch; it is the new password itself that is turned down.
  type("CompetitionNewPassword", "1234567");
  type("CompetitionPasswordConfirm", "1234567");
  click("CompetitionConfirmCode");
  EXPECT_EQ(shown("CompetitionFormError"), ui::tr("COMP_AUTH_NEW_PASSWORD"));
  (void)fresh;
}

TEST_F(CompetitionScreenTest, ProviderStagesGoBackEvenWhileBusy) {
  make();
  Json waiting = entry_snapshot();
  waiting["account_stage"] = "social";
  waiting["social_provider"] = "google";
  // Busy blocks the buttons that would carry the sign-in further, but not "back": a player waiting
  // on an outside provider must still be able to give up.
  waiting["busy"] = true;
  present("entry", waiting);
  EXPECT_TRUE(button("CompetitionSocialOpen")->disabled());
  EXPECT_TRUE(button("CompetitionGoogleUseCode")->disabled());
  ASSERT_FALSE(button("CompetitionStageBack")->disabled());
  click("CompetitionStageBack");
  // The whole list is compared, not just its last entry, so this also shows that nothing was sent
  // before the cancel.
  EXPECT_EQ(kinds(), std::vector<std::string>{"cancel_account_stage"});
  // An e-mail code stage's "back" waits for the request.
  Json code = entry_snapshot();
  code["account_stage"] = "verify";
  code["busy"] = true;
  present("entry", code);
  EXPECT_TRUE(button("CompetitionStageBack")->disabled());
  // The Google code goes as typed; the controller trims it.
  Json google = entry_snapshot();
  google["account_stage"] = "google_code";
  present("entry", google);
  type("CompetitionGoogleCode", " ab12 ");
  // Enter in the code field submits the form, with no button pressed. Both spaces must survive in
  // the payload.
  key(Key::ENTER);
  EXPECT_EQ(last(), (std::pair<std::string, Json>{"google_code_submit", {{"code", " ab12 "}}}));
}

TEST_F(CompetitionScreenTest, ProvidersTermsAndLegalLinks) {
  // Legal pages off: no terms anywhere, and an open provider starts at once.
  make();
  Json snapshot = entry_snapshot();
  snapshot["terms_version"] = "2026-01";
  // Two kinds of closed provider are set up here: TikTok is listed as false, while Apple and
  // Facebook are missing altogether. Neither kind may lose its button.
  snapshot["social_auth"] = {{"google", true}, {"tiktok", false}};
  present("entry", snapshot);
  EXPECT_EQ(find("CompetitionLegalLinks"), nullptr);
  for (const char* name :
       {"CompetitionGoogle", "CompetitionApple", "CompetitionFacebook", "CompetitionTiktok"}) {
    EXPECT_NE(button(name), nullptr) << name;  // always all four
  }
  EXPECT_EQ(button("CompetitionGoogle")->displayed_text(), "Google");
  click("CompetitionGoogle");
  EXPECT_EQ(last(), (std::pair<std::string, Json>{"social_start", {{"provider", "google"}}}));

  // On: the terms question first; "sign in" starts without accepting.
  actions.clear();
  // The flag is set before make(), so the new screen is built with legal pages on; the same
  // snapshot is then presented again, leaving the flag as the only difference.
  legal_pages = true;
  make();
  present("entry", snapshot);
  ASSERT_NE(find("CompetitionLegalLinks"), nullptr);
  click("CompetitionLegalPrivacy");
  ASSERT_EQ(opened.size(), 1u);
  // Only the path is compared, so the test does not depend on the host the page is served from.
  EXPECT_NE(opened[0].find("/velmor/privacidade.html"), std::string::npos);
  click("CompetitionGoogle");
  ASSERT_NE(find("CompetitionSocialTerms"), nullptr);
  // The log was emptied above, so an empty list shows that pressing the provider only raised the
  // question. Nothing starts until one of its two answers is clicked.
  EXPECT_TRUE(actions.empty());
  click("CompetitionExistingSocialAccount");
  EXPECT_EQ(last(), (std::pair<std::string, Json>{"social_start", {{"provider", "google"}}}));
  // The provider is pressed a second time because the first question has been answered. Accepting
  // adds terms_accepted with the snapshot's terms_version, "2026-01"; the sign-in answer above
  // left that key out.
  click("CompetitionGoogle");
  click(find("CompetitionSocialTermsAccept"));
  EXPECT_EQ(last(), (std::pair<std::string, Json>{
                        "social_start", {{"provider", "google"}, {"terms_accepted", "2026-01"}}}));

  // A closed provider is dimmed, stays pressable while busy and explains itself.
  Json busy = snapshot;
  busy["busy"] = true;
  present("entry", busy);
  EXPECT_TRUE(button("CompetitionGoogle")->disabled());
  EXPECT_FALSE(button("CompetitionTiktok")->disabled());
  EXPECT_LT(button("CompetitionTiktok")->modulate().r, 1.0f);
  // The earlier clicks have already filled the log, so the count is compared before and after
  // instead of expecting an empty list.
  size_t before = actions.size();
  click("CompetitionTiktok");
  EXPECT_EQ(actions.size(), before);
  auto* notice = find<CompetitionDialog>("CompetitionSocialMaintenance");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->is_open());
  EXPECT_EQ(notice->message()->displayed_text(), ui::tr("COMP_TIKTOK_PENDING"));
}

TEST_F(CompetitionScreenTest, ProfileDeletionNeedsConsentAndEightCharacters) {
  make();
  present("profile", profile_snapshot(true));
  click("CompetitionOpenDelete");
  ASSERT_NE(field("CompetitionDeletePassword"), nullptr);
  // This pointer is used again after more typing, so the form must not be rebuilt on a keystroke;
  // if it were, the later click would go through a dangling pointer.
  auto* confirm = button("CompetitionConfirmDelete");
  type("CompetitionDeletePassword", "1234567");
  // Consent is given while the password still has seven characters, so the button staying disabled
  // can only be due to the length.
  find<ui::CheckBox>("CompetitionDeletionConsent")->set_pressed(true);
  EXPECT_TRUE(button("CompetitionConfirmDelete")->disabled());
  // type() appends to what the field holds: "1234567" plus "8" makes the eight characters
  // "12345678" seen in the payload.
  type("CompetitionDeletePassword", "8");
  EXPECT_FALSE(confirm->disabled());
  click(confirm);
  EXPECT_EQ(last(), (std::pair<std::string, Json>{"delete_account",
                                                  {{"password", "12345678"}, {"confirm", true}}}));
  EXPECT_EQ(field("CompetitionDeletePassword")->text(), "");

  // Leaving the section folds the form away; so does another account.
  present("boards", boards_snapshot());
  present("profile", profile_snapshot(true));
  EXPECT_EQ(field("CompetitionDeletePassword"), nullptr);
  click("CompetitionOpenDelete");
  Json other = profile_snapshot(true);
  // Only the id changes while the section stays the same, so it is the id that tells the page
  // another account is shown and that the open form must go.
  other["profile"]["id"] = std::string(24, 'o');
  present("profile", other);
  EXPECT_EQ(field("CompetitionDeletePassword"), nullptr);

  // A failed deletion keeps the form open with the reason.
  click("CompetitionOpenDelete");
  // The snapshot keeps the same id as the one just presented. That is why the form opened above
  // survives this update and can show the reason.
  other["deletion_notice"] = "Senha errada";
  present("profile", other);
  EXPECT_EQ(shown("CompetitionDeleteError"), "Senha errada");
}

TEST_F(CompetitionScreenTest, ProfileCardsFollowTheSnapshot) {
  legal_pages = true;
  make();
  Json s = profile_snapshot(true);
  // Without deletion in the app the deletion card is absent, and the legal page about deleting an
  // account is offered instead; that button is expected here with legal pages turned on.
  s["profile"]["deletion_available"] = false;
  s["profile_summary"] = {{"classic_maps", 4}, {"account_type", "gold"}};
  s["campaign_progress"] = {{"available", false}, {"status", "pending"}, {"total", 9}};
  s["card_status"] = "error";
  present("profile", s);
  EXPECT_NE(find("CompetitionOnlineStats"), nullptr);
  EXPECT_NE(find("CompetitionDistinctions"), nullptr);
  EXPECT_NE(button("CompetitionRetrySelfCard"), nullptr);
  EXPECT_EQ(shown("CompetitionCampaignStatus"), ui::tr("COMP_CAMPAIGN_RESTORE_PENDING"));
  EXPECT_EQ(find("CompetitionDeletion"), nullptr);
  EXPECT_NE(button("CompetitionLegalDeleteAccount"), nullptr);
  EXPECT_EQ(find("CompetitionGuestCard"), nullptr);  // signed in
  // The feedback button works while busy.
  s["busy"] = true;
  present("profile", s);
  click("CompetitionFeedback");
  EXPECT_EQ(kinds().back(), "feedback");
  // Once the own card is there it takes the statistics' place.
  s["busy"] = false;
  s["self_card"] = {{"display_name", "Ana"}, {"privacy", {{"public_profile", true}}}};
  s["card_status"] = "";
  present("profile", s);
  EXPECT_EQ(find("CompetitionOnlineStats"), nullptr);
  EXPECT_EQ(shown("PlayerCardAlias"), "Ana");
  // Signed out: the forms with captions, the guest card, the play-time note.
  present("profile", profile_snapshot(false));
  EXPECT_NE(find("CompetitionEmailCaption"), nullptr);
  EXPECT_TRUE(find("CompetitionModeRow")->is_visible());
  EXPECT_NE(button("CompetitionHaveCode"), nullptr);
  EXPECT_EQ(field("CompetitionGuestName")->max_length(), 32);
  // A name made only of blanks is not sent as it is: the payload carries "Convidada" in its place.
  type("CompetitionGuestName", "  ");
  click("CompetitionSaveGuest");
  EXPECT_EQ(last(), (std::pair<std::string, Json>{"guest", {{"display_name", "Convidada"}}}));
  EXPECT_NE(find("CompetitionPlaytimeNote"), nullptr);
}

TEST_F(CompetitionScreenTest, ProfileProviderLinks) {
  make();
  Json s = profile_snapshot(true);
  // Facebook is left out of the map, and social_profile_link is not set yet. The first checks
  // therefore see Google open but without a link button.
  s["social_auth"] = {{"google", true}, {"apple", false}, {"tiktok", true}};
  present("profile", s);
  // Without linking from the profile only TikTok, and only when open.
  EXPECT_NE(button("CompetitionTikTokLink"), nullptr);
  EXPECT_EQ(button("CompetitionLinkGoogle"), nullptr);
  s["social_profile_link"] = true;
  s["profile"]["social_links"] = {{"apple", true}};
  present("profile", s);
  EXPECT_EQ(button("CompetitionLinkApple"), nullptr);  // linked: a line, even though closed
  EXPECT_FALSE(button("CompetitionLinkGoogle")->disabled());
  // Facebook is neither linked nor listed as open, so it keeps a button, but a disabled one.
  // Apple, being linked, has no button at all.
  EXPECT_TRUE(button("CompetitionLinkFacebook")->disabled());
  click("CompetitionLinkGoogle");
  EXPECT_EQ(last(), (std::pair<std::string, Json>{"social_link_start", {{"provider", "google"}}}));
  // A link attempt shows its wait instead of the signed-in block and the deletion card.
  s["social_link"] = true;
  s["account_stage"] = "social";
  present("profile", s);
  EXPECT_NE(button("CompetitionSocialOpen"), nullptr);
  EXPECT_EQ(button("CompetitionLogout"), nullptr);
  EXPECT_EQ(find("CompetitionDeletion"), nullptr);
}

// ------------------------------------------------------------------ player card view

struct CardUnderRoot : CompetitionScreenTest {
  ui::PanelContainer* show(const Json& card, bool private_view,
                           PlayerCardView::PrivacySave save = nullptr, bool busy = false) {
    // Each call drops the previous view, so pointers taken from an earlier show() are dead
    // afterwards and have to be looked up again. The host owns the panel that is returned.
    host->free_children();
    return host->add_child(PlayerCardView::make(card, private_view, nullptr, save, busy));
  }
  template <typename T = ui::Control>
  T* in(const std::string& name) {
    // Null means either that no such node exists or that it has another type. Checks for absence
    // therefore use the default ui::Control, which does not depend on the exact widget.
    return dynamic_cast<T*>(host->find_descendant(name));
  }
};

TEST_F(CardUnderRoot, PublicAndPrivateViews) {
  EXPECT_EQ(show(Json::object(), false)->find_descendant("PlayerCardAlias"), nullptr);
  Json card = {{"display_name", ""},
               {"nickname", "Zé"},
               {"last_login_day", "2026-05-06"},
               {"last_login", 1},
               {"rankings", Json::array({{{"board", "map:x"}, {"rank", 2}}, {{"score", 3}}})}};
  show(card, false);
  EXPECT_EQ(in<ui::Label>("PlayerCardAlias")->displayed_text(), "");  // "display_name" wins
  // The public view takes the day from last_login_day and writes it day first: 2026-05-06 becomes
  // 06/05/2026. The last_login of 1 in the same card is left to the private view.
  EXPECT_NE(in<ui::Label>("PlayerCardLastLogin")->displayed_text().find("06/05/2026"),
            std::string::npos);
  EXPECT_EQ(in("PlacingRank") != nullptr, true);
  EXPECT_EQ(host->find_descendant("PlayerCardPrivacy"), nullptr);
  // The private view of the same card shows both switches off and its own last login.
  std::optional<Json> saved;
  // The card has no privacy entry, which reads as both choices off. The lambda writes to a local,
  // so the view must not call it after the test body ends.
  show(card, true, [&](const Json& choice) { saved = choice; });
  auto* public_switch = in<ui::ToggleSwitch>("PlayerCardPublicProfile");
  auto* login_switch = in<ui::ToggleSwitch>("PlayerCardShareLastLogin");
  auto* save = in<ui::Button>("PlayerCardSavePrivacy");
  ASSERT_NE(save, nullptr);
  EXPECT_FALSE(public_switch->button_pressed());
  EXPECT_FALSE(login_switch->button_pressed());
  // last_login counts seconds since the Unix epoch, so 1 falls in the first minute of 1970 and
  // shows as 00:00.
  EXPECT_NE(in<ui::Label>("PlayerCardLastLogin")->displayed_text().find("01/01/1970 00:00 UTC"),
            std::string::npos);
  EXPECT_TRUE(save->disabled());
  // Saving is possible only while the switches differ from the card. Off to on enables the button,
  // and back to off disables it again, so it is the difference that counts and not the mere touch.
  public_switch->set_pressed(true);
  EXPECT_FALSE(save->disabled());
  public_switch->set_pressed(false);  // back as it was
  EXPECT_TRUE(save->disabled());
  login_switch->set_pressed(true);
  save->pressed.emit();
  // Both choices are sent, including the public_profile that did not change, so the receiver gets
  // the full state and not a difference.
  EXPECT_EQ(saved, (Json{{"public_profile", false}, {"show_last_login", true}}));
  // While busy nothing can change.
  show(
      card, true, [](const Json&) {}, true);
  EXPECT_TRUE(in<ui::ToggleSwitch>("PlayerCardPublicProfile")->disabled());
  // The switch is set from code, which works even though it is disabled. The choice now differs
  // from the card, yet busy still keeps the save button off.
  in<ui::ToggleSwitch>("PlayerCardShareLastLogin")->set_pressed(true);
  EXPECT_TRUE(in<ui::Button>("PlayerCardSavePrivacy")->disabled());
  // A private card shows only its name and the notice to others.
  card["privacy"] = {{"public_profile", false}};
  show(card, false);
  EXPECT_NE(in("PlayerCardPrivateNotice"), nullptr);
  EXPECT_EQ(in("PlayerCardAccountType"), nullptr);
  EXPECT_EQ(in("PlayerCardRankings"), nullptr);
  // Placings without a board are skipped; none left says so.
  show({{"display_name", "A"}, {"rankings", Json::array({{{"rank", 1}}})}}, false);
  EXPECT_NE(in("PlayerCardRankingsEmpty"), nullptr);
}

// ------------------------------------------------------------------ feedback dialog

struct FeedbackTest : CompetitionScreenTest {
  FeedbackDialog& open(int chapter = 0) {
    auto made =
        std::make_unique<FeedbackDialog>(*host, chapter, [this](Json payload) -> Task<Json> {
          sent.push_back(payload);
          // The fake sender parks here until reply() supplies an answer, which lets a test look at
          // the dialog while its request is still in flight.
          co_await until([this] { return answer.has_value(); });
          Json reply = *answer;
          // The answer is used up, so the next send waits for a reply of its own instead of
          // finishing at once with the old one.
          answer.reset();
          co_return reply;
        });
    made->nonce_source = [this] {
      // Hands out the listed nonces in turn and starts over at the end. With an empty list the
      // counter does not move, so a list filled later begins at its first entry.
      return nonces.empty() ? "" : nonces[next_nonce++ % nonces.size()];
    };
    // The tree owns the dialog from here on; the raw pointer is good only until the dialog closes
    // and is removed.
    dialog = tree.root()->add_child(std::move(made));
    frame();
    return *dialog;
  }
  void rate(int value) {
    // The value is selected before the signal goes out by hand, so a listener that reads the
    // control finds the new rating.
    dialog->rating()->select(value);
    dialog->rating()->item_selected.emit(value);
  }
  void reply(Json answer_now) {
    answer = std::move(answer_now);
    // The frames let the parked sender resume and the dialog take in its result before the test
    // looks at it.
    frame(3);
  }
  FeedbackDialog* dialog = nullptr;
  std::vector<Json> sent;
  std::optional<Json> answer;
  std::vector<std::string> nonces = {std::string(32, 'a'), std::string(32, 'b')};
  size_t next_nonce = 0;
};

TEST_F(FeedbackTest, StatesLimitsAndNonces) {
  open();
  EXPECT_TRUE(dialog->send_button()->disabled());
  rate(7);
  EXPECT_FALSE(dialog->send_button()->disabled());
  // A rating of 0 counts as no rating, so going back to it takes the send button away again.
  rate(0);
  EXPECT_TRUE(dialog->send_button()->disabled());
  rate(7);
  // Pasting 1200 characters keeps the first 1000.
  dialog->comment()->grab_focus();
  InputEvent paste;
  paste.type = InputEventType::TEXT;
  paste.text = std::string(1200, 'x');
  tree.push_input(paste);
  frame();
  EXPECT_EQ(dialog->comment()->length(), 1000);
  // Three blanks count as no comment and go out as an empty text. The chapter is null because
  // open() was called with its default of 0.
  dialog->comment()->set_text("   ");
  dialog->_send();
  frame();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(
      sent[0],
      (Json{
          {"chapter", nullptr}, {"rating", 7}, {"comment", ""}, {"nonce", std::string(32, 'a')}}));
  EXPECT_TRUE(dialog->in_flight());
  EXPECT_TRUE(dialog->dismiss_button()->disabled());
  EXPECT_EQ(dialog->status()->displayed_text(), ui::tr("FEEDBACK_SENDING"));
  key(Key::ESCAPE);  // refused while sending, and consumed
  EXPECT_TRUE(dialog->popup()->is_open());
  reply({{"ok", false}, {"error", "offline"}});
  EXPECT_EQ(dialog->status()->displayed_text(), ui::tr("FEEDBACK_FAILED"));
  EXPECT_FALSE(dialog->send_button()->disabled());
  // The same content again carries the same nonce; another rating a new one.
  dialog->_send();
  reply({{"ok", false}, {"error", "rate_limited"}});
  // Keeping the nonce lets a receiver recognise a repeat of the same feedback. The first two sends
  // carry the "a" nonce; changing the rating from 7 to 8 makes the third take the "b" one.
  EXPECT_EQ(sent[1]["nonce"], sent[0]["nonce"]);
  EXPECT_EQ(dialog->status()->displayed_text(), ui::tr("FEEDBACK_LIMIT"));
  rate(8);
  dialog->_send();
  reply({{"ok", true}});
  EXPECT_NE(sent[2]["nonce"], sent[0]["nonce"]);
  EXPECT_EQ(dialog->status()->displayed_text(), ui::tr("FEEDBACK_THANKS"));
  EXPECT_EQ(dialog->dismiss_button()->displayed_text(), ui::tr("FEEDBACK_CLOSE"));
  // Success is final: rating, comment and sending are all locked, and only closing is left. After
  // a failure the send button came back.
  EXPECT_TRUE(dialog->send_button()->disabled());
  EXPECT_TRUE(dialog->rating()->disabled());
  EXPECT_FALSE(dialog->comment()->editable());
  click(dialog->dismiss_button());
  frame();
  EXPECT_EQ(tree.root()->find_child("FeedbackDialog"), nullptr);
}

TEST_F(FeedbackTest, AChapterHeadingAndNoSendWithoutRandomBytes) {
  nonces.clear();  // the random source failed
  open(3);
  EXPECT_EQ(dynamic_cast<ui::Label*>(host->find_descendant("FeedbackHeading"))->displayed_text(),
            text::fill(ui::tr("FEEDBACK_CHAPTER"), {int64_t{3}}));
  rate(5);
  dialog->_send();
  frame();
  // Without a nonce the request is never made, and the dialog reports a failure at once. It is not
  // left in flight, so the second _send() below can go through.
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(dialog->status()->displayed_text(), ui::tr("FEEDBACK_FAILED"));
  nonces = {std::string(32, 'c')};
  dialog->_send();
  frame();
  ASSERT_EQ(sent.size(), 1u);
  // A real chapter travels as its number, while the 0 of the other test became null.
  EXPECT_EQ(sent[0]["chapter"], 3);
  // Escape closes it when nothing is in flight... after the answer.
  reply({{"ok", true}});
  key(Key::ESCAPE);
  frame();
  EXPECT_EQ(tree.root()->find_child("FeedbackDialog"), nullptr);
}

TEST(FeedbackNonce, FreshNoncesAre32LowercaseHexDigitsAndDiffer) {
  std::string a = FeedbackDialog::fresh_nonce();
  std::string b = FeedbackDialog::fresh_nonce();
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);
  // npos means that no character outside the set was found, so capitals A to F would fail as well.
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
}  // namespace velmor::testing
