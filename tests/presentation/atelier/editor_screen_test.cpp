// The atelier's editor screen as the game UI builds it: the palette, the grid and its in-place
// refresh, the form and its payload, the pickers, undo and redo, and the rebuild after a change
// of layout class.
#include <gtest/gtest.h>

#include "engine/ui/grid_container.h"
#include "engine/ui/line_edit.h"
#include "presentation/atelier/editor_picker.h"
#include "presentation/atelier/editor_spin_field.h"
#include "presentation/atelier/game_ui_editor.h"
#include "presentation/ui/game_ui_fixture.h"

namespace velmor::testing {
namespace {

// Drives the editor screen through the real game UI: each test shows a map as JSON, works the
// controls by name, and reads the result from the editor's getters, from captions, or from
// requests emitted as signals. The fixture records cell and history requests for its whole life,
// while load, template, save and environment requests are recorded only by the test that needs
// them. No controller answers a request, so a test plays that part itself by calling show with a
// new map or by reporting new undo availability. Handlers run against recorded vectors, so an
// empty vector proves that nothing was sent.
Json cell(int r, int c) { return Json::array({r, c}); }

// Start sits in the bottom left corner and goal in the top left, so both depend on the size: with
// 5 rows the start is cell (4, 0), and with 15 it is (14, 0). The lists are present but empty,
// which leaves a test free to fill in just the one it is about.
Json map_of(int rows, int cols) {
  return {{"name", "Porto"},
          {"rows", rows},
          {"cols", cols},
          {"theme", "village"},
          {"start", cell(rows - 1, 0)},
          {"goal", cell(0, 0)},
          {"checkpoints", Json::array()},
          {"route", Json::array()},
          {"walls", Json::array()},
          {"initial_fuel", 5},
          {"fuel_value", 1},
          {"seconds", 90}};
}

// Starts each test on a 1280 by 800 window, which gives the desktop layout. The editor itself is
// not open until a test calls show, so a phone test can change the window first and have the
// screen built for it directly.
class EditorScreen : public GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    make_ui();
    layout_at({1280, 800});
    connections.push_back(ui->editor_cell_requested.connect(
        [this](int r, int c, const std::string& tool, const Json& map) {
          cells.push_back({r, c, tool, map});
        }));
    // Only the direction is kept: true is a redo, false an undo. The map that comes with the
    // request is ignored.
    connections.push_back(ui->editor_history_requested.connect(
        [this](bool redo, const Json&) { history.push_back(redo); }));
  }
  GameUiEditor& editor() { return ui->editor(); }
  // Serves both to open the screen and to refresh it while it is open, as the controller does
  // after a change. The frame lets the UI settle before the test looks at it.
  void show(const Json& map, std::vector<std::string> saved = {}, const std::string& message = "") {
    ui->show_map_editor(map, saved, message);
    frame();
  }
  EditorPicker* picker(const std::string& name) { return find<EditorPicker>(name); }
  // Emits the menu's signal directly, without opening the menu or clicking an item. The picker
  // must exist on the current screen, since the pointer is not checked.
  void choose(const std::string& name, int index) { picker(name)->menu()->item_chosen.emit(index); }

  struct CellRequest {
    int row, col;
    std::string tool;
    Json map;
  };
  std::vector<CellRequest> cells;
  std::vector<bool> history;
  std::vector<Connection> connections;
};

TEST_F(EditorScreen, TheAtelierOpensOnPavimentoAndCategoriesMoveTheActiveTool) {
  show(map_of(5, 5));
  EXPECT_EQ(ui->screen, "editor");
  EXPECT_EQ(editor().active_editor_tool_id(), "road");
  EXPECT_EQ(editor().catalog_category(), "Pavimento");
  EXPECT_EQ(editor().editor_palette_tool_ids().size(), 5u);
  EXPECT_EQ(picker("EditorCategoryPicker")->selected(), 0);
  EXPECT_EQ(shown("EditorToolPreviewLabel"), "Estrada");
  EXPECT_EQ(find<ui::GridContainer>("EditorPieceCatalog")->columns(), 3);

  // The category's first piece becomes the active tool at once, with no tile pressed.
  choose("EditorCategoryPicker", 2);
  EXPECT_EQ(editor().active_editor_tool_id(),
            "city:09_Complementos_Cidade_P0/Props/prop_city_bicicletario.glb");
  EXPECT_EQ(editor().editor_palette_tool_ids().size(), 36u);
  choose("EditorCategoryPicker", 0);
  EXPECT_EQ(editor().active_editor_tool_id(), "road");  // the first, not the one used before

  // A tile press selects without telling the controller.
  auto* tile =
      editor().editor_palette_tool_ids()[1] == "road:crosswalk"
          ? dynamic_cast<ui::Button*>(find<ui::GridContainer>("EditorPieceCatalog")->child(1))
          : nullptr;
  // The tile is taken by position, so it counts only if the second id is the crosswalk; this ties
  // the order of the ids to the order of the catalog's children. If either differs, the test stops
  // here instead of clicking a null tile.
  ASSERT_NE(tile, nullptr);
  click(*tile);
  frame();
  EXPECT_EQ(editor().active_editor_tool_id(), "road:crosswalk");
  EXPECT_TRUE(tile->button_pressed());
  EXPECT_TRUE(cells.empty());

  // A search that matches nothing leaves the tool alone and says so; with a query in force a
  // new category still makes its first piece the active tool.
  editor()._set_catalog_search_open(true);
  // Typed into the field rather than passed to the editor, so the path from the field to the
  // filter is covered too.
  find<ui::LineEdit>("EditorCatalogSearch")->insert_text("xyz");
  frame();
  EXPECT_TRUE(editor().editor_palette_tool_ids().empty());
  EXPECT_TRUE(find<ui::Label>("EditorCatalogSearchEmpty")->is_visible());
  EXPECT_EQ(editor().active_editor_tool_id(), "road:crosswalk");
  choose("EditorCategoryPicker", 4);
  EXPECT_EQ(editor().active_editor_tool_id(), "pickup:fuel");
  // The query still hides every tile of the new category, so the active tool here is a piece the
  // palette does not show.
  EXPECT_TRUE(editor().editor_palette_tool_ids().empty());

  // Grid to list and back.
  editor()._set_catalog_search_open(false);
  EXPECT_FALSE(find<ui::Label>("EditorCatalogSearchEmpty")->is_visible());
  click(*find<ui::Button>("EditorCatalogList"));
  frame();
  EXPECT_FALSE(editor().catalog_grid_mode());
  EXPECT_EQ(find<ui::GridContainer>("EditorPieceCatalog")->columns(), 1);
  // With the search closed the same category lists all its pieces again, and changing to the list
  // alters the columns but not the filter.
  EXPECT_EQ(editor().editor_palette_tool_ids().size(), 11u);
  editor()._set_catalog_view(true);
  EXPECT_EQ(find<ui::GridContainer>("EditorPieceCatalog")->columns(), 3);
}

TEST_F(EditorScreen, TheGridRefreshesInPlaceAndRebuildsOnlyForANewSize) {
  show(map_of(5, 5));
  ASSERT_EQ(editor().editor_grid_buttons().size(), 25u);
  EXPECT_EQ(editor().grid_cells_created(), 25);
  // A search from position 0 that returns 0 is a prefix test, so the rest of the tooltip may
  // change freely.
  EXPECT_EQ(editor().editor_grid_buttons()[0]->tooltip_text().rfind("A1", 0), 0u);
  // Buttons run row by row, so index 20 on five columns is row 4, column 0: the start cell of this
  // map.
  EXPECT_EQ(editor().editor_grid_buttons()[20]->text(), "A");

  // A press sends the tool active at that moment.
  choose("EditorCategoryPicker", 5);
  // Index 7 is 1 * 5 + 2, hence row 1, column 2 in the request below.
  click(*editor().editor_grid_buttons()[7]);
  frame();
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].row, 1);
  EXPECT_EQ(cells[0].col, 2);
  EXPECT_EQ(cells[0].tool, "start");
  EXPECT_EQ(cells[0].map["name"], "Porto");

  Json painted = map_of(5, 5);
  painted["walls"] = Json::array({cell(1, 2)});
  // The pointer is kept to prove that the very same button survives the refresh, not just an equal
  // one in its place.
  ui::Button* before = editor().editor_grid_buttons()[7];
  const int restyled = editor().grid_cells_restyled();
  show(painted, {}, "Feito.");
  EXPECT_EQ(editor().grid_cells_created(), 25);  // none made
  // Both counters run on over the screen's life, so the test compares with the earlier value. The
  // rise of 25 shows that a refresh restyles the whole board, even though one cell changed.
  EXPECT_EQ(editor().grid_cells_restyled(), restyled + 25);
  EXPECT_EQ(editor().editor_grid_buttons()[7], before);
  EXPECT_EQ(before->text(), "\u2302");
  EXPECT_EQ(shown("EditorStatusText"), "Feito.");
  show(painted, {}, "");  // an empty message keeps the status
  EXPECT_EQ(shown("EditorStatusText"), "Feito.");

  show(map_of(6, 5));
  EXPECT_EQ(editor().editor_grid_buttons().size(), 30u);
  // A new size makes the whole grid afresh instead of adding the missing row: 25 from before plus
  // 30 gives 55.
  EXPECT_EQ(editor().grid_cells_created(), 55);
  show(map_of(15, 15));
  // The last of 225 cells is row 14, column 14, named by the fifteenth letter and the row counted
  // from one.
  EXPECT_EQ(editor().editor_grid_buttons().back()->tooltip_text().rfind("O15", 0), 0u);
}

TEST_F(EditorScreen, PickersHistoryAndTheFormBehaveAsThePlayerExpects) {
  std::vector<std::string> loads;
  std::vector<int> templates;
  connections.push_back(
      ui->editor_load_requested.connect([&](const std::string& name) { loads.push_back(name); }));
  connections.push_back(
      ui->editor_template_requested.connect([&](int index) { templates.push_back(index); }));
  show(map_of(5, 5));
  editor()._select_editor_section(GameUiEditor::TAB_MAPS);
  frame();
  EditorPicker* saved = picker("EditorSavedPicker");
  EXPECT_EQ(saved->item_text(0), "Nenhum mapa salvo");
  EXPECT_TRUE(saved->disabled());
  EXPECT_TRUE(find<ui::Button>("EditorOpenMap")->disabled());
  find<ui::Button>("EditorUseTemplate")->activate();  // no templates offered
  frame();
  EXPECT_TRUE(templates.empty());

  // The undo buttons follow what the controller reports; so does the shortcut's request.
  EXPECT_TRUE(find<ui::Button>("EditorUndo")->disabled());
  // Neither direction has been reported as available yet, so the request is dropped before it
  // reaches the signal.
  ui->request_editor_history(false);
  EXPECT_TRUE(history.empty());
  ui->set_editor_history_available(true, false);
  EXPECT_FALSE(find<ui::Button>("EditorUndo")->disabled());
  EXPECT_TRUE(find<ui::Button>("EditorRedo")->disabled());
  ui->request_editor_history(false);
  ui->request_editor_history(true);
  // Undo was available and redo was not, so two calls leave a single entry, the undo.
  EXPECT_EQ(history, std::vector<bool>{false});

  ui->set_editor_templates(Json::array(
      {Json{{"id", "t1"}, {"name", "Um"}}, Json{{"id", "t2"}, {"development_status", "DEV"}}}));
  // Leaving for the menu makes the next show a fresh opening, which returns to the first section;
  // the maps section is therefore selected again below.
  ui->show_menu();
  show(map_of(5, 5), {"alfa", "beta"});
  editor()._select_editor_section(GameUiEditor::TAB_MAPS);
  frame();
  EXPECT_EQ(shown("EditorHeading").empty(), false);
  find<ui::Button>("EditorOpenMap")->activate();
  find<ui::Button>("EditorUseTemplate")->activate();
  frame();
  EXPECT_EQ(loads, std::vector<std::string>{"alfa"});
  EXPECT_EQ(templates, std::vector<int>{0});
  EXPECT_EQ(picker("EditorTemplatePicker")->item_count(), 1);  // the DEV one is not offered
  choose("EditorSavedPicker", 1);
  // The list grows by one name while the screen is open, and the player's choice must outlast the
  // refill.
  show(map_of(5, 5), {"alfa", "beta", "gama"}, "Mapa salvo.");
  EXPECT_EQ(picker("EditorSavedPicker")->item_text(picker("EditorSavedPicker")->selected()),
            "beta");

  // The form's values go into every payload.
  std::vector<Json> saves;
  connections.push_back(
      ui->editor_save_requested.connect([&](const Json& m) { saves.push_back(m); }));
  find<ui::LineEdit>("EditorNameInput")->set_text("  Cais  ");
  find<EditorSpinField>("EditorFuelInput")->set_value(41);  // snaps to 40 litres
  find<EditorSpinField>("EditorSecondsInput")->set_value(5000);
  find<ui::Button>("EditorSave")->activate();
  frame();
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0]["name"], "Cais");
  // The field counts litres but the payload holds fuel units of four litres, so 41 snaps to 40 and
  // is sent as 10. Reading the field after saving still gives 40.
  EXPECT_EQ(saves[0]["initial_fuel"], 10);
  // The field's upper limit applies: 5000 is cut to 3600.
  EXPECT_EQ(saves[0]["seconds"], 3600);
  EXPECT_EQ(find<EditorSpinField>("EditorFuelInput")->value(), 40);

  // Choosing an environment sends the profile with the environment from before.
  std::vector<std::pair<std::string, Json>> environments;
  connections.push_back(
      ui->editor_environment_requested.connect([&](const std::string& p, const Json& m) {
        environments.push_back({p, m});
      }));
  choose("EditorThemePicker", 6);
  ASSERT_EQ(environments.size(), 1u);
  EXPECT_EQ(environments[0].first, "city_night");
  // The handler gets the new profile as a separate argument, and the map beside it still describes
  // the draft before the change.
  EXPECT_EQ(environments[0].second["theme"], "village");
}

TEST_F(EditorScreen, ALayoutClassChangeRebuildsKeepingWhatThePlayerDid) {
  show(map_of(5, 5), {}, "Estado antigo.");
  editor()._select_editor_section(GameUiEditor::TAB_MAPS);
  // Name and fuel are changed in the form alone; the map given to show still says Porto and 5.
  // Finding the new values after the rebuild proves they came from the form, not from that map.
  find<ui::LineEdit>("EditorNameInput")->set_text("Rascunho");
  find<EditorSpinField>("EditorFuelInput")->set_value(48);
  editor()._set_catalog_search_open(true);
  editor()._update_catalog_search("rua");
  // Without this the resizes below would be held back, as the later part of this test shows for
  // the name field.
  ui_root->set_focus(nullptr);  // the search field had the keyboard
  ui::Control* drawer = find("EditorDrawer");
  const int relayouts = ui->relayouts_run();

  layout_at({1100, 760});  // still desktop: only the palette's columns
  frame();
  EXPECT_GT(ui->relayouts_run(), relayouts);
  // The same drawer pointer after a relayout means the screen was adjusted, not built again.
  EXPECT_EQ(find("EditorDrawer"), drawer);
  EXPECT_FALSE(editor().editor_mobile_layout());

  layout_at({700, 760});  // narrow: the mobile layout
  frame();
  EXPECT_TRUE(editor().editor_mobile_layout());
  EXPECT_NE(find("EditorHeader"), nullptr);
  EXPECT_EQ(find<ui::LineEdit>("EditorNameInput")->text(), "Rascunho");
  EXPECT_EQ(find<EditorSpinField>("EditorFuelInput")->value(), 48);
  EXPECT_EQ(editor().editor_tab(), GameUiEditor::TAB_MAPS);
  EXPECT_EQ(editor().catalog_search_query(), "rua");
  EXPECT_EQ(shown("EditorStatusText"), "Estado antigo.");
  EXPECT_EQ(shown("EditorDimensions"), "5 \u00d7 5");

  // While a text field has the keyboard, the viewport's changes wait.
  find<ui::LineEdit>("EditorNameInput")->grab_focus();
  layout_at({1280, 800});
  frame();
  EXPECT_TRUE(editor().editor_mobile_layout());
  ui_root->set_focus(nullptr);
  // One pixel more than the last size, so the viewport really changes again now that no field has
  // the keyboard.
  layout_at({1281, 800});
  frame();
  EXPECT_FALSE(editor().editor_mobile_layout());
  EXPECT_EQ(find<ui::LineEdit>("EditorNameInput")->text(), "Rascunho");

  // Opening the atelier again starts on EDITAR with the search closed; the tool stays.
  editor()._select_tool("water");
  ui->show_menu();
  show(map_of(5, 5));
  EXPECT_EQ(editor().editor_tab(), GameUiEditor::TAB_EDIT);
  EXPECT_FALSE(editor().catalog_search_open());
  EXPECT_EQ(editor().catalog_search_query(), "");
  EXPECT_EQ(editor().active_editor_tool_id(), "water");
  // The category follows the tool that was kept, instead of falling back to the first one.
  EXPECT_EQ(editor().catalog_category(), "Natureza");
}

TEST_F(EditorScreen, APhoneInPortraitKeepsCellsTouchSized) {
  layout_at({390, 844});
  show(map_of(15, 15));
  EXPECT_TRUE(editor().editor_mobile_layout());
  EXPECT_FALSE(editor().editor_landscape());
  // Fifteen cells of 44 need 660 across, far more than the 390 of the window, so the cells keep
  // their size and do not shrink to fit.
  EXPECT_FLOAT_EQ(editor().editor_grid_buttons()[0]->custom_minimum_size().x, 44);
  EXPECT_EQ(find("EditorToolPreviewViewport"), nullptr);  // no 3D piece on phones
  // The mobile caption carries a lead-in, where the desktop one shows the piece's name alone.
  EXPECT_EQ(shown("EditorToolPreviewLabel"), "Peça selecionada: Estrada");
  layout_at({844, 390});
  frame();
  EXPECT_TRUE(editor().editor_landscape());
}

}  // namespace
}  // namespace velmor::testing
