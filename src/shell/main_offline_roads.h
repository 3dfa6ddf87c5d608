#pragma once
// The online roads as the offline game answers them: a visitor with the atelier open and no
// developer tools, no grants, no server catalogue, no score reservations, no competition screens
// (the home menu stands in for them), the weekly pages without a route (their cards open local
// practice on the endless screen), and server calls that answer "network". The online services
// replace these answers road by road.

#include "main_endless_road.h"
#include "shell_online_roads.h"

namespace velmor {

class ShellRoadsHost;
class MainServices;

class MainOfflineRoads : public ShellOnlineRoads {
 public:
  MainOfflineRoads(MainServices& services, ShellRoadsHost& host);

  void _start_online_services() override {}

  bool can_access_atelier() const override { return true; }
  bool can_access_developer_tools() const override { return false; }
  std::string active_profile_local_id() const override { return "visitor"; }
  bool _signed_in() const override { return active_profile_local_id() != "visitor"; }
  // The guest name the player chose on this device.
  std::string _profile_name() const override;
  Json _profile_stats() const override { return Json::object(); }
  std::string _profile_type() const override { return ""; }
  std::string _atelier_denial_key() const override { return "COMP_ATELIER_BLOCKED"; }

  bool _campaign_granted(int /*index*/, const std::string& /*mode*/) const override {
    return false;
  }
  Json* _account_campaign_progress() override { return nullptr; }
  const Json* _account_campaign_progress() const override { return nullptr; }
  void _save_account_campaign_progress() override {}
  void _refresh_account_progress_if_due() override {}

  std::optional<CatalogUpdate> _campaign_catalog_update() const override { return std::nullopt; }
  void _replace_official_catalog(const Json& /*maps*/) override {}
  void _refresh_catalog_sync() override {}
  bool _map_ranked_disabled(const std::string& /*map_id*/) const override { return false; }

  bool _reserve_ordinary_score_attempt(const std::string& /*board_key*/,
                                       int64_t /*catalog_revision*/) override {
    return false;
  }
  void _forget_ordinary_score_attempt() override {}
  bool _holds_ordinary_score_attempt() const override { return false; }
  // The run ends and the competition boards open (the home menu offline).
  void _leave_ranked_map() override;
  void _restart_ranked_map() override { _leave_ranked_map(); }
  std::function<Task<int>()> _share_rank_lookup(const std::string& /*board*/,
                                                int64_t /*score*/) override {
    return {};
  }
  void _show_feedback(int64_t /*chapter*/) override {}
  // The build's setting alone.
  bool _campaign_pace_enabled() const override;
  // No run is ever reserved offline, so none is sent.
  void _submit_ranked_map(const std::string& /*run_id*/, const Json& /*events*/) override {}
  void _submit_ordinary_map(const Json& /*events*/) override {}

  // No competition screens offline: the home menu stands in for them.
  void _open_competition(const std::string& section, bool official_first) override;
  bool _competition_open() const override { return false; }
  bool _endless_open() const override { return _endless.is_open(); }
  // Endless opens its weekly pages, which know no route offline.
  void _open_mode(const std::string& mode) override;
  void _endless_action(const std::string& action, const Json& route) override {
    _endless.action(action, route);
  }
  MainEndlessRoad& endless_road() { return _endless; }
  void _check_weekly_challenge() override { _endless.check_weekly_challenge(); }
  // No routes are known offline: the challenge cannot be played.
  void _open_weekly_challenge(const std::string& route_id, bool continuous) override {
    _endless.open_weekly_challenge(route_id, continuous);
  }

  bool _resume_saved_session() override { return false; }
  void _refresh_home_profile() override {}
  void _sample_playtime(double /*delta*/) override {}
  void _playtime_checkpoint() override {}

  void _submit_campaign_map(const std::string& id, int64_t expected_revision, const Json& payload,
                            PublishCompleted completed) override;
  Json _campaign_editor_snapshot() const override;
  void _send_editor_catalog(const std::string& method, const std::string& path, const Json& payload,
                            CatalogReply done) override;

 private:
  MainServices& _services;
  ShellRoadsHost& _host;
  MainEndlessRoad _endless;
};

}  // namespace velmor
