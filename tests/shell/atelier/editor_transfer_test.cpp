/*
 * Exercises moving maps in and out of the editor as JSON, through native file dialogs or through a
 * web page's download and file chooser. Import text is checked for size, format and a drivable
 * route before the controller adopts it; export makes its checks before any dialog opens. Results
 * arrive through two signals, feedback for sentences shown to the player and map_imported for an
 * accepted map. Each operation raises a generation number, and an answer belonging to an earlier
 * one is dropped.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/fake_page_bridge.h"
#include "shell/atelier/editor_test_support.h"

namespace velmor::testing {
namespace {

using ::testing::ElementsAre;

namespace fs = std::filesystem;

// An editor showing its screen, with the transfer wired as the UI wiring does it.
struct TransferFixture {
  // Must stay declared before editor, whose initializer reads its path; members are built in
  // declaration order.
  TempDir dir;
  RecordingEditor editor{dir.path()};
  std::vector<std::string> feedback;
  std::vector<std::pair<Json, std::string>> imported;

  TransferFixture() {
    editor.controller._configure_editor_transfer();
    // The callbacks capture this, so a fixture has to stay where it was built and must not be
    // copied or moved.
    editor.controller.editor_transfer().feedback.connect_forever(
        [this](const std::string& text) { feedback.push_back(text); });
    editor.controller.editor_transfer().map_imported.connect_forever(
        [this](const Json& map, const std::string& name) { imported.emplace_back(map, name); });
    editor.open();
  }
  bool accept(const std::string& text) {
    // The file name given here reappears in the editor's message after a successful import.
    return editor.controller.editor_transfer().accept_json(text, "mapa.json");
  }
};

// Pads the map's text with trailing spaces, which JSON allows, so that only its size changes.
// bytes must be at least the length of the dumped map; with less, the unsigned subtraction wraps
// round to a huge count.
std::string padded(const Json& map, size_t bytes) {
  std::string text = map.dump();
  text.append(bytes - text.size(), ' ');
  return text;
}

TEST(EditorTransfer, AcceptJsonCases) {
  const std::string INVALID =
      "JSON inválido: verifique os limites do mapa, início, destino e obstáculos.";
  const std::string VERSION = "A versão deste mapa não é compatível com o Velmor atual.";
  Json map = starter_with_route();
  // Works on a copy, so each case differs from the valid starter map in one key only.
  auto with = [&](const char* key, Json value) {
    Json copy = map;
    copy[key] = value;
    return copy.dump();
  };
  Json no_version = map;
  no_version.erase("schema_version");
  Json cut = map;
  // Replaces the starter's walls with just the three around (4, 2), which leaves the board well
  // formed but without a route.
  cut["walls"] = Json::array({cell(3, 2), cell(4, 1), cell(4, 3)});
  Json dry = map;
  // Here the road is connected, but one unit of fuel cannot cover it. The 6 in the expected
  // message matches the steps of the seven-cell route.
  dry["initial_fuel"] = 1;
  struct Case {
    const char* name;
    std::string text;
    std::string refusal;  // "" when accepted
  };
  // The limit is inclusive: 512 * 1024 = 524288 bytes pass and 524289 do not. A version may be
  // missing or written as 1.0, but the text "1" is refused. For rows, 15 is accepted while 16, 2
  // and the fraction 7.5 are not.
  std::vector<Case> cases = {
      {"exactly the limit", padded(map, 524288), ""},
      {"one byte more", padded(map, 524289), "O arquivo excede o limite de 512 KB para mapas."},
      {"not JSON", "{\"rows\":", INVALID},
      {"version 1.0", with("schema_version", 1.0), ""},
      {"no version", no_version.dump(), ""},
      {"version 2", with("schema_version", 2), VERSION},
      {"version as text", with("schema_version", "1"), VERSION},
      {"rows 15", with("rows", 15), ""},
      {"rows 16", with("rows", 16), INVALID},
      {"rows 2", with("rows", 2), INVALID},
      {"rows 7.5", with("rows", 7.5), INVALID},
      {"an array", "[1, 2]", INVALID},
      {"a bare number", "7", INVALID},
      {"a checkpoint on the goal", with("checkpoints", Json::array({cell(0, 2)})), INVALID},
      {"no route", cut.dump(), "Mapa inválido: não existe uma rota ligada entre A e o destino."},
      {"not enough fuel", dry.dump(), "INVALID 6 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case keeps the feedback and import lists from carrying over.
    TransferFixture f;
    bool accepted = f.accept(c.text);
    EXPECT_EQ(accepted, c.refusal.empty());
    if (c.refusal.empty()) {
      ASSERT_EQ(f.imported.size(), 1u);
      EXPECT_EQ(f.editor.message(),
                "Mapa mapa.json importado. Use Salvar para guardar uma cópia neste dispositivo.");
    } else {
      // A refusal is told twice, once through the signal and once as the editor's status message,
      // and map_imported stays silent.
      EXPECT_THAT(f.feedback, ElementsAre(c.refusal));
      EXPECT_TRUE(f.imported.empty());
      EXPECT_EQ(f.editor.message(), c.refusal);
    }
  }
}

TEST(EditorTransfer, AnImportedMapIsADevelopmentMapWithoutItsDraftStamp) {
  TransferFixture f;
  Json map = starter_with_route();
  map["development_status"] = "campaign";
  map["campaign_draft"] = Json{{"target", "x"}, {"revision", 3}, {"owner", "o"}};
  map["route"] = Json::array();
  map["rows"] = 5.0;
  // Makes one edit first so that there is something to undo; the import must then clear that
  // history.
  f.editor.controller._edit_map_cell(4, 0, "landmark:well", f.editor.screen_map());
  ASSERT_TRUE(f.editor.can_undo);
  ASSERT_TRUE(f.accept(map.dump()));
  const Json& adopted = f.editor.controller.editor_map();
  EXPECT_EQ(adopted["development_status"], "DEV");
  EXPECT_FALSE(adopted.contains("campaign_draft"));
  EXPECT_EQ(adopted["rows"], 5);
  // The file carried an empty route, so these seven cells were found during the import.
  EXPECT_EQ(adopted["route"].size(), 7u);
  EXPECT_FALSE(f.editor.can_undo);
}

TEST(EditorTransfer, NothingIsAcceptedWhileTheEditorIsNotShowing) {
  TransferFixture f;
  f.editor.screen = "home";
  // The map itself is valid, so the refusal comes from the screen alone, and it gives the player
  // no message.
  EXPECT_FALSE(f.accept(starter_with_route().dump()));
  EXPECT_TRUE(f.feedback.empty());
}

TEST(EditorTransfer, ExportWritesWhatImportReadsBack) {
  TransferFixture f;
  f.editor.controller.editor_transfer().export_map(f.editor.screen_map());
  // Export only opens the dialog; nothing is written until a path is chosen below.
  const auto* dialog = f.editor.dialogs.current();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->request.mode, FileDialogRequest::Mode::SAVE_FILE);
  EXPECT_EQ(dialog->request.title, "Exportar mapa Velmor");
  EXPECT_THAT(dialog->request.filters, ElementsAre("*.json ; Mapa Velmor"));
  EXPECT_EQ(dialog->request.proposed_name, "mapa_novo.json");
  EXPECT_DOUBLE_EQ(dialog->request.window_fraction, 0.72);

  fs::path target = f.dir / "fora" / "mapa_novo.json";
  ASSERT_TRUE(f.editor.dialogs.choose(target.string()));
  EXPECT_THAT(f.feedback, ElementsAre("Mapa exportado para mapa_novo.json."));
  EXPECT_FALSE(f.editor.controller.editor_transfer().pending());
  Json written = Json::parse(read_text(target));
  EXPECT_EQ(written["schema_version"], 1);
  EXPECT_EQ(written["route"].size(), 7u);

  f.editor.controller.editor_transfer().import_map();
  ASSERT_TRUE(f.editor.dialogs.choose(target.string()));
  ASSERT_EQ(f.imported.size(), 1u);
  EXPECT_EQ(f.imported[0].second, "mapa_novo.json");
  Json back = f.imported[0].first;
  // Import stamps a development_status that the exported file does not have. With that key
  // removed, the round trip must give back the same map.
  back.erase("development_status");
  EXPECT_EQ(back, written);
}

TEST(EditorTransfer, ExportRefusals) {
  Json cut = starter_with_route();
  cut["walls"] = Json::array({cell(3, 2), cell(4, 1), cell(4, 3)});
  Json dry = starter_with_route();
  dry["initial_fuel"] = 1;
  Json huge = starter_with_route();
  // The text alone is 600000 bytes, above the limit of 524288.
  huge["intro"] = std::string(600000, 'x');
  Json off_board_traffic = starter_with_route();
  off_board_traffic["traffic"] = Json::array({Json::array({cell(0, 0), cell(9, 9)})});
  Json bad_piece = starter_with_route();
  bad_piece["wall_styles"][0]["style"] = "city:segredo.glb";
  struct Case {
    const char* name;
    Json map;
    std::string message;
  };
  // Each map breaks one rule of an otherwise valid starter. In the last two messages the export
  // sentence is followed by the reason an import would refuse the file, so a map that could not be
  // read back is never offered for saving.
  std::vector<Case> cases = {
      {"no route", cut, "Exportação cancelada: A e o destino precisam de um caminho ligado."},
      {"not enough fuel", dry, "EXPORT 6 4"},
      {"too large", huge, "O arquivo excede o limite de 512 KB para mapas."},
      {"traffic off the board", off_board_traffic,
       "Exportação cancelada: este arquivo não poderia ser importado. Cada veículo do trânsito "
       "precisa de pelo menos duas casas dentro do mapa."},
      {"a piece the kit does not have", bad_piece,
       "Exportação cancelada: este arquivo não poderia ser importado. Este mapa usa uma peça que o "
       "jogo não conhece: city:segredo.glb."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransferFixture f;
    f.editor.controller.editor_transfer().export_map(c.map);
    EXPECT_THAT(f.feedback, ElementsAre(c.message));
    // The refusal comes before the player is asked for a path, so no dialog was ever opened.
    EXPECT_TRUE(f.editor.dialogs.opened().empty());
  }
}

TEST(EditorTransfer, DialogsAnswerOnlyWhileTheirGenerationIsCurrent) {
  TransferFixture f;
  EditorTransfer& transfer = f.editor.controller.editor_transfer();
  fs::path file = f.dir / "entrada.json";
  // The file holds a valid map, so if a late answer were let through it would show up in imported.
  write_text(file, starter_with_route().dump());

  // A new export closes the open import dialog, and that dialog's late answer is dropped.
  transfer.import_map();
  // The handle is kept now because current() will refer to the export dialog once that one opens.
  auto import_dialog = f.editor.dialogs.current()->handle;
  int64_t generation = transfer.generation();
  transfer.export_map(f.editor.screen_map());
  EXPECT_GT(transfer.generation(), generation);
  // Only the export dialog is left open; the import dialog was closed when the export began.
  EXPECT_EQ(f.editor.dialogs.open_count(), 1u);
  f.editor.dialogs.answer_late(import_dialog, file.string());
  EXPECT_TRUE(f.imported.empty());

  // Cancelling a dialog finishes quietly.
  f.editor.dialogs.cancel();
  EXPECT_TRUE(f.feedback.empty());
  EXPECT_FALSE(transfer.pending());

  // A file chosen after the editor closed does nothing.
  transfer.import_map();
  auto late = f.editor.dialogs.current()->handle;
  // Closing the editor ends the pending import as well, so the answer that follows is dropped
  // without feedback.
  f.editor.controller._close_map_editor();
  f.editor.dialogs.answer_late(late, file.string());
  EXPECT_TRUE(f.imported.empty());
  EXPECT_TRUE(f.feedback.empty());
}

TEST(EditorTransfer, ImportReadFailures) {
  TransferFixture f;
  fs::path big = f.dir / "grande.json";
  // One byte over the limit. The refusal ends that import, and the next one can start straight
  // away.
  write_text(big, padded(starter_with_route(), 524289));
  f.editor.controller.editor_transfer().import_map();
  f.editor.dialogs.choose(big.string());
  f.editor.controller.editor_transfer().import_map();
  // This file is never created, so choosing it produces the read error rather than a JSON one.
  f.editor.dialogs.choose((f.dir / "sumiu.json").string());
  EXPECT_THAT(f.feedback, ElementsAre("O arquivo excede o limite de 512 KB para mapas.",
                                      "Não foi possível ler o arquivo escolhido."));
}

TEST(EditorTransfer, PlatformsWithoutDialogsSaySo) {
  TransferFixture f;
  f.editor.dialogs.set_available(false);
  f.editor.controller.editor_transfer().import_map();
  EXPECT_THAT(f.feedback,
              ElementsAre("Este aparelho não oferece uma janela para escolher arquivos."));
  EXPECT_FALSE(NoFileDialogs().available());
}

TEST(EditorTransfer, AFailedExportWriteIsReported) {
  TransferFixture f;
  fs::path target = f.dir / "pasta";
  // A directory already sits at the chosen path, so the file cannot be written there; the
  // directory must survive the attempt.
  fs::create_directories(target);
  f.editor.controller.editor_transfer().export_map(f.editor.screen_map());
  f.editor.dialogs.choose(target.string());
  EXPECT_THAT(f.feedback, ElementsAre("Não foi possível gravar o arquivo escolhido."));
  EXPECT_TRUE(fs::is_directory(target));
}

// In a web page the file goes to the browser as a download and comes from the page's chooser.
TEST(EditorTransfer, AWebPageDownloadsAndPicksThroughThePage) {
  TransferFixture f;
  FakePageBridge page;
  EditorTransfer& transfer = f.editor.controller.editor_transfer();
  // From here on the transfer uses the page instead of the file dialogs, which is why none is open
  // after the export.
  transfer.use_page(&page);

  transfer.export_map(f.editor.screen_map());
  EXPECT_EQ(f.editor.dialogs.open_count(), 0u);
  ASSERT_EQ(page.downloads.size(), 1u);
  EXPECT_EQ(page.downloads[0].name, "mapa_novo.json");
  EXPECT_EQ(page.downloads[0].type, "application/json");
  const std::string written(page.downloads[0].bytes.begin(), page.downloads[0].bytes.end());
  EXPECT_EQ(Json::parse(written)["schema_version"], 1);
  EXPECT_THAT(f.feedback, ElementsAre("Download solicitado: mapa_novo.json."));
  // A download expects no answer, so the operation is over as soon as it has been requested.
  EXPECT_FALSE(transfer.pending());

  using Outcome = PageBridge::PickedFile::Outcome;
  // Returns nothing because ASSERT_NE leaves the function with a plain return; on failure it ends
  // only this lambda, not the whole test.
  auto answer = [&](PageBridge::PickHandle handle, Outcome outcome, std::string text) {
    auto it = page.picks.find(handle);
    ASSERT_NE(it, page.picks.end());
    // The reply is copied and its entry erased before the call, so the callback survives the erase
    // and finds the pick already gone.
    auto reply = it->second;
    page.picks.erase(it);
    reply({outcome, "mapa_novo.json", std::move(text)});
  };
  transfer.import_map();
  ASSERT_EQ(page.picks.size(), 1u);
  EXPECT_TRUE(transfer.pending());
  answer(page.picks.begin()->first, Outcome::CHOSEN, written);
  ASSERT_EQ(f.imported.size(), 1u);
  EXPECT_FALSE(transfer.pending());

  // Refusals, each one sentence; a cancelled chooser says nothing.
  f.feedback.clear();
  // Three outcomes give only two sentences, since CANCELLED adds nothing to feedback.
  for (Outcome outcome : {Outcome::TOO_LARGE, Outcome::UNREADABLE, Outcome::CANCELLED}) {
    transfer.import_map();
    answer(page.picks.begin()->first, outcome, "");
  }
  EXPECT_THAT(f.feedback, ElementsAre("O arquivo excede o limite de 512 KB para mapas.",
                                      "Não foi possível ler o arquivo escolhido."));

  // A new operation drops the pick under way, whose late answer is then ignored.
  transfer.import_map();
  // Copied out because the export removes the entry from page.picks, and the test still has to
  // call the reply afterwards.
  auto late = page.picks.begin()->second;
  transfer.export_map(f.editor.screen_map());
  EXPECT_TRUE(page.picks.empty());
  late({Outcome::CHOSEN, "x.json", written});
  // The late reply carries a valid map, yet the count stays at the one import made earlier in this
  // test.
  EXPECT_EQ(f.imported.size(), 1u);
}

}  // namespace
}  // namespace velmor::testing
