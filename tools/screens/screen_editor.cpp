// The atelier's editor screen, as the controller first presents it: the starter map on the
// board, each palette category, the search, the list view, the MAPAS and ARQUIVOS sections and
// the game's own file picker over it.
#include <filesystem>
#include <fstream>

#include "engine/ui/translation_server.h"
#include "engine/ui/ui_root.h"
#include "presentation/atelier/atelier_file_dialogs.h"
#include "presentation/atelier/editor_campaign_panel.h"
#include "presentation/atelier/editor_file_picker.h"
#include "presentation/atelier/editor_publish_controls.h"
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
  // The path is searched on the map itself and then stored in it, so the map must be complete
  // before the route is worked out.
  Json map = EditorCells::new_editor_map();
  map["route"] = EditorRecords::cells_json(EditorRoutes::find_path(map));
  return map;
}

// The base of every editor mode: puts the starter map on the board and in the editor, then opens
// the given section. Modes that need more, such as a panel, a search or a picker, add it after
// this call.
void show_editor(VelmorGameUI& ui, const Fixture& fixture, int tab) {
  Json map = starter_map();
  // The fixture may come without a board; the editor is then shown with nothing drawn behind it.
  if (fixture.board) fixture.board->show_level(EditorRoutes::board_preview(map));
  ui.set_editor_templates(fixture.levels);
  ui.show_map_editor(map, {"entrega_no_porto", "praca_central"},
                     ui::tr("Escolha uma ferramenta e experimente as peças do pack 3D."));
  ui.set_editor_history_available(true, false);
  // Comes last, so the section is chosen on an editor that already has its map.
  ui.editor()._select_editor_section(tab);
}

// Makes a mode that opens the EDITAR section and then picks one palette category. The index is
// captured by value because the mode is used long after this call has returned.
ScreenMode category(const char* name, int index, const char* about) {
  return {name, about, [index](VelmorGameUI& ui, const Fixture& fixture) {
            show_editor(ui, fixture, GameUiEditor::TAB_EDIT);
            ui.editor()._on_editor_category_selected(index);
          }};
}

// A folder of maps for the picker to list.
fs::path sample_folder() {
  // A fixed name, so later runs use the same folder again instead of leaving a new one each time.
  // Folders that already exist are no error, and the files are simply written over.
  fs::path folder = fs::temp_directory_path() / "velmor_screens_maps";
  std::error_code ec;
  fs::create_directories(folder / "mapas_antigos", ec);
  fs::create_directories(folder / "partilhados", ec);
  // The picker only has to list these, so an empty JSON object will do as content.
  for (const char* name : {"entrega_no_porto.json", "praca_central.json", "volta_ao_lago.json"})
    std::ofstream(folder / name) << "{}";
  // The one file here that does not match the *.json filter of the picker's request.
  std::ofstream(folder / "notas.txt") << "-";
  return folder;
}

// Opens the ARQUIVOS section and lays the file picker over it, for an export or an import. The
// picker's callback ignores the chosen path, so no map is read or written whatever is picked.
void show_picker(VelmorGameUI& ui, const Fixture& fixture, bool saving) {
  show_editor(ui, fixture, GameUiEditor::TAB_FILES);
  FileDialogRequest request;
  request.mode = saving ? FileDialogRequest::Mode::SAVE_FILE : FileDialogRequest::Mode::OPEN_FILE;
  request.title = ui::tr(saving ? "Exportar mapa Velmor" : "Importar mapa Velmor");
  request.filters = {"*.json ; Mapa Velmor"};
  request.proposed_name = "mapa_novo.json";
  auto picker = std::make_unique<EditorFilePicker>(request, sample_folder(),
                                                   [](const std::optional<std::string>&) {});
  // An import starts with a file already chosen, which must be one that sample_folder writes. An
  // export has its proposed name instead. This has to happen before the picker is moved into the
  // tree, since the pointer is empty afterwards.
  if (!saving) picker->choose("praca_central.json");
  ui.ui_root()->add_child(std::move(picker));
}

// The starter map with two playable vehicles, as the traffic panel draws them.
Json traffic_map() {
  // The traffic lists go together by position: entry 0 is the taxi, from (0, 0) to (0, 4), and
  // entry 1 the bus, from (4, 0) to (4, 4). A vehicle added to one list needs an entry in the
  // other two.
  Json map = starter_map();
  map["traffic"] = Json::array({Json::array({Json::array({0, 0}), Json::array({0, 4})}),
                                Json::array({Json::array({4, 0}), Json::array({4, 4})})});
  map["traffic_types"] = Json::array({"taxi", "bus"});
  // The null holds the taxi's place, as it has no stop; without it the bus's stop would move to
  // the taxi. The bus stops for 6 beats at (4, 4), the last cell of its line.
  map["traffic_stops"] = Json::array({nullptr, Json{{"at", Json::array({4, 4})}, {"beats", 6}}});
  map["decorative_traffic"] = Json::array();
  return map;
}

void show_traffic(VelmorGameUI& ui, const Fixture& fixture) {
  show_editor(ui, fixture, GameUiEditor::TAB_EDIT);
  // Replaces the starter map that show_editor has just put in the editor, so that the panel opened
  // below finds the two vehicles.
  ui.show_map_editor(traffic_map(), {"entrega_no_porto", "praca_central"}, "");
  ui.set_editor_traffic_handler([](const Json&) {});
  ui.editor()._open_traffic_panel();
  // Counted from 0, this is the bus, the vehicle with a stop to show.
  ui.editor().traffic_panel().select(1);
}

// Two cards as an author writing in the shown language would word them.
Json tip_cards() {
  // One row of card texts per language. The pointers refer to string literals, so they stay valid
  // as long as the program runs.
  struct Words {
    const char* locale;
    const char* fuel_title;
    const char* fuel_text;
    const char* signal_title;
    const char* signal_text;
  };
  static const Words words[] = {
      {"pt_BR", "Galão de combustível", "Cada galão apanhado na rota enche o tanque da van.",
       "Semáforo", "No vermelho, a van espera antes do cruzamento."},
      {"en", "Fuel can", "Every can picked up on the route fills the van's tank.", "Traffic light",
       "On red, the van waits before the crossing."},
      {"es_ES", "Bidón de combustible", "Cada bidón recogido en la ruta llena el depósito.",
       "Semáforo", "En rojo, la furgoneta espera antes del cruce."},
      {"fr_FR", "Bidon d'essence", "Chaque bidon ramassé sur le trajet remplit le réservoir.",
       "Feu tricolore", "Au rouge, la camionnette attend avant le carrefour."},
  };
  // The first row is the fallback: a locale that matches no row exactly gets the Portuguese texts.
  // Even "es" would, because only "es_ES" is listed.
  const Words* w = &words[0];
  for (const Words& each : words) {
    if (ui::translation_server().locale() == each.locale) w = &each;
  }
  return Json::array({Json{{"id", "tip_000000000000000000000001"},
                           {"asset", "pickup:fuel"},
                           {"title", w->fuel_title},
                           {"text", w->fuel_text}},
                      Json{{"id", "tip_000000000000000000000002"},
                           {"asset", "road:signal"},
                           {"title", w->signal_title},
                           {"text", w->signal_text}}});
}

// Publishing offered for a campaign draft bound to an official map.
void offer_publishing(VelmorGameUI& ui) {
  // The handlers are empty, so the publishing controls can be shown and pressed without publishing
  // anything. The modes that use this call it after show_editor and before they open their own
  // panel or dialog.
  ui.editor().set_editor_campaign_publish([](const Json&, bool) {}, false,
                                          [](const std::string&) {}, "Entrega no Porto");
  ui.editor().set_editor_campaign_organizer([](const Json&) {});
}

void show_tips(VelmorGameUI& ui, const Fixture& fixture) {
  show_editor(ui, fixture, GameUiEditor::TAB_EDIT);
  offer_publishing(ui);
  ui.editor()._open_tip_editor();
  // Draws the sample cards into the tip editor just opened, as the starter map is not given any
  // tips here.
  ui.editor().tip_editor()._draw_tip_editor(tip_cards(), 1);
}

void show_publish(VelmorGameUI& ui, const Fixture& fixture) {
  show_editor(ui, fixture, GameUiEditor::TAB_FILES);
  offer_publishing(ui);
  // Asks for the confirmation directly, as no button is pressed in this mode.
  ui.editor()._confirm_campaign_publish(false);
}

// Shows the organiser on a small made-up campaign of two maps and two chapters. The map "porto" is
// placed twice, as classic in c1 and as oneshot in c2, while "praca" has no placement, so both
// cases appear.
void show_organiser(VelmorGameUI& ui, const Fixture& fixture) {
  show_editor(ui, fixture, GameUiEditor::TAB_FILES);
  offer_publishing(ui);
  Json snapshot = {
      {"revision", 12},
      {"maps", Json::array({Json{{"id", "porto"}, {"name", "Entrega no Porto"}},
                            Json{{"id", "praca"}, {"name", "Praça central"}}})},
      {"chapters", Json::array({Json{{"id", "c1"}, {"title", "Cais"}, {"order", 0}},
                                Json{{"id", "c2"}, {"title", "Morro"}, {"order", 1}}})},
      {"placements",
       Json::array(
           {Json{{"map_id", "porto"}, {"mode", "classic"}, {"chapter_id", "c1"}, {"order", 0}},
            Json{{"map_id", "porto"}, {"mode", "oneshot"}, {"chapter_id", "c2"}, {"order", 0}}})}};
  // The first function hands out its own copy of the snapshot each time it is asked, so it does
  // not depend on this call's locals. The second takes a change and never calls the function it is
  // given for the reply. The last argument must be the id of a map in the snapshot.
  ui.editor().open_campaign_organizer([snapshot] { return snapshot; },
                                      [](const std::string&, const std::string&, int64_t,
                                         const Json&, std::function<void(const Json&)>) {},
                                      "Mapa novo", "porto");
}

}  // namespace

// The modes are independent of each other: each builds the editor anew through show_editor, so any
// one can be run alone.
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
         // The category is picked before the search opens, so the search starts from Construções.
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
         // False selects the list view; the category is already chosen by then.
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
      {"editor-traffic", "the traffic panel on a two-vehicle circuit, the bus with its stop",
       show_traffic},
      {"editor-tips", "the phase-tip editor with two cards, publishing offered", show_tips},
      {"editor-publish", "the campaign publication's confirmation over ARQUIVOS", show_publish},
      {"editor-organiser", "the campaign organiser on a campaign map", show_organiser},
  };
}

}  // namespace velmor::screens
