// The e-mail road of the account flows, sign-out and account deletion, against the local test
// game server over real sockets.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "persistence/campaign_progress_store.h"
#include "presentation/competition/competition_online.h"

namespace velmor {
namespace {

using testing::HttpReply;

class AccountFlows : public testing::CompetitionOnline {};

// The cases run in order against one server and build on each other. The unverified sign-in has to
// come before the right code verifies that account, and the last sign-in works only because the
// reset before it changed the password.
TEST_F(AccountFlows, EachOutcomeLeadsToItsStageAndNotice) {
  struct Case {
    std::string name;
    // Empty when the action starts from the plain account page.
    std::string start_stage;  // set through the screen before the action
    std::string kind;
    Json payload;
    std::string stage;
    std::string notice;
    // The key of the single e-mail popup expected, or empty when none may appear.
    std::string popup;
    bool signed_in;
  };
  const Json login = {{"email", "ana@example.com"}, {"password", "segredo123"}};
  const std::vector<Case> cases = {
      {"sign-in", "", "login", login, "", "COMP_SIGNED_IN", "", true},
      {"wrong password",
       "",
       "login",
       {{"email", "ana@example.com"}, {"password", "errada123"}},
       "",
       "COMP_BAD_LOGIN",
       "",
       false},
      {"unverified",
       "",
       "login",
       {{"email", "bia@example.com"}, {"password", "segredo123"}},
       "verify",
       "COMP_VERIFY_REQUIRED",
       "",
       false},
      {"sign-up asks for the code",
       "",
       "register",
       {{"email", "novo@example.com"},
        {"display_name", "Novo"},
        {"password", "segredo123"},
        {"code_format", "short"}},
       "verify",
       "COMP_EMAIL_VERIFY_SENT",
       "COMP_EMAIL_CODE_CREATED",
       false},
      {"e-mail taken",
       "",
       "register",
       {{"email", "ana@example.com"}, {"display_name", "Ana"}, {"password", "segredo123"}},
       "",
       "COMP_EMAIL_IN_USE",
       "",
       false},
      {"wrong code",
       "verify",
       "verify",
       {{"email", "bia@example.com"}, {"code", "ZZZZZZ"}, {"password", "segredo123"}},
       "verify",
       "COMP_CODE_INVALID",
       "",
       false},
      {"right code",
       "verify",
       "verify",
       {{"email", "bia@example.com"}, {"code", "B1B1B1"}, {"password", "segredo123"}},
       "",
       "COMP_SIGNED_IN",
       "",
       true},
      {"new code",
       "",
       "verify_resend",
       {{"email", "bia@example.com"}},
       "verify",
       "COMP_EMAIL_VERIFY_SENT",
       "COMP_EMAIL_RESEND_REQUESTED",
       false},
      {"recovery",
       "",
       "recover",
       {{"email", "ana@example.com"}},
       "reset",
       "COMP_EMAIL_RESET_SENT",
       "COMP_EMAIL_RESET_SENT",
       false},
      {"reset",
       "reset",
       "reset",
       {{"email", "ana@example.com"}, {"code", "A1A1A1"}, {"password", "segredo456"}},
       "",
       "COMP_PASSWORD_RESET",
       "",
       false},
      {"sign-in with the new password",
       "",
       "login",
       {{"email", "ana@example.com"}, {"password", "segredo456"}},
       "",
       "COMP_SIGNED_IN",
       "",
       true},
  };
  world.server.add_account("ana@example.com", "segredo123", {{"id", std::string(24, 'a')}}, true,
                           "A1A1A1");
  world.server.add_account("bia@example.com", "segredo123", {{"id", std::string(24, 'b')}}, false,
                           "B1B1B1");
  // Makes a new sign-up wait for its code, which the "verify" stage of that case depends on.
  world.server.set_registration_verifies(true);
  open("profile");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.email_notices.clear();
    // A case may leave its stage open, as the unverified sign-in leaves "verify". It is cancelled
    // so that the next case starts from its own stage.
    if (shown()["account_stage"] != "") act("cancel_account_stage");
    if (c.start_stage == "verify") act("resume_email_verification");
    // The reset stage is reached by asking for a recovery, which raises a popup of its own. The
    // clearing below removes that one, so only the tested action's popups are compared.
    if (c.start_stage == "reset") act("recover", {{"email", "ana@example.com"}});
    log.email_notices.clear();
    act(c.kind, c.payload);
    EXPECT_EQ(shown()["account_stage"], c.stage);
    EXPECT_EQ(shown()["error"], ui::tr(c.notice));
    EXPECT_EQ(log.email_notices,
              c.popup.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.popup});
    // The client's token and the screen's flag are checked separately, since either could change
    // without the other.
    EXPECT_EQ(!client().token().empty(), c.signed_in);
    EXPECT_EQ(shown()["signed_in"], c.signed_in);
    if (c.signed_in) {
      EXPECT_EQ(competition->section(), "profile");  // the profile page stays open
      // Leaves no session behind, so the next case that expects to be signed out is not misled by
      // this one.
      act("logout");
      EXPECT_EQ(shown()["error"], ui::tr("COMP_LOGGED_OUT"));
    }
  }
}

TEST_F(AccountFlows, ASignInFromTheEntryPageClosesIt) {
  add_account("ana@example.com", "segredo123");
  int closed = 0;
  auto hook = competition->closed.connect([&closed] { ++closed; });
  open("entry");
  screen()->act("login", {{"email", "ana@example.com"}, {"password", "segredo123"}});
  // The page closes only after replies have come in over the sockets, so frames are run until the
  // signal arrives instead of checking at once.
  ASSERT_TRUE(world.frames_until([&] { return closed == 1; }));
  EXPECT_EQ(competition->screen(), nullptr);
  EXPECT_FALSE(client().token().empty());
  EXPECT_EQ(count("GET", "/v1/profile"), 1u);  // the account's authority, before closing
}

TEST_F(AccountFlows, LeavingTheEntryPageDuringASignInEndsThatSessionOnTheServerToo) {
  add_account("ana@example.com", "segredo123");
  open("entry");
  // The reply comes after the player left; its session must not stay valid on the server.
  world.server.http().reply(
      "POST", "/v1/auth/login",
      HttpReply::json(200, R"({"token":")" + std::string(43, 'L') + R"(","profile":{"id":")" +
                               std::string(24, 'a') + R"("}})")
          .after_ms(300));
  // Registers the token from the prepared reply, so the server knows the session that the client
  // is about to end.
  world.server.add_player(std::string(43, 'L'), {{"id", std::string(24, 'a')}});
  screen()->act("login", {{"email", "ana@example.com"}, {"password", "segredo123"}});
  // Called straight after the sign-in, while the reply is still held back for 300 ms. The screen
  // is gone before any token exists on the client.
  screen()->act("close");
  EXPECT_EQ(competition->screen(), nullptr);
  ASSERT_TRUE(world.frames_until([&] { return count("POST", "/v1/auth/logout") == 1; }));
  // Gives late work a chance to run, so the empty token below means that the session was never
  // adopted afterwards either.
  world.settle();
  EXPECT_TRUE(client().token().empty());
  auto logout = testing::requests_to(world.server.http(), "/v1/auth/logout");
  // The client holds no token by now, so the header shows that the sign-out was sent with the one
  // from the late reply.
  EXPECT_EQ(logout[0].header("Authorization"), "Bearer " + std::string(43, 'L'));

  // Closing the entry page just after a sign-in was adopted also signs out on the server.
  world.server.http().clear_reply("POST", "/v1/auth/login");
  competition->open("entry");
  idle();
  // The page closes itself once the profile has arrived. Holding that reply back for 400 ms leaves
  // a window in which the token is adopted and the page is still open.
  world.server.http().reply("GET", "/v1/profile", HttpReply::json(200, "{}").after_ms(400));
  screen()->act("login", {{"email", "ana@example.com"}, {"password", "segredo123"}});
  ASSERT_TRUE(world.frames_until([&] { return !client().token().empty(); }));
  // Copied now because signing out empties the client's token, and the last check still needs it.
  std::string issued = client().token();
  // Without this, the null result at the end could also mean that the server never knew the token.
  ASSERT_FALSE(world.server.profile_of_token(issued).is_null());
  screen()->act("close");
  // The count runs over the whole test: the first half already made one sign-out request.
  ASSERT_TRUE(world.frames_until([&] { return count("POST", "/v1/auth/logout") == 2; }));
  world.settle(20);
  EXPECT_TRUE(client().token().empty());
  EXPECT_TRUE(world.server.profile_of_token(issued).is_null());
}

TEST_F(AccountFlows, ARenameUpdatesTheProfileAndTheOwnCard) {
  Json profile = add_account("ana@example.com", "segredo123");
  world.server.set_card(profile["id"], {{"display_name", "Rui"}, {"account_type", "gold"}});
  open("profile");
  act("login", {{"email", "ana@example.com"}, {"password", "segredo123"}});
  // The card has its own name on the server, so this confirms that it was loaded before the
  // rename. Otherwise the later check could pass without any update of an existing card.
  ASSERT_EQ(shown()["self_card"]["display_name"], "Rui");
  act("rename", {{"display_name", "Rute"}});
  EXPECT_EQ(client().profile()["display_name"], "Rute");
  EXPECT_EQ(shown()["self_card"]["display_name"], "Rute");
  EXPECT_EQ(shown()["error"], "");
}

TEST_F(AccountFlows, DeletionRemovesTheAccountsLocalProgressWhateverTheSessionIsByThen) {
  Json profile = add_account("ana@example.com", "segredo123");
  std::string id = profile["id"];
  // The path depends on the server's address as well as the account id, so it has to be built from
  // the same base URL the client uses.
  auto progress = CampaignProgressStore::account_path(world.server.base_url(), id);
  // Writes the temporary file next to the real one, since deletion has to remove both. It is
  // called again before the last deletion because the earlier one has taken the files away.
  auto write_progress = [&progress] {
    std::filesystem::create_directories(progress.parent_path());
    testing::write_text(progress, "{}");
    testing::write_text(progress.string() + ".tmp", "{}");
  };
  open("profile");
  act("login", {{"email", "ana@example.com"}, {"password", "segredo123"}});

  // A wrong password keeps everything and says so in the deletion card.
  write_progress();
  act("delete_account", {{"password", "errada123"}, {"confirm", true}});
  // Errors of the deletion show in their own field and not in the page's general "error".
  EXPECT_EQ(shown()["deletion_notice"], ui::tr("COMP_DELETE_BAD_PASSWORD"));
  EXPECT_TRUE(std::filesystem::exists(progress));
  EXPECT_FALSE(client().token().empty());

  // Answered ok without "deleted": nothing happens.
  world.server.http().reply("POST", "/v1/profile/delete", HttpReply::json(200, R"({"ok":true})"));
  act("delete_account", {{"password", "segredo123"}, {"confirm", true}});
  EXPECT_EQ(shown()["deletion_notice"], "");
  EXPECT_EQ(shown()["error"], "");
  EXPECT_FALSE(client().token().empty());
  EXPECT_TRUE(log.account_notices.empty());

  // Finishing after the player signed out: the files go, no message shows.
  world.server.http().reply("POST", "/v1/profile/delete",
                            HttpReply::json(200, R"({"deleted":true})").after_ms(300));
  // The plain screen call does not wait for the reply, which is held back for 300 ms. The sign-out
  // on the next line therefore comes first, and the files can be found only if the account was
  // remembered from the time of the request.
  screen()->act("delete_account", {{"password", "segredo123"}, {"confirm", true}});
  client().sign_out();
  idle();
  world.settle(30);
  EXPECT_FALSE(std::filesystem::exists(progress));
  EXPECT_FALSE(std::filesystem::exists(progress.string() + ".tmp"));
  // Only the success text is ruled out, as the sign-out may have left a message of its own.
  EXPECT_NE(shown()["error"], ui::tr("COMP_DELETE_DONE"));
  EXPECT_EQ(shown()["deletion_notice"], "");
  EXPECT_TRUE(log.account_notices.empty());

  // And the whole road.
  world.server.http().clear_reply("POST", "/v1/profile/delete");
  act("login", {{"email", "ana@example.com"}, {"password", "segredo123"}});
  write_progress();
  act("delete_account", {{"password", "segredo123"}, {"confirm", true}});
  EXPECT_TRUE(client().token().empty());
  // Asked of the server itself, so the whole chain is covered: account, session, local files and
  // message.
  EXPECT_FALSE(world.server.account_exists("ana@example.com"));
  EXPECT_FALSE(std::filesystem::exists(progress));
  EXPECT_EQ(shown()["error"], ui::tr("COMP_DELETE_DONE"));
  // Compares the whole list, so a second notice, or one left from the earlier attempts, would fail
  // here.
  EXPECT_EQ(log.account_notices,
            std::vector<std::string>{"CompetitionDeleteDone|COMP_DELETE_TITLE|COMP_DELETE_DONE"});
}

TEST_F(AccountFlows, SignOutForgetsTheDevicesGoogleAccount) {
  testing::FakeGoogleSignIn google;
  competition->google_sign_in = &google;
  open("profile");
  act("logout");  // also without any Google sign-in, or any session at all
  // Counts one clearing although nobody was signed in, so signing out must not return early when
  // there is no session.
  EXPECT_EQ(google.clears, 1);
  EXPECT_EQ(shown()["error"], ui::tr("COMP_LOGGED_OUT"));
}

}  // namespace
}  // namespace velmor
