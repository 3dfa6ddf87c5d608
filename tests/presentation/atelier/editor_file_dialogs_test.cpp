// The game's file dialogs: its own picker (folders, .json files, the name field, the overwrite
// question) and the roads to the desktop's chooser, tried in order, with a fake road.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/command_file_chooser.h"
#include "engine/platform/portal_file_chooser.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/translation_server.h"
#include "presentation/atelier/atelier_file_dialogs.h"
#include "presentation/atelier/editor_file_picker.h"
#include "presentation/ui/game_ui_fixture.h"

namespace velmor::testing {
namespace {

namespace fs = std::filesystem;

// A desktop chooser the test answers.
class FakeRoad : public FileChooserRoad {
 public:
  // A road counts as asking about overwriting itself unless told otherwise; only a test that
  // passes false for confirms exercises the question asked on this side.
  FakeRoad(std::string name, bool available, bool confirms = true)
      : _name(std::move(name)), _available(available), _confirms(confirms) {}
  std::string name() const override { return _name; }
  bool available() override { return _available; }
  // The request is recorded before the refusal, so a road that fails to start still shows that it
  // was asked.
  bool start(const FileDialogRequest& request) override {
    requests.push_back(request);
    if (!starts) return false;
    // One fake serves several dialogs in a row. Without this reset, the CHOSEN left by the last
    // dialog would answer the next one on its first poll.
    next = {State::WAITING, {}};
    open = true;
    return true;
  }
  // The state never advances by itself: a test sets next, then runs a frame to have it noticed.
  Poll poll() override { return next; }
  // next is left alone on purpose of the late-answer check: a choice can still turn up after the
  // cancel.
  void cancel() override {
    open = false;
    ++cancels;
  }
  bool confirms_overwrite() const override { return _confirms; }

  std::vector<FileDialogRequest> requests;
  Poll next;
  bool starts = true;
  bool open = false;
  int cancels = 0;

 private:
  std::string _name;
  bool _available, _confirms;
};

// Both modes carry the same proposed name, so the tests can also see that opening a file makes no
// use of it.
FileDialogRequest request(bool save) {
  FileDialogRequest r;
  r.mode = save ? FileDialogRequest::Mode::SAVE_FILE : FileDialogRequest::Mode::OPEN_FILE;
  r.title = "Exportar mapa Velmor";
  r.filters = {"*.json ; Mapa Velmor"};
  r.proposed_name = "porto.json";
  return r;
}

class FileDialogs : public GameUiTest {
 protected:
  // The folder mixes what the list must show with what it must leave out: a dot folder, a dot file
  // and a .txt file.
  void SetUp() override {
    GameUiTest::SetUp();
    make_ui();
    folder = data.path() / "maps";
    fs::create_directories(folder / "antigos");
    fs::create_directories(folder / ".escondida");
    for (const char* f : {"b.json", "A.JSON", "notas.txt", ".oculto.json"})
      std::ofstream(folder / f) << "{}";
  }
  // The tree owns the picker, and the reference is good only while the picker stays in it. Answers
  // are cleared here, so each count in a test starts again from zero with every new picker.
  EditorFilePicker& picker(bool save) {
    answers.clear();
    auto made = std::make_unique<EditorFilePicker>(
        request(save), folder,
        [this](const std::optional<std::string>& p) { answers.push_back(p); });
    return *ui_root->add_child(std::move(made));
  }
  std::vector<std::string> names(const EditorFilePicker& p) {
    std::vector<std::string> out;
    for (const auto& e : p.entries()) out.push_back(e.name + (e.folder ? "/" : ""));
    return out;
  }
  fs::path folder;
  std::vector<std::optional<std::string>> answers;
};

TEST_F(FileDialogs, ThePickerListsFoldersAndJsonFilesAndOpensOne) {
  EditorFilePicker& p = picker(false);
  // Folders come before files, and A.JSON is listed because the extension is matched whatever its
  // case.
  EXPECT_EQ(names(p), (std::vector<std::string>{"antigos/", "A.JSON", "b.json"}));
  // With nothing chosen, both the button and a direct take() must refuse.
  EXPECT_TRUE(dynamic_cast<ui::Button*>(p.find_descendant("FilePickerTake"))->disabled());
  EXPECT_FALSE(p.take());
  EXPECT_TRUE(p.enter("antigos"));
  // The picker reports resolved paths, so expectations go through canonical(); a temporary
  // directory reached by a symbolic link would otherwise compare unequal.
  EXPECT_EQ(p.folder(), fs::canonical(folder / "antigos"));
  EXPECT_TRUE(p.entries().empty());
  EXPECT_EQ(p.message(), ui::tr("Esta pasta não tem arquivos .json."));
  // The parent is entered by the name "..", which brings the picker back to the folder with the
  // files; a plain file cannot be entered.
  EXPECT_TRUE(p.enter(".."));
  EXPECT_FALSE(p.enter("notas.txt"));
  // The first choice only selects, so no answer has gone out yet.
  p.choose("b.json");
  EXPECT_TRUE(answers.empty());
  p.choose("b.json");  // a second tap takes it
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(*answers[0], (fs::canonical(folder) / "b.json").string());
  // The next picker starts where this one answered.
  EXPECT_EQ(EditorFilePicker::start_folder(), fs::canonical(folder));
}

TEST_F(FileDialogs, SavingAddsTheExtensionAndNeverOverwritesUnasked) {
  EditorFilePicker& p = picker(true);
  EXPECT_EQ(p.file_name(), "porto.json");
  // A name of blanks counts as empty, and the picker stays open with a message.
  p.set_file_name("  ");
  EXPECT_FALSE(p.take());
  EXPECT_EQ(p.message(), ui::tr("Digite um nome de arquivo."));
  // A name that would climb out of the shown folder is refused and gives no answer.
  p.set_file_name("../fora");
  EXPECT_FALSE(p.take());
  EXPECT_TRUE(answers.empty());

  p.set_file_name("b");  // becomes b.json, which exists
  EXPECT_FALSE(p.take());
  EXPECT_TRUE(p.asking_overwrite());
  EXPECT_TRUE(answers.empty());
  // Declining drops the question but not the picker: the same one goes on to accept another name
  // below.
  p.confirm_overwrite(false);
  EXPECT_FALSE(p.asking_overwrite());
  EXPECT_TRUE(answers.empty());
  // When saving, choosing a listed file only copies its name to the field. Its upper-case
  // extension is enough, so the answer is A.JSON and not A.JSON.json.
  p.choose("A.JSON");
  EXPECT_EQ(p.file_name(), "A.JSON");
  EXPECT_FALSE(p.take());
  click(*dynamic_cast<ui::Button*>(p.find_descendant("FilePickerReplace")));
  frame();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(*answers[0], (fs::canonical(folder) / "A.JSON").string());

  EditorFilePicker& q = picker(true);
  q.set_file_name("novo");
  dynamic_cast<ui::LineEdit*>(q.find_descendant("FilePickerName"))
      ->text_submitted.emit("novo");  // Enter in the field
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(*answers[0], (fs::canonical(folder) / "novo.json").string());

  EditorFilePicker& r = picker(false);
  // Cancelling is an answer too: the callback runs once, with an empty optional.
  tree.push_input(InputEvent::key_event(Key::ESCAPE, true));
  frame();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0]);
  (void)r;
}

TEST_F(FileDialogs, RoadsAreTriedInOrderAndThePickerTakesOverWhenNoneServes) {
  auto absent = std::make_unique<FakeRoad>("portal", false);
  auto broken = std::make_unique<FakeRoad>("zenity", true);
  auto chooser = std::make_unique<FakeRoad>("kdialog", true, false);
  broken->starts = false;
  // Moving the unique_ptrs hands over ownership without moving the fakes, so these references stay
  // good while the dialogs node lives.
  FakeRoad& b = *broken;
  FakeRoad& k = *chooser;
  std::vector<std::unique_ptr<FileChooserRoad>> roads;
  roads.push_back(std::move(absent));
  roads.push_back(std::move(broken));
  roads.push_back(std::move(chooser));
  AtelierFileDialogs& dialogs =
      *ui_root->add_child(std::make_unique<AtelierFileDialogs>(std::move(roads)));
  std::vector<std::optional<std::string>> got;
  auto answer = [&](const std::optional<std::string>& p) { got.push_back(p); };

  auto first = dialogs.open(request(false), answer);
  EXPECT_NE(first, FileDialogService::NONE);
  EXPECT_EQ(dialogs.road_in_use(), "kdialog");
  EXPECT_EQ(dialogs.tried(),
            (std::vector<std::string>{"portal: unavailable", "zenity: failed to start",
                                      "kdialog: started"}));
  // The broken road did receive the request; it was passed over only because start() returned
  // false.
  EXPECT_EQ(b.requests.size(), 1u);
  EXPECT_EQ(k.requests[0].filters[0], "*.json ; Mapa Velmor");
  frame();
  EXPECT_TRUE(got.empty());
  k.next = {FileChooserRoad::State::CHOSEN, (folder / "b.json").string()};
  frame();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(*got[0], (folder / "b.json").string());

  // A save onto an existing file from a road that does not ask is asked about here.
  dialogs.open(request(true), answer);
  // This must follow open(), since start() puts the fake back to WAITING.
  k.next = {FileChooserRoad::State::CHOSEN, (folder / "b.json").string()};
  frame();
  ASSERT_NE(dialogs.picker(), nullptr);
  EXPECT_TRUE(dialogs.picker()->asking_overwrite());
  EXPECT_EQ(got.size(), 1u);
  dialogs.picker()->confirm_overwrite(true);
  ASSERT_EQ(got.size(), 2u);
  // This path went through the picker and comes back resolved, while the first answer above was
  // handed on just as the road gave it.
  EXPECT_EQ(*got[1], (fs::canonical(folder) / "b.json").string());

  // A chooser that breaks down hands over to the game's picker; a closed dialog never answers.
  dialogs.open(request(false), answer);
  k.next = {FileChooserRoad::State::FAILED, {}};
  frame();
  EXPECT_EQ(dialogs.road_in_use(), "picker");
  ASSERT_NE(dialogs.picker(), nullptr);
  // Opening again goes back to the first road that starts: one breakdown does not rule kdialog out
  // for later dialogs. The picker left from the failed dialog is replaced without answering, as
  // the final count of two shows.
  auto handle = dialogs.open(request(false), answer);
  EXPECT_EQ(dialogs.road_in_use(), "kdialog");
  dialogs.close(handle);
  EXPECT_GE(k.cancels, 1);
  k.next = {FileChooserRoad::State::CHOSEN, "/tmp/late.json"};
  frame();
  EXPECT_EQ(got.size(), 2u);

  // With no road at all, the picker.
  AtelierFileDialogs& plain = *ui_root->add_child(
      std::make_unique<AtelierFileDialogs>(std::vector<std::unique_ptr<FileChooserRoad>>{}));
  plain.open(request(false), answer);
  EXPECT_EQ(plain.road_in_use(), "picker");
  // The answer arrives inside cancel(), with no frame needed.
  plain.picker()->cancel();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_FALSE(got[2]);
}

TEST(DesktopChoosers, ProgramsGetAnArgumentVectorAndPortalAddressesBecomePaths) {
  FileDialogRequest save = request(true);
  save.title = "Exportar; rm -rf ~ $(x)";  // only ever one argument
  CommandFileChooser zenity(CommandFileChooser::Program::ZENITY);
  // The title stays one element with its semicolon and $(x) intact. The filter "*.json ; Mapa
  // Velmor" is turned round to put the label first, as zenity wants it.
  EXPECT_EQ(
      zenity.arguments(save, "/home/ana"),
      (std::vector<std::string>{"zenity", "--file-selection", "--title=Exportar; rm -rf ~ $(x)",
                                "--save", "--confirm-overwrite", "--filename=/home/ana/porto.json",
                                "--file-filter=Mapa Velmor | *.json"}));
  CommandFileChooser kdialog(CommandFileChooser::Program::KDIALOG);
  // Opening passes the bare folder, without porto.json, and kdialog takes the pattern before the
  // label.
  EXPECT_EQ(kdialog.arguments(request(false), "/home/ana"),
            (std::vector<std::string>{"kdialog", "--title", "Exportar mapa Velmor",
                                      "--getopenfilename", "/home/ana", "*.json|Mapa Velmor"}));
  // Patterns stand before the semicolon, separated by commas, and lose their surrounding blanks.
  EXPECT_EQ(split_file_filter("*.json, *.txt ; Textos").first,
            (std::vector<std::string>{"*.json", "*.txt"}));
  // Escapes are decoded byte by byte: %20 is a space, and %C3%B3 are the two UTF-8 bytes of one
  // accented letter.
  EXPECT_EQ(PortalFileChooser::path_of_uri("file:///home/ana/Meus%20mapas/p%C3%B3.json"),
            "/home/ana/Meus mapas/p\u00f3.json");
  EXPECT_EQ(PortalFileChooser::path_of_uri("file://localhost/tmp/a.json"), "/tmp/a.json");
  EXPECT_EQ(PortalFileChooser::path_of_uri("https://x/a.json"), "");
  // %00 would decode to a zero byte, which ends a C path early, so the whole address gives an
  // empty path.
  EXPECT_EQ(PortalFileChooser::path_of_uri("file:///a%00b"), "");
  EXPECT_EQ(CommandFileChooser::find_on_path("no-such-program-velmor"), "");
}

}  // namespace
}  // namespace velmor::testing
