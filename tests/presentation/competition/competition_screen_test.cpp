// The competition screen's frame, entry page and boards page, driven as the controller drives
// them and used as the player uses them.

#include <gtest/gtest.h>

#include "engine/core/text_util.h"
#include "engine/ui/check_box.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/translation_server.h"
#include "presentation/competition/competition_filter_dialog.h"
#include "presentation/competition/competition_ranking_page.h"
#include "presentation/competition/competition_screen_fixture.h"
#include "presentation/ui/touch_scroll.h"

namespace velmor::testing {
namespace {

// An unknown section name ("odd") must land on the profile section. Whether a page was kept or
// rebuilt is read from the address of its guest name field: the same pointer means the page was
// left alone, another pointer means it was made again.
TEST_F(CompetitionScreenTest, ShowsKnownSectionsAndRebuildsOnlyForAChange) {
  make();
  EXPECT_FALSE(screen->view()->is_visible());  // never presented: hidden
  present("odd", profile_snapshot(false));
  EXPECT_EQ(screen->section(), "profile");
  EXPECT_TRUE(screen->view()->is_visible());
  EXPECT_EQ(shown("BannerTitle"), ui::tr("COMP_PROFILE"));

  // The same snapshot again: nothing is rebuilt, so typed text stays where it was.
  type("CompetitionGuestName", " Zé");
  ui::LineEdit* guest = field("CompetitionGuestName");
  // "odd" and "profile" resolve to the same section, so the different name alone must not count as
  // a change.
  present("profile", profile_snapshot(false));
  EXPECT_EQ(field("CompetitionGuestName"), guest);
  // Typing appends to the name already in the field: "Convidada" plus " Zé". A rebuild would have
  // thrown the typed part away.
  EXPECT_EQ(guest->text(), "Convidada Zé");
  // A notice is a change: the page is made again from the snapshot.
  Json noticed = profile_snapshot(false);
  noticed["error"] = ui::tr("COMP_GUEST_SAVED");
  present("profile", noticed);
  // The old pointer is only compared here, never read, because the rebuild replaced the field it
  // pointed to.
  EXPECT_NE(field("CompetitionGuestName"), guest);
  EXPECT_EQ(shown("CompetitionNotice"), ui::tr("COMP_GUEST_SAVED"));
}

// A present may arrive before the screen has any view. The screen has to hold on to the section
// and snapshot and show them once it enters the tree, with no second present.
TEST_F(CompetitionScreenTest, APresentBeforeTheTreeIsBuiltOnEntering) {
  make(false);
  present("entry", entry_snapshot());
  EXPECT_EQ(screen->view(), nullptr);
  enter_tree();
  frame();
  ASSERT_NE(screen->view(), nullptr);
  EXPECT_TRUE(screen->view()->is_visible());
  EXPECT_NE(field("CompetitionEmail"), nullptr);
  // The layer stands above whatever the UI layer held before it.
  EXPECT_EQ(host->child(host->child_count() - 1), screen->view());
}

// Busy, error and connection changes must update the existing form, since a rebuild would wipe a
// half-typed password. Only a new account stage replaces the form.
TEST_F(CompetitionScreenTest, EntryRefreshesInPlaceAndRebuildsForANewStage) {
  make();
  present("entry", entry_snapshot());
  type("CompetitionEmail", "ana@example.com");
  type("CompetitionPassword", "segredo12");
  ui::LineEdit* password = field("CompetitionPassword");

  Json busy = entry_snapshot();
  busy["busy"] = true;
  busy["error"] = "Algo deu errado";
  present("entry", busy);
  EXPECT_EQ(field("CompetitionPassword"), password);  // the same field, the password kept
  EXPECT_EQ(password->text(), "segredo12");
  EXPECT_EQ(shown("CompetitionNotice"), "Algo deu errado");
  EXPECT_TRUE(button("CompetitionSubmit")->disabled());
  // A running request blocks submitting, but playing offline stays possible so that the player is
  // never stuck waiting.
  EXPECT_FALSE(button("CompetitionSkipEntry")->disabled());

  // Going offline brings the retry button without moving "play offline" from after the
  // providers.
  Json offline = busy;
  // This copy starts from the busy snapshot, so clearing the flag is what enables submit again,
  // even though the connection is now gone.
  offline["busy"] = false;
  offline["online"] = false;
  present("entry", offline);
  EXPECT_NE(button("CompetitionRetryConnection"), nullptr);
  EXPECT_FALSE(button("CompetitionSubmit")->disabled());
  auto* column = find("CompetitionAlternatives");
  ASSERT_NE(column, nullptr);
  // Sibling indexes are compared: the skip button must directly follow the providers, so the retry
  // button may not be inserted between the two.
  EXPECT_EQ(column->find_child("CompetitionSkipEntry")->index(),
            column->find_child("CompetitionSocial")->index() + 1);
  present("entry", entry_snapshot());
  EXPECT_EQ(button("CompetitionRetryConnection"), nullptr);

  Json stage = entry_snapshot();
  stage["account_stage"] = "verify";
  present("entry", stage);
  EXPECT_EQ(field("CompetitionPassword"), nullptr);
  EXPECT_NE(field("CompetitionAccountCode"), nullptr);
  // A rebuilt form starts with the e-mail typed earlier, never with a password.
  present("entry", entry_snapshot());
  // The e-mail has survived two rebuilds, into the verify stage and back, so it must be kept
  // somewhere that outlives the field itself.
  EXPECT_EQ(field("CompetitionEmail")->text(), "ana@example.com");
  EXPECT_EQ(field("CompetitionPassword")->text(), "");
}

// Each failed submit shows one message and sends nothing. The e-mail format is checked before the
// passwords and the terms: at the first submit all three are still missing or wrong, and only the
// e-mail is reported.
TEST_F(CompetitionScreenTest, SignUpChecksInOrderAndSendsThePasswordAsTyped) {
  legal_pages = true;
  make();
  Json snapshot = entry_snapshot();
  // The version given here is what registration must send back as "terms_accepted", so the payload
  // records which terms the player agreed to.
  snapshot["terms_version"] = "2026-01";
  present("entry", snapshot);
  click("CompetitionSignUpMode");
  EXPECT_EQ(field("CompetitionSignupName")->max_length(), 24);
  EXPECT_EQ(field("CompetitionEmail")->max_length(), 254);
  EXPECT_EQ(field("CompetitionPassword")->max_length(), 128);
  EXPECT_TRUE(field("CompetitionPassword")->secret());

  type("CompetitionSignupName", "Ana");
  // The domain has no dot yet, which fails the format check. Typing ".com" further down completes
  // the same address.
  type("CompetitionEmail", "ana@example");
  click("CompetitionSubmit");
  EXPECT_TRUE(actions.empty());
  auto* notice = find<ui::Label>("CompetitionFormError");
  EXPECT_TRUE(notice->is_visible());
  EXPECT_EQ(notice->displayed_text(), ui::tr("COMP_AUTH_EMAIL_FORMAT"));
  // Focus moves to the field at fault, so the player can correct it straight away.
  EXPECT_TRUE(field("CompetitionEmail")->has_focus());
  type("CompetitionEmail", ".com");
  EXPECT_FALSE(notice->is_visible());  // typing hides it
  // The spaces at both ends and in the middle must reach the payload untouched. Trimming them
  // would register a password other than the one typed.
  type("CompetitionPassword", " seg redo ");
  type("CompetitionPasswordConfirm", " seg redo ");
  click("CompetitionSubmit");
  // E-mail and passwords now pass, which leaves the unticked terms box as the reason for refusal.
  EXPECT_EQ(notice->displayed_text(), ui::tr("COMP_TERMS_REQUIRED"));
  find<ui::CheckBox>("CompetitionAcceptTerms")->set_pressed(true);
  click("CompetitionSubmit");
  // Comparing the whole list also proves that the two refused submits before this one sent
  // nothing.
  ASSERT_EQ(kinds(), std::vector<std::string>{"register"});
  EXPECT_EQ(last_payload(), (Json{{"email", "ana@example.com"},
                                  {"display_name", "Ana"},
                                  {"password", " seg redo "},
                                  {"terms_accepted", "2026-01"}}));
  // Both password fields are emptied once the request has gone out, while the e-mail stays for the
  // next form.
  EXPECT_EQ(field("CompetitionPassword")->text(), "");
  EXPECT_EQ(field("CompetitionPasswordConfirm")->text(), "");

  // Registration closing forces the sign-in form; the typed e-mail and nickname stay.
  Json closed = snapshot;
  closed["registration"] = "closed";
  present("entry", closed);
  EXPECT_EQ(field("CompetitionSignupName"), nullptr);
  EXPECT_EQ(button("CompetitionSignUpMode"), nullptr);
  // The row is hidden, not removed, so it can still be looked up.
  EXPECT_FALSE(find("CompetitionModeRow")->is_visible());
  EXPECT_EQ(field("CompetitionEmail")->text(), "ana@example.com");
}

// Enter in the e-mail field only moves on to the password; Enter in the password field submits. A
// one-letter password goes through, so signing in puts no minimum length on it.
TEST_F(CompetitionScreenTest, EnterWalksTheFormAndSubmits) {
  make();
  present("entry", entry_snapshot());
  type("CompetitionEmail", "ana@example.com");
  key(Key::ENTER);
  EXPECT_TRUE(field("CompetitionPassword")->has_focus());
  type("CompetitionPassword", "x");
  key(Key::ENTER);
  ASSERT_EQ(kinds(), std::vector<std::string>{"login"});
  EXPECT_EQ(last_payload(), (Json{{"email", "ana@example.com"}, {"password", "x"}}));
  // Recovery runs the e-mail check first.
  field("CompetitionEmail")->set_text("");
  click("CompetitionRecover");
  // The count stays at one, the earlier login: with an empty e-mail, recovery sends nothing.
  EXPECT_EQ(kinds().size(), 1u);
  type("CompetitionEmail", "ana@example.com");
  click("CompetitionRecover");
  EXPECT_EQ(last(), (std::pair<std::string, Json>{"recover", {{"email", "ana@example.com"}}}));
}

// The scroll position is kept for a change within the same page, reset for another page of the
// ranking, and restored on return from a player. The low window makes the boards overflow so that
// there is something to scroll.
TEST_F(CompetitionScreenTest, ScrollKeepsOrResetsAndComesBackFromAPlayer) {
  ui_root->set_window_size(ui::Vec2(1280, 500));
  make();
  present("boards", boards_snapshot());
  TouchScroll* scroll = screen->scroll();
  // Without this much room the position of 300 could not be reached, and the checks below would
  // prove nothing.
  ASSERT_GT(scroll->max_scroll().y, 300);
  scroll->set_scroll(ui::Vec2(0, 300));
  Json noticed = boards_snapshot();
  noticed["error"] = "x";
  present("boards", noticed);
  EXPECT_EQ(screen->scroll()->scroll().y, 300);  // a notice keeps the place
  // The arguments are the row count and the offset, so this page holds ranks 21 to 40.
  Json next = boards_snapshot(20, 20);
  present("boards", next);
  EXPECT_EQ(screen->scroll()->scroll().y, 0);  // another page starts at the top
  // A value other than the earlier 300 shows that the position restored at the end is the latest
  // one.
  screen->scroll()->set_scroll(ui::Vec2(0, 250));
  present("player", {{"error", ""},
                     {"busy", false},
                     {"weekly", Json::object()},
                     {"public_card", Json::object()},
                     {"player_label", "P23"},
                     {"card_status", "loading"},
                     {"boards", Json::array()}});
  EXPECT_EQ(shown("PlayerLabel"), "P23");
  EXPECT_EQ(screen->scroll()->scroll().y, 0);
  present("boards", next);
  EXPECT_EQ(screen->scroll()->scroll().y, 250);
}

TEST_F(CompetitionScreenTest, EscapeClosesTheFilterDialogFirst) {
  make();
  present("boards", boards_snapshot());
  click("CompetitionRankingFilters");
  ASSERT_TRUE(screen->ranking().filters_open());
  // The open dialog uses up the first Escape, so no action leaves the screen. Only the second
  // press reaches the screen and closes it.
  key(Key::ESCAPE);
  EXPECT_FALSE(screen->ranking().filters_open());
  EXPECT_TRUE(actions.empty());
  key(Key::ESCAPE);
  EXPECT_EQ(kinds(), std::vector<std::string>{"close"});
}

// The keyboard height is reported in window pixels and the margin is set in UI units. An 800 pixel
// window over a base of 400 gives two pixels per unit.
TEST_F(CompetitionScreenTest, TheKeyboardHidesTheNavigationAndRaisesTheBottomMargin) {
  device = FakeDeviceQueries::android_phone({800, 800}, 2.0f);
  ui_root->set_base_size(ui::Vec2(400, 400));
  ui_root->set_window_size(ui::Vec2(800, 800));
  make();
  present("profile", profile_snapshot(false));
  ui::Control* nav = screen->navigation();
  ASSERT_TRUE(nav->is_visible());
  keyboard = 300;
  field("CompetitionGuestName")->grab_focus();
  frame();
  EXPECT_EQ(screen->keyboard_height(), 300);
  EXPECT_FALSE(nav->is_visible());
  // 300 pixels are 150 units, and the margin adds 6 to that.
  EXPECT_EQ(screen->margins()->theme_constant("margin_bottom"), 156);
  keyboard = 760;
  frame();
  // 760 pixels would give 380 + 6 = 386 by the same sum. The smaller value shows that the margin
  // is capped, so a tall keyboard cannot squeeze out the whole page.
  EXPECT_EQ(screen->margins()->theme_constant("margin_bottom"), 326);
  keyboard = 0;
  frame();
  EXPECT_TRUE(nav->is_visible());
  EXPECT_EQ(screen->margins()->theme_constant("margin_bottom"), 10);
}

// No keyboard is reported here. At a height of 250 the navigation is still visible until a field
// takes focus, so it is the focus on a low screen that hides it.
TEST_F(CompetitionScreenTest, AFocusedFieldOnALowDesktopScreenHidesTheNavigation) {
  ui_root->set_base_size(ui::Vec2(600, 250));
  ui_root->set_window_size(ui::Vec2(600, 250));
  make();
  present("profile", profile_snapshot(false));
  EXPECT_TRUE(screen->navigation()->is_visible());
  field("CompetitionGuestName")->grab_focus();
  frame();
  EXPECT_FALSE(screen->navigation()->is_visible());
}

TEST_F(CompetitionScreenTest, RankingCardRows) {
  make();
  present("boards", boards_snapshot());
  // The own rank (41) is off the first page: "find me" asks for its page.
  click("CompetitionFindMe");
  // Pages hold 20 rows and offsets count from zero, so rank 41 is the first row of the page at
  // offset 40.
  EXPECT_EQ(last(), (std::pair<std::string, Json>{"page", {{"offset", 40}}}));
  EXPECT_TRUE(button("CompetitionPrevious")->disabled());
  EXPECT_FALSE(button("CompetitionNext")->disabled());
  // The standings line stands right before the fourth row.
  auto* rows = find("CompetitionRankingRows");
  ASSERT_NE(rows, nullptr);
  Node* standings = rows->find_child("CompetitionStandings");
  ASSERT_NE(standings, nullptr);
  // Indexes start at zero, so three rows come before the line.
  EXPECT_EQ(standings->index(), 3);
  EXPECT_EQ(shown("CompetitionRankingHeading"), ui::tr("COMP_TOP"));
  // Every row opens its player.
  click(dynamic_cast<ui::Control*>(rows->child(0)->find_descendant("CompetitionOpenPlayer")));
  EXPECT_EQ(last(), (std::pair<std::string, Json>{"player_open", {{"id", "id1"}, {"name", "P1"}}}));

  // The last page of 57: no next page, the range heading, no fourth row.
  present("boards", boards_snapshot(17, 40));
  // Offset 40 plus 17 rows reaches the total of 57, so nothing is left to page to.
  EXPECT_TRUE(button("CompetitionNext")->disabled());
  EXPECT_EQ(find("CompetitionFindMe"), nullptr);  // the own rank is on this page
  // The three numbers are the first rank shown (40 + 1), the last (40 + 17) and the total.
  EXPECT_EQ(shown("CompetitionRankingHeading"),
            text::fill(ui::tr("COMP_RANK_RANGE"), {int64_t{41}, int64_t{57}, int64_t{57}}));
  EXPECT_EQ(find("CompetitionStandings"), nullptr);

  // While busy nothing leaves and rows are no links.
  Json busy = boards_snapshot();
  busy["busy"] = true;
  present("boards", busy);
  EXPECT_EQ(find("CompetitionOpenPlayer"), nullptr);
  EXPECT_TRUE(button("CompetitionRankingFilters")->disabled());
  EXPECT_TRUE(button("CompetitionFindMe")->disabled());
  // The refresh button belongs to a failed load, not to one still running.
  EXPECT_EQ(find("CompetitionRefresh"), nullptr);

  // A failed load offers the retry; signed out and online, the sign-in prompt.
  Json failed = boards_snapshot(0, 0, 0);
  failed.erase("entries");
  failed["board_loaded"] = false;
  failed["me"] = Json::object();
  failed["profile"] = Json::object();
  present("boards", failed);
  EXPECT_NE(button("CompetitionRefresh"), nullptr);
  EXPECT_EQ(find("CompetitionPaging"), nullptr);
  EXPECT_NE(button("CompetitionBoardSignIn"), nullptr);
  EXPECT_EQ(find("CompetitionTieCriteria"), nullptr);
}

TEST_F(CompetitionScreenTest, TabsAndTheLocalView) {
  make();
  Json local = boards_snapshot();
  local["official_first"] = false;
  // The records cover the edges: a score of -1 is shown as a dash, 7 stars are cut to 5, and the
  // entry that is not an object is skipped, leaving two modes to pick from.
  local["local"] =
      Json::array({{{"name", "Rua A"}, {"mode", "classic"}, {"score", -1}, {"stars", 0}},
                   {{"name", "Rua B"}, {"mode", "oneshot"}, {"score", 300}, {"stars", 7}},
                   "not a record"});
  present("boards", local);
  // A fresh screen opens on the local view unless asked for the official one.
  ASSERT_NE(find("CompetitionLocal"), nullptr);
  auto* rows = find("CompetitionLocal");
  EXPECT_EQ(rows->find_descendant("ScoreRowValue")
                ? dynamic_cast<ui::Label*>(rows->find_descendant("ScoreRowValue"))->displayed_text()
                : "",
            "\u2014");
  auto* picker = find<ui::DropDown>("CompetitionLocalMode");
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->item_count(), 2);
  // The signal carries the index of the chosen item, and 1 is "oneshot". The frame afterwards lets
  // the page catch up before it is read.
  picker->item_selected.emit(1);
  picker->select(1);
  frame();
  EXPECT_EQ(screen->ranking().local_mode(), "oneshot");
  // The label is looked up again from the screen, because the rows found before the choice may
  // have been replaced.
  EXPECT_EQ(dynamic_cast<ui::Label*>(find("CompetitionLocal")->find_descendant("ScoreRowValue"))
                ->displayed_text(),
            "300   \u2605 5");
  EXPECT_TRUE(actions.empty());  // choosing a mode asks nothing

  click("CompetitionOfficialTab");
  EXPECT_EQ(last(), (std::pair<std::string, Json>{"board_view", Json::object()}));
  EXPECT_NE(find("CompetitionRankings"), nullptr);
  click("CompetitionOfficialTab");  // already there
  // A click on the tab already open sends nothing, so the count stays at one.
  EXPECT_EQ(actions.size(), 1u);
  click("CompetitionLocalTab");
  EXPECT_EQ(last(), (std::pair<std::string, Json>{"board_view", {{"local", true}}}));
}

TEST_F(CompetitionScreenTest, FilterDialogPicksAndApplies) {
  make();
  Json snapshot = boards_snapshot();
  snapshot["board"] = "map:unknown";  // not in the list: its group (classic), first chapter
  present("boards", snapshot);
  click("CompetitionRankingFilters");
  CompetitionFilterDialog& dialog = screen->ranking().filters();
  ASSERT_TRUE(dialog.is_open());
  // The dialog edits its own pending choice, which must start on a board that exists even when the
  // snapshot names an unknown one.
  EXPECT_EQ(dialog.pending()["board"], "map:m0");
  EXPECT_TRUE(dialog.picker("CompetitionModeSelector")->has_focus());
  EXPECT_TRUE(dialog.picker("CompetitionChapterSelector")->is_visible());  // two chapters
  // Choosing OneShot moves to its first map; it has one chapter, so no chapter picker.
  ui::DropDown* mode = dialog.picker("CompetitionModeSelector");
  mode->select(1);
  mode->item_selected.emit(1);
  frame();
  // The old board belongs to the classic group, so a change of mode has to move the pending board
  // along with it.
  EXPECT_EQ(dialog.pending()["board"], "map:oneshot:m0");
  EXPECT_FALSE(dialog.picker("CompetitionChapterSelector")->is_visible());
  ui::DropDown* metric = dialog.picker("CompetitionMetricSelector");
  EXPECT_EQ(metric->item_count(), 3);
  metric->select(1);
  metric->item_selected.emit(1);
  click("CompetitionFilterApply");
  EXPECT_FALSE(dialog.is_open());
  // The three values leave together, and only on apply. The period was never touched and keeps its
  // starting value, "all".
  EXPECT_EQ(last(),
            (std::pair<std::string, Json>{
                "filters", {{"board", "map:oneshot:m0"}, {"period", "all"}, {"metric", "time"}}}));
  // Cancelling sends nothing.
  click("CompetitionRankingFilters");
  click("CompetitionFilterCancel");
  // The only action is still the one from apply, so neither the picks made in the dialog nor the
  // cancel sent anything.
  EXPECT_EQ(actions.size(), 1u);
}

TEST_F(CompetitionScreenTest, ALayoutSurvivesTurningBetweenLandscapeAndPortrait) {
  make();
  present("boards", boards_snapshot());
  click("CompetitionRankingFilters");
  // This pointer is used across both turns, so the dialog has to be laid out again in place. A
  // rebuilt card would leave it pointing at nothing.
  auto* card = find("CompetitionFilterCard");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(screen->column()->size().x, 660);
  EXPECT_GT(card->global_rect().left(), 640);  // the right half
  // Base and window size change together, which keeps one unit equal to one pixel, so the numbers
  // below can be read as pixels. The extra frames give the layout time to settle.
  auto turn = [&](ui::Vec2 size) {
    ui_root->set_base_size(size);
    ui_root->set_window_size(size);
    frame(3);
  };
  turn({390, 844});
  // The column leaves 26 of the 390 units free.
  EXPECT_EQ(screen->column()->size().x, 364);
  EXPECT_EQ(card->size().x, 366);  // the whole width less 24, capped at 386
  EXPECT_LT(card->global_rect().left(), 20);
  auto* title = find<ui::Label>("BannerTitle");
  EXPECT_EQ(title->line_count(), 1);
  // Nothing stands out of the screen.
  for (const char* name : {"CompetitionRankings", "CompetitionSectionBanner", "CompetitionNav"}) {
    // The half unit allows for rounding in the layout.
    EXPECT_LE(find(name)->global_rect().right(), 390.5f) << name;
  }
  turn({1280, 800});
  EXPECT_EQ(screen->column()->size().x, 660);
  EXPECT_GT(card->global_rect().left(), 640);
  EXPECT_TRUE(screen->ranking().filters_open());  // the dialog lived through both turns
}

// The weekly object in the snapshot switches the boards page to its weekly form: the title, the
// route label and the seed come from there, and the section and local tabs are gone.
TEST_F(CompetitionScreenTest, WeeklyBoardsHaveTheirOwnHeaderAndNoTabs) {
  make();
  Json weekly = boards_snapshot(0, 0, 0);
  weekly["weekly"] = {{"archived", true}, {"label", "1–7 jan"}};
  weekly["board"] = "endless";
  weekly["me"] = Json::object();
  weekly["seed"] = 642817;
  present("boards", weekly);
  EXPECT_EQ(find("CompetitionTabProfile"), nullptr);
  EXPECT_EQ(find("CompetitionLocalTab"), nullptr);
  EXPECT_EQ(shown("BannerTitle"), ui::tr("ENDLESS_WEEKLY_RANKING"));
  EXPECT_EQ(shown("WeeklyRouteLabel"), "1–7 jan");
  EXPECT_EQ(shown("CompetitionRankingContext"),
            text::fill(ui::tr("Semente %d"), {int64_t{642817}}));
  click("WeeklyRankingDeliveries");
  // On a weekly board, choosing a ranking sends a "category" action with the metric at once,
  // without the filter dialog.
  EXPECT_EQ(last(), (std::pair<std::string, Json>{"category", {{"metric", "deliveries"}}}));
}

}  // namespace
}  // namespace velmor::testing
