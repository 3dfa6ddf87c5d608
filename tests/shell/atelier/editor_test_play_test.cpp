/*
 * Runs the editor's controller through test drives, the access check and the copying of templates,
 * with RecordingEditor playing the rest of the game. A test sets rights or templates on that host,
 * calls the controller, then reads back the status message, the working map, the recorded board
 * levels and previews, and the session handed over. A drive takes the form passed in as the new
 * working map and, once a route is found, starts its session on a separate playable level.
 */
#include <gtest/gtest.h>

#include "shell/atelier/editor_test_support.h"

namespace velmor::testing {
namespace {

TEST(EditorTestPlay, ADriveNeedsAConnectedRoad) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.open();
  Json cut = editor.screen_map();
  // With the walls below, these close the cells above, left and right of (4, 2), so no road leaves
  // it.
  cut["walls"].push_back(cell(3, 2));
  cut["walls"].push_back(cell(4, 1));
  cut["walls"].push_back(cell(4, 3));
  editor.controller._play_editor_map(cut);
  EXPECT_EQ(editor.message(), "Não dá para testar: A e B precisam de uma estrada ligada.");
  // The refused form is still adopted: the three added walls are in the working map although no
  // drive began.
  EXPECT_EQ(editor.controller.editor_map()["walls"].size(), 8u);
  EXPECT_FALSE(editor.testing_custom_map());
  EXPECT_EQ(editor.session(), nullptr);
}

TEST(EditorTestPlay, TheDriveStartsOnAPlayTestCopy) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.open();
  Json form = editor.screen_map();
  // A stored route that no longer fits: the drive uses the route found; the working map keeps
  // the stored one until the next refresh.
  Json stale = Json::array({cell(4, 2), cell(4, 3)});
  form["route"] = stale;
  editor.controller._play_editor_map(form);
  const Json& level = editor.controller.editor_playable_map();
  // The playable copy gets its own id, "custom_" in front of the working map's "mapa_novo".
  EXPECT_EQ(level["id"], "custom_mapa_novo");
  // Seven cells come from the fresh search; the stored route above has only two.
  EXPECT_EQ(level["route"].size(), 7u);
  EXPECT_EQ(editor.controller.editor_map()["route"], stale);
  EXPECT_TRUE(editor.testing_custom_map());
  EXPECT_EQ(editor.current_level_index, -1);
  EXPECT_EQ(editor.board_levels.back(), level);
  EXPECT_FALSE(editor.suggested_route);
  ASSERT_NE(editor.session(), nullptr);
  EXPECT_EQ(editor.session()->phase(), SessionPhase::PLANNING);
  EXPECT_EQ(editor.games.back(), editor.session());
  EXPECT_EQ(editor.session()->level()["id"], "custom_mapa_novo");

  // Opening the editor again ends the drive.
  editor.controller._open_map_editor();
  EXPECT_FALSE(editor.testing_custom_map());
  EXPECT_EQ(editor.session(), nullptr);
}

TEST(EditorTestPlay, TipsAreShownFirstExceptOnARestart) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.tips_intro = true;
  editor.open();
  // With an intro due, the call stops at the preview; the session is created only when planning
  // begins.
  editor.controller._play_editor_map(editor.screen_map());
  EXPECT_EQ(editor.previews.size(), 1u);
  EXPECT_EQ(editor.session(), nullptr);
  editor.controller._begin_editor_planning();
  ASSERT_NE(editor.session(), nullptr);
  EXPECT_EQ(editor.session()->phase(), SessionPhase::PLANNING);

  // Passing false skips the preview even though tips_intro is still set, so the count stays at
  // one.
  editor.controller._play_editor_map(editor.controller.editor_map(), false);
  EXPECT_EQ(editor.previews.size(), 1u);
  EXPECT_EQ(editor.session()->phase(), SessionPhase::PLANNING);
}

TEST(EditorTestPlay, PlanningOutsideATestDriveDoesNothing) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.open();
  editor.controller._begin_editor_planning();
  EXPECT_EQ(editor.session(), nullptr);
}

TEST(EditorTestPlay, OpeningWithoutAtelierAccessShowsTheNoticeOnce) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.atelier = false;
  editor.controller._open_map_editor();
  // The host reports a notice as open once its name is recorded, so this second refusal must not
  // add another.
  editor.controller._open_map_editor();
  ASSERT_EQ(editor.notices.size(), 1u);
  EXPECT_EQ(editor.notices[0].first, "AtelierAccessDenied");
  EXPECT_EQ(editor.notices[0].second, "Bloqueado.");
  EXPECT_TRUE(editor.shown.empty());
}

TEST(EditorTestPlay, TemplatesAreCopiedAndDeveloperTemplatesNeedDeveloperTools) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  Json dev = starter_with_route();
  dev["id"] = "dev_modelo";
  dev["development_status"] = "DEV";
  Json campaign = starter_with_route();
  campaign["id"] = "cidade_1";
  campaign["name"] = "Rua";
  Json unknown_piece = campaign;
  unknown_piece["wall_styles"][0]["style"] = "city:nao/existe.glb";
  editor.templates = Json::array({dev, campaign, unknown_piece});
  editor.open();
  // Index 0 is refused because the template is marked DEV and developer is false; index 7 lies
  // past the three templates. Neither call changes the working map.
  editor.controller._use_level_template(0);
  editor.controller._use_level_template(7);
  EXPECT_EQ(editor.controller.editor_map()["id"], "mapa_novo");
  editor.controller._use_level_template(1);
  EXPECT_EQ(editor.controller.editor_map()["name"], "Cópia · Rua");
  EXPECT_EQ(editor.controller.editor_map()["id"], "copia_cidade_1");
  EXPECT_EQ(editor.message(), "Fase copiada para edição; o original fica preservado.");
  // A catalogue map naming a kit model the game does not have stays out of the editor.
  editor.controller._use_level_template(2);
  // The rejected template has the same id as the one copied before, so it is the message that
  // tells a refusal from a second copy.
  EXPECT_EQ(editor.controller.editor_map()["id"], "copia_cidade_1");
  EXPECT_EQ(editor.message(),
            "Este mapa usa uma peça que o jogo não conhece: city:nao/existe.glb.");
  editor.developer = true;
  editor.controller._use_level_template(0);
  EXPECT_EQ(editor.controller.editor_map()["id"], "copia_dev_modelo");
}

}  // namespace
}  // namespace velmor::testing
