#pragma once
// The online roads where a game server is configured. At start-up they make the online
// services the main controller owns, as its children: the campaign progress sync of a signed-in
// account, the competition controller (with its server client), the play-time tracker and the
// campaign catalogue sync; and they connect what those report (a change of session, account,
// rights or profile, a newer catalogue, the account's progress, a ranked ticket) to the rest
// of the controller. Then they answer the roads from the competition:
//   rights and profile    developer tools, the atelier rule, campaign grants, the profile scope,
//                         the name, type and summary on the home
//   account progress      the account's campaign copy for the classic mode, saved and synced
//   catalogue             the downloaded campaign catalogue, refreshes, maps kept off ranking
//   scores                score attempts and ranked maps (MainOnlineScores)
//   screens               the competition screens, opened over the hidden game and closed back
//                         to the home menu
//   play time             every frame's sample of the attempt being played
//   atelier               the campaign map publishing and the organiser's changes
// When the server cannot be reached every road still answers: the requests fail, the local
// progress and the packaged (or cached) catalogue stay in force, and a score stays local.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "main_offline_roads.h"
#include "main_online_scores.h"

namespace velmor {

class CampaignCatalogSync;
class CampaignSync;
class Competition;
class CompetitionClient;
class HttpClient;
class MainServices;
class PlaytimeTracker;
class ShellRoadsHost;

class MainOnlineRoads : public ShellOnlineRoads {
 public:
  // `owned` is the competition controller until start-up makes it the controller's child;
  // null when `competition` already stands in the tree. `http` carries the catalogue sync's
  // downloads.
  MainOnlineRoads(MainServices& services, ShellRoadsHost& host, Competition& competition,
                  std::unique_ptr<Competition> owned, HttpClient& http);
  ~MainOnlineRoads() override;

  void _start_online_services() override;

  // ---- Rights and profile.
  bool can_access_atelier() const override;
  bool can_access_developer_tools() const override;
  std::string active_profile_local_id() const override;
  bool _signed_in() const override;
  std::string _profile_name() const override;
  Json _profile_stats() const override;
  std::string _profile_type() const override;
  std::string _atelier_denial_key() const override;

  // ---- Campaign grants and the account's progress.
  bool _campaign_granted(int index, const std::string& mode) const override;
  Json* _account_campaign_progress() override;
  const Json* _account_campaign_progress() const override;
  void _save_account_campaign_progress() override;
  void _refresh_account_progress_if_due() override;

  // ---- The server's campaign catalogue.
  std::optional<CatalogUpdate> _campaign_catalog_update() const override;
  void _replace_official_catalog(const Json& maps) override;
  void _refresh_catalog_sync() override;
  bool _map_ranked_disabled(const std::string& map_id) const override;

  // ---- Scores and ranked runs.
  bool _reserve_ordinary_score_attempt(const std::string& board_key,
                                       int64_t catalog_revision) override;
  void _forget_ordinary_score_attempt() override { _scores.forget(); }
  bool _holds_ordinary_score_attempt() const override { return _scores.holds(); }
  void _leave_ranked_map() override { _scores.leave_ranked(); }
  void _restart_ranked_map() override { _scores.restart_ranked(); }
  std::function<Task<int>()> _share_rank_lookup(const std::string& board, int64_t score) override {
    return _scores.rank_lookup(board, score);
  }
  void _show_feedback(int64_t chapter) override;
  bool _campaign_pace_enabled() const override;
  void _submit_ranked_map(const std::string& run_id, const Json& events) override {
    _scores.submit_ranked(run_id, events);
  }
  void _submit_ordinary_map(const Json& events) override { _scores.submit_ordinary(events); }

  // ---- The competition, endless and weekly screens.
  void _open_competition(const std::string& section, bool official_first) override;
  bool _competition_open() const override;
  bool _endless_open() const override { return _offline._endless_open(); }
  void _open_mode(const std::string& mode) override { _offline._open_mode(mode); }
  void _endless_action(const std::string& action, const Json& route) override {
    _offline._endless_action(action, route);
  }
  void _check_weekly_challenge() override { _offline._check_weekly_challenge(); }
  void _open_weekly_challenge(const std::string& route_id, bool continuous) override {
    _offline.endless_road().open_weekly_challenge(route_id, continuous);
  }

  // ---- The saved session, the home profile and play time.
  bool _resume_saved_session() override;
  void _refresh_home_profile() override;
  void _sample_playtime(double delta) override;
  void _playtime_checkpoint() override;

  // ---- The atelier's server calls.
  void _submit_campaign_map(const std::string& id, int64_t expected_revision, const Json& payload,
                            PublishCompleted completed) override;
  Json _campaign_editor_snapshot() const override;
  void _send_editor_catalog(const std::string& method, const std::string& path, const Json& payload,
                            CatalogReply done) override;

  // ---- The services, for the scene and the tests (null before start-up).
  Competition& competition() { return _competition; }
  CampaignSync* campaign_sync() const { return _campaign_sync; }
  CampaignCatalogSync* catalog_sync() const { return _catalog_sync; }
  PlaytimeTracker* playtime() const { return _playtime; }
  MainOnlineScores& scores() { return _scores; }
  MainEndlessRoad& endless_road() { return _offline.endless_road(); }

 private:
  CompetitionClient& client() const;
  // The competition closed (the player left it, or signed in from the entry page).
  void _close_competition();
  // A weekly route's board, opened from the endless pages, which it returns to.
  void _open_endless_ranking(const Json& ranking);
  // The profile summary or the profile changed: the home shows the new one.
  void _update_home_profile();
  // The account's campaign progress changed: the home or the classic selection is redrawn.
  void _refresh_campaign_progress();
  void _refresh_catalog_on_login();
  void _force_catalog_refresh();
  Task<void> publish_map(std::string id, int64_t expected_revision, Json payload,
                         PublishCompleted completed);
  Task<void> send_organizer_change(std::string method, std::string path, Json payload,
                                   CatalogReply done);

  MainServices& _services;
  ShellRoadsHost& _host;
  MainOfflineRoads _offline;
  Competition& _competition;
  std::unique_ptr<Competition> _owned;
  HttpClient& _http;
  MainOnlineScores _scores;
  bool _started = false;
  // The competition screens were opened from the endless pages and return there.
  bool _return_to_endless = false;

  // Made with the roads, handed to the controller's node at start-up.
  std::unique_ptr<CampaignSync> _own_campaign_sync;
  std::unique_ptr<PlaytimeTracker> _own_playtime;
  std::unique_ptr<CampaignCatalogSync> _own_catalog_sync;
  CampaignSync* _campaign_sync = nullptr;
  PlaytimeTracker* _playtime = nullptr;
  CampaignCatalogSync* _catalog_sync = nullptr;

  std::vector<Connection> _hooks;
};

}  // namespace velmor
