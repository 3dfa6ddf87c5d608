// The atelier's editor screen, as the controller first presents it: the starter map on the
// board, each palette category, the search, the list view, the MAPAS and ARQUIVOS sections and
// the game's own file picker over it.
#include <filesystem>
#include <fstream>

#include "engine/ui/translation_server.h"
#include "engine/ui/ui_root.h"
#include "presentation/atelier/atelier_file_dialogs.h"
#include "presentation/atelier/editor_file_picker.h"
#include "presentation/atelier/game_ui_editor.h"
#include "presentation/ui/game_ui.h"
#include "screen_board.h"
#include "screen_modes.h"
#include "shell/atelier/main_map_editor_cells.h"
#include "shell/atelier/main_map_editor_records.h"
#include "shell/atelier/main_map_editor_routes.h"

namespace velmor::screens {

namespace {

namespace fs = std::filesystem;

// The starter map with its route, as the controller presents it.
Json starter_map() {
  Json map = EditorCells::new_editor_map();
  map["route"] = EditorRecords::cells_json(EditorRoutes::find_path(map));
  return map;
}

void show_editor(VelmorGameUI& ui, const Fixture& fixture, int tab) {
  Json map = starter_map();
  if (fixture.board) fixture.board->show_level(EditorRoutes::board_preview(map));
  ui.set_editor_templates(fixture.levels);
  ui.show_map_editor(map, {"entrega_no_porto", "praca_central"},
                     ui::tr("Escolha uma ferramenta e experimente as peças do pack 3D."));
  ui.set_editor_history_available(true, false);
  ui.editor()._select_editor_section(tab);
}

ScreenMode category(const char* name, int index, const char* about) {
  return {name, about, [index](VelmorGameUI& ui, const Fixture& fixture) {
            show_editor(ui, fixture, GameUiEditor::TAB_EDIT);
            ui.editor()._on_editor_category_selected(index);
          }};
}

// A folder of maps for the picker to list.
fs::path sample_folder() {
  fs::path folder = fs::temp_directory_path() / "velmor_screens_maps";
  std::error_code ec;
  fs::create_directories(folder / "mapas_antigos", ec);
  fs::create_directories(folder / "partilhados", ec);
  for (const char* name : {"entrega_no_porto.json", "praca_central.json", "volta_ao_lago.json"})
    std::ofstream(folder / name) << "{}";
  std::ofstream(folder / "notas.txt") << "-";
  return folder;
}

void show_picker(VelmorGameUI& ui, const Fixture& fixture, bool saving) {
  show_editor(ui, fixture, GameUiEditor::TAB_FILES);
  FileDialogRequest request;
  request.mode = saving ? FileDialogRequest::Mode::SAVE_FILE : FileDialogRequest::Mode::OPEN_FILE;
  request.title = ui::tr(saving ? "Exportar mapa Velmor" : "Importar mapa Velmor");
  request.filters = {"*.json ; Mapa Velmor"};
  request.proposed_name = "mapa_novo.json";
  auto picker = std::make_unique<EditorFilePicker>(request, sample_folder(),
                                                   [](const std::optional<std::string>&) {});
  if (!saving) picker->choose("praca_central.json");
  ui.ui_root()->add_child(std::move(picker));
}

}  // namespace

std::vector<ScreenMode> editor_modes() {
  return {
      {"editor", "the atelier's editor on the starter map, EDITAR section (Pavimento)",
       [](VelmorGameUI& ui, const Fixture& fixture) {
         show_editor(ui, fixture, GameUiEditor::TAB_EDIT);
       }},
      category("editor-buildings", 1, "the editor's palette on Construções"),
      category("editor-nature", 2, "the editor's palette on Natureza"),
      category("editor-landmarks", 3, "the editor's palette on Marcos"),
      category("editor-items", 4, "the editor's palette on Itens"),
      category("editor-tools", 5, "the editor's palette on Ferramentas"),
      category("editor-biomes", 6, "the editor's palette on Biomas"),
      {"editor-search", "the editor's catalogue search for \"casa\" on Construções",
       [](VelmorGameUI& ui, const Fixture& fixture) {
         show_editor(ui, fixture, GameUiEditor::TAB_EDIT);
         ui.editor()._on_editor_category_selected(1);
         ui.editor()._set_catalog_search_open(true);
         ui.editor()._update_catalog_search("casa");
       }},
      {"editor-search-empty", "the editor's catalogue search that finds nothing",
       [](VelmorGameUI& ui, const Fixture& fixture) {
         show_editor(ui, fixture, GameUiEditor::TAB_EDIT);
         ui.editor()._set_catalog_search_open(true);
         ui.editor()._update_catalog_search("xyz");
       }},
      {"editor-list", "the editor's palette in list view (Itens)",
       [](VelmorGameUI& ui, const Fixture& fixture) {
         show_editor(ui, fixture, GameUiEditor::TAB_EDIT);
         ui.editor()._on_editor_category_selected(4);
         ui.editor()._set_catalog_view(false);
       }},
      {"editor-maps", "the editor's MAPAS section",
       [](VelmorGameUI& ui, const Fixture& fixture) {
         show_editor(ui, fixture, GameUiEditor::TAB_MAPS);
       }},
      {"editor-files", "the editor's ARQUIVOS section",
       [](VelmorGameUI& ui, const Fixture& fixture) {
         show_editor(ui, fixture, GameUiEditor::TAB_FILES);
       }},
      {"editor-export", "the game's file picker saving an export over the editor",
       [](VelmorGameUI& ui, const Fixture& fixture) { show_picker(ui, fixture, true); }},
      {"editor-import", "the game's file picker opening a map over the editor",
       [](VelmorGameUI& ui, const Fixture& fixture) { show_picker(ui, fixture, false); }},
  };
}

}  // namespace velmor::screens
