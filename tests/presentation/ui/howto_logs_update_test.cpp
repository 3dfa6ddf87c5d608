// The how-to's columns, the play-log viewer's lines, and the Android update dialog's states
// drawn as a notice over the home.
#include <gtest/gtest.h>

#include "engine/ui/grid_container.h"
#include "engine/ui/panel_container.h"
#include "game_ui_fixture.h"
#include "presentation/ui/toy_notice.h"

namespace velmor {
namespace {

using velmor::testing::GameUiTest;
using namespace velmor::ui;

// The columns are chosen when show_how_to() builds the page. At 360 x 640 it gets one, keeps it
// after the resize to 1280 x 800, and gets two when it is shown again. The keys panel follows the
// device and not the width.
TEST_F(GameUiTest, TheHowToStandsInOneColumnUprightAndTwoOnItsSide) {
  make_ui();
  layout_at({360, 640});
  ui->show_how_to();
  EXPECT_EQ(ui->screen, "howto");
  EXPECT_EQ(find<GridContainer>("HowToSteps")->columns(), 1);
  EXPECT_EQ(find<GridContainer>("HowToSteps")->child_count(), 4u);
  layout_at({1280, 800});
  EXPECT_EQ(find<GridContainer>("HowToSteps")->columns(), 1)
      << "the how-to is not rebuilt on resize";
  ui->show_how_to();
  EXPECT_EQ(find<GridContainer>("HowToSteps")->columns(), 2);
  // A desktop window, narrow or wide, is played from the keyboard: the keys are explained.
  ASSERT_NE(find<PanelContainer>("HowToKeys"), nullptr);
  find<Button>("HowToDone")->activate();
  EXPECT_EQ(ui->screen, "menu");
  // A phone has no keyboard to explain.
  device.mobile_os = true;
  // The first UI stays in the tree; ui, and with it find(), now points to the new one.
  make_ui();
  layout_at({412, 915});
  ui->show_how_to();
  // Shows that the page was built, so the missing keys panel below means it was left out.
  EXPECT_NE(find<GridContainer>("HowToSteps"), nullptr);
  EXPECT_EQ(find<PanelContainer>("HowToKeys"), nullptr);
}

// The first line takes "at", with its T turned into a space, and "event", or "evento" when there
// is none. What remains is written in key order, so log_file comes before queue_size though the
// entry lists it last. With nothing left the second line is "{}".
TEST(PlayLogLines, TimeAndEventThenTheRestAsSortedJson) {
  struct Case {
    Json entry;
    const char* text;
  };
  const Case cases[] = {
      {{{"event", "movement_queued"},
        {"at", "2025-05-04T18:21:51"},
        {"queue_size", 3},
        {"direction", {0, 1}},
        {"log_file", "mapa_20250504.jsonl"}},
       "2025-05-04 18:21:51  ·  movement_queued\n"
       "{\"direction\":[0,1],\"log_file\":\"mapa_20250504.jsonl\",\"queue_size\":3}"},
      {{{"at", "2025-05-04T18:22:09"}, {"won", true}},
       "2025-05-04 18:22:09  ·  evento\n{\"won\":true}"},
      {{{"event", "paused"}, {"at", "2025-05-04T18:22:10"}}, "2025-05-04 18:22:10  ·  paused\n{}"},
  };
  for (const Case& k : cases) EXPECT_EQ(GameUiMenu::log_entry_text(k.entry), k.text);
}

// The empty list must show its notice, and a second show_logs() with entries must replace it. An
// empty location is accepted too.
TEST_F(GameUiTest, TheLogViewerListsEntriesOrSaysThereAreNone) {
  make_ui();
  int closed = 0;
  ui->logs_closed.connect_forever([&] { ++closed; });
  ui->show_logs(Json::array(), "Últimos arquivos em /tmp/logs");
  EXPECT_EQ(ui->screen, "logs");
  EXPECT_NE(find<Label>("LogsEmpty"), nullptr);
  EXPECT_EQ(find<Label>("LogsLocation")->text(), "Arquivo: Últimos arquivos em /tmp/logs");
  find<Button>("LogsBack")->activate();
  EXPECT_EQ(closed, 1);

  ui->show_logs(Json::array({{{"event", "a"}, {"at", "x"}}, {{"event", "b"}, {"at", "y"}}}), "");
  EXPECT_EQ(find<Label>("LogsEmpty"), nullptr);
  EXPECT_EQ(find<Control>("LogsList")->child_count(), 2u);
  // find() gives the first entry. Its time "x" has no date form and is shown as it stands.
  EXPECT_EQ(find<Label>("LogEntryText")->text(), "x  ·  a\n{}");
}

// Replaces the platform's part of the update with counters. The check hook only counts, so each
// test plays the answer itself through show_android_update_status().
class UpdateDialogTest : public GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    make_ui();
    // The hooks are set before show_menu(), so the home is built with its update button.
    ui->android_update_check = [this] { ++checks; };
    ui->android_update_open_url = [this](const std::string& url) {
      opened.push_back(url);
      return open_result;
    };
    ui->show_menu();
    frame();
  }
  // Looked up on each call because the dialog comes and goes; null while it is closed.
  ToyNotice* dialog() { return find<ToyNotice>("AndroidUpdateDialog"); }
  // The marker makes a comparison fail with a readable text instead of reading through a null
  // dialog.
  std::string body() { return dialog() ? dialog()->body->text() : "<closed>"; }
  bool action_shown() { return dialog() && dialog()->action_button->is_visible(); }
  // Taken from the UI, so the expected texts do not depend on the version that is built.
  std::string installed() { return ui->android_update_installed_line(); }

  int checks = 0;
  // What opening an address returns: 0 closes the dialog, while the 3 used below keeps it open
  // with a failure line.
  int open_result = 0;
  std::vector<std::string> opened;
};

// The second press comes before a frame has run, so the first dialog must already count as open;
// otherwise checks would be 2.
TEST_F(UpdateDialogTest, OpeningTwiceGivesOneDialogThatFillsWithTheAnswer) {
  find<Button>("HomeAndroidUpdate")->activate();
  find<Button>("HomeAndroidUpdate")->activate();
  frame();
  EXPECT_EQ(checks, 1);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(dialog()->action_button->name(), "AndroidUpdateDownload");
  EXPECT_EQ(body(), installed() + "\nProcurando uma versão nova…");
  EXPECT_FALSE(action_shown());

  ui->show_android_update_status("available", AndroidRelease{"2.0.1", "https://x/2.0.1.apk", 9});
  frame();
  EXPECT_EQ(body(), installed() + "\nNova versão disponível: 2.0.1");
  EXPECT_TRUE(action_shown());
  // This answer must also take back the download button that the one before it showed.
  ui->show_android_update_status("current", AndroidRelease{});
  frame();
  EXPECT_EQ(body(), installed() + "\nVocê já tem a versão mais recente.");
  EXPECT_FALSE(action_shown());
  ui->show_android_update_status("unavailable", AndroidRelease{});
  frame();
  EXPECT_EQ(body(), installed() + "\nNão foi possível verificar atualizações agora.");
}

// One dialog goes through a failed opening and then a successful one, so the address must survive
// the first try.
TEST_F(UpdateDialogTest, TheDownloadOpensTheAddressOrSaysItCouldNot) {
  ui->_show_android_update_dialog();
  ui->show_android_update_status("available", AndroidRelease{"2.0.1", "https://x/2.0.1.apk", 9});
  frame();
  open_result = 3;
  dialog()->action_button->activate();
  frame();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://x/2.0.1.apk"}));
  EXPECT_EQ(body(), installed() + "\nNão foi possível abrir o link de download.");
  EXPECT_TRUE(action_shown()) << "the player may try again";
  open_result = 0;
  dialog()->action_button->activate();
  frame();
  EXPECT_EQ(dialog(), nullptr);
  // The dialog must be gone from the tree and from the UI's own record as well.
  EXPECT_FALSE(ui->android_update_dialog_open());
}

TEST_F(UpdateDialogTest, AnAnswerAfterTheDialogClosedChangesNothing) {
  ui->show_android_update_status("available", AndroidRelease{"2.0.1", "https://x", 9});
  EXPECT_EQ(dialog(), nullptr) << "the start-up check's answer opens nothing";
  ui->_show_android_update_dialog();
  frame();
  // The frame after this lets the dialog leave the tree before it is looked for.
  dialog()->close_button->activate();
  frame();
  EXPECT_EQ(dialog(), nullptr);
  ui->show_android_update_status("available", AndroidRelease{"2.0.1", "https://x", 9});
  frame();
  EXPECT_EQ(dialog(), nullptr);
  // A new opening asks again.
  ui->_show_android_update_dialog();
  // One check for each opening: the answers that came while no dialog was open added none.
  EXPECT_EQ(checks, 2);
}

}  // namespace
}  // namespace velmor
