/*
 * Runs the map editor around one open map, _editor_map, between the host's screens and the helpers
 * that change cells, routes and files. An edit checks access, copies the map as the earlier state,
 * changes it, then calls _refresh_map_editor() and after that _record_editor_change(). The refresh
 * is the common path to the screen: it normalises the map, recomputes the route and sends board,
 * status and controls to the host. Opening a fresh map or copying a level clears the history,
 * while an edit interrupted by a change of access can be resumed by the same profile.
 */
#include "main_map_editor.h"

#include "domain/biome_profiles.h"
#include "domain/fuel_presentation.h"
#include "domain/level_catalog.h"
#include "engine/ui/translation_server.h"
#include "main_map_editor_cells.h"
#include "main_map_editor_files.h"
#include "main_map_editor_routes.h"

namespace velmor {
namespace {

using R = EditorRecords;

// A level's title: its "name", else its "id", else the fallback.
std::string title_of(const Json& level, const std::string& fallback) {
  std::string name = json::get_text(level, "name");
  if (!name.empty()) return name;
  std::string id = json::get_text(level, "id");
  return id.empty() ? fallback : id;
}

}  // namespace

MainMapEditor::MainMapEditor(MainEditorHost& host, FileDialogService& dialogs)
    : _host(host), _editor_transfer(std::make_unique<EditorTransfer>(dialogs)) {}

MainMapEditor::~MainMapEditor() = default;

void MainMapEditor::adopt_screen_map(const Json& map_data) {
  // An empty map from the screen leaves the held one in place.
  if (!R::empty_map(map_data)) _editor_map = map_data;
}

// ---------------------------------------------------------------- opening and closing

void MainMapEditor::_open_map_editor() {
  if (!_host.can_access_atelier()) {
    _show_atelier_denied();
    return;
  }
  const std::string scope = _host.active_profile_local_id();
  // Resumes the edit that _access_changed() put aside, without resetting map or history, provided
  // the same profile is active. Opening as another profile falls through and clears the mark, so
  // the first profile later starts fresh as well.
  if (!_atelier_paused_for.empty() && _atelier_paused_for == scope && !_editor_map.empty()) {
    _atelier_paused_for.clear();
    _host.drop_session();
    _host.set_testing_custom_map(false);
    _refresh_map_editor(ui::tr("Edição retomada."));
    return;
  }
  _atelier_paused_for.clear();
  _cancel_editor_transfer();
  _reset_campaign_editor_binding();
  _drafts.from_atlas = -1;
  _host.drop_session();
  _host.set_testing_custom_map(false);
  _clear_editor_history();
  if (!_host.levels().empty()) {
    _host.set_current_level_index(0);
    _host.board_show_level(_host.levels()[0]);
  }
  _editor_map = _new_editor_map();
  _refresh_map_editor(EditorText::tr("Escolha uma ferramenta e experimente as peças do pack 3D."));
}

void MainMapEditor::_close_map_editor() {
  _reset_campaign_editor_binding();
  _cancel_editor_transfer();
  _host.drop_session();
  _host.set_testing_custom_map(false);
  if (!_host.levels().empty()) _host.board_show_level(_host.levels()[0]);
  // Zero or more is the level index to give back to the host before returning to the atlas; -1
  // means the editor closes to the menu. It is cleared here so that it serves one close.
  if (_drafts.from_atlas >= 0) {
    _host.set_current_level_index(_drafts.from_atlas);
    _drafts.from_atlas = -1;
    _return_to_atlas_after_editor();
  } else {
    _host.show_menu();
  }
}

void MainMapEditor::_access_changed() {
  if (_host.ui_screen() != "editor") return;
  const bool open = _host.can_access_atelier();
  if (open && _atelier_editor_for == _host.active_profile_local_id()) {
    _refresh_editor_campaign_controls();
    return;
  }
  // The edit is paused under its owner's id, and _editor_map stays in place for _open_map_editor()
  // to pick up. The denial notice follows when access is gone, not on a mere switch to another
  // profile with access.
  _atelier_paused_for = _atelier_editor_for;
  _cancel_editor_transfer();
  _host.show_menu();
  if (!open) _show_atelier_denied();
}

Json MainMapEditor::_new_editor_map() const { return EditorCells::new_editor_map(); }

void MainMapEditor::_show_atelier_denied() {
  static const std::string NAME = "AtelierAccessDenied";
  // While the notice is open, a repeated denial opens no second one.
  if (_host.notice_open(NAME)) return;
  _host.open_notice(NAME, ui::tr("COMP_ATELIER_LOCK_TITLE"), ui::tr(_host._atelier_denial_key()));
}

// ---------------------------------------------------------------- cell tools and environment

void MainMapEditor::_edit_map_cell(int row, int col, const std::string& tool,
                                   const Json& map_data) {
  if (!_host.can_access_atelier()) return;
  adopt_screen_map(map_data);
  if (R::empty_map(_editor_map)) return;
  // Copied after the screen's map is adopted, so undo returns to the map as it was just before
  // this tool.
  Json before = _editor_map;
  EditorText message = EditorCells::apply_tool(_editor_map, {row, col}, tool);
  if (_editor_map != before)
    _host.play_audio_cue(tool == "erase" ? "editor_remove" : "editor_place");
  _refresh_map_editor(message.text());
  _record_editor_change(before);
}

void MainMapEditor::_set_editor_environment(const std::string& profile, const Json& map_data) {
  const BiomeProfiles::EditorProfile* chosen = BiomeProfiles::find_profile(profile);
  // Unlike the cell tools, an empty map is refused here instead of falling back to the held one.
  if (!chosen || R::empty_map(map_data) || !_host.can_access_atelier()) return;
  _editor_map = map_data;
  Json before = _editor_map;
  BiomeProfiles::select_profile(_editor_map, profile);
  _refresh_map_editor(EditorText::tr("Ambiente: %s.", {ui::tr(std::string(chosen->label))}));
  _record_editor_change(before);
}

void MainMapEditor::_use_level_template(int index) {
  const Json& templates = _host.editor_templates();
  // The sign test comes first because a negative index cast to size_t would turn into a huge
  // number.
  if (!_host.can_access_atelier() || index < 0 || static_cast<size_t>(index) >= templates.size()) {
    return;
  }
  const Json& source = templates[static_cast<size_t>(index)];
  if (json::get_text(source, "development_status") == "DEV" &&
      !_host.can_access_developer_tools()) {
    return;
  }
  _reset_campaign_editor_binding();
  _copy_campaign_draft(source, false);
}

bool MainMapEditor::_copy_campaign_draft(const Json& source, bool campaign) {
  if (!source.is_object()) return false;
  // Works on a copy, and each refusal below returns before _editor_map is replaced or the history
  // cleared, so the open edit survives a source that can't be used.
  Json copy = source;
  copy.erase("__campaign_slots");
  VelmorLevelCatalog::normalize_cells(copy);
  const Json& route = json::get_array(copy, "route");
  if (route.empty()) return false;
  // A catalogue map (packaged or from the server) naming a kit piece the game does not have
  // never reaches the board's loaders.
  if (EditorText unknown = EditorMapFiles::unknown_kit_piece(copy); !unknown.empty()) {
    if (_host.ui_screen() == "editor") {
      _refresh_map_editor(unknown.text());
    } else {
      _host.open_notice("EditorMapRefused", title_of(source, "Fase"), unknown.text());
    }
    return false;
  }
  _clear_editor_history();
  copy["start"] = route.front();
  copy["goal"] = route.back();
  std::string title = title_of(source, "Fase");
  // For a source with id "ponte" and no name, a campaign draft is titled "ponte" and a plain copy
  // gets the "Cópia · %s" form; both get the id "copia_ponte".
  copy["name"] = campaign ? title : EditorText::tr("Cópia · %s", {title});
  std::string id = json::get_text(source, "id");
  copy["id"] = "copia_" + (id.empty() ? std::string("fase") : id);
  copy["development_status"] = "DEV";
  _editor_map = std::move(copy);
  _refresh_map_editor(
      campaign ? EditorText::tr("Rascunho da campanha. Salvar guarda só neste aparelho; "
                                "Publicar envia a revisão.")
               : EditorText::tr("Fase copiada para edição; o original fica preservado."));
  return true;
}

// ---------------------------------------------------------------- size, route, fuel, refresh

void MainMapEditor::_resize_editor_map(int rows, int cols, const Json& map_data) {
  if (!_host.can_access_atelier()) return;
  adopt_screen_map(map_data);
  if (R::empty_map(_editor_map)) return;
  Json before = _editor_map;
  EditorRoutes::Resize resized = EditorRoutes::resize(_editor_map, rows, cols);
  // An unchanged size returns before the history is touched, so undo gains no empty step.
  if (!resized.changed) {
    _refresh_map_editor(EditorText::tr("O mapa já tem esse tamanho."));
    return;
  }
  std::string message = EditorText::tr("Tamanho atualizado para %d × %d.",
                                       {int64_t{resized.rows}, int64_t{resized.cols}});
  if (resized.trimmed) {
    message += " " + EditorText::tr(
                         "Trânsito, voltas decorativas e desvios fora do novo tamanho foram "
                         "removidos.");
  }
  _refresh_map_editor(message);
  _record_editor_change(before);
}

std::vector<GridCell> MainMapEditor::_editor_find_path(const Json& map) const {
  return EditorRoutes::find_path(map);
}

Json MainMapEditor::_editor_route_fuel_summary(Json& map,
                                               const std::vector<GridCell>& route) const {
  return EditorRoutes::route_fuel_summary(map, route);
}

void MainMapEditor::_refresh_map_editor(const std::string& message) {
  // The open edit belongs to the profile that refreshed it last.
  if (_host.can_access_atelier() && !_editor_map.empty()) {
    _atelier_editor_for = _host.active_profile_local_id();
  }
  if (!_host.can_access_atelier() || R::empty_map(_editor_map)) return;
  // Order matters: fuel and wall footprints are normalised before the path search, and the route
  // is stored before the preview is made from the map.
  EditorRoutes::normalize_fuel(_editor_map);
  EditorCells::normalize_wall_footprints(_editor_map);
  std::vector<GridCell> route = _editor_find_path(_editor_map);
  _editor_map["route"] = R::cells_json(route);

  _host.board_show_level(EditorRoutes::board_preview(_editor_map));
  _host.board_set_suggested_route_visible(true);

  std::string status = message.empty() ? "" : message + "\n";
  // A missing route is reported in the status but doesn't block editing. Otherwise the steps are
  // one fewer than the cells: a route of 5 cells shows 4.
  if (route.empty()) {
    status += EditorText::tr("Rota sem conexão entre A e B.");
  } else {
    Json fuel = _editor_route_fuel_summary(_editor_map, route);
    status += EditorText::tr(
        "FUEL_EDITOR_SIMPLE",
        {static_cast<int64_t>(route.size()) - 1, FuelUI::litres(json::get_int(fuel, "available"))});
  }
  _set_campaign_publish_ui();
  // The handler captures this, so the editor must outlive any call the host makes through it.
  _host.set_editor_traffic_handler([this](const Json& draft) { _apply_editor_traffic(draft); });
  _host.show_map_editor(_editor_map, _saved_map_names(), status);
  _host.set_editor_history_available(_history.can_undo(), _history.can_redo());
}

// ---------------------------------------------------------------- undo history

void MainMapEditor::_clear_editor_history() { _history.clear(); }

void MainMapEditor::_record_editor_change(const Json& before) {
  _history.record(before, _editor_map);
  // Sent again because the refresh ran before this change was recorded and passed on the older
  // undo state.
  _host.set_editor_history_available(_history.can_undo(), _history.can_redo());
}

void MainMapEditor::_restore_editor_change(bool redo, const Json& map_data) {
  if (!_host.can_access_atelier()) return;
  // Hands the history the map on screen, or the held one if that is empty. The restored map isn't
  // passed to _record_editor_change(), which would enter the undo as a new edit.
  std::optional<Json> restored =
      _history.restore(redo, R::empty_map(map_data) ? _editor_map : map_data);
  if (!restored) return;
  _editor_map = std::move(*restored);
  _refresh_map_editor(EditorText::tr(redo ? "Edição refeita." : "Edição desfeita."));
}

// ---------------------------------------------------------------- traffic

void MainMapEditor::_apply_editor_traffic(const Json& draft) {
  if (_host.ui_screen() != "editor" || !_host.can_access_atelier() || R::empty_map(draft)) return;
  Json before = _editor_map;
  // The draft replaces the whole map, and the map held until now is the state that undo goes back
  // to.
  _editor_map = draft;
  _refresh_map_editor(EditorText::tr("AT_TRAFFIC_SAVED"));
  _record_editor_change(before);
}

}  // namespace velmor
