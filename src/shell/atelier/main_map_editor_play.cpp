// The atelier's test drive, its local map files and the set-up of the map transfer.

#include <system_error>

#include "domain/level_catalog.h"
#include "engine/core/files.h"
#include "engine/core/text_util.h"
#include "engine/ui/translation_server.h"
#include "main_map_editor.h"
#include "main_map_editor_files.h"
#include "main_map_editor_routes.h"

namespace velmor {
namespace {

using R = EditorRecords;
namespace fs = std::filesystem;

std::string title_or_default(const Json& map) {
  std::string title = text::trim(json::get_text(map, "name"));
  return title.empty() ? "Mapa novo" : title;
}

// A key that is present stays as it is even when its value is null; only an absent key is filled.
void add_missing(Json& map, const char* key, Json value) {
  if (!map.contains(key)) map[key] = std::move(value);
}

}  // namespace

fs::path MainMapEditor::custom_map_dir() const {
  return _host.user_data_dir() / std::string(EditorMapFiles::CUSTOM_MAP_DIR);
}

std::vector<std::string> MainMapEditor::_saved_map_names() const {
  return EditorMapFiles::saved_map_names(custom_map_dir());
}

std::string MainMapEditor::_editor_file_id(const std::string& title) const {
  return EditorMapFiles::file_id(title);
}

bool MainMapEditor::_is_importable_map(const Json& value) const {
  return EditorMapFiles::is_importable(value);
}

// ---------------------------------------------------------------- test play

void MainMapEditor::_play_editor_map(const Json& map_data, bool show_intro) {
  if (R::empty_map(map_data)) return;
  std::vector<GridCell> route = _editor_find_path(map_data);
  if (route.empty()) {
    _editor_map = map_data;
    _refresh_map_editor(
        EditorText::tr("Não dá para testar: A e B precisam de uma estrada ligada."));
    return;
  }
  _cancel_editor_transfer();
  Json level = EditorRoutes::playable_level(map_data, route);
  // The working map keeps its stored route until the next refresh.
  _editor_map = map_data;
  // Stored because the intro branch below returns before a session exists; _begin_editor_planning
  // later builds the session from this copy, not from the working map.
  _editor_playable_map = level;
  _host.set_testing_custom_map(true);
  _host.set_current_level_index(-1);
  _host.board_show_level(level);
  _host.board_set_suggested_route_visible(false);
  if (show_intro && _host.phase_tips_need_intro(level)) {
    _host.drop_session();
    _host.show_preview(level, -1);
    return;
  }
  _begin_editor_planning();
}

// Turns the prepared level into an attempt. It needs the testing flag and the playable map that
// _play_editor_map sets, so a call after the test was left creates no session.
void MainMapEditor::_begin_editor_planning() {
  if (!_host.testing_custom_map() || R::empty_map(_editor_playable_map)) return;
  _host.start_test_attempt(std::make_unique<VelmorSession>(_editor_playable_map, true));
  // The session now belongs to the host, so it is read back through session() and may be null;
  // planning begins before the game screen and the board get it.
  if (!_host.session()) return;
  _host.session()->begin_planning();
  _host.show_game(*_host.session(), -1);
  _host.board_update_session(*_host.session());
}

void MainMapEditor::_restart_editor_test() { _play_editor_map(_editor_map, false); }

// Editing resumes only if atelier access still holds and the active profile is the one in
// _atelier_editor_for; after a change of profile or rights the player goes to the menu instead.
void MainMapEditor::_leave_editor_test() {
  if (_host.can_access_atelier() && _atelier_editor_for == _host.active_profile_local_id()) {
    _host.set_testing_custom_map(false);
    _refresh_map_editor(ui::tr("Edição retomada."));
    return;
  }
  _host.set_testing_custom_map(false);
  _host.show_menu();
  if (!_host.can_access_atelier()) _show_atelier_denied();
}

// ---------------------------------------------------------------- saving, duplicating, loading

void MainMapEditor::_save_editor_map(const Json& map_data) {
  if (!_host.can_access_atelier() || R::empty_map(map_data)) return;
  Json copy = map_data;
  std::vector<GridCell> route = _editor_find_path(copy);
  if (route.empty()) {
    _editor_map = copy;
    _refresh_map_editor(
        EditorText::tr("Corrija a rota antes de salvar: A e B precisam estar conectados."));
    return;
  }
  copy["route"] = R::cells_json(route);
  std::string title = title_or_default(copy);
  copy["name"] = title;
  bool campaign = _can_publish_editor_campaign() && _host.active_profile_local_id() != "visitor";
  // A campaign draft has one file per campaign id, so renaming it does not make a second file.
  // Otherwise the title decides: "Mapa 1" becomes mapa_1, and another title with the same id
  // writes to the same file.
  std::string file_id =
      campaign ? "rascunho_campanha_" + _drafts.campaign_id : _editor_file_id(title);
  copy["id"] = file_id;
  Json content = copy;
  // The stamp goes only into the file's content; `copy`, which becomes the working map, does not
  // get it. On load, owner and target help decide whether the draft binds to its campaign again.
  if (campaign) {
    content["campaign_draft"] = Json{{"target", _drafts.campaign_id},
                                     {"revision", _drafts.base_revision},
                                     {"owner", _host.active_profile_local_id()}};
  }
  // A campaign id from the server is never put into a path unless it is a plain name.
  if (!EditorMapFiles::plain_file_name(file_id)) {
    _refresh_map_editor(
        EditorText::tr("Falha ao salvar o arquivo do mapa: %s",
                       {std::make_error_code(std::errc::invalid_argument).message()}));
    return;
  }
  fs::path path = custom_map_dir() / (file_id + std::string(EditorMapFiles::EXTENSION));
  std::string text = json::write_pretty(content);
  // Stays false if atomic_write fails before it calls the writer; this tells a file that could not
  // be opened from one whose writing failed.
  bool opened = false;
  std::string error;
  // Written beside the old file and renamed over it, so a failed save keeps the older one.
  bool saved = files::atomic_write(
      path,
      [&](std::ostream& out) {
        opened = true;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return static_cast<bool>(out);
      },
      &error);
  if (!saved) {
    _refresh_map_editor(opened ? EditorText::tr("Falha ao concluir a gravação do mapa.")
                               : EditorText::tr("Falha ao salvar o arquivo do mapa: %s", {error}));
    return;
  }
  _editor_map = std::move(copy);
  _refresh_map_editor(EditorText::tr(
      "Salvo neste dispositivo: custom_maps/%s.json. Encontre-o na aba Mapas → Abrir.", {file_id}));
}

void MainMapEditor::_duplicate_editor_map(const Json& map_data) {
  if (!_host.can_access_atelier() || R::empty_map(map_data)) return;
  _reset_campaign_editor_binding();
  std::string prefix = title_or_default(map_data) + " · cópia";
  std::string candidate = prefix;
  std::error_code ec;
  // Tries "Rio · cópia", then "Rio · cópia 2", "Rio · cópia 3" and so on, until no file has that
  // id. The number is added to the prefix each time, not to the last candidate. An error from
  // exists gives false and ends the search.
  for (int n = 2; fs::exists(
           custom_map_dir() / (_editor_file_id(candidate) + std::string(EditorMapFiles::EXTENSION)),
           ec);
       ++n) {
    candidate = prefix + " " + std::to_string(n);
  }
  Json copy = map_data;
  copy["name"] = candidate;
  copy["id"] = _editor_file_id(candidate);
  _clear_editor_history();
  _editor_map = std::move(copy);
  _refresh_map_editor(
      EditorText::tr("Cópia em edição. Use Salvar para guardar sem alterar o original."));
}

void MainMapEditor::_load_editor_map(const std::string& file_name, bool into_campaign) {
  if (!_host.can_access_atelier()) return;
  std::string name = file_name;
  if (R::ends_with(name, EditorMapFiles::EXTENSION)) {
    name.resize(name.size() - EditorMapFiles::EXTENSION.size());
  }
  if (!EditorMapFiles::plain_file_name(name)) return;
  fs::path path = custom_map_dir() / (name + std::string(EditorMapFiles::EXTENSION));
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    _refresh_map_editor(EditorText::tr("Não encontrei esse mapa salvo."));
    return;
  }
  std::optional<std::string> content = files::read_text(path, EditorMapFiles::MAX_SAVED_BYTES);
  std::optional<Json> parsed = content ? json::parse(*content) : std::nullopt;
  if (!parsed || !parsed->is_object()) {
    _refresh_map_editor(EditorText::tr("O arquivo do mapa é inválido."));
    return;
  }
  Json map = std::move(*parsed);
  // Copied before the erase, since the binding below still needs it. The working map must not
  // carry the stamp: saving writes a new one only for a campaign draft.
  Json stamp = json::get_object(map, "campaign_draft");
  map.erase("campaign_draft");
  VelmorLevelCatalog::normalize_cells(map);
  // A file with fields of the wrong type, or naming kit pieces the game does not have, is
  // refused before anything of it is used.
  EditorText refused = EditorMapFiles::type_refusal(map);
  if (refused.empty()) refused = EditorMapFiles::unknown_kit_piece(map);
  if (!refused.empty()) {
    _refresh_map_editor(refused.text());
    return;
  }

  if (into_campaign) {
    // Stricter than the type check: cells must also lie inside the board, and A and B must be
    // connected. The current binding stays, and only the name is taken from the campaign.
    if (!_is_importable_map(map) || _editor_find_path(map).empty()) {
      _refresh_map_editor(EditorText::tr("O mapa salvo não pode substituir o rascunho atual."));
      return;
    }
    map["name"] = _drafts.campaign_title;
  } else {
    // The old binding goes first; a new one is made only if the stamp passes the checks below, so
    // an ordinary map loads unbound.
    _reset_campaign_editor_binding();
    _drafts.from_atlas = -1;
    std::string scope = _host.active_profile_local_id();
    // A whole number of at least -1; anything else cannot bind.
    int64_t revision = json::get_int(stamp, "revision", -2);
    // The default of -2 makes a stamp without a revision fail this test, while -1, the value for
    // no server revision, passes.
    if (_host.can_access_developer_tools() && scope != "visitor" &&
        json::get_text(stamp, "owner") == scope && revision >= -1) {
      std::string target = json::get_text(stamp, "target");
      const Json& list = _host.levels();
      for (size_t i = 0; i < list.size(); ++i) {
        const Json& level = list[i];
        // The campaign level must still be in the current list. The empty test stops a stamp
        // without a target from matching a level without an id.
        if (json::get_text(level, "id") != target || target.empty() ||
            json::get_text(level, "development_status") != "campaign") {
          continue;
        }
        std::string title = json::get_text(level, "name");
        // Binds with the revision from the file rather than the host's current one, so the draft
        // keeps the base it was saved with.
        _drafts.bind(target, title.empty() ? target : title, revision);
        _drafts.from_atlas = static_cast<int>(i);
        break;
      }
    }
  }

  // The refusals are all behind this point, so a map that is turned away leaves the undo and redo
  // lists as they were.
  _clear_editor_history();
  EditorRoutes::normalize_fuel(map);
  add_missing(map, "pickups", Json::array());
  add_missing(map, "landmarks", Json::array());
  add_missing(map, "wall_styles", Json::array());
  add_missing(map, "fuel_value", 1);
  add_missing(map, "initial_fuel", 5);
  const Json& route = json::get_array(map, "route");
  if (!route.empty()) {
    // With a route of (0,0), (0,1), (1,1), a missing start becomes (0,0) and a missing goal (1,1);
    // values already present win.
    add_missing(map, "start", route.front());
    add_missing(map, "goal", route.back());
  }
  _editor_map = std::move(map);
  if (_can_publish_editor_campaign()) {
    _refresh_map_editor(EditorText::tr("Rascunho carregado para %s. Nada foi publicado.",
                                       {_drafts.campaign_title}));
  } else {
    std::string shown = json::get_text(_editor_map, "name");
    _refresh_map_editor(EditorText::tr("Mapa %s carregado.", {shown.empty() ? name : shown}));
  }
}

// ---------------------------------------------------------------- map transfer

void MainMapEditor::_configure_editor_transfer() {
  // Without this guard a second call would connect the handlers again, and one message would then
  // refresh the editor twice.
  if (_transfer_configured) return;
  _transfer_configured = true;
  _editor_transfer->configure([this] { return _can_transfer_editor_map(); },
                              [](const Json& map) { return EditorMapFiles::import_refusal(map); },
                              [this](const Json& map) { return _editor_find_path(map); },
                              [this](Json& map, const std::vector<GridCell>& route) {
                                return _editor_route_fuel_summary(map, route);
                              });
  _editor_transfer->feedback.connect_forever(
      [this](const std::string& message) { _refresh_map_editor(message); });
  _editor_transfer->map_imported.connect_forever(
      [this](const Json& map, const std::string& file_name) {
        _apply_imported_editor_map(map, file_name);
      });
}

void MainMapEditor::_cancel_editor_transfer() { _editor_transfer->cancel_pending(); }

bool MainMapEditor::_can_transfer_editor_map() const {
  return _host.ui_screen() == "editor" && _host.can_access_atelier();
}

// Takes the map without a check of its own; the checks are the ones handed to the transfer in
// _configure_editor_transfer. Nothing is written to disk here.
void MainMapEditor::_apply_imported_editor_map(const Json& map, const std::string& file_name) {
  _reset_campaign_editor_binding();
  _clear_editor_history();
  _editor_map = map;
  _refresh_map_editor(EditorText::tr(
      "Mapa %s importado. Use Salvar para guardar uma cópia neste dispositivo.", {file_name}));
}

}  // namespace velmor
