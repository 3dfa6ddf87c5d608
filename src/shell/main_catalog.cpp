// The level catalogue and the progress file, the modes and their availability, preparing a map
// for its mode, the plain way of opening one, the home summary's figures and the competition's
// local views, and the campaign catalogue the server sent.

#include "main_catalog.h"

#include <algorithm>

#include "domain/game_session.h"
#include "domain/level_catalog.h"
#include "domain/mode_catalog.h"
#include "domain/player_access.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/package_root.h"
#include "engine/core/text_util.h"
#include "engine/ui/translation_server.h"
#include "main_services.h"
#include "persistence/progress_store.h"
#include "shell_online_roads.h"

namespace velmor {
namespace {

// 32 shifted left by 20 is 33,554,432 bytes, or 32 MiB. The same limit bounds the file read and
// the JSON parse.
constexpr size_t CATALOG_MAX_BYTES = 32u << 20;

// The intros of the OneShot maps in play order, and the delivery-window intros.
constexpr std::array<std::string_view, 3> ONESHOT_INTROS = {
    "Enfileire o caminho inteiro até a bandeira e faça a entrega com um único IR.",
    "A rota curta poupa tempo. O desvio pode render mais estrelas. Escolha antes de apertar IR.",
    "Observe o trânsito antes de sair. B registra a entrega sem parar a van: programe o caminho "
    "até C."};
constexpr std::string_view DELIVERY_WINDOW_PILOT_INTRO =
    "B só recebe durante as janelas. Se chegar cedo, espere em B. O desvio rende uma gema, mas "
    "leva mais tempo.";
constexpr std::string_view DELIVERY_WINDOW_INTRO =
    "A entrega só é registrada durante uma janela. Chegue a tempo ou aguarde a abertura.";

// Gives an id as text whatever its JSON type: "a1" stays a1 and the number 12 becomes "12". A
// missing or null id, or a level that is not an object, gives an empty string.
std::string id_of(const Json& level) {
  auto it = level.is_object() ? level.find("id") : level.end();
  if (!level.is_object() || it == level.end() || it->is_null()) return "";
  return it->is_string() ? it->get<std::string>() : json::write_compact(*it);
}

// Text made only of whitespace counts as blank, so such an intro is replaced by the default.
bool blank(const Json& level, const char* key) {
  return text::trim(json::get_text(level, key)).empty();
}

// Entries that are not strings never match, and a value that is not an array holds nothing.
bool list_holds(const Json& list, const std::string& id) {
  if (!list.is_array()) return false;
  return std::any_of(list.begin(), list.end(),
                     [&](const Json& e) { return e.is_string() && e.get<std::string>() == id; });
}

// Turns a catalogue index into its place in a mode's order. With an order of 4, 7, 9, index 7
// gives 1 and index 5 gives -1.
int position_in(const std::vector<int>& order, int index) {
  auto it = std::find(order.begin(), order.end(), index);
  return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

// The entries of `levels` that pass validation on their own and do not repeat an earlier id.
Json sound_levels(const Json& levels) {
  Json kept = Json::array();
  std::vector<std::string> seen;
  for (size_t i = 0; i < levels.size(); ++i) {
    // Each level is validated in an array of its own, so a fault in one map does not condemn the
    // others. Repeated ids cannot show up that way and are caught below.
    if (!VelmorLevelCatalog::validate(Json::array({levels[i]})).empty()) continue;
    std::string id = id_of(levels[i]);
    if (id.empty()) id = "map_" + std::to_string(i);
    // The first level with an id wins and later ones are dropped.
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
    seen.push_back(id);
    kept.push_back(levels[i]);
  }
  return kept;
}

std::string level_name(const Json& level) {
  std::string name = json::get_text(level, "name");
  return name.empty() ? json::get_text(level, "id") : name;
}

}  // namespace

MainCatalog::MainCatalog(MainServices& services, ShellOnlineRoads& online)
    : _services(services), _online(online) {}

Json MainCatalog::default_progress() {
  return Json{{"completed", Json::array()}, {"best_scores", Json::object()}};
}

// ---------------------------------------------------------------- loading

void MainCatalog::_load_levels() {
  // Everything is emptied first, so an early return below leaves an empty catalogue with its error
  // recorded instead of a mix of old and new maps.
  _levels = Json::array();
  _dev_levels = Json::array();
  _bundled_exclusive_mode_maps = Json::object();
  _catalog_errors.clear();

  std::filesystem::path path = _levels_path;
  // A path set beforehand wins. Otherwise the packaged file is looked up, and if that finds
  // nothing the plain LEVELS_PATH is tried as it stands.
  if (path.empty()) {
    path = find_packaged_file(LEVELS_PATH).value_or(std::filesystem::path(LEVELS_PATH));
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    std::string error = text::fill("Velmor could not load its level data: %s", {path.string()});
    log::error(error);
    _catalog_errors.push_back(error);
    return;
  }
  std::string why;
  std::optional<std::string> text = files::read_text(path, CATALOG_MAX_BYTES, &why);
  std::optional<Json> doc;
  if (text) doc = json::parse(*text, {CATALOG_MAX_BYTES, 64}, &why);
  // The order of the tests matters: the document must exist, be an object and contain the key
  // before at() may read it, since at() throws on a missing key.
  bool usable = doc && doc->is_object() && doc->contains(VelmorLevelCatalog::LEVELS_KEY) &&
                doc->at(VelmorLevelCatalog::LEVELS_KEY).is_array();
  if (!usable) {
    log::error("The level catalog JSON is invalid.");
    _catalog_errors.push_back("The level catalog JSON is invalid.");
    return;
  }
  Json levels = doc->at(VelmorLevelCatalog::LEVELS_KEY);
  const Json& exclusive = json::get_object(*doc, VelmorLevelCatalog::EXCLUSIVE_MODE_MAPS_KEY);
  _bundled_exclusive_mode_maps = exclusive.is_object() ? exclusive : Json::object();
  _dev_levels = json::get_array(*doc, VelmorLevelCatalog::DEV_LEVELS_KEY);
  // Cells are normalised before validation, so the checks and all later users see the same form.
  for (Json& level : levels) VelmorLevelCatalog::normalize_cells(level);
  for (Json& level : _dev_levels) VelmorLevelCatalog::normalize_cells(level);

  // A catalogue with faults keeps its sound maps: the faulty ones are reported and left out,
  // and the player is told (see _show_catalog_notice) instead of meeting an empty atlas.
  std::vector<std::string> errors = VelmorLevelCatalog::validate(levels);
  for (const std::string& error : errors) {
    std::string line = text::fill("Level catalog: %s", {error});
    log::error(line);
    _catalog_errors.push_back(line);
  }
  // The stricter one-by-one pass runs only after the whole list has shown errors; a clean list is
  // kept as it was read.
  if (!errors.empty()) levels = sound_levels(levels);
  for (Json& level : levels) {
    // A map without a status is marked "DEV". _competitive_boards accepts only "campaign", so an
    // unmarked map gets no ranking board.
    if (level.is_object() && !level.contains("development_status")) {
      level["development_status"] = "DEV";
    }
  }
  for (Json& level : _dev_levels) {
    // Here the status is overwritten even when the file gives another one, unlike for the ordinary
    // levels above.
    if (level.is_object()) level["development_status"] = "DEV";
  }
  _levels = std::move(levels);
  if (_levels.empty()) {
    log::error("The level catalog contains no levels.");
    // The general message is added only if nothing more exact was recorded, for example when the
    // file holds an empty list of levels.
    if (_catalog_errors.empty()) _catalog_errors.push_back("The level catalog contains no levels.");
  }
}

void MainCatalog::_show_catalog_notice() {
  // Both the mode list and the selection call this, so the flag limits the notice to one showing
  // for the life of this object.
  if (_catalog_errors.empty() || _catalog_notice_shown) return;
  _catalog_notice_shown = true;
  std::string text =
      _levels.empty()
          ? ui::tr(
                "Os mapas do jogo não puderam ser carregados. Reinstale o jogo para jogar a "
                "campanha.")
          : ui::tr(
                "Alguns mapas do jogo estão danificados e ficaram de fora. Os outros podem ser "
                "jogados normalmente.");
  std::string name(CATALOG_NOTICE);
  if (!_services.ui().notice_open(name))
    _services.ui().open_notice(name, ui::tr("Mapas indisponíveis"), text);
}

std::filesystem::path MainCatalog::progress_path() const {
  return files::user_data_dir() / std::string(SAVE_PATH);
}

// The default progress is handed to the store along with the path, so the two empty containers are
// there for it to fall back on.
void MainCatalog::_load_progress() {
  _progress = ProgressStore::load_progress(progress_path(), default_progress());
}

void MainCatalog::_save_progress() { ProgressStore::save_progress(progress_path(), _progress); }

void MainCatalog::_reset_editor_templates() {
  _editor_templates = _levels;
  _services.ui().set_editor_templates(_editor_templates);
}

void MainCatalog::replace_levels(Json levels) {
  // A value that is not an array empties the catalogue, which keeps _levels an array for the loops
  // and index checks elsewhere.
  _levels = levels.is_array() ? std::move(levels) : Json::array();
  _services.ui().set_levels(_levels);
}

// ---------------------------------------------------------------- modes and availability

void MainCatalog::_open_selection() {
  _online._refresh_account_progress_if_due();
  _services.ui().show_modes();
  _show_catalog_notice();
}

// The answer is worked out afresh from the rules, the sign-in state and developer access, so a
// sign-out takes effect at the next question without any reset here.
ModeAccess::Status MainCatalog::_mode_status(const std::string& mode) const {
  return ModeAccess::status(mode, _mode_access_rules, _online._signed_in(),
                            _online.can_access_developer_tools());
}

bool MainCatalog::_mode_available(const std::string& mode) const {
  return ModeAccess::is_open(_mode_status(mode));
}

void MainCatalog::_set_game_mode(const std::string& mode) {
  // A mode that is unknown or closed leaves _game_mode unchanged and sends the player back to the
  // mode list.
  if (!ModeCatalog::is_map_mode(mode) || !_mode_available(mode)) {
    _services.ui().show_modes();
    return;
  }
  _game_mode = mode;
  _services.ui().set_selected_game_mode(mode);
  _services.ui().show_selection(_progress_for_mode(), mode == ModeCatalog::CLASSIC ? -1 : 0);
  _show_catalog_notice();
}

// Picks the record a mode reads and writes: the account's when the mode uses chapter progress and
// the account has one, otherwise the local file's. The reference points at the live record, so
// changes made through it are not made on a copy.
Json& MainCatalog::_progress_source(const std::string& mode) {
  if (ModeCatalog::uses_chapter_progress(mode)) {
    if (Json* account = _online._account_campaign_progress()) return *account;
  }
  return _progress;
}

const Json& MainCatalog::_progress_source(const std::string& mode) const {
  if (ModeCatalog::uses_chapter_progress(mode)) {
    if (const Json* account = _online._account_campaign_progress()) return *account;
  }
  return _progress;
}

Json MainCatalog::_progress_for_mode() const {
  return ProgressStore::for_mode(_progress_source(_game_mode), _game_mode);
}

std::vector<int> MainCatalog::_mode_order() const {
  return VelmorSession::map_indices_for_mode(_levels, _game_mode);
}

// Gathers what PlayerAccess needs to judge one map: its place in the mode's order, the completed
// list, any grant from the online side and whether replay applies. A map outside the order is
// passed with position -1.
bool MainCatalog::_campaign_level_available(int index, const std::vector<int>& order,
                                            const Json& completed) const {
  if (index < 0 || static_cast<size_t>(index) >= _levels.size()) return false;
  // The order is copied into 64-bit integers because that is the element type passed on to
  // PlayerAccess.
  std::vector<int64_t> indices(order.begin(), order.end());
  // Replay holds for each map in CLASSIC, but in other modes only for maps that carry campaign
  // slots.
  bool replay = _game_mode == ModeCatalog::CLASSIC ||
                _levels[static_cast<size_t>(index)].contains(PlayerAccess::CAMPAIGN_SLOTS);
  return PlayerAccess::level_available(_levels, indices, position_in(order, index), completed,
                                       _online._campaign_granted(index, _game_mode), replay);
}

bool MainCatalog::_level_open(int index) const {
  // The view stays in a named local until the check is done, because the completed list is read
  // out of it.
  Json view = _progress_for_mode();
  return _campaign_level_available(index, _mode_order(), json::get_array(view, "completed"));
}

// ---------------------------------------------------------------- preparing a map

Json MainCatalog::_prepare_campaign_level(int index) {
  // A closed mode takes the player to the mode list, while a closed map only returns an empty
  // object. Callers must test for empty before they touch the board.
  if (!_mode_available(_game_mode)) {
    _services.ui().show_modes();
    return Json::object();
  }
  if (!_level_open(index)) return Json::object();
  // The index changes only after both checks have passed, so a refused request leaves the current
  // map as it was.
  _current_level_index = index;
  // The running attempt ends before the new level is made. The link is optional, and calling an
  // unset std::function would throw.
  if (_links.end_attempt) _links.end_attempt();
  Json level = _campaign_level_for_mode(index);
  // The level is remembered with its index and mode so that planning_level can hand back the same
  // one without preparing it again.
  _prepared_campaign_level = level;
  _prepared_campaign_index = index;
  _prepared_campaign_mode = _game_mode;
  return level;
}

// Makes the playable form of a map for the current mode. The additions go onto the level returned
// by setup_campaign_mode, so the entry in _levels keeps its own intro and gains no challenge
// number.
Json MainCatalog::_campaign_level_for_mode(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= _levels.size()) return Json::object();
  Json level = VelmorSession::setup_campaign_mode(_levels[static_cast<size_t>(index)], _game_mode);
  std::vector<int> order = _mode_order();
  int position = position_in(order, index);
  std::string id = id_of(level);
  if (_game_mode == ModeCatalog::ONESHOT) {
    // Positions count from 0 and challenge numbers from 1. With an order of 4, 7, 9, map 9 is at
    // position 2, so it gets number 3 and is marked final. A map outside the order gets neither
    // field here.
    if (position >= 0) {
      level["challenge_number"] = position + 1;
      level["challenge_is_final"] = position == static_cast<int>(order.size()) - 1;
    }
    const auto& ids = VelmorSession::ONESHOT_MAP_IDS;
    auto found = std::find(ids.begin(), ids.end(), id);
    if (found != ids.end()) {
      // The intro is picked by the map's place in ONESHOT_MAP_IDS, so both lists must keep the
      // same order, and each id needs an intro. It replaces whatever intro the level had.
      level["intro"] = std::string(ONESHOT_INTROS[static_cast<size_t>(found - ids.begin())]);
    } else if (blank(level, "intro")) {
      // Any other map keeps its own intro and takes the first text only when it has none.
      level["intro"] = std::string(ONESHOT_INTROS[0]);
    }
  } else if (_game_mode == ModeCatalog::DELIVERY_WINDOW) {
    if (position >= 0) level["challenge_number"] = position + 1;
    // back() may not be called on an empty vector, so the empty test has to come first.
    level["challenge_is_final"] = !order.empty() && order.back() == index;
    if (id == VelmorSession::DELIVERY_WINDOW_MAP_ID) {
      level["intro"] = std::string(DELIVERY_WINDOW_PILOT_INTRO);
    } else if (blank(level, "intro")) {
      level["intro"] = std::string(DELIVERY_WINDOW_INTRO);
    }
  }
  return level;
}

// The plain way to open a map: it is built in a single call with no claim or serial, then its
// preview is shown. A refused map leaves board and screen to what _prepare_campaign_level has
// already done.
void MainCatalog::_select_level(int index) {
  Json level = _prepare_campaign_level(index);
  if (level.empty()) return;
  _services.board().show_level(level);
  _services.board().set_suggested_route_visible(false);
  _services.ui().show_preview(level, index, false);
}

Json MainCatalog::planning_level(int index, const Json& board_level) {
  // The remembered level is reused only if index, mode and the board's own content all match. The
  // same map prepared in another mode can differ in intro and numbering, so the index alone would
  // not be enough.
  if (_prepared_campaign_index == index && _prepared_campaign_mode == _game_mode &&
      !_prepared_campaign_level.empty() && board_level == _prepared_campaign_level) {
    return _prepared_campaign_level;
  }
  // On a mismatch the level is prepared again and replaces the remembered one, so the next call
  // with the same board can compare against it.
  Json level = _campaign_level_for_mode(index);
  _prepared_campaign_level = level;
  _prepared_campaign_index = index;
  _prepared_campaign_mode = _game_mode;
  return level;
}

// Opens the selection on the chapter of the current map, so the player returns to where the
// attempt began.
void MainCatalog::show_level_selection() {
  _services.ui().set_selected_game_mode(_game_mode);
  _services.ui().show_selection(_progress_for_mode(),
                                _services.ui().campaign_chapter_for_level(_current_level_index));
}

void MainCatalog::record_win(const std::string& id, int64_t score, int64_t stars,
                             double seconds_remaining, int64_t fuel) {
  // The record must be taken by reference; with a copy the win would be lost, and the address test
  // below would never match the local record.
  Json& record = _progress_source(_game_mode);
  ProgressStore::record_win(record, _game_mode, id, score, stars, seconds_remaining, fuel);
  // Comparing addresses shows which record was written, so only that one is saved: the local file
  // or the account's progress.
  if (&record == &_progress) {
    _save_progress();
  } else {
    _online._save_account_campaign_progress();
  }
}

// ---------------------------------------------------------------- summary and redraws

Json MainCatalog::_menu_summary() const {
  Json view = _progress_for_mode();
  const Json& completed = json::get_array(view, "completed");
  std::vector<int> order = _mode_order();
  bool mode_open = _mode_available(_game_mode);
  int64_t done = 0;
  int next_index = -1;
  // One pass counts the finished maps and finds the first unfinished one that is open. With an
  // order of 4, 7, 9 where only 4 is finished and 7 is open, done is 1 and next_index is 7; later
  // maps can no longer replace it.
  for (int index : order) {
    std::string key = PlayerAccess::level_key(_levels, index);
    if (list_holds(completed, key)) {
      ++done;
    } else if (next_index < 0 && mode_open && _campaign_level_available(index, order, completed)) {
      next_index = index;
    }
  }
  // When nothing is left to play or the mode is closed, next_index is still -1. It is tested
  // before use as an array index, and the name stays empty.
  std::string next_name =
      next_index >= 0 ? json::get_text(_levels[static_cast<size_t>(next_index)], "name") : "";
  return Json{{"completed", done},
              {"total", static_cast<int64_t>(order.size())},
              {"next_index", next_index},
              {"next_name", next_name}};
}

// Rebuilds what depends on developer access after that access or the catalogue may have changed.
// Developer maps come first among the editor templates and are left out for everyone else.
void MainCatalog::_refresh_developer_access() {
  bool developer = _online.can_access_developer_tools();
  Json templates = Json::array();
  if (developer) {
    for (const Json& level : _dev_levels) templates.push_back(level);
  }
  for (const Json& level : _levels) templates.push_back(level);
  _editor_templates = std::move(templates);
  _services.ui().set_editor_templates(_editor_templates);
  std::string screen = _services.ui().screen();
  if (screen == "editor" && _links.refresh_editor_campaign_controls) {
    _links.refresh_editor_campaign_controls();
  }
  if (!_services.ui().visible()) return;
  if (screen == "menu") _queue_campaign_redraw();
  // A player who no longer has developer access is taken off the log screen instead of being left
  // on it.
  if (screen == "logs" && !developer) _services.ui().show_menu();
}

void MainCatalog::_queue_campaign_redraw() {
  // Several requests before the deferred call runs become a single redraw. Only the menu and the
  // selection are redrawn, so from other screens nothing is queued.
  if (_campaign_redraw_queued || !_services.ui().visible()) return;
  std::string origin = _services.ui().screen();
  if (origin != "menu" && origin != "selection") return;
  _campaign_redraw_queued = true;
  // The origin is captured by copy, as the local string is gone by the time the deferred call
  // runs.
  _services.defer([this, origin] { _flush_campaign_redraw(origin); });
}

void MainCatalog::_flush_campaign_redraw(const std::string& origin) {
  // The flag is cleared before the screen is checked. If it were cleared only after a redraw,
  // leaving the screen in time would block all later requests.
  _campaign_redraw_queued = false;
  if (!_services.ui().visible() || _services.ui().screen() != origin) return;
  if (origin == "menu") {
    _services.ui().show_menu();
  } else if (origin == "selection") {
    // The open tab is passed back in, so the redraw does not move the player to another chapter.
    _services.ui().show_selection(_progress_for_mode(), _services.ui().campaign_current_tab());
  }
}

// ---------------------------------------------------------------- the home summary

Json MainCatalog::_home_summary() const {
  // Starts from the figures for the current mode and adds the account's fields to the same object,
  // so the menu gets one flat summary.
  Json summary = _menu_summary();
  summary["profile_name"] = _online._profile_name();
  summary["signed_in"] = _online._signed_in();
  summary["developer_tools"] = _online.can_access_developer_tools();
  summary["profile_stats"] = _online._profile_stats();
  summary["profile_type"] = _online._signed_in() ? _online._profile_type() : "";
  summary["atelier_allowed"] = _online.can_access_atelier();
  return summary;
}

// An id with no map in the catalogue is returned unchanged, so the caller still has something to
// show.
std::string MainCatalog::_campaign_map_name(const std::string& id) const {
  for (const Json& level : _levels) {
    if (json::get_text(level, "id") == id) return ui::tr(level_name(level));
  }
  return id;
}

Json MainCatalog::_local_scorecards() const {
  Json rows = Json::array();
  for (std::string_view mode : ModeCatalog::MAP_MODES) {
    const std::string name(mode);
    // The source is chosen anew for each mode, so one list can mix rows from the account's
    // progress with rows from the local file.
    Json view = ProgressStore::for_mode(_progress_source(name), name);
    const Json& scores = json::get_object(view, "best_scores");
    const Json& stars = json::get_object(view, "best_stars");
    for (int index : VelmorSession::map_indices_for_mode(_levels, name)) {
      const Json& level = _levels[static_cast<size_t>(index)];
      std::string key = PlayerAccess::level_key(_levels, index);
      // A map without a stored score gets -1, which keeps it apart from a real score of 0. Missing
      // stars simply count as 0.
      rows.push_back(Json{{"name", level_name(level)},
                          {"mode", name},
                          {"score", scores.contains(key) ? json::to_int(scores[key], -1) : -1},
                          {"stars", stars.contains(key) ? json::to_int(stars[key], 0) : 0}});
    }
  }
  return rows;
}

// Makes one ranking board for each pairing of a map mode and a campaign map, so a map played in
// two modes appears twice under different ids.
Json MainCatalog::_competitive_boards() const {
  Json boards = Json::array();
  for (std::string_view mode : ModeCatalog::MAP_MODES) {
    const std::string name(mode);
    for (int index : VelmorSession::map_indices_for_mode(_levels, name)) {
      const Json& level = _levels[static_cast<size_t>(index)];
      if (json::get_text(level, "development_status") != "campaign") continue;
      std::string id = json::get_text(level, "id");
      std::string title = level_name(level);
      // The plain title is kept for map_name, and only the shown name gets the mode added. A map
      // called Porto stays Porto in CLASSIC and is followed by a dot and the mode's title
      // elsewhere.
      std::string shown = title;
      if (mode != ModeCatalog::CLASSIC) {
        shown += " · " + ui::tr(std::string(ModeCatalog::title_key(mode)));
      }
      boards.push_back(Json{{"id", ModeCatalog::map_board_key(id, mode)},
                            {"name", shown},
                            {"map_name", title},
                            {"chapter", PlayerAccess::chapter_id(level, index, mode)}});
    }
  }
  return boards;
}

// ---------------------------------------------------------------- the catalogue from the server

void MainCatalog::_apply_campaign_catalog_update() {
  if (!_catalog_update_pending) return;
  // The flag is cleared before the update is fetched, so if none is there the method does not try
  // again until the flag is raised anew.
  _catalog_update_pending = false;
  std::optional<ShellOnlineRoads::CatalogUpdate> update = _online._campaign_catalog_update();
  if (!update) return;
  // The levels are replaced first because the later steps read them: the official catalogue is
  // handed _levels, and the editor templates are rebuilt from it.
  replace_levels(update->maps);
  _active_catalog_revision = update->revision;
  // Without an explicit structure the UI receives an empty chapter list, which also clears
  // chapters set by an earlier update.
  _services.ui().set_campaign_chapters(update->explicit_structure ? update->chapters
                                                                  : Json::array());
  if (update->explicit_structure) _online._replace_official_catalog(_levels);
  _refresh_developer_access();
}

}  // namespace velmor
