#pragma once
// The roads of the main controller that the online services answer: the player's rights and
// profile, campaign grants and the account's progress, the server's campaign catalogue, score
// reservations and ranked runs, the competition, endless and weekly screens, play time, and the
// atelier's server calls. The controller's parts ask these through this interface only; the
// offline game answers them with MainOfflineRoads (main_offline_roads.h).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/json_util.h"
#include "engine/core/task.h"
#include "shell/atelier/main_map_editor_host.h"

namespace velmor {

class ShellOnlineRoads {
 public:
  using PublishCompleted = MainEditorHost::PublishCompleted;
  using CatalogReply = MainEditorHost::CatalogReply;

  // The campaign catalogue the sync holds and has not applied yet.
  struct CatalogUpdate {
    Json maps = Json::array();
    Json chapters = Json::array();
    int64_t revision = -1;
    bool explicit_structure = false;
  };

  virtual ~ShellOnlineRoads() = default;

  // ---- Start-up: the online services made, configured and connected (runtime
  // initialisation, after the screens' providers and before a held catalogue is applied).
  virtual void _start_online_services() = 0;

  // ---- Rights and profile.
  virtual bool can_access_atelier() const = 0;
  virtual bool can_access_developer_tools() const = 0;
  // "visitor" without an online session, else the account's profile key.
  virtual std::string active_profile_local_id() const = 0;
  virtual bool _signed_in() const = 0;
  virtual std::string _profile_name() const = 0;
  virtual Json _profile_stats() const = 0;
  virtual std::string _profile_type() const = 0;
  // The notice text (a translation key) shown when the atelier is refused.
  virtual std::string _atelier_denial_key() const = 0;

  // ---- Campaign grants and the account's progress.
  virtual bool _campaign_granted(int index, const std::string& mode) const = 0;
  // An account's campaign progress copy while one is active for the session, else none.
  virtual Json* _account_campaign_progress() = 0;
  virtual const Json* _account_campaign_progress() const = 0;
  virtual void _save_account_campaign_progress() = 0;
  virtual void _refresh_account_progress_if_due() = 0;

  // ---- The server's campaign catalogue.
  virtual std::optional<CatalogUpdate> _campaign_catalog_update() const = 0;
  virtual void _replace_official_catalog(const Json& maps) = 0;
  virtual void _refresh_catalog_sync() = 0;
  // Whether the campaign catalogue excludes the map from ranking.
  virtual bool _map_ranked_disabled(const std::string& map_id) const = 0;

  // ---- Scores and ranked runs.
  // Asks for a score attempt on the map's board; false when none can be held.
  virtual bool _reserve_ordinary_score_attempt(const std::string& board_key,
                                               int64_t catalog_revision) = 0;
  virtual void _forget_ordinary_score_attempt() = 0;
  virtual bool _holds_ordinary_score_attempt() const = 0;
  // A ranked map whose run is left for the competition boards, or played again.
  virtual void _leave_ranked_map() = 0;
  virtual void _restart_ranked_map() = 0;
  // Answers the player's rank on `board` for a confirmed `score`; empty when none can be asked.
  virtual std::function<Task<int>()> _share_rank_lookup(const std::string& board,
                                                        int64_t score) = 0;
  // The competition's feedback question for a chapter completed for the first time.
  virtual void _show_feedback(int64_t chapter) = 0;
  // Whether campaign maps score the pace bonus outside ranked play: one switch for the game's
  // scoring and the server's reservations.
  virtual bool _campaign_pace_enabled() const = 0;
  // A won ranked map's run, and a won attempt's proof for the score attempt reserved when it
  // began; each answer becomes the result card's rank status.
  virtual void _submit_ranked_map(const std::string& run_id, const Json& events) = 0;
  virtual void _submit_ordinary_map(const Json& events) = 0;

  // ---- The competition, endless and weekly screens.
  // The competition screens on a section ("entry", "profile", "boards").
  virtual void _open_competition(const std::string& section, bool official_first) = 0;
  virtual bool _competition_open() const = 0;
  virtual bool _endless_open() const = 0;
  // A mode chosen on the mode list: a map mode opens its level selection; endless its weekly
  // pages.
  virtual void _open_mode(const std::string& mode) = 0;
  virtual void _endless_action(const std::string& action, const Json& route) = 0;
  virtual void _check_weekly_challenge() = 0;
  // A friend's weekly challenge (its route id and variant) opens on its route, or tells that
  // the route cannot be played.
  virtual void _open_weekly_challenge(const std::string& route_id, bool continuous) = 0;

  // ---- The saved session, the home profile and play time.
  virtual bool _resume_saved_session() = 0;
  virtual void _refresh_home_profile() = 0;
  virtual void _sample_playtime(double delta) = 0;
  virtual void _playtime_checkpoint() = 0;

  // ---- The atelier's server calls.
  virtual void _submit_campaign_map(const std::string& id, int64_t expected_revision,
                                    const Json& payload, PublishCompleted completed) = 0;
  virtual Json _campaign_editor_snapshot() const = 0;
  virtual void _send_editor_catalog(const std::string& method, const std::string& path,
                                    const Json& payload, CatalogReply done) = 0;
};

}  // namespace velmor
