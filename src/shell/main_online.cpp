// The top link's roads that the online services change: modes, the server's campaign catalogue,
// the home summary and the competition's local views, the session logs, the atelier's owner of
// an open edit. Without online services these give the offline answers.

#include "domain/game_session.h"
#include "domain/mode_catalog.h"
#include "domain/player_access.h"
#include "engine/core/files.h"
#include "engine/core/text_util.h"
#include "engine/ui/translation_server.h"
#include "main.h"
#include "persistence/competition_guest.h"
#include "persistence/progress_store.h"
#include "presentation/ui/localization.h"

namespace velmor {
namespace {

// The name before translation, or the id when the name is missing or empty, so a row never loses
// its label while the level has an id.
std::string level_name(const Json& level) {
  std::string name = json::get_text(level, "name");
  return name.empty() ? json::get_text(level, "id") : name;
}

}  // namespace

// Endless never becomes the game mode here: it opens the mode pages, and other modes go straight
// to _set_game_mode.
void Main::_open_mode(const std::string& mode) {
  if (mode == ModeCatalog::ENDLESS) {
    ui().show_modes();
    return;
  }
  _set_game_mode(mode);
}

// The pending flag drops before the roads are asked, so a queued update is tried once even if they
// have nothing to give. The levels are replaced first because _replace_official_catalog is handed
// levels() and must see the new list. Without an explicit structure the chapters are set to an
// empty array, which clears any left by an earlier update.
void Main::_apply_campaign_catalog_update() {
  if (!_catalog_update_pending) return;
  _catalog_update_pending = false;
  std::optional<CatalogUpdate> update = _campaign_catalog_update();
  if (!update) return;
  replace_levels(update->maps);
  _active_catalog_revision = update->revision;
  ui().set_campaign_chapters(update->explicit_structure ? update->chapters : Json::array());
  if (update->explicit_structure) _replace_official_catalog(levels());
  _refresh_developer_access();
}

void Main::_set_android_orientation(const std::string& value) {
  MainMapEditor::_set_android_orientation(value);
  _refresh_rotation_tip();
}

// The waiting catalogue goes in before the atlas comes back, so the atlas is reached with the new
// levels already in place.
void Main::_return_to_atlas_after_editor() {
  _apply_campaign_catalog_update();
  MainMapEditor::_return_to_atlas_after_editor();
}

// ---------------------------------------------------------------- the home summary

std::string Main::_profile_name() const { return CompetitionGuest::read_name(); }

// Extends the base menu summary with the profile's fields. The account type stays empty for a
// visitor whatever the roads answer.
Json Main::_home_summary() const {
  Json summary = _menu_summary();
  summary["profile_name"] = _profile_name();
  summary["signed_in"] = _signed_in();
  summary["developer_tools"] = can_access_developer_tools();
  summary["profile_stats"] = _profile_stats();
  summary["profile_type"] = _signed_in() ? _profile_type() : "";
  summary["atelier_allowed"] = can_access_atelier();
  return summary;
}

// An id that no level carries comes back unchanged and untranslated, so the caller still has
// something to show.
std::string Main::_campaign_map_name(const std::string& id) const {
  for (const Json& level : levels()) {
    if (json::get_text(level, "id") == id) return ui::tr(level_name(level));
  }
  return id;
}

// Builds one row per map and mode, so a map playable in two modes gives two rows. A missing score
// becomes -1, which keeps "no score yet" apart from a real score of 0, while missing stars simply
// become 0.
Json Main::_local_scorecards() const {
  Json rows = Json::array();
  for (std::string_view mode : ModeCatalog::MAP_MODES) {
    const std::string name(mode);
    Json view = ProgressStore::for_mode(_progress_source(name), name);
    const Json& scores = json::get_object(view, "best_scores");
    const Json& stars = json::get_object(view, "best_stars");
    for (int index : VelmorSession::map_indices_for_mode(levels(), name)) {
      const Json& level = levels()[static_cast<size_t>(index)];
      std::string key = PlayerAccess::level_key(levels(), index);
      rows.push_back(Json{{"name", level_name(level)},
                          {"mode", name},
                          {"score", scores.contains(key) ? json::to_int(scores[key], -1) : -1},
                          {"stars", stars.contains(key) ? json::to_int(stars[key], 0) : 0}});
    }
  }
  return rows;
}

Json Main::_competitive_boards() const {
  Json boards = Json::array();
  for (std::string_view mode : ModeCatalog::MAP_MODES) {
    const std::string name(mode);
    for (int index : VelmorSession::map_indices_for_mode(levels(), name)) {
      const Json& level = levels()[static_cast<size_t>(index)];
      // Maps outside the campaign get no board. The index still counts them, since chapter_id
      // below needs the position in the full level list.
      if (json::get_text(level, "development_status") != "campaign") continue;
      std::string id = json::get_text(level, "id");
      std::string title = level_name(level);
      std::string shown = title;
      // Only the other modes carry a suffix: a map titled "A" is listed as "A" in classic and as
      // "A · " plus the mode's title elsewhere, while map_name stays "A" in both rows.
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

void Main::_show_session_logs() {
  if (!can_access_developer_tools()) return;
  std::filesystem::path folder = user_data_dir() / std::string(VelmorSessionLogger::LOG_DIR_NAME);
  std::error_code ec;
  // With the error code passed in, a failed lookup does not throw, and the folder is then shown as
  // it was built.
  std::filesystem::path shown = std::filesystem::absolute(folder, ec);
  ui().show_logs(session_logger.history_entries(),
                 ui::tr("Últimos arquivos em ") + (ec ? folder : shown).string());
}

// ---------------------------------------------------------------- the result's share card

void Main::_share_delivery_result() {
  if (!session || ui().screen() != "result") return;
  const VelmorSession& s = *session;
  const std::string own_mode(game_mode_name(s.game_mode()));
  // A mode without maps of its own borrows the classic title. The view can point into own_mode, so
  // that string must live as long as the view is read.
  const std::string_view shown_mode =
      ModeCatalog::is_map_mode(own_mode) ? std::string_view(own_mode) : ModeCatalog::CLASSIC;
  const std::string map_id = json::get_text(s.level(), "id");
  const int64_t score = s.official_score();
  const int64_t stars = json::get_int(VelmorSession::evaluate_stars(&s), "stars", 0);
  Json data{{"map_id", map_id},
            {"title", json::get_text(s.level(), "name")},
            {"score", score},
            {"mode", ui::tr(std::string(ModeCatalog::title_key(shown_mode)))},
            {"alias", _signed_in() ? _profile_name() : ""},
            {"detail", text::fill(Localization::plural("RESULT_SHARE_STARS", stars), {stars})}};
  // The rank is asked for only once the server has confirmed this very score.
  std::function<Task<int>()> rank_lookup;
  if (ui().result_rank_confirmed()) {
    // The board is looked up by the session's own mode, not by the title borrowed for display.
    rank_lookup = _share_rank_lookup(ModeCatalog::map_board_key(map_id, own_mode), score);
  }
  ui().open_result_share(data, std::move(rank_lookup));
}

// ---------------------------------------------------------------- the atelier's open edit

void Main::_open_map_editor() {
  if (!can_access_atelier()) {
    _show_atelier_denied();
    return;
  }
  const std::string scope = active_profile_local_id();
  // A paused edit resumes only for the profile that paused it, and only while a map is still held.
  // If an account paused it and a visitor opens the atelier, the scopes differ, so the mark is
  // cleared and the ordinary opening runs instead.
  if (!_atelier_paused_for.empty() && _atelier_paused_for == scope && !editor_map.empty()) {
    _atelier_paused_for.clear();
    drop_session();
    testing_custom_map = false;
    _refresh_map_editor(ui::tr("Edição retomada."));
    return;
  }
  _atelier_paused_for.clear();
  MainMapEditor::_open_map_editor();
}

// Notes which profile owns the edit on screen, which _leave_editor_test compares later. Without
// access or without a map the previous owner stays noted.
void Main::_refresh_map_editor(const std::string& message) {
  if (can_access_atelier() && !editor_map.empty()) _atelier_editor_for = active_profile_local_id();
  MainMapEditor::_refresh_map_editor(message);
}

void Main::_restart_editor_test() { _play_editor_map(editor_map, false); }

// The edit comes back only if the profile that owns it is still active. A player who signs out
// during the test is now "visitor" and no longer matches the noted account, so the test ends on
// the home menu, with the denial shown as well if access is gone.
void Main::_leave_editor_test() {
  if (can_access_atelier() && _atelier_editor_for == active_profile_local_id()) {
    testing_custom_map = false;
    _refresh_map_editor(ui::tr("Edição retomada."));
    return;
  }
  testing_custom_map = false;
  ui().show_menu();
  if (!can_access_atelier()) _show_atelier_denied();
}

void Main::_refresh_editor_campaign_controls() { _set_campaign_publish_ui(); }

}  // namespace velmor
