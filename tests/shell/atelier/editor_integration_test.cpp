// The atelier from start to end on the real rules: a map is built from the starter map through
// the editor's operations, driven to a win on a real session, saved, loaded back, exported and
// imported again.

#include <gtest/gtest.h>

#include "shell/atelier/editor_test_support.h"

namespace velmor::testing {
namespace {

namespace fs = std::filesystem;

TEST(EditorIntegration, BuildDriveSaveLoadExportImport) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.controller._configure_editor_transfer();
  editor.open();

  // Build: a bigger board with stops A, B and the goal, a two-cell piece, items and a look.
  editor.controller._resize_editor_map(6, 6, editor.screen_map());
  editor.controller._edit_map_cell(5, 2, "start", editor.screen_map());
  editor.controller._edit_map_cell(0, 5, "goal", editor.screen_map());
  editor.controller._edit_map_cell(2, 5, "checkpoint", editor.screen_map());
  editor.controller._edit_map_cell(4, 4, "farm_01", editor.screen_map());
  editor.controller._edit_map_cell(5, 3, "pickup:fuel", editor.screen_map());
  editor.controller._edit_map_cell(1, 5, "pickup:shield", editor.screen_map());
  editor.controller._edit_map_cell(3, 3, "road:worn", editor.screen_map());
  editor.controller._set_editor_environment("campo", editor.screen_map());
  Json form = editor.screen_map();
  form["name"] = "Estrada do Campo";
  form["seconds"] = 60;
  editor.controller._edit_map_cell(0, 0, "landmark:well", form);
  ASSERT_EQ(editor.message().rfind("Rota válida: ", 0), 0u) << editor.status();
  const Json route = editor.controller.editor_map()["route"];
  ASSERT_EQ(route.front(), cell(5, 2));
  ASSERT_EQ(route.back(), cell(0, 5));

  // Drive the route on the real session until the delivery.
  editor.controller._play_editor_map(editor.screen_map());
  ASSERT_NE(editor.session(), nullptr);
  VelmorSession& attempt = *editor.session();
  bool won = false;
  std::string reason;
  Connection finished = attempt.finished.connect([&](bool w, const std::string& r) {
    won = w;
    reason = r;
  });
  auto order = [&](size_t from, size_t to) {
    for (size_t i = from + 1; i <= to; ++i) {
      attempt.enqueue({route[i][0].get<int>() - route[i - 1][0].get<int>(),
                       route[i][1].get<int>() - route[i - 1][1].get<int>()});
    }
    ASSERT_TRUE(attempt.execute_order()) << attempt.feedback();
    for (int frame = 0; frame < 3000 && attempt.phase() == SessionPhase::DRIVING; ++frame) {
      attempt.tick(1.0 / 60.0);
    }
  };
  size_t b = 0;
  while (route[b] != cell(2, 5)) ++b;
  // The van stops at B and waits for the order of the last leg.
  order(0, b);
  ASSERT_EQ(attempt.phase(), SessionPhase::PLANNING) << attempt.feedback();
  EXPECT_EQ(attempt.reached_checkpoints().size(), 1u);
  order(b, route.size() - 1);
  EXPECT_EQ(attempt.phase(), SessionPhase::WON) << attempt.feedback();
  EXPECT_TRUE(won);
  EXPECT_EQ(reason, "Entrega concluída!");
  EXPECT_EQ(attempt.shield_charges(), 1);

  // Back in the editor: save, then load the file into a fresh editor.
  editor.controller._refresh_map_editor("Edição retomada.");
  editor.controller._save_editor_map(editor.screen_map());
  fs::path file = dir / "custom_maps" / "estrada_do_campo.json";
  Json saved = Json::parse(read_text(file));
  EXPECT_EQ(saved["id"], "estrada_do_campo");
  EXPECT_EQ(saved["biome"], "campo");
  EXPECT_EQ(saved["seconds"], 60);

  RecordingEditor reloaded(dir.path());
  reloaded.controller._configure_editor_transfer();
  reloaded.open();
  reloaded.controller._load_editor_map("estrada_do_campo");
  EXPECT_EQ(reloaded.controller.editor_map(), saved);

  // Export through the save dialog and import through the open dialog.
  reloaded.controller.editor_transfer().export_map(reloaded.screen_map());
  fs::path exported = dir / "transfer" / "estrada_do_campo.json";
  ASSERT_TRUE(reloaded.dialogs.choose(exported.string()));
  EXPECT_EQ(reloaded.message(), "Mapa exportado para estrada_do_campo.json.");
  reloaded.controller.editor_transfer().import_map();
  ASSERT_TRUE(reloaded.dialogs.choose(exported.string()));
  EXPECT_EQ(reloaded.message(),
            "Mapa estrada_do_campo.json importado. Use Salvar para guardar uma cópia neste "
            "dispositivo.");
  Json imported = reloaded.controller.editor_map();
  EXPECT_EQ(imported["development_status"], "DEV");
  imported.erase("development_status");
  EXPECT_EQ(imported, saved);
}

}  // namespace
}  // namespace velmor::testing
