#pragma once
// The online roads where a game server is configured, as far as the competition answers them:
// the competition screens (the entry at start-up, the profile and the boards from the home),
// the stored session, whether a player is signed in and their name, type and summary on the
// home, and the chapter feedback question. Every other road (rights and grants, the account's
// campaign, the server's catalogue, score reservations and ranked runs, endless, play time, the
// atelier's server calls) keeps the offline game's answer for now.

#include <string>

#include "engine/core/signal.h"
#include "main_offline_roads.h"

namespace velmor {

class Competition;
class MainServices;
class ShellRoadsHost;

class MainOnlineRoads : public ShellOnlineRoads {
 public:
  // `competition` outlives the roads (the scene makes it before the controller).
  MainOnlineRoads(MainServices& services, ShellRoadsHost& host, Competition& competition);
  ~MainOnlineRoads() override;

  // ---- answered online
  bool _signed_in() const override;
  std::string _profile_name() const override;
  Json _profile_stats() const override;
  std::string _profile_type() const override;
  void _show_feedback(int64_t chapter) override;
  void _open_competition(const std::string& section, bool official_first) override;
  bool _competition_open() const override;
  bool _resume_saved_session() override;
  void _refresh_home_profile() override;

  // ---- the offline game's answers
  bool can_access_atelier() const override { return _offline.can_access_atelier(); }
  bool can_access_developer_tools() const override { return _offline.can_access_developer_tools(); }
  std::string active_profile_local_id() const override {
    return _offline.active_profile_local_id();
  }
  std::string _atelier_denial_key() const override { return _offline._atelier_denial_key(); }
  bool _campaign_granted(int index, const std::string& mode) const override {
    return _offline._campaign_granted(index, mode);
  }
  Json* _account_campaign_progress() override { return _offline._account_campaign_progress(); }
  const Json* _account_campaign_progress() const override {
    return _offline._account_campaign_progress();
  }
  void _save_account_campaign_progress() override { _offline._save_account_campaign_progress(); }
  void _refresh_account_progress_if_due() override { _offline._refresh_account_progress_if_due(); }
  std::optional<CatalogUpdate> _campaign_catalog_update() const override {
    return _offline._campaign_catalog_update();
  }
  void _replace_official_catalog(const Json& maps) override {
    _offline._replace_official_catalog(maps);
  }
  void _refresh_catalog_sync() override { _offline._refresh_catalog_sync(); }
  bool _map_ranked_disabled(const std::string& map_id) const override {
    return _offline._map_ranked_disabled(map_id);
  }
  bool _reserve_ordinary_score_attempt(const std::string& board_key,
                                       int64_t catalog_revision) override {
    return _offline._reserve_ordinary_score_attempt(board_key, catalog_revision);
  }
  void _forget_ordinary_score_attempt() override { _offline._forget_ordinary_score_attempt(); }
  bool _holds_ordinary_score_attempt() const override {
    return _offline._holds_ordinary_score_attempt();
  }
  void _leave_ranked_map() override;
  void _restart_ranked_map() override { _leave_ranked_map(); }
  std::function<Task<int>()> _share_rank_lookup(const std::string& board, int64_t score) override {
    return _offline._share_rank_lookup(board, score);
  }
  bool _endless_open() const override { return _offline._endless_open(); }
  void _open_mode(const std::string& mode) override { _offline._open_mode(mode); }
  void _endless_action(const std::string& action, const Json& route) override {
    _offline._endless_action(action, route);
  }
  void _check_weekly_challenge() override { _offline._check_weekly_challenge(); }
  void _sample_playtime(double delta) override { _offline._sample_playtime(delta); }
  void _playtime_checkpoint() override { _offline._playtime_checkpoint(); }
  void _submit_campaign_map(const std::string& id, int64_t expected_revision, const Json& payload,
                            PublishCompleted completed) override {
    _offline._submit_campaign_map(id, expected_revision, payload, std::move(completed));
  }
  Json _campaign_editor_snapshot() const override { return _offline._campaign_editor_snapshot(); }
  void _send_editor_catalog(const std::string& method, const std::string& path, const Json& payload,
                            CatalogReply done) override {
    _offline._send_editor_catalog(method, path, payload, std::move(done));
  }

 private:
  // The competition closed (the player left it, or signed in from the entry page).
  void _close_competition();

  MainServices& _services;
  ShellRoadsHost& _host;
  MainOfflineRoads _offline;
  Competition& _competition;
  Connection _closed;
};

}  // namespace velmor
