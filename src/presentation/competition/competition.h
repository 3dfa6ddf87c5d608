#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/json_util.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/net/http_client.h"
#include "persistence/competition_client.h"
#include "presentation/competition/competition_score_attempt.h"
#include "presentation/competition/competition_screen_api.h"
#include "presentation/competition/social_handoff.h"

namespace velmor {

class CampaignSync;
class GoogleSignIn;

// The one long-lived controller of the online competition. It owns the game server's client
// (its child from construction), the competition screen while one is open (created per section
// through screen_factory, driven only by present() and heard only through its `action`), the
// feedback dialog, and every request made for the competition: the health probe, the account
// and sign-in flows, leaderboards, player cards and the profile summary, score attempts and
// ranked runs, the weekly routes and the feedback post. Every failed request reaches the player
// as the one translated message of ServerErrors.
//
// Every routine notes what its result belongs to before it waits (its serial, the screen, the
// section or the session token) and drops the result when that changed:
//   health probe            probe serial, probe flag, screen, section
//   e-mail and account      entry serial
//   account deletion        session token (the local progress files go in any case)
//   provider sign-in        provider serial, and the session token of a link
//   leaderboard loads       screen, section "boards", session token
//   own card                own-card serial, session token, section "profile", screen
//   public card             public-card serial, section "player", screen
//   profile summary         session token, in-flight mark
//   score attempts, rank    session token
//
// The code lives in one file per concern: this class's frame (competition.cpp), the account
// flows (competition_account.cpp), the outside providers (competition_social.cpp), boards and
// cards (competition_boards.cpp) and score attempts (competition_scores.cpp). Main thread only.
class Competition : public Node {
 public:
  static constexpr int LIMIT = 20;
  static constexpr std::array<std::string_view, 3> PERIODS = {"all", "week", "month"};
  static constexpr std::string_view GOOGLE_CODE = "0123456789ABCDEF";
  static constexpr size_t GOOGLE_CODE_LENGTH = 8;
  static constexpr size_t NATIVE_NONCE_LENGTH = 43;
  static constexpr size_t FEEDBACK_REPLY_LIMIT = 4096;
  static constexpr int64_t SUMMARY_THROTTLE_MS = 12000;
  static constexpr int64_t SUMMARY_NEVER_MS = -15000;
  static constexpr int64_t RECEIPT_WAIT_MS = 24000;
  static constexpr double RECEIPT_POLL_SECONDS = 2.0;
  static constexpr std::array<double, 3> FINISH_RETRY_SECONDS = {1.0, 3.0, 6.0};
  static constexpr int BASE_LAYOUT_VERSION = 3;
  static constexpr std::string_view PACE_MODEL = "pace_v1";
  // The key of a finished run's confirmation: verified and on the board.
  static constexpr std::string_view SCORE_SENT_KEY = "COMP_SCORE_SENT";
  // Raw, as the name of an environment variable is not a text of the game to translate.
  static constexpr std::string_view DEMO_VARIABLE = R"(VELMOR_SCOREBOARD_DEMO)";
  static constexpr std::string_view DEMO_ARGUMENT = "--scoreboard-demo";

  using FeedbackSender = std::function<Task<Json>(Json payload)>;

  explicit Competition(HttpClient& http);
  ~Competition() override;

  // ---- set by Main before the controller enters the tree
  // () -> local scorecards {"name", "mode", "score" (-1 for none), "stars"}.
  std::function<Json()> local_provider;
  // () -> board descriptors {"id", "name", "map_name", "chapter"} of every campaign map board.
  std::function<Json()> boards_provider;
  LevelNameProvider level_name_provider;
  // The account campaign progress; its `changed` is followed only when set before entering.
  CampaignSync* campaign_sync = nullptr;
  // Makes the screen when a section opens (default: a screen that shows nothing).
  std::function<std::unique_ptr<CompetitionScreenApi>()> screen_factory;
  // Makes the feedback dialog for a chapter (0: general) with its sender; the dialog frees
  // itself when dismissed. Without one, show_feedback does nothing.
  std::function<std::unique_ptr<Node>(int chapter, FeedbackSender sender)> feedback_factory;
  // The browser and listener services of the sign-in hand-off (the system URL opener).
  SocialHandoff::Services handoff_services;
  // The native Google plug-in (null where the platform has none) and whether this is Android.
  GoogleSignIn* google_sign_in = nullptr;
  bool android_build = false;
  // Whether campaign maps score the pace bonus: the map boards' reservations then ask for the
  // pace score model. The build's "campaign_pace" feature unless set; the main controller's
  // attempts read this same switch while the controller exists, so the game and the server
  // never score one run two ways.
  bool campaign_pace_enabled = false;

  // ---- read by Main
  CompetitionClient& client() { return *_client; }
  const CompetitionClient& client() const { return *_client; }
  CompetitionScreenApi* screen() const { return _screen.get(); }
  bool busy() const { return _action_busy || _probe_busy; }
  const std::string& section() const { return _section; }
  const std::string& notice() const { return _notice; }

  // ---- sections
  // Opens (or re-presents) a section: "entry", "profile", "boards" or "player".
  void open(const std::string& target, bool official_first = false,
            Json endless_ranking = Json::object());
  void show_feedback(int chapter = 0);
  // What the screen's `action` reaches (the screen's notification is connected to it).
  void handle_action(const std::string& kind, const Json& payload);
  // The record _render presents for the current section.
  CompetitionSnapshot snapshot() const;
  // The anonymous feedback post: {"ok", "error"}.
  Task<Json> _send_feedback(Json payload);

  // ---- boards, cards and the profile summary
  // The player's rank for a just-sent score, or 0.
  Task<int64_t> share_result_rank(std::string board, int64_t score, std::string season = "");
  // The summary of the current session, or {}.
  Json home_profile_summary() const;
  void refresh_home_profile();

  // ---- score attempts and ranked runs
  // Starts a background reservation; null when no server is configured or nobody is signed in.
  std::shared_ptr<ScoreAttempt> begin_score_attempt(const std::string& board,
                                                    int64_t expected_seed = 0,
                                                    const std::string& season = "",
                                                    int64_t catalog_revision = -1,
                                                    int64_t layout_version = BASE_LAYOUT_VERSION);
  // The message for the result screen, or "" when there is nothing to say.
  Task<std::string> finish_score_attempt(std::shared_ptr<ScoreAttempt> attempt, Json events);
  // Sends a finished run (retries, then waits for the verdict) and returns the message.
  Task<std::string> submit(std::string run_id, Json events);
  bool can_score_ordinary_run() const;
  // Asks for a ranked ticket for the current board of the boards page.
  void _request_ranked();
  // The weekly routes page from an archive offset, or {}.
  Task<Json> load_endless_routes(int64_t archive_offset);

  // ---- pure rules, exposed for the screens and the tests
  static bool valid_route(const Json& route);
  static Json reservation_body(const std::string& board, const std::string& season,
                               int64_t catalog_revision, int64_t layout_version, bool pace);
  // The metrics a board offers, in order.
  static std::vector<std::string_view> metrics_of(const std::string& board);
  // URI component encoding (letters, digits and "-_.~" kept).
  static std::string uri_component(std::string_view text);

  Signal<> closed;
  Signal<const Json&> ranked_started;
  Signal<> profile_summary_changed;
  Signal<> ranked_catalog_changed;

 protected:
  void enter_tree() override;
  void process(double delta) override;
  void input(const InputEvent& event) override;

 private:
  // ---- frame (competition.cpp)
  void _start(Task<void> routine);
  int64_t _now_ms() const;
  void _render();
  void _close(bool notify = true);
  void _cancel_probe();
  void _probe();
  Task<void> _probe_routine();
  void _session_revalidated();
  const Json& _capability(std::string_view key) const;
  bool _capability_true(std::string_view key) const;
  Json _boards() const;
  uint64_t _screen_id() const;
  // Logs out a session the server issued for a reply that was dropped (fire and forget).
  void _release_dropped_session(const RequestResult& result);

  // ---- account flows (competition_account.cpp)
  // Sign-in, sign-up, nickname and the four e-mail code requests.
  Task<void> _email_action(std::string kind, Json payload);
  void _sign_out();
  Task<void> _restore_campaign();
  Task<void> _complete_sign_in();
  void _show_email_popup(const std::string& key);
  Task<void> _delete_account(Json payload);
  void _cancel_account_stage();

  // ---- outside providers (competition_social.cpp)
  bool _in_provider_stage() const;
  void _social_start(const std::string& provider, bool manual_code, bool link,
                     const std::string& terms_accepted);
  Task<void> _social_start_request(std::string provider, bool manual_code, bool link,
                                   std::string terms_accepted, Json start, uint64_t serial);
  void _poll_social();
  void _social_open();
  void _google_code_submit(const Json& payload);
  Task<void> _social_finish(std::string proof_or_code);
  Task<void> _native_google_start(bool link, std::string terms_accepted);
  void _native_credential(int64_t serial, const std::string& status, const std::string& id_token);
  Task<void> _native_finish(uint64_t serial, std::string id_token);
  Task<void> _native_timer(uint64_t serial, double seconds);
  void _native_fallback(const std::string& message);
  void _cancel_social();
  std::string _provider_prefix(const std::string& provider, bool link) const;

  // ---- boards, cards, summary (competition_boards.cpp)
  void _load_board();
  Task<void> _load_board_routine();
  std::string _board_route(const std::string& board, const std::string& metric,
                           const std::string& period, int64_t offset) const;
  bool _weekly() const { return !_endless_ranking.empty(); }
  void _filters(const Json& payload);
  Task<void> _filters_request(std::string board, std::string metric, std::string period);
  void _board_view(const Json& payload);
  void _category(const Json& payload);
  void _weekly_board(const Json& payload);
  void _page(const Json& payload);
  Task<void> _load_summary();
  void _session_changed();
  void _request_self_card(bool privacy_save, const Json& body = Json::object());
  Task<void> _self_card_routine(uint64_t serial, bool privacy_save, Json body);
  void _cancel_self_card_request();
  void _card_privacy(const Json& payload);
  void _player_open(const Json& payload);
  void _fetch_public_card();
  Task<void> _public_card_routine(uint64_t serial);
  void _clear_public_card();

  // ---- score attempts (competition_scores.cpp)
  Task<void> _reserve(std::shared_ptr<ScoreAttempt> attempt, Json body, int64_t expected_seed,
                      int64_t catalog_revision, int64_t layout_version);
  // The verdict's translation key.
  Task<std::string> _receipt_wait(std::string run_id, Json receipt, std::string token);
  Task<void> _request_ranked_routine();

  HttpClient& _http;
  CompetitionClient* _client = nullptr;
  bool _started = false;
  std::vector<Connection> _hooks;

  // screen and section
  NodeRef<CompetitionScreenApi> _screen;
  uint64_t _screen_serial = 0;
  Connection _screen_hook;
  NodeRef<Node> _feedback;
  std::string _section = "profile";
  std::string _notice;
  bool _action_busy = false;
  bool _probe_busy = false;
  uint64_t _probe_serial = 0;
  Json _capabilities = Json::object();
  Json _endless_ranking = Json::object();
  bool _official_first = false;
  uint64_t _entry_serial = 0;

  // boards
  std::string _board_id;
  std::string _metric = "score";
  std::string _period = "all";
  int64_t _offset = 0;
  Json _standings = Json::object();
  bool _demo_enabled = false;
  bool _demo = false;

  // account
  std::string _account_stage;
  Json _social_attempt = Json::object();
  bool _restoring_campaign = false;
  uint64_t _provider_serial = 0;
  std::unique_ptr<SocialHandoff> _handoff;
  GoogleSignIn* _google_in_use = nullptr;
  Connection _credential_hook;
  std::string _native_nonce;
  std::string _deletion_notice;

  // summary and cards
  Json _summary = Json::object();
  std::string _summary_owner;
  std::string _summary_in_flight;
  int64_t _summary_requested_ms = SUMMARY_NEVER_MS;
  Json _self_card = Json::object();
  std::string _self_card_status;
  bool _self_card_busy = false;
  uint64_t _self_card_serial = 0;
  Json _public_card = Json::object();
  std::string _public_card_id;
  std::string _public_card_label;
  std::string _public_card_status;
  uint64_t _public_card_serial = 0;
};

}  // namespace velmor
