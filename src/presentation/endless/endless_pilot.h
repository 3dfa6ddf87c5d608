#pragma once
// The endless screen: the whole endless mode on screen, a full-window layer the main controller
// creates when the player opens a weekly route, plays without one or brings a ranked ticket,
// and that frees itself when the player leaves. It owns its run, its board (in a 3D view of its
// own inside the map area), its overlays and its per-frame loop; the main controller only reads
// `state`, `run` and `playtime_serial` while it exists.
//
// States: "choose" (the chooser card) -> "play" <-> "paused", "play" -> "reward" (a
// reinforcement offer) -> "play", "play" -> "result" (the run was lost) -> "play" (retry).

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

#include "domain/competition/ranked_journal.h"
#include "domain/endless/endless_run.h"
#include "engine/core/json_util.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/control.h"
#include "presentation/endless/endless_pilot_view.h"

namespace velmor {

class AudioDirector;
class Competition;
class DeviceQueries;
class EndlessAudio;
class EndlessBoard;
class EndlessRewardPicker;
class EndlessSeedPicker;
class EndlessTips;
class PreparationCover;
class ScoreAttempt;

class EndlessPilot : public ui::Control {
 public:
  static constexpr std::string_view NODE_NAME = "EndlessPilot";
  static constexpr int64_t DEFAULT_SEED = 642817;
  static constexpr int64_t DEFAULT_CONTINUOUS_SEED = 287604;
  static constexpr double CLASSIC_DEADLINE_WARNING = 2.4;
  static constexpr double CONTINUOUS_DEADLINE_WARNING = 1.15;
  static constexpr int LOW_FUEL = 3;
  static constexpr double ROAD_CLOSED_HOLD = 1.3;
  static constexpr double BRAKE_HOLD = 1.25;
  static constexpr double MOD_SELECTED_HOLD = 2.1;
  static constexpr double NOTICE_HOLD = 4.0;
  // Seeds a ranked ticket may carry: the verifier scores no other.
  static constexpr int64_t MIN_TICKET_SEED = 100000;
  static constexpr int64_t MAX_TICKET_SEED = 999999;
  static constexpr std::string_view TICKET_REFUSED = "ENDLESS_TICKET_SEED_INVALID";

  EndlessPilot();
  ~EndlessPilot() override;

  // ---- read by the main controller
  EndlessRun run;
  std::string state = "choose";
  int64_t playtime_serial = 0;
  bool exit_to_home = false;

  // ---- configuration, before the screen enters the tree
  void configure_audio(AudioDirector* director);
  void configure_audio(std::unique_ptr<EndlessAudio> audio);
  void configure_route(Competition* controller, const Json& route, bool continuous, bool archived);
  // A ranked run: its ticket is its reservation, so the controller (when given) serves only the
  // share card's name and rank.
  void configure_ranked(const Json& ticket, Competition* controller = nullptr);
  // What the device is (headless, Android safe area); the desktop answers by default.
  void set_device_queries(const DeviceQueries& device) { _device = &device; }
  // Makes the reinforcement picker (the game's ModifierPicker unless another is given).
  std::function<std::unique_ptr<EndlessRewardPicker>()> picker_factory;

  // The seed of a ranked ticket: a whole number from 100,000 to 999,999, else nothing.
  static std::optional<int64_t> ticket_seed(const Json& ticket);

  // ---- given back
  Signal<> closed;
  // Once, at the result of a ranked run with a valid journal: the ticket's run id and events.
  Signal<std::string, Json> ranked_finished;
  // The answer to a ranked run's submission, shown on its result card.
  void show_ranked_status(const std::string& message);

  // ---- the player's requests (buttons, keys and taps end here)
  void request_start();
  void request_free_practice();
  void request_circuit_preview();
  void toggle_pause();
  void request_close();
  void request_home();
  void retry();
  // A move in a screen direction (x right, y down).
  bool queue_screen_move(glm::ivec2 step);
  void undo_move();
  void go();
  // A tap or click on the map at a point of the map area.
  void tap_map(glm::vec2 point);
  void open_tips(bool from_pause);
  void close_tips();
  // The reinforcement chosen (from the picker's `selected`).
  void choose_reinforcement(const std::string& id);
  // The window lost the focus or the system paused the game.
  void application_focus_lost();
  // The result card's share and challenge buttons: the result share card, plain or with the
  // route's challenge link.
  void open_share();
  void open_challenge();

  // ---- what the screen holds (tests, tools, the main controller)
  int64_t seed() const { return _seed; }
  bool continuous_variant() const { return _continuous; }
  int64_t layout_version() const { return _layout_version; }
  const Json& route() const { return _route; }
  const Json& ticket() const { return _ticket; }
  bool archived() const { return _archived; }
  bool shared_layout() const;
  bool keeps_personal_records() const;
  bool preparing() const { return _preparing; }
  bool ticket_refused() const { return _ticket_refused; }
  bool free_practice() const { return _free_practice; }
  bool circuit_preview() const { return _circuit_preview; }
  bool closed_before_start() const { return _closed_before_start; }
  const std::string& local_run_notice() const { return _local_notice; }
  ScoreAttempt* score_attempt() const { return _attempt.get(); }
  // The best shown on the result card, and the best read when the run was staged.
  int64_t personal_record() const { return _record_shown; }
  int64_t record_at_start() const { return _record_read; }
  // What the result card's scoring line says: a translation key, or a message as it came.
  const std::string& scoring_status() const { return _scoring; }
  // The board and season the run is scored on ("" when none is known).
  std::string board_key() const { return _continuous ? "endless_continuous" : "endless"; }
  std::string season() const;
  // The weekly challenge link of this run ("" when it has none), and the share card's record.
  std::string challenge_link() const;
  Json share_data() const;
  // Whether the share card would be given the player's rank (the score was confirmed sent).
  bool share_has_rank() const;
  EndlessSeedPicker* seed_picker() const;
  double hint_hold() const { return _hint_hold; }
  std::string hint_text() const;
  RankedJournal* journal() const { return _journal.get(); }
  EndlessBoard& board();
  EndlessPilotView& view() { return _view; }
  EndlessTips* tips() const;
  EndlessRewardPicker* picker() const;
  PreparationCover* cover() const;
  bool horizontal_axis() const;

 protected:
  void enter_tree() override;
  void process(double delta) override;
  // Keys and the window's focus: the screen reads its keys before the UI's focus moves.
  void input(const InputEvent& event) override;
  void resized_hook() override;

 private:
  Task<void> start_routine();
  void reservation_step();
  Task<void> finish_attempt(std::shared_ptr<ScoreAttempt> attempt, Json events, uint64_t serial);
  void set_scoring(const std::string& key_or_text);
  void place_seed_picker();
  void open_share_card(const std::string& challenge);
  void stage_run();
  void show_chooser();
  void show_result();
  void show_reward();
  void refresh_hud();
  void update_timer_line();
  void report_event(bool lost_now);
  void set_hint(const std::string& text, double hold);
  void apply_axis();
  void apply_safe_margins();
  void update_engine();
  void handle_key(const InputEvent& event);
  bool ranked() const { return !_ticket.empty(); }
  std::string play_mode() const { return _continuous ? "continuous" : "endless"; }
  void set_music(const std::string& mode);
  void cue(const std::string& name);
  int64_t now_ms() const;

  EndlessPilotView _view;
  std::unique_ptr<EndlessAudio> _audio;
  const DeviceQueries* _device = nullptr;
  Competition* _competition = nullptr;
  Json _route = Json::object();
  Json _ticket = Json::object();
  bool _archived = false;
  bool _continuous = false;
  int64_t _seed = DEFAULT_SEED;
  int64_t _layout_version = 3;
  bool _ticket_refused = false;

  bool _built = false;
  bool _closing = false;
  bool _preparing = false;
  bool _free_practice = false;
  bool _circuit_preview = false;
  bool _closed_before_start = false;
  bool _submitted = false;
  std::string _local_notice;
  std::shared_ptr<ScoreAttempt> _attempt;
  uint64_t _attempt_serial = 0;
  int64_t _record_read = 0;
  int64_t _record_shown = 0;
  std::string _scoring;
  std::unique_ptr<RankedJournal> _journal;
  double _hint_hold = 0.0;
  int64_t _seen_graph = -1;
  int64_t _seen_features = -1;
  bool _deadline_warned = false;
  bool _fuel_warned = false;
  bool _engine_on = false;
  std::string _radar_key;
  NodeRef<EndlessTips> _tips;
  NodeRef<ui::Button> _tips_opener;
  NodeRef<EndlessRewardPicker> _picker;
  NodeRef<PreparationCover> _cover;
  NodeRef<EndlessSeedPicker> _seed_picker;
  bool _warned_no_picker = false;
};

}  // namespace velmor
