// The level catalogue and the progress file, the modes and their availability, preparing a map
// for its mode, the plain way of opening one, and the home summary's figures.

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
#include "main_core.h"
#include "persistence/progress_store.h"

namespace velmor {
namespace {

// 32 MiB, or 33,554,432 bytes, used as the limit both for reading the file and for parsing it.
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

// A text id is returned as it is and any other value in its compact JSON form, so the number 12
// gives "12". A missing or null id gives an empty string.
std::string id_of(const Json& level) {
  auto it = level.is_object() ? level.find("id") : level.end();
  if (!level.is_object() || it == level.end() || it->is_null()) return "";
  return it->is_string() ? it->get<std::string>() : json::write_compact(*it);
}

// An intro made only of spaces counts as missing.
bool blank(const Json& level, const char* key) {
  return text::trim(json::get_text(level, key)).empty();
}

bool list_holds(const Json& list, const std::string& id) {
  if (!list.is_array()) return false;
  return std::any_of(list.begin(), list.end(),
                     [&](const Json& e) { return e.is_string() && e.get<std::string>() == id; });
}

// Zero-based place in the play order: in {4, 7, 9} index 7 is at 1. An index outside the order
// gives -1, which callers must check before using it.
int position_in(const std::vector<int>& order, int index) {
  auto it = std::find(order.begin(), order.end(), index);
  return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

// The entries of `levels` that pass validation on their own and do not repeat an earlier id.
Json sound_levels(const Json& levels) {
  Json kept = Json::array();
  std::vector<std::string> seen;
  for (size_t i = 0; i < levels.size(); ++i) {
    // Each entry is validated in an array of its own, so one faulty map does not condemn the rest.
    // Repeated ids cannot show up that way, which is why they are tracked in seen; the first
    // holder of an id stays.
    if (!VelmorLevelCatalog::validate(Json::array({levels[i]})).empty()) continue;
    std::string id = id_of(levels[i]);
    // Maps without an id are told apart by their place in the list passed in, dropped entries
    // included: the entry at 3 becomes "map_3".
    if (id.empty()) id = "map_" + std::to_string(i);
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
    seen.push_back(id);
    kept.push_back(levels[i]);
  }
  return kept;
}

}  // namespace

// ---------------------------------------------------------------- loading

void MainCore::_load_levels() {
  // Everything is emptied first, so each early return below leaves an empty catalogue with its
  // error and never a mix with an earlier load.
  _levels = Json::array();
  dev_levels = Json::array();
  bundled_exclusive_mode_maps = Json::object();
  _catalog_errors.clear();

  std::filesystem::path path = _levels_path;
  if (path.empty()) {
    // If the packaged file is not found the bare path is kept, so that the check below fails and
    // the error names a path.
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
  // An unreadable file, broken JSON, a root that is not an object and a levels entry that is not
  // an array all end in the same error.
  bool usable = doc && doc->is_object() && doc->contains(VelmorLevelCatalog::LEVELS_KEY) &&
                doc->at(VelmorLevelCatalog::LEVELS_KEY).is_array();
  if (!usable) {
    log::error("The level catalog JSON is invalid.");
    _catalog_errors.push_back("The level catalog JSON is invalid.");
    return;
  }
  Json levels = doc->at(VelmorLevelCatalog::LEVELS_KEY);
  const Json& exclusive = json::get_object(*doc, VelmorLevelCatalog::EXCLUSIVE_MODE_MAPS_KEY);
  bundled_exclusive_mode_maps = exclusive.is_object() ? exclusive : Json::object();
  dev_levels = json::get_array(*doc, VelmorLevelCatalog::DEV_LEVELS_KEY);
  // Cells are normalized before validation and play see them. The dev levels get this step too but
  // are not validated below.
  for (Json& level : levels) VelmorLevelCatalog::normalize_cells(level);
  for (Json& level : dev_levels) VelmorLevelCatalog::normalize_cells(level);

  // A catalogue with faults keeps its sound maps: the faulty ones are reported and left out,
  // and the player is told (see _show_catalog_notice) instead of meeting an empty atlas.
  std::vector<std::string> errors = VelmorLevelCatalog::validate(levels);
  for (const std::string& error : errors) {
    std::string line = text::fill("Level catalog: %s", {error});
    log::error(line);
    _catalog_errors.push_back(line);
  }
  // Dropping a map moves the later ones up: if entry 2 goes, the old entry 3 becomes index 2.
  // Every level index in MainCore refers to this shortened list.
  if (!errors.empty()) levels = sound_levels(levels);
  for (Json& level : levels) {
    // Only a missing status is filled in here, whereas the dev levels below have theirs
    // overwritten whatever it was.
    if (level.is_object() && !level.contains("development_status")) {
      level["development_status"] = "DEV";
    }
  }
  for (Json& level : dev_levels) {
    if (level.is_object()) level["development_status"] = "DEV";
  }
  _levels = std::move(levels);
  if (_levels.empty()) {
    log::error("The level catalog contains no levels.");
    // A non-empty error list is what makes _show_catalog_notice speak, so an empty catalogue must
    // leave at least one entry. An earlier error already does that.
    if (_catalog_errors.empty()) _catalog_errors.push_back("The level catalog contains no levels.");
  }
}

void MainCore::_show_catalog_notice() {
  // The notice opens at most once for this object, even if the selection is visited again.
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
  if (!ui().notice_open(name)) ui().open_notice(name, ui::tr("Mapas indisponíveis"), text);
}

std::filesystem::path MainCore::progress_path() const {
  return user_data_dir() / std::string(SAVE_PATH);
}

void MainCore::_load_progress() {
  progress = ProgressStore::load_progress(progress_path(), default_progress());
}

void MainCore::_save_progress() { ProgressStore::save_progress(progress_path(), progress); }

void MainCore::replace_levels(Json levels) {
  // Anything but an array empties the catalogue. The interface then gets the same list, so that
  // indices mean the same map on both sides.
  _levels = levels.is_array() ? std::move(levels) : Json::array();
  ui().set_levels(_levels);
}

// ---------------------------------------------------------------- modes and availability

void MainCore::_open_selection() {
  _refresh_account_progress_if_due();
  ui().show_modes();
  _show_catalog_notice();
}

ModeAccess::Status MainCore::_mode_status(const std::string& mode) const {
  return ModeAccess::status(mode, mode_access_rules, _signed_in(), can_access_developer_tools());
}

bool MainCore::_mode_available(const std::string& mode) const {
  return ModeAccess::is_open(_mode_status(mode));
}

void MainCore::_set_game_mode(const std::string& mode) {
  // Checked before game_mode is assigned, so an unknown or closed mode leaves the current one in
  // place.
  if (!ModeCatalog::is_map_mode(mode) || !_mode_available(mode)) {
    ui().show_modes();
    return;
  }
  game_mode = mode;
  ui().set_selected_game_mode(mode);
  ui().show_selection(_progress_for_mode(), mode == ModeCatalog::CLASSIC ? -1 : 0);
  _show_catalog_notice();
}

// Chapter modes use the account's record when there is one; everything else falls back to the
// local progress. The returned reference is the live record, so writing through it changes what
// _save_progress or the account save will store.
Json& MainCore::_progress_source(const std::string& mode) {
  if (ModeCatalog::uses_chapter_progress(mode)) {
    if (Json* account = _account_campaign_progress()) return *account;
  }
  return progress;
}

// Makes the same choice as the writable form, so locks and summaries are read from the record that
// wins are written to.
const Json& MainCore::_progress_source(const std::string& mode) const {
  if (ModeCatalog::uses_chapter_progress(mode)) {
    if (const Json* account = _account_campaign_progress()) return *account;
  }
  return progress;
}

Json MainCore::_progress_for_mode() const {
  return ProgressStore::for_mode(_progress_source(game_mode), game_mode);
}

std::vector<int> MainCore::_mode_order() const {
  return VelmorSession::map_indices_for_mode(_levels, game_mode);
}

bool MainCore::_campaign_level_available(int index, const std::vector<int>& order,
                                         const Json& completed) const {
  if (index < 0 || static_cast<size_t>(index) >= _levels.size()) return false;
  std::vector<int64_t> indices(order.begin(), order.end());
  // Classic mode and maps with campaign slots are passed on as replayable. A map outside the
  // mode's order goes in with position -1.
  bool replay = game_mode == ModeCatalog::CLASSIC ||
                _levels[static_cast<size_t>(index)].contains(PlayerAccess::CAMPAIGN_SLOTS);
  return PlayerAccess::level_available(_levels, indices, position_in(order, index), completed,
                                       _campaign_granted(index, game_mode), replay);
}

// Works out the order and the completed list afresh on each call, so a win just recorded counts at
// once.
bool MainCore::_level_open(int index) const {
  Json view = _progress_for_mode();
  return _campaign_level_available(index, _mode_order(), json::get_array(view, "completed"));
}

// ---------------------------------------------------------------- preparing a map

Json MainCore::_prepare_campaign_level(int index) {
  // An empty object means refusal. A closed mode also moves the player to the mode list, while a
  // locked map leaves the screen as it is.
  if (!_mode_available(game_mode)) {
    ui().show_modes();
    return Json::object();
  }
  if (!_level_open(index)) return Json::object();
  // State changes only from here on, after both checks, so a refused map does not cost the player
  // the running session.
  current_level_index = index;
  drop_session();
  testing_custom_map = false;
  Json level = _campaign_level_for_mode(index);
  // These three belong together: _begin_core_planning reuses the level only when all of them
  // match, so they must be set as a group.
  _prepared_campaign_level = level;
  _prepared_campaign_index = index;
  _prepared_campaign_mode = game_mode;
  return level;
}

Json MainCore::_campaign_level_for_mode(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= _levels.size()) return Json::object();
  // The changes below go into this level only; the catalogue entry stays as loaded and can be set
  // up again for another mode.
  Json level = VelmorSession::setup_campaign_mode(_levels[static_cast<size_t>(index)], game_mode);
  std::vector<int> order = _mode_order();
  int position = position_in(order, index);
  std::string id = id_of(level);
  if (game_mode == ModeCatalog::ONESHOT) {
    if (position >= 0) {
      // Numbers shown to the player start at 1: among three maps, position 2 becomes number 3 and
      // is marked final.
      level["challenge_number"] = position + 1;
      level["challenge_is_final"] = position == static_cast<int>(order.size()) - 1;
    }
    const auto& ids = VelmorSession::ONESHOT_MAP_IDS;
    auto found = std::find(ids.begin(), ids.end(), id);
    if (found != ids.end()) {
      // The place in ONESHOT_MAP_IDS picks the text, so both lists must keep the same order and an
      // id added there needs an intro here. The text replaces the map's own intro; other maps keep
      // theirs unless it is blank.
      level["intro"] = std::string(ONESHOT_INTROS[static_cast<size_t>(found - ids.begin())]);
    } else if (blank(level, "intro")) {
      level["intro"] = std::string(ONESHOT_INTROS[0]);
    }
  } else if (game_mode == ModeCatalog::DELIVERY_WINDOW) {
    if (position >= 0) level["challenge_number"] = position + 1;
    // The empty test comes first because back() on an empty vector is undefined.
    level["challenge_is_final"] = !order.empty() && order.back() == index;
    if (id == VelmorSession::DELIVERY_WINDOW_MAP_ID) {
      level["intro"] = std::string(DELIVERY_WINDOW_PILOT_INTRO);
    } else if (blank(level, "intro")) {
      level["intro"] = std::string(DELIVERY_WINDOW_INTRO);
    }
  }
  return level;
}

void MainCore::_select_level(int index) {
  Json level = _prepare_campaign_level(index);
  if (level.empty()) return;
  // The board receives the level that was just prepared, which is what lets _begin_core_planning
  // recognise it by comparison.
  board().show_level(level);
  board().set_suggested_route_visible(false);
  ui().show_preview(level, index, false);
}

// ---------------------------------------------------------------- summary and redraws

Json MainCore::_menu_summary() const {
  // The view and the order are fetched once and handed to _campaign_level_available; calling
  // _level_open in the loop would rebuild both for each map.
  Json view = _progress_for_mode();
  const Json& completed = json::get_array(view, "completed");
  std::vector<int> order = _mode_order();
  bool mode_open = _mode_available(game_mode);
  int64_t done = 0;
  int next_index = -1;
  for (int index : order) {
    std::string key = PlayerAccess::level_key(_levels, index);
    // Only maps in this mode's order are counted, so the completed figure cannot exceed the total.
    // With order {0, 1, 2}, map 0 won and map 1 open, the summary says 1 of 3 with next index 1.
    if (list_holds(completed, key)) {
      ++done;
    } else if (next_index < 0 && mode_open && _campaign_level_available(index, order, completed)) {
      next_index = index;
    }
  }
  // With nothing left to play, or the mode closed, next_index stays -1 and the name is empty.
  std::string next_name =
      next_index >= 0 ? json::get_text(_levels[static_cast<size_t>(next_index)], "name") : "";
  return Json{{"completed", done},
              {"total", static_cast<int64_t>(order.size())},
              {"next_index", next_index},
              {"next_name", next_name}};
}

void MainCore::_refresh_developer_access() {
  bool developer = can_access_developer_tools();
  Json templates = Json::array();
  if (developer) {
    // Dev levels come first, so positions in the template list depend on access: with two of them
    // the first catalogue map is at 2 for a developer and at 0 for others.
    for (const Json& level : dev_levels) templates.push_back(level);
  }
  for (const Json& level : _levels) templates.push_back(level);
  _editor_templates = std::move(templates);
  ui().set_editor_templates(_editor_templates);
  std::string screen = ui().screen();
  if (screen == "editor") _refresh_editor_campaign_controls();
  // The templates above are refreshed even while the interface is hidden; only the redraws are
  // skipped.
  if (!ui().visible()) return;
  if (screen == "menu") _queue_campaign_redraw();
  // Losing developer access while the logs are open sends the player back to the menu.
  if (screen == "logs" && !developer) ui().show_menu();
}

void MainCore::_queue_campaign_redraw() {
  // Requests made while one is waiting are merged into it, so a burst of changes costs a single
  // redraw.
  if (_campaign_redraw_queued || !ui().visible()) return;
  std::string origin = ui().screen();
  if (origin != "menu" && origin != "selection") return;
  _campaign_redraw_queued = true;
  // The screen name is captured by value because the local is gone when the deferred call runs.
  call_deferred([this, origin] { _flush_campaign_redraw(origin); });
}

void MainCore::_flush_campaign_redraw(const std::string& origin) {
  // Cleared before any return: if the player has left the screen and the flag stayed set, no later
  // redraw could be queued.
  _campaign_redraw_queued = false;
  if (!ui().visible() || ui().screen() != origin) return;
  if (origin == "menu") {
    ui().show_menu();
  } else if (origin == "selection") {
    // Passing the current tab back keeps the player on the chapter being viewed.
    ui().show_selection(_progress_for_mode(), ui().campaign_current_tab());
  }
}

}  // namespace velmor
