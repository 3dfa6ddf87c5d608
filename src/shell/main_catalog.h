#pragma once
// The catalogue part of the main controller: the level list (packaged, or the campaign catalogue
// the server sent), the progress file, the modes and what each opens, preparing a map for its
// mode, the plain opening of one, the home summary's figures and the competition's local views.
// The player's rights and the account's progress come from the online roads; what a prepared map
// ends elsewhere (the attempt, the editor's campaign controls) the owner links in.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/mode_access.h"
#include "shell_maps.h"

namespace velmor {

class ShellOnlineRoads;
class MainServices;

class MainCatalog : public ShellMaps {
 public:
  static constexpr std::string_view LEVELS_PATH = "data/levels.json";
  static constexpr std::string_view SAVE_PATH = "progress.json";
  // The names of the catalogue notice shown when the packaged catalogue had faults.
  static constexpr std::string_view CATALOG_NOTICE = "LevelCatalogNotice";

  // What preparing a map or a change of rights reaches in the other parts.
  struct Links {
    std::function<void()> end_attempt;  // a map is prepared: no attempt and no test drive left
    std::function<void()> refresh_editor_campaign_controls;
  };

  MainCatalog(MainServices& services, ShellOnlineRoads& online);
  void link(Links links) { _links = std::move(links); }

  static Json default_progress();

  // The level catalogue file; the packaged "data/levels.json" unless set.
  void set_levels_path(std::filesystem::path path) { _levels_path = std::move(path); }

  // ---- ShellMaps.
  const Json& levels() const override { return _levels; }
  int current_level_index() const override { return _current_level_index; }
  void set_current_level_index(int index) override { _current_level_index = index; }
  const std::string& game_mode() const override { return _game_mode; }
  void assign_game_mode(std::string mode) override { _game_mode = std::move(mode); }
  bool _mode_available(const std::string& mode) const override;
  std::vector<int> _mode_order() const override;
  bool _level_open(int index) const override;
  Json _progress_for_mode() const override;
  Json _prepare_campaign_level(int index) override;
  Json planning_level(int index, const Json& board_level) override;
  void _select_level(int index) override;
  void show_level_selection() override;
  void record_win(const std::string& id, int64_t score, int64_t stars, double seconds_remaining,
                  int64_t fuel) override;
  int64_t _campaign_catalog_revision() const override { return _active_catalog_revision; }
  void _apply_campaign_catalog_update() override;

  // ---- The catalogue and the progress record.
  const Json& editor_templates() const { return _editor_templates; }
  const Json& dev_levels() const { return _dev_levels; }
  const Json& bundled_exclusive_mode_maps() const { return _bundled_exclusive_mode_maps; }
  // The level list's faults found at loading (reported once, shown to the player as a notice).
  const std::vector<std::string>& catalog_errors() const { return _catalog_errors; }
  Json& progress() { return _progress; }
  const Json& progress() const { return _progress; }
  const Json& prepared_campaign_level() const { return _prepared_campaign_level; }
  // The server's rules for opening the modes.
  void set_mode_access_rules(Json rules) { _mode_access_rules = std::move(rules); }

  void _load_levels();
  void _load_progress();
  void _save_progress();
  std::filesystem::path progress_path() const;
  // Replaces the level list (a campaign catalogue's maps) and hands it to the screens.
  void replace_levels(Json levels);
  // The editor's templates are the level list again (at start-up).
  void _reset_editor_templates();
  // The notice that tells the player the packaged catalogue had faults; once per run.
  void _show_catalog_notice();

  // ---- Modes and availability.
  void _open_selection();
  ModeAccess::Status _mode_status(const std::string& mode) const;
  void _set_game_mode(const std::string& mode);
  // The record that serves a mode: an account's campaign copy for classic while one is active,
  // else the local record.
  Json& _progress_source(const std::string& mode);
  const Json& _progress_source(const std::string& mode) const;
  bool _campaign_level_available(int index, const std::vector<int>& order,
                                 const Json& completed) const;
  Json _campaign_level_for_mode(int index) const;

  // ---- Summaries and redraws.
  Json _menu_summary() const;
  // The menu summary with the player's profile, as the home screen shows it.
  Json _home_summary() const;
  std::string _campaign_map_name(const std::string& id) const;
  Json _local_scorecards() const;
  Json _competitive_boards() const;
  void _refresh_developer_access();
  void _queue_campaign_redraw();
  void _flush_campaign_redraw(const std::string& origin);

  // ---- The catalogue from the server.
  void _queue_campaign_catalog_update() { _catalog_update_pending = true; }
  bool catalog_update_pending() const { return _catalog_update_pending; }

 private:
  MainServices& _services;
  ShellOnlineRoads& _online;
  Links _links;
  std::filesystem::path _levels_path;

  Json _levels = Json::array();
  Json _editor_templates = Json::array();
  Json _dev_levels = Json::array();
  Json _bundled_exclusive_mode_maps = Json::object();
  std::vector<std::string> _catalog_errors;
  bool _catalog_notice_shown = false;
  Json _progress = default_progress();
  std::string _game_mode = "classic";
  Json _mode_access_rules = Json::object();
  int _current_level_index = 0;

  Json _prepared_campaign_level = Json::object();
  int _prepared_campaign_index = -1;
  std::string _prepared_campaign_mode;
  bool _campaign_redraw_queued = false;

  bool _catalog_update_pending = false;
  int64_t _active_catalog_revision = -1;
};

}  // namespace velmor
