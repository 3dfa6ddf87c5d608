// The Android update dialog's states, with the real release checker behind it answering
// through a stand-in HTTP client.

#include "presentation/menu/android_update_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/ui/translation_server.h"
#include "persistence/android_release_update.h"
#include "support/fake_http_client.h"

namespace velmor {
namespace {

using testing::FakeHttpClient;

// Version code 43 is one above the 42 the fixture's build reports, which makes this release an
// available update.
const char* const MANIFEST_43 =
    "{\"schema\":1,\"package\":\"org.velmor.game\",\"channel\":\"direct\",\"version_code\":43,"
    "\"version\":\"2.0.1\"}";

// The fixture wires a full loop: opening the dialog runs the checker, the checker sends a request
// through the fake client, and the answer returns by check_completed to show_status(). Tests
// decide when the answer arrives and whether opening an address works.
class UpdateDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A small table under its own locale keeps the expected texts independent of the game's real
    // translations.
    ui::PoTable table;
    table.locale = "zz_ZZ";
    table.entries = {{"ANDROID_UPDATE_INSTALLED", "Installed: %s"},
                     {"ANDROID_UPDATE_CHECKING", "Checking…"},
                     {"ANDROID_UPDATE_CURRENT", "Up to date"},
                     {"ANDROID_UPDATE_AVAILABLE", "Version %s is out"},
                     {"ANDROID_UPDATE_CHECK_FAILED", "Could not check"},
                     {"ANDROID_UPDATE_OPEN_FAILED", "Could not open"},
                     {"ANDROID_UPDATE_TITLE", "Update"},
                     {"ANDROID_UPDATE_DOWNLOAD", "DOWNLOAD"}};
    // The translation server is shared by the process, so the locale found here is put back in
    // TearDown().
    previous_locale = ui::translation_server().locale();
    ui::translation_server().add_table("zz_ZZ", table);
    ui::translation_server().set_locale("zz_ZZ");

    // The checker lives in the tree, which owns it. The offered address is the second endpoint
    // followed by the version and ".apk", so 2.0.1 ends in Velmor-2.0.1.apk.
    checker = tree.root()->make_child<AndroidReleaseUpdate>(
        http, ReleaseBuild{true, true, "production", 42},
        AndroidReleaseUpdate::Endpoints{"https://site.test/velmor/android-release.json",
                                        "https://site.test/velmor/download/Velmor-", 5.0});
    dialog.set_check([this] { checker->check(); });
    checker->check_completed.connect_forever([this](std::string status, AndroidRelease release) {
      dialog.show_status(status, release);
    });
    // Each address is recorded before the result is returned. Zero means the system opened it;
    // another value means it could not.
    dialog.set_open_url([this](const std::string& url) {
      opened.push_back(url);
      return open_result;
    });
    dialog.dismiss_requested.connect_forever([this] { ++dismissals; });
  }
  void TearDown() override { ui::translation_server().set_locale(previous_locale); }

  // The index counts the requests sent so far, from 0. The reply reaches the dialog in the frame
  // processed after it, so both steps are needed.
  void answer(size_t index, const std::string& body) {
    http.reply(index, 200, body);
    tree.process_frame(1.0 / 60.0);
  }

  SceneTree tree;
  FakeHttpClient http;
  AndroidReleaseUpdate* checker = nullptr;
  // This text is only what the dialog shows as installed; the checker compares the version code 42
  // given to it in SetUp().
  AndroidUpdateDialog dialog{"1.4.0"};
  std::vector<std::string> opened;
  int open_result = 0;
  int dismissals = 0;
  std::string previous_locale;
};

TEST_F(UpdateDialogTest, OpensCheckingAndShowsTheResult) {
  EXPECT_TRUE(dialog.offered());
  EXPECT_TRUE(dialog.open());
  EXPECT_TRUE(dialog.is_open());
  EXPECT_EQ(dialog.title(), "Update");
  EXPECT_EQ(dialog.body(), "Installed: 1.4.0\nChecking…");
  EXPECT_EQ(dialog.action_text(), "DOWNLOAD");
  EXPECT_FALSE(dialog.action_visible());
  // The request went out inside open() itself, with no frame processed in between.
  ASSERT_EQ(http.sent.size(), 1u);

  // Opening again while open makes no second dialog and no second request.
  EXPECT_FALSE(dialog.open());
  EXPECT_EQ(http.sent.size(), 1u);

  answer(0, MANIFEST_43);
  EXPECT_EQ(dialog.body(), "Installed: 1.4.0\nVersion 2.0.1 is out");
  EXPECT_TRUE(dialog.action_visible());
  EXPECT_EQ(dialog.offered_url(), "https://site.test/velmor/download/Velmor-2.0.1.apk");

  // A later "current" hides the action and forgets the address.
  dialog.show_status("current", {});
  EXPECT_EQ(dialog.body(), "Installed: 1.4.0\nUp to date");
  EXPECT_FALSE(dialog.action_visible());
  EXPECT_EQ(dialog.offered_url(), "");
  dialog.press_download();
  EXPECT_TRUE(opened.empty()) << "no address on offer, nothing to open";
}

TEST_F(UpdateDialogTest, EachStatusHasItsText) {
  struct Case {
    const char* status;
    const char* text;
    bool action;
  };
  // A status the dialog does not know reads as a failed check. The same full release is passed
  // with every status, which shows that only "available" puts its address on offer.
  const Case cases[] = {{"checking", "Checking…", false},
                        {"current", "Up to date", false},
                        {"available", "Version 2.0.1 is out", true},
                        {"unavailable", "Could not check", false},
                        {"something else", "Could not check", false}};
  ASSERT_TRUE(dialog.open());
  AndroidRelease release{"2.0.1", "https://site.test/velmor/download/Velmor-2.0.1.apk", 43};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    dialog.show_status(c.status, release);
    EXPECT_EQ(dialog.body(), std::string("Installed: 1.4.0\n") + c.text);
    EXPECT_EQ(dialog.action_visible(), c.action);
    EXPECT_EQ(dialog.offered_url().empty(), !c.action);
  }
}

TEST_F(UpdateDialogTest, ALateResultAfterClosingChangesNothing) {
  ASSERT_TRUE(dialog.open());
  dialog.hidden();  // the player closed it before the check ended
  EXPECT_FALSE(dialog.is_open());
  // The request outlives the dialog: its answer still arrives through the signal, and
  // show_status() must ignore it while the dialog is closed.
  answer(0, MANIFEST_43);
  EXPECT_FALSE(dialog.is_open());
  EXPECT_FALSE(dialog.action_visible());
  EXPECT_EQ(dialog.offered_url(), "");

  // The start-up check's answer is dropped the same way; reopening starts a fresh check.
  EXPECT_TRUE(dialog.open());
  EXPECT_EQ(dialog.body(), "Installed: 1.4.0\nChecking…");
  // The first request has been answered by now, so the checker is free to send a second one.
  ASSERT_EQ(http.sent.size(), 2u);
}

TEST_F(UpdateDialogTest, OpeningDuringTheStartUpCheckWaitsForItsAnswer) {
  checker->check();  // the start-up check
  ASSERT_EQ(http.sent.size(), 1u);
  // Opening asks for a check as usual, but the checker is already busy and sends nothing new. The
  // one answer then serves the dialog too.
  ASSERT_TRUE(dialog.open());
  EXPECT_EQ(http.sent.size(), 1u) << "the running check is not started again";
  answer(0, MANIFEST_43);
  EXPECT_TRUE(dialog.action_visible());
}

TEST_F(UpdateDialogTest, DownloadOpensTheAddressOrSaysItCouldNot) {
  ASSERT_TRUE(dialog.open());
  answer(0, MANIFEST_43);

  // A failed opening keeps the dialog, its button and its address, so the second press below opens
  // the same address again. Only a success asks for dismissal and closes the dialog.
  open_result = 1;  // the system cannot open it
  dialog.press_download();
  EXPECT_EQ(opened, std::vector<std::string>{dialog.offered_url()});
  EXPECT_TRUE(dialog.is_open());
  EXPECT_EQ(dialog.body(), "Installed: 1.4.0\nCould not open");
  EXPECT_TRUE(dialog.action_visible()) << "the player can try again";
  EXPECT_EQ(dismissals, 0);

  open_result = 0;
  dialog.press_download();
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(dismissals, 1);
  EXPECT_FALSE(dialog.is_open());
}

TEST_F(UpdateDialogTest, ACheckThatCannotRunShowsTheFailure) {
  // The failure is reported while open() is still running, so no answer or frame is needed. The
  // dialog must therefore count as open before it starts the check, or it would drop this result
  // as a late one.
  http.refuse_start = true;
  ASSERT_TRUE(dialog.open());
  EXPECT_EQ(dialog.body(), "Installed: 1.4.0\nCould not check");
  EXPECT_FALSE(dialog.action_visible());
}

TEST(UpdateDialogWithoutCheckTest, IsNotOfferedAndDoesNotOpen) {
  // This dialog has neither an installed version nor a check to run, so open() refuses and leaves
  // it closed.
  AndroidUpdateDialog dialog("");
  EXPECT_FALSE(dialog.offered());
  EXPECT_FALSE(dialog.open());
  EXPECT_FALSE(dialog.is_open());
}

}  // namespace
}  // namespace velmor
