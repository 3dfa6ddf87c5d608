#pragma once
// First link of the delivery session: its constants and fields, construction from a level record,
// and the helpers the later links share (events, the end of the attempt, stops and delivery
// windows, shields, the extra-order offer). VelmorSession (game_session.h) is the class to use.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "domain/game_mode.h"
#include "domain/grid_cell.h"
#include "domain/session_level.h"
#include "domain/session_phase.h"
#include "domain/traffic_sim.h"
#include "engine/core/json_util.h"
#include "engine/core/signal.h"

namespace velmor {

class VelmorSessionState {
 public:
  static constexpr int MAX_ORDERS = 3;
  static constexpr int64_t IR_CONTINUE_COST = 150;
  static constexpr std::string_view IR_CONTINUE_PHASE = phase_name(SessionPhase::IR_CONTINUE);
  static constexpr std::string_view ONESHOT_MODE = game_modes::ONESHOT;
  static constexpr std::string_view DELIVERY_WINDOW_MODE = game_modes::DELIVERY_WINDOW;
  // The OneShot maps of a catalogue without campaign slots, in play order, and the
  // delivery-window pilot map: the only place these ids are written.
  static constexpr std::array<std::string_view, 3> ONESHOT_MAP_IDS = {
      "cidade_rua_das_janelas", "cidade_mercado_dos_arcos", "biomas_estacao_da_lua"};
  static constexpr std::string_view DELIVERY_WINDOW_MAP_ID = "cidade_correios_da_praca";
  static constexpr std::array<std::array<int64_t, 2>, 2> DELIVERY_WINDOW_TICKS = {
      {{50, 75}, {100, 150}}};
  static constexpr int FUEL_STEPS_PER_GALLON = 4;
  static constexpr int64_t COLLISION_PENALTY = 180;
  static constexpr int64_t TRAP_SCORE_PENALTY = 150;
  static constexpr std::array<std::string_view, 3> TRAP_EFFECTS = {"fuel", "score", "order_limit"};
  static constexpr double STEP_INTERVAL = 0.48;
  static constexpr int STEP_TICKS = 4;
  static constexpr double SIM_DT = STEP_INTERVAL / STEP_TICKS;
  static constexpr int MAX_TICKS_PER_CALL = 1000;
  static constexpr int MAX_LIVES = 3;
  static constexpr int CONTACT_SAMPLES_PER_TICK = 4;
  // A map proof may not queue more than this, so the live game does not either.
  static constexpr size_t MAX_QUEUED_ARROWS = 512;

  // The session keeps a copy of the record.
  explicit VelmorSessionState(const Json& level_record, bool allow_ir_continue = false);
  // The session shares the record and its traffic, copying the record only to change it.
  explicit VelmorSessionState(const SessionLevel& level, bool allow_ir_continue = false);
  virtual ~VelmorSessionState() = default;
  VelmorSessionState(const VelmorSessionState&) = delete;
  // Expires when the session dies (see LifeHandle): a view that reads a session holds it so.
  std::weak_ptr<void> life_token() const { return _life; }
  VelmorSessionState& operator=(const VelmorSessionState&) = delete;
  // Tests may set up states that play reaches only slowly.
  friend struct SessionTestAccess;

  // After every change a player can see (and periodically while time is fed).
  Signal<> changed;
  // Once, when the phase becomes "won" or "lost", right after the last `changed`.
  Signal<bool, const std::string&> finished;
  // When the extra order is bought, with `sim_tick` at that moment.
  Signal<int64_t> ir_continue_purchased;

  // ---- What other code reads. Only the session's operations change it, except that the
  // creator switches the pace bonus on after construction.
  const Json& level() const { return *_level; }
  GameMode game_mode() const { return _game_mode; }
  SessionPhase phase() const { return _phase; }
  const std::string& feedback() const { return _feedback; }
  bool paused() const { return _paused; }
  GridCell position() const { return _position; }
  GridCell heading() const { return _heading; }
  int route_cursor() const { return _route_cursor; }
  const std::vector<GridCell>& queue() const { return _queue; }
  GridCell active_direction() const { return _active_direction; }
  const std::vector<GridCell>& history() const { return _history; }
  const std::set<int>& collected() const { return _collected; }
  int64_t score() const { return _score; }
  int64_t fuel() const { return _fuel; }
  int fuel_steps_used() const { return _fuel_steps_used; }
  int lives() const { return _lives; }
  int collision_count() const { return _collision_count; }
  GridCell collision_cell() const { return _collision_cell; }
  const std::string& collision_kind() const { return _collision_kind; }
  const Json& last_traffic_contact() const { return _last_traffic_contact; }
  int64_t event_sequence() const { return _event_sequence; }
  const std::string& last_event_type() const { return _last_event_type; }
  const std::string& last_event_kind() const { return _last_event_kind; }
  const std::string& last_event_message() const { return _last_event_message; }
  int orders_left() const { return _orders_left; }
  bool used_ir_continue() const { return _used_ir_continue; }
  double seconds_left() const { return _seconds_left; }
  int shield_charges() const { return _shield_charges; }
  int shield_block_count() const { return _shield_block_count; }
  GridCell shield_block_cell() const { return _shield_block_cell; }
  int obstacle_pass_charges() const { return _obstacle_pass_charges; }
  double multiplier_seconds() const { return _multiplier_seconds; }
  int64_t next_order_limit() const { return _next_order_limit; }
  GridCell forced_slide_direction() const { return _forced_slide_direction; }
  int branch_index() const { return _branch_index; }
  int branch_step() const { return _branch_step; }
  int64_t sim_tick() const { return _sim_tick; }
  const std::set<GridCell>& reached_checkpoints() const { return _reached_checkpoints; }
  bool awaiting_delivery() const { return _awaiting_delivery; }
  int collectible_total() const { return _collectible_total; }
  int collectibles_found() const { return _collectibles_found; }
  bool campaign_pace_enabled() const { return _campaign_pace_enabled; }
  void set_campaign_pace_enabled(bool enabled) { _campaign_pace_enabled = enabled; }

  // The next stop due, or (-1, -1) when none.
  GridCell _next_checkpoint() const;

  // The score of progress, leaderboards and proofs; the raw score until the attempt is won.
  virtual int64_t official_score() const { return _score; }

 protected:
  // The fields behind the accessors above.
  std::shared_ptr<const Json> _level;  // shared until the session must change it
  GameMode _game_mode = GameMode::CLASSIC;
  SessionPhase _phase = SessionPhase::PREVIEW;
  std::string _feedback = "Prepare sua estratégia.";
  bool _paused = false;
  GridCell _position;
  GridCell _heading{-1, 0};
  int _route_cursor = 0;
  std::vector<GridCell> _queue;
  GridCell _active_direction;
  std::vector<GridCell> _history;
  std::set<int> _collected;
  int64_t _score = 0;
  int64_t _fuel = 0;
  int _fuel_steps_used = 0;
  int _lives = 3;
  int _collision_count = 0;
  GridCell _collision_cell;
  std::string _collision_kind = "obstáculo";
  Json _last_traffic_contact = Json::object();
  int64_t _event_sequence = 0;
  std::string _last_event_type;
  std::string _last_event_kind;
  std::string _last_event_message;
  int _orders_left = MAX_ORDERS;
  bool _used_ir_continue = false;
  double _seconds_left = 0.0;
  int _shield_charges = 0;
  int _shield_block_count = 0;
  GridCell _shield_block_cell;
  int _obstacle_pass_charges = 0;
  double _multiplier_seconds = 0.0;
  int64_t _next_order_limit = -1;
  GridCell _forced_slide_direction;
  int _branch_index = -1;
  int _branch_step = -1;
  int64_t _sim_tick = 0;
  std::set<GridCell> _reached_checkpoints;
  bool _awaiting_delivery = false;
  int _collectible_total = 0;
  int _collectibles_found = 0;
  bool _campaign_pace_enabled = false;

  enum class PickupKind {
    FUEL,
    COLLECTIBLE,
    COINS,
    EXTRA_RUN,
    CLOCK,
    SHIELD,
    MULTIPLIER,
    OBSTACLE_PASS,
    SCORE_PENALTY,
    HOLE,
    BARRICADE,
    OIL,
    FUEL_DRAIN,
    TIME_PENALTY,
    MOVE_LIMIT,
    TRAP,
    OTHER,
  };
  struct Pickup {
    bool has_cell = false;
    GridCell at;
    std::string kind;
    PickupKind id = PickupKind::OTHER;
    int64_t value = 0;
    bool hazard_for_turns = false;  // stops the van from rounding a corner into its cell
  };
  struct Branch {
    int64_t start_index = -1;
    bool has_end_index = false;
    int64_t end_index = 0;
    std::vector<GridCell> path;
    double time_bonus = 0.0;
  };
  struct Window {
    int64_t open = 0;
    int64_t close = 0;
  };
  struct Stop {
    bool due = false;
    bool final = false;  // the at-destination stop of the delivery-window mode
    GridCell cell{-1, -1};
  };

  static PickupKind pickup_kind_of(std::string_view kind);
  static bool is_score_item(std::string_view kind);
  // The validated delivery windows of a record's list, or the defaults.
  static std::vector<Window> validate_windows(const Json& raw);

  bool is_over() const { return is_final(_phase); }
  bool is_running() const {
    return _phase == SessionPhase::PLANNING || _phase == SessionPhase::DRIVING;
  }
  bool on_board(GridCell cell) const;
  bool is_wall(GridCell cell) const;
  // The pickups lying on an on-board cell, in list order.
  const std::vector<int>& pickups_on(GridCell cell) const;
  Stop _next_stop() const;
  // Index of the window open at the tick, or -1.
  int window_open_at(int64_t tick) const;
  std::string finished_queue_reason() const;

  void notify() { changed.emit(); }
  // Records one event in the ring of recent events.
  void record_event(std::string_view type, std::string_view kind, const std::string& message);
  // Ends the attempt; nothing happens once it has ended.
  void end_attempt(bool won, const std::string& sentence);
  // Spends a shield on an impact; false when none is held.
  bool absorb_impact(std::string_view text, GridCell cell);
  // Out of orders: offers the extra order when it may be offered, else the attempt is lost.
  void resolve_orders_exhausted(const std::string& reason, bool at_delivery_stop);

  // Compiled level.
  int64_t _rows = 0;
  int64_t _cols = 0;
  int64_t _clamp_rows = 1;
  int64_t _clamp_cols = 1;
  std::vector<GridCell> _walls;  // sorted
  std::map<GridCell, std::vector<int>> _pickups_by_cell;
  std::vector<GridCell> _route;
  std::vector<GridCell> _checkpoints;
  bool _has_final_stop = false;
  std::vector<Pickup> _pickups;
  std::vector<Branch> _branches;
  int64_t _initial_score = 1000;
  int64_t _minimum_score = 700;
  bool _oneshot = false;
  bool _window_mode = false;
  bool _economy = false;
  bool _minimum_score_mode = false;

  std::shared_ptr<const VelmorTrafficSim> _traffic;  // immutable, shared by sessions on a level
  double _sim_accum = 0.0;
  double _hud_timer = 0.0;

  // The step under way.
  bool _moving = false;
  int _move_substep = 0;
  GridCell _move_from;
  GridCell _move_to;
  bool _move_wall = false;
  GridCell _move_incoming;
  GridCell _move_next_heading;
  bool _move_round_start = false;

  // One flag per traffic vehicle: its present contact was already absorbed by a shield.
  std::vector<char> _shielded_contacts;
  // Scratch of the contact test, kept to spare allocations in every tick.
  std::vector<TrafficVehicleState> _contact_states;
  std::vector<char> _contact_near;
  std::deque<Json> _recent_events;

  bool _allow_ir_continue = false;
  std::string _ir_exhausted_reason;
  bool _ir_at_delivery_checkpoint = false;

  std::vector<Window> _delivery_windows;
  std::shared_ptr<int> _life = std::make_shared<int>(0);

  int64_t _merit_item_bonus = 0;
  int64_t _merit_planning_ticks = 0;
  int64_t _merit_orders_used = 0;
  int64_t _window_points = 0;
  int64_t _pace_first_ir_tick = -1;
  int64_t _pace_window_wait_ticks = 0;

 private:
  void compile_level();
};

}  // namespace velmor
