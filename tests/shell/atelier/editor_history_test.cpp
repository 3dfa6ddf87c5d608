/*
 * Checks the undo and redo history of the map editor, mostly through controller operations on a
 * RecordingEditor and once on EditorHistory directly. Edits that change the map are recorded, and
 * _restore_editor_change steps back when its first argument is false and forward when it is true.
 * The tests cover the limit of 40 steps, the form values that survive a step, and the actions that
 * clear redo or the whole history.
 */
#include <gtest/gtest.h>

#include "shell/atelier/editor_test_support.h"

namespace velmor::testing {
namespace {

// The history does not count a change of route as an edit, so maps are compared without it.
Json without_route(Json map) {
  map.erase("route");
  return map;
}

// One edit that always changes the map: the landmark on [4,0] flips between two kinds.
void edit(RecordingEditor& editor, int n) {
  // Odd n places the well and even n the crop. Callers alternate them, because placing the same
  // kind twice would leave the map unchanged.
  editor.controller._edit_map_cell(4, 0, n % 2 ? "landmark:well" : "landmark:crop",
                                   editor.screen_map());
}

TEST(EditorHistory, FortyUndosBringBackTheMapAfterTheFirstEdit) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.open();
  edit(editor, 1);
  Json after_first = editor.controller.editor_map();
  // Makes 41 edits in total. The history keeps 40 steps, so the oldest one, back to the untouched
  // map, is lost and 40 undos end at the map after the first edit.
  for (int n = 2; n <= 41; ++n) edit(editor, n);
  EXPECT_EQ(editor.controller.editor_history().undo_size(), 40u);
  for (int n = 0; n < 40; ++n) editor.controller._restore_editor_change(false, editor.screen_map());
  EXPECT_EQ(without_route(editor.controller.editor_map()), without_route(after_first));
  EXPECT_EQ(editor.message(), "Edição desfeita.");
  EXPECT_FALSE(editor.can_undo);
  EXPECT_TRUE(editor.can_redo);
  size_t refreshes = editor.shown.size();
  // With nothing left to undo the call does nothing: no refresh, and the redo steps remain.
  editor.controller._restore_editor_change(false, editor.screen_map());
  EXPECT_EQ(editor.shown.size(), refreshes);
  EXPECT_EQ(editor.controller.editor_history().redo_size(), 40u);
}

TEST(EditorHistory, UndoAndRedoKeepTheFormFieldsTheScreenHas) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.open();
  edit(editor, 1);
  Json form = editor.screen_map();
  // These values exist only in the form passed to the undo, not in a recorded step. The undo must
  // take the landmark from the history and these fields from the form.
  form["name"] = "Praça nova";
  form["seconds"] = 45;
  form["initial_fuel"] = 7;
  editor.controller._restore_editor_change(false, form);
  EXPECT_EQ(editor.controller.editor_map()["name"], "Praça nova");
  EXPECT_EQ(editor.controller.editor_map()["seconds"], 45);
  EXPECT_EQ(editor.controller.editor_map()["initial_fuel"], 7);
  EXPECT_FALSE(editor.controller.editor_map()["landmarks"].back()["asset"] == "well");

  form = editor.screen_map();
  form["name"] = "Outro nome";
  editor.controller._restore_editor_change(true, form);
  EXPECT_EQ(editor.controller.editor_map()["landmarks"].back()["asset"], "well");
  EXPECT_EQ(editor.controller.editor_map()["name"], "Outro nome");
  EXPECT_EQ(editor.message(), "Edição refeita.");
}

TEST(EditorHistory, RedoIsClearedByANewEditButNotByARefusedOne) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.open();
  edit(editor, 1);
  edit(editor, 2);
  editor.controller._restore_editor_change(false, editor.screen_map());
  ASSERT_TRUE(editor.can_redo);
  editor.controller._edit_map_cell(4, 2, "pickup:shield",
                                   editor.screen_map());  // refused: the start
  EXPECT_EQ(editor.message(), "Coloque os itens fora das casas A, B e C.");
  EXPECT_TRUE(editor.can_redo);
  // The undo left the well in place, so the crop is a real change; it is recorded and drops the
  // redo step.
  edit(editor, 2);
  EXPECT_FALSE(editor.can_redo);
  EXPECT_EQ(editor.controller.editor_history().redo_size(), 0u);
}

TEST(EditorHistory, AChangeOfTheStoredRouteAloneRecordsNothing) {
  EditorHistory history;
  Json before = Json{{"rows", 5}, {"route", Json::array({cell(0, 0)})}};
  Json after = Json{{"rows", 5}, {"route", Json::array({cell(0, 0), cell(0, 1)})}};
  EXPECT_FALSE(history.record(before, after));
  EXPECT_FALSE(history.can_undo());
  // The row count differs here, so the step is recorded.
  EXPECT_TRUE(history.record(before, Json{{"rows", 6}}));
}

TEST(EditorHistory, OtherMapsClearTheHistory) {
  TempDir dir;
  RecordingEditor editor(dir.path());
  editor.templates = Json::array({starter_with_route()});
  editor.open();
  edit(editor, 1);
  editor.controller._duplicate_editor_map(editor.screen_map());
  EXPECT_FALSE(editor.can_undo);
  // Each action is preceded by a new edit, so there is a step for it to clear.
  edit(editor, 2);
  editor.controller._use_level_template(0);
  EXPECT_FALSE(editor.controller.editor_history().can_undo());
  edit(editor, 3);
  editor.controller._open_map_editor();
  EXPECT_FALSE(editor.controller.editor_history().can_undo());
}

}  // namespace
}  // namespace velmor::testing
