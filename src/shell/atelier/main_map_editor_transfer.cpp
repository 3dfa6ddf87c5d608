/*
 * Carries editor maps out to JSON files and back in, through file dialogs or through a web page
 * when one is set. Both directions meet in read_json: import uses it to decide what to accept, and
 * export runs it on its own output before anything is written. Refusals and results reach the
 * player as one sentence through feedback, while an accepted map leaves through map_imported. Each
 * request first cancels the one before it, then notes the new generation, so an answer that
 * arrives late finds a different number and does nothing. configure must supply the callbacks
 * before export or import will act.
 */
#include "main_map_editor_transfer.h"

#include <filesystem>
#include <system_error>

#include "domain/level_catalog.h"
#include "engine/core/files.h"
#include "engine/ui/translation_server.h"
#include "main_map_editor_files.h"

namespace velmor {
namespace {

EditorText too_large() {
  return EditorText::message("O arquivo excede o limite de 512 KB para mapas.");
}

EditorText invalid_json() {
  return EditorText::message(
      "JSON inválido: verifique os limites do mapa, início, destino e obstáculos.");
}

// Accepts a side length from 3 to 15, both ends included; a missing key or a value as_int cannot
// give counts as a refusal. A 3 by 15 map passes, 2 or 16 on either side does not.
bool whole_size(const Json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end()) return false;
  auto size = json::as_int(*it);
  return size && *size >= 3 && *size <= 15;
}

// Keeps only the last path component, so "maps/north.json" is shown to the player as "north.json".
std::string base_name(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

EditorTransfer::EditorTransfer(FileDialogService& dialogs) : _dialogs(dialogs) {}

EditorTransfer::~EditorTransfer() { cancel_pending(); }

void EditorTransfer::configure(Available available, Validate validate, FindPath find_path,
                               FuelSummary fuel_summary) {
  _available = std::move(available);
  _validate = std::move(validate);
  _find_path = std::move(find_path);
  _fuel_summary = std::move(fuel_summary);
}

// The callbacks are tested as well as the screen, so the calls to them further down need no null
// checks of their own. Before configure this is false.
bool EditorTransfer::available() const {
  return _available && _available() && _validate && _find_path && _fuel_summary;
}

void EditorTransfer::say(const EditorText& text) { feedback.emit(text.text()); }

void EditorTransfer::cancel_pending() {
  // The generation moves on before anything is closed, so an answer delivered from inside close or
  // cancel_pick is already out of date.
  ++_state->generation;
  if (_dialog != FileDialogService::NONE) {
    FileDialogService::Handle dialog = _dialog;
    // The member is cleared before the call out, so a nested cancel_pending finds nothing left to
    // close. The pick below follows the same order.
    _dialog = FileDialogService::NONE;
    _dialogs.close(dialog);
  }
  if (_pick != PageBridge::NO_PICK) {
    PageBridge::PickHandle pick = _pick;
    _pick = PageBridge::NO_PICK;
    // use_page can have set the page back to null since the pick began.
    if (_page) _page->cancel_pick(pick);
  }
}

void EditorTransfer::finish(int64_t generation) {
  // Handling an answer can itself start a new request, for instance from a map_imported listener.
  // The generation then differs, and the new request must not be cancelled on behalf of the old
  // one.
  if (generation == _state->generation) cancel_pending();
}

void EditorTransfer::open_dialog(const FileDialogRequest& request,
                                 FileDialogService::Answer answer) {
  _dialog = _dialogs.open(request, std::move(answer));
  if (_dialog == FileDialogService::NONE) {
    say(EditorText::message("Este aparelho não oferece uma janela para escolher arquivos."));
  }
}

void EditorTransfer::export_map(const Json& map_data) {
  if (!available()) return;
  cancel_pending();
  // The work is done on a copy because the fuel summary converts the fuel in place and the route
  // is added below; the caller's map stays as it was.
  Json copy = map_data;
  std::vector<GridCell> route = _find_path(copy);
  if (route.empty()) {
    say(EditorText::message("Exportação cancelada: A e o destino precisam de um caminho ligado."));
    return;
  }
  Json fuel = _fuel_summary(copy, route);
  // A route lists cells, its start included, so 5 cells make 4 steps.
  int64_t steps = static_cast<int64_t>(route.size()) - 1;
  int64_t available_gallons = json::get_int(fuel, "available");
  if (available_gallons < json::get_int(fuel, "required")) {
    // The message takes the steps and four times the gallons: 3 gallons are passed as 12.
    say(EditorText::message("FUEL_EDITOR_EXPORT", {steps, available_gallons * 4}));
    return;
  }
  if (copy.is_object()) {
    copy["route"] = EditorRecords::cells_json(route);
    // Must stay a version that read_json accepts, otherwise the check below refuses every export.
    copy["schema_version"] = 1;
  }
  std::string name = EditorMapFiles::exported_file_name(copy);
  std::string content = json::write_pretty(copy);
  if (content.size() > MAX_BYTES) {
    say(too_large());
    return;
  }
  // The game never writes a file it would refuse to read back.
  Reading back = read_json(content);
  if (!back.refusal.empty()) {
    // The specific reason is preferred, since the general refusal would not tell the player what
    // to change in the map.
    EditorText why = back.reason.empty() ? back.refusal : back.reason;
    say(EditorText::message("Exportação cancelada: este arquivo não poderia ser importado. %s",
                            {why.text()}));
    // Only the verdict of the check is used. What gets written is content, without the changes
    // read_json makes to its own copy.
    return;
  }

  // A download needs no answer, so nothing is left pending here and the message says only that it
  // was requested.
  if (_page) {
    std::vector<uint8_t> bytes(content.begin(), content.end());
    _page->download(bytes, name, "application/json");
    say(EditorText::message("Download solicitado: %s.", {name}));
    return;
  }
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::SAVE_FILE;
  request.title = ui::tr("Exportar mapa Velmor");
  request.filters = {std::string(FILTER)};
  request.proposed_name = name;
  request.window_fraction = DIALOG_WINDOW_FRACTION;
  // Read after cancel_pending has advanced it, so it names this request and none before it.
  int64_t generation = _state->generation;
  std::weak_ptr<State> state = _state;
  // The answer can come after export_map has returned, so the text is captured by value. The state
  // belongs to this object, so a failed lock means the object is gone and "this" must not be
  // touched; that test has to come first.
  open_dialog(request, [this, state, generation, content](const std::optional<std::string>& path) {
    auto alive = state.lock();
    if (!alive || alive->generation != generation || !available()) return;
    // No path means the player chose no file: nothing is written or said, and the request just
    // ends.
    if (path) write_export(*path, content);
    finish(generation);
  });
}

void EditorTransfer::write_export(const std::string& path, const std::string& content) {
  std::string error;
  if (!files::atomic_write_text(path, content, &error)) {
    say(EditorText::message("Não foi possível gravar o arquivo escolhido."));
    return;
  }
  say(EditorText::message("Mapa exportado para %s.", {base_name(path)}));
}

void EditorTransfer::import_map() {
  if (!available()) return;
  cancel_pending();
  if (_page) {
    pick_in_page();
    return;
  }
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::OPEN_FILE;
  request.title = ui::tr("Importar mapa Velmor");
  request.filters = {std::string(FILTER)};
  request.window_fraction = DIALOG_WINDOW_FRACTION;
  int64_t generation = _state->generation;
  std::weak_ptr<State> state = _state;
  open_dialog(request, [this, state, generation](const std::optional<std::string>& path) {
    auto alive = state.lock();
    if (!alive || alive->generation != generation || !available()) return;
    if (path) read_import(*path);
    finish(generation);
  });
}

void EditorTransfer::pick_in_page() {
  int64_t generation = _state->generation;
  std::weak_ptr<State> state = _state;
  // The page answers from its own listeners, between two frames of the game.
  _pick =
      _page->pick_file(".json,application/json", MAX_BYTES,
                       [this, state, generation](const PageBridge::PickedFile& file) {
                         auto alive = state.lock();
                         if (!alive || alive->generation != generation) return;
                         // This pick has been answered, so its handle is dropped first; otherwise
                         // finish would ask the page to cancel it.
                         _pick = PageBridge::NO_PICK;
                         if (!available()) return finish(generation);
                         using Outcome = PageBridge::PickedFile::Outcome;
                         if (file.outcome == Outcome::TOO_LARGE) {
                           say(too_large());
                         } else if (file.outcome == Outcome::UNREADABLE) {
                           say(EditorText::message("Não foi possível ler o arquivo escolhido."));
                         } else if (file.outcome == Outcome::CHOSEN) {
                           accept_json(file.text, base_name(file.name));
                         }
                         // An outcome not named above ends here without a message.
                         finish(generation);
                       });
  if (_pick == PageBridge::NO_PICK) {
    say(EditorText::message("O navegador não disponibilizou o seletor de arquivos."));
  }
}

void EditorTransfer::read_import(const std::string& path) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  // Checked ahead of the read so that an oversized file gets its own message. If the size cannot
  // be found, the read below decides, still capped at MAX_BYTES.
  if (!ec && size > MAX_BYTES) {
    say(too_large());
    return;
  }
  std::optional<std::string> content = files::read_text(path, MAX_BYTES);
  if (!content) {
    say(EditorText::message("Não foi possível ler o arquivo escolhido."));
    return;
  }
  accept_json(*content, base_name(path));
}

EditorTransfer::Reading EditorTransfer::read_json(std::string_view content) const {
  Reading out;
  // Exactly 524288 bytes is still accepted. The test is repeated here because accept_json and the
  // export check bring text that never passed through read_import.
  if (content.size() > MAX_BYTES) {
    out.refusal = too_large();
    return out;
  }
  json::ParseLimits limits;
  limits.max_bytes = MAX_BYTES;
  std::optional<Json> parsed = json::parse(content, limits);
  if (!parsed) {
    out.refusal = invalid_json();
    return out;
  }
  Json map = std::move(*parsed);
  // A value that is not an object skips these steps and is left for _validate to judge.
  if (map.is_object()) {
    auto version = map.find("schema_version");
    // A missing version is accepted. The comparison as a double lets both 1 and 1.0 through, while
    // the string "1" or the number 2 is refused.
    if (version != map.end() && !(version->is_number() && version->get<double>() == 1.0)) {
      out.refusal = EditorText::message("A versão deste mapa não é compatível com o Velmor atual.");
      return out;
    }
    // The dimensions are settled before normalize_cells and the callbacks work on the map, so they
    // meet only objects with sides of 3 to 15.
    if (!whole_size(map, "rows") || !whole_size(map, "cols")) {
      out.refusal = invalid_json();
      out.reason = EditorText::message("O mapa precisa ter de 3 a 15 linhas e colunas.");
      return out;
    }
    VelmorLevelCatalog::normalize_cells(map);
  }
  EditorText refused = _validate(map);
  if (!refused.empty()) {
    out.refusal = invalid_json();
    out.reason = refused;
    return out;
  }
  if (map.is_object()) map.erase("campaign_draft");
  std::vector<GridCell> route = _find_path(map);
  if (route.empty()) {
    out.refusal =
        EditorText::message("Mapa inválido: não existe uma rota ligada entre A e o destino.");
    return out;
  }
  // This may change the map's fuel, and the changed map is the one handed on. Having exactly the
  // required gallons is enough.
  Json fuel = _fuel_summary(map, route);
  int64_t available_gallons = json::get_int(fuel, "available");
  if (available_gallons < json::get_int(fuel, "required")) {
    out.refusal = EditorText::message(
        "FUEL_EDITOR_INVALID", {static_cast<int64_t>(route.size()) - 1, available_gallons * 4});
    return out;
  }
  // A route found in the file is replaced by the one just computed, so the editor never receives a
  // stale one.
  map["route"] = EditorRecords::cells_json(route);
  map["development_status"] = "DEV";
  out.map = std::move(map);
  return out;
}

bool EditorTransfer::accept_json(std::string_view content, const std::string& name) {
  if (!available()) return false;
  Reading reading = read_json(content);
  if (!reading.refusal.empty()) {
    // Import shows the general refusal; the detailed reason in the reading is used by export.
    say(reading.refusal);
    return false;
  }
  map_imported.emit(reading.map, name);
  return true;
}

}  // namespace velmor
