/*
 * Turns a level record into the starting state of a session and provides the rules that later
 * stages of the session build on. Construction settles the game mode first, then windows, fuel and
 * clock, and only then compiles the record into sorted walls, indexed pickups, stops and branches,
 * because compiling reads the mode flags and the converted fuel values. During play, the helpers
 * answer questions about cells, stops and windows. They also funnel events, shield blocks and the
 * end of the attempt through single places, so feedback, phase and signals stay in step.
 */
#include "domain/game_session_state.h"

#include <algorithm>

#include "domain/session_values.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"

namespace velmor {

using session_values::cell_value;
using session_values::int_field;
using session_values::int_value;
using session_values::real_field;

// The temporary level may die after this call, because the session keeps shared ownership of its
// record and traffic.
VelmorSessionState::VelmorSessionState(const Json& level_record, bool allow_ir_continue)
    : VelmorSessionState(SessionLevel(level_record), allow_ir_continue) {}

VelmorSessionState::VelmorSessionState(const SessionLevel& level, bool allow_ir_continue)
    : _level(level.shared_record()),
      _traffic(level.traffic()),
      _allow_ir_continue(allow_ir_continue) {
  // The session's own changes to its record go to a copy made at the first of them; a record
  // that needs none is shared with the other attempts on it.
  std::shared_ptr<Json> own;
  // Copies the record on the first call and returns the same copy afterwards. The first call also
  // repoints _level, so references or iterators taken from the old record should not be used past
  // it.
  auto edit = [&]() -> Json& {
    if (!own) {
      own = std::make_shared<Json>(*_level);
      _level = own;
    }
    return *own;
  };

  _game_mode = game_mode_from(json::get_text(*_level, "game_mode", game_modes::CLASSIC));
  _oneshot = _game_mode == GameMode::ONESHOT;
  _window_mode = _game_mode == GameMode::DELIVERY_WINDOW;
  _economy = _game_mode == GameMode::ECONOMY;
  _minimum_score_mode = _game_mode == GameMode::MINIMUM_SCORE;

  // The windows actually in force, including defaults that replaced a bad list, are written back
  // so readers of the level see what the session uses.
  if (_window_mode) {
    auto it = _level->find("delivery_windows_ticks");
    _delivery_windows = validate_windows(it == _level->end() ? Json() : *it);
    Json written = Json::array();
    for (const Window& w : _delivery_windows) written.push_back(Json::array({w.open, w.close}));
    edit()["delivery_windows_ticks"] = std::move(written);
  }

  _orders_left = _oneshot ? 1 : MAX_ORDERS;

  // The traffic reads nothing the session changes in its record, so it is built from the record
  // as given (and shared with every session on it).
  for (const std::string& error : _traffic->errors()) {
    log::warning(json::get_text(*_level, "id", "map") + ": " + error);
  }
  // One flag per vehicle, so the size must follow the traffic's vehicle count.
  _shielded_contacts.assign(static_cast<size_t>(_traffic->vehicle_count()), 0);

  for (const Json& entry : json::get_array(*_level, "pickups")) {
    if (entry.is_object() && is_score_item(json::get_text(entry, "kind"))) ++_collectible_total;
  }

  // The route decides where the van starts and how much fuel a map without "initial_fuel" has.
  size_t route_cells = 0;
  // Counts with the same cell test that compile_level uses, so a nonzero count guarantees that the
  // compiled route has a front cell.
  for (const Json& entry : json::get_array(*_level, "route")) {
    if (cell_value(entry)) ++route_cells;
  }
  if (route_cells == 0) {
    // Nothing to drive: no fuel and an empty clock, so the attempt is lost on its first tick.
    _position = {0, 0};
    _fuel = 0;
    _lives = 3;
    _seconds_left = 0.0;
    compile_level();
    return;
  }

  // Without an authored amount the tank gets one step per route cell, which the legacy conversion
  // below then turns into gallons: 10 cells become 3 gallons, since 10 / 4 rounds up.
  int64_t start_fuel = int_field(*_level, "initial_fuel", static_cast<int64_t>(route_cells));
  if (json::get_text(*_level, "fuel_unit", "legacy_steps") != "gallons") {
    // Step-counted map: everything becomes whole gallons, rounding up.
    start_fuel = ceil_div(start_fuel, FUEL_STEPS_PER_GALLON);
    Json& record = edit();
    const int64_t fuel_value = ceil_div(int_field(record, "fuel_value", 4), FUEL_STEPS_PER_GALLON);
    record["fuel_value"] = fuel_value;
    auto pickups = record.find("pickups");
    if (pickups != record.end() && pickups->is_array()) {
      for (Json& entry : *pickups) {
        if (!entry.is_object()) continue;
        std::string kind = json::get_text(entry, "kind");
        if (kind == "fuel" || kind == "fuel_drain") {
          // Only these two kinds carry fuel amounts; other values, such as seconds or points, must
          // stay as they are. A missing value counts as 4 steps, so it becomes 1 gallon.
          entry["value"] = ceil_div(int_field(entry, "value", 4), FUEL_STEPS_PER_GALLON);
        }
      }
    }
    // Keep the record consistent with its new unit, so a reader of `level` sees gallons too.
    record["initial_fuel"] = start_fuel;
    // Without the new unit, a session built from this record would convert again: 12 steps would
    // become 3 gallons and then 1.
    record["fuel_unit"] = "gallons";
  }
  _fuel = std::max<int64_t>(0, start_fuel);
  // An authored 0 still gives one life, and anything above the maximum is cut to it.
  _lives = static_cast<int>(clamp_value<int64_t>(int_field(*_level, "lives", 3), 1, MAX_LIVES));
  _seconds_left = real_field(*_level, "seconds", 35.0);
  // The default 35 seconds become 22.75 in this mode.
  if (_game_mode == GameMode::TIME_ATTACK) _seconds_left *= 0.65;

  // Must follow the unit conversion, because pickup values are copied out of the record here.
  compile_level();
  _position = _route.front();
  _history.push_back(_position);
}

// Runs once per session, since it appends to its lists without clearing them. Cells that cannot be
// read are dropped, but pickups and branches keep a slot for each entry so that their indices
// still match the record.
void VelmorSessionState::compile_level() {
  // A missing size leaves the board empty for on_board, while the clamp sizes fall back to 1.
  _rows = int_field(*_level, "rows", 0);
  _cols = int_field(*_level, "cols", 0);
  _clamp_rows = int_field(*_level, "rows", 1);
  _clamp_cols = int_field(*_level, "cols", 1);

  for (const Json& entry : json::get_array(*_level, "walls")) {
    if (auto cell = cell_value(entry)) _walls.push_back(*cell);
  }
  // is_wall uses a binary search, which needs this order.
  std::sort(_walls.begin(), _walls.end());
  _walls.erase(std::unique(_walls.begin(), _walls.end()), _walls.end());

  for (const Json& entry : json::get_array(*_level, "route")) {
    if (auto cell = cell_value(entry)) _route.push_back(*cell);
  }

  for (const Json& entry : json::get_array(*_level, "checkpoints")) {
    // A checkpoint may be a bare cell or an object holding it under "at". The contains check
    // matters because reading an absent key from a const record is undefined.
    const Json& at = entry.is_object() ? (entry.contains("at") ? entry["at"] : Json()) : entry;
    if (auto cell = cell_value(at)) _checkpoints.push_back(*cell);
  }
  _has_final_stop =
      _window_mode && json::get_bool(*_level, "delivery_window_at_goal", false) && !_route.empty();

  const Json& pickups = json::get_array(*_level, "pickups");
  // Sized to the whole list, so malformed entries stay as empty slots of kind OTHER. Collected
  // indices and the trap lookup depend on this alignment.
  _pickups.resize(pickups.size());
  for (size_t i = 0; i < pickups.size(); ++i) {
    const Json& entry = pickups[i];
    if (!entry.is_object()) continue;
    Pickup& p = _pickups[i];
    p.kind = json::get_text(entry, "kind");
    p.id = pickup_kind_of(p.kind);
    p.value = int_field(entry, "value", 0);
    p.hazard_for_turns = p.id == PickupKind::HOLE || p.id == PickupKind::OIL ||
                         p.id == PickupKind::TRAP || p.id == PickupKind::BARRICADE ||
                         p.id == PickupKind::FUEL_DRAIN || p.id == PickupKind::TIME_PENALTY;
    auto at = entry.find("at");
    if (at != entry.end()) {
      if (auto cell = cell_value(*at)) {
        p.has_cell = true;
        p.at = *cell;
        // Filled in ascending index order, which decides which of several pickups on a cell is
        // taken first.
        _pickups_by_cell[p.at].push_back(static_cast<int>(i));
      }
    }
  }

  for (const Json& entry : json::get_array(*_level, "branches")) {
    Branch b;
    if (entry.is_object()) {
      b.start_index = int_field(entry, "start_index", -1);
      auto end = entry.find("end_index");
      if (end != entry.end() && end->is_number()) {
        b.has_end_index = true;
        b.end_index = int_value(*end, 0);
      }
      for (const Json& cell : json::get_array(entry, "path")) {
        if (auto c = cell_value(cell)) b.path.push_back(*c);
      }
      b.time_bonus = real_field(entry, "time_bonus", 0.0);
    }
    // Pushed even when the entry is not an object; such a branch keeps start index -1 and an empty
    // path.
    _branches.push_back(std::move(b));
  }

  // This is also the total that the score items share, so a negative value is raised to 0.
  _initial_score = std::max<int64_t>(0, int_field(*_level, "initial_score", 1000));
  _minimum_score = int_field(*_level, "minimum_score", 700);
}

// Unknown kinds map to OTHER, which has no effect when taken but is still marked and recorded.
VelmorSessionState::PickupKind VelmorSessionState::pickup_kind_of(std::string_view kind) {
  static constexpr std::pair<std::string_view, PickupKind> KINDS[] = {
      {"fuel", PickupKind::FUEL},
      {"collectible", PickupKind::COLLECTIBLE},
      {"coins", PickupKind::COINS},
      {"extra_run", PickupKind::EXTRA_RUN},
      {"clock", PickupKind::CLOCK},
      {"shield", PickupKind::SHIELD},
      {"multiplier", PickupKind::MULTIPLIER},
      {"obstacle_pass", PickupKind::OBSTACLE_PASS},
      {"score_penalty", PickupKind::SCORE_PENALTY},
      {"hole", PickupKind::HOLE},
      {"barricade", PickupKind::BARRICADE},
      {"oil", PickupKind::OIL},
      {"fuel_drain", PickupKind::FUEL_DRAIN},
      {"time_penalty", PickupKind::TIME_PENALTY},
      {"move_limit", PickupKind::MOVE_LIMIT},
      {"trap", PickupKind::TRAP},
  };
  for (const auto& [name, id] : KINDS) {
    if (name == kind) return id;
  }
  return PickupKind::OTHER;
}

bool VelmorSessionState::is_score_item(std::string_view kind) {
  return kind == "collectible" || kind == "coins" || kind == "extra_run";
}

// Accepts the list as a whole or not at all: one bad entry brings back every default. Windows must
// be in order, must not overlap and must not be empty. [10, 20] then [20, 30] passes, because a
// window may open on the tick the previous one closes; [10, 20] then [15, 30] does not. Starting
// previous_close at 0 also rejects negative openings.
std::vector<VelmorSessionState::Window> VelmorSessionState::validate_windows(const Json& raw) {
  std::vector<Window> defaults;
  for (const auto& pair : DELIVERY_WINDOW_TICKS) defaults.push_back({pair[0], pair[1]});
  if (!raw.is_array() || raw.empty()) return defaults;
  std::vector<Window> out;
  int64_t previous_close = 0;
  for (const Json& entry : raw) {
    if (!entry.is_array() || entry.size() != 2 || !entry[0].is_number() || !entry[1].is_number()) {
      return defaults;
    }
    Window w{int_value(entry[0], 0), int_value(entry[1], 0)};
    if (w.open < previous_close || w.close <= w.open || w.close > 100000) return defaults;
    out.push_back(w);
    previous_close = w.close;
  }
  return out;
}

bool VelmorSessionState::on_board(GridCell cell) const {
  return cell.row >= 0 && cell.col >= 0 && cell.row < _rows && cell.col < _cols;
}

bool VelmorSessionState::is_wall(GridCell cell) const {
  return std::binary_search(_walls.begin(), _walls.end(), cell);
}

const std::vector<int>& VelmorSessionState::pickups_on(GridCell cell) const {
  // A static empty list lets the function return a reference even for cells without pickups.
  static const std::vector<int> none;
  auto it = _pickups_by_cell.find(cell);
  return it == _pickups_by_cell.end() ? none : it->second;
}

// Stops fall due in record order, whatever order the van passes them in, and the destination stop
// comes last. Reached stops are stored by cell, so a cell listed twice is satisfied by one visit.
VelmorSessionState::Stop VelmorSessionState::_next_stop() const {
  for (const GridCell& cell : _checkpoints) {
    if (!_reached_checkpoints.count(cell)) return {true, false, cell};
  }
  if (_has_final_stop && !_reached_checkpoints.count(_route.back())) {
    return {true, true, _route.back()};
  }
  return {};
}

GridCell VelmorSessionState::_next_checkpoint() const { return _next_stop().cell; }

// The closing tick is excluded: a window from 50 to 75 is open at tick 50 and at 74, but not at
// 75.
int VelmorSessionState::window_open_at(int64_t tick) const {
  for (size_t i = 0; i < _delivery_windows.size(); ++i) {
    if (_delivery_windows[i].open <= tick && tick < _delivery_windows[i].close) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::string VelmorSessionState::finished_queue_reason() const {
  return _oneshot ? "A fila terminou antes da entrega. Programe o trajeto inteiro em um único IR."
                  : "As ordens IR terminaram antes da entrega.";
}

// Takes a snapshot of the session at the moment of the call, so callers must apply their effect
// first. The sequence number keeps growing while the list holds only the latest 8 events, so gaps
// in what a reader has seen can be noticed.
void VelmorSessionState::record_event(std::string_view type, std::string_view kind,
                                      const std::string& message) {
  ++_event_sequence;
  Json event = Json::object();
  event["sequence"] = _event_sequence;
  event["type"] = type;
  event["kind"] = kind;
  event["message"] = message;
  event["tick"] = _sim_tick;
  event["lives"] = _lives;
  event["position"] = Json::array({_position.row, _position.col});
  event["fuel"] = _fuel;
  event["score"] = official_score();
  event["orders_left"] = _orders_left;
  _recent_events.push_back(std::move(event));
  while (_recent_events.size() > 8) _recent_events.pop_front();
  _last_event_type = type;
  _last_event_kind = kind;
  _last_event_message = message;
}

// The first ending wins, because later calls return at once. The phase is set before any signal
// goes out, so listeners that call back in already see a finished attempt.
void VelmorSessionState::end_attempt(bool won, const std::string& sentence) {
  if (is_over()) return;
  _phase = won ? SessionPhase::WON : SessionPhase::LOST;
  _awaiting_delivery = false;
  _moving = false;
  _active_direction = {};
  _paused = false;
  _feedback = sentence;
  std::string reason = sentence;  // listeners may read or replace the feedback
  notify();
  finished.emit(won, reason);
}

// On true the caller must skip its own damage: the charge is spent, and both the event and the
// feedback have been written here.
bool VelmorSessionState::absorb_impact(std::string_view text, GridCell cell) {
  if (_shield_charges <= 0) return false;
  --_shield_charges;
  ++_shield_block_count;
  _shield_block_cell = cell;
  std::string message = "O escudo absorveu o impacto (" + std::string(text) + ").";
  record_event("shield_block", text, message);
  _feedback = message;
  return true;
}

// Offers the extra order at most once per session, only in the classic and delivery-window modes,
// and only if the van could go on: lives, fuel and time left, and enough score to pay. A score of
// 149 loses the attempt; 150 gets the offer.
void VelmorSessionState::resolve_orders_exhausted(const std::string& reason,
                                                  bool at_delivery_stop) {
  bool offer = _allow_ir_continue && !_used_ir_continue &&
               (_game_mode == GameMode::CLASSIC || _game_mode == GameMode::DELIVERY_WINDOW) &&
               _score >= IR_CONTINUE_COST && _lives > 0 && _fuel > 0 && _seconds_left > 0.0;
  if (!offer) {
    end_attempt(false, reason);
    return;
  }
  // The reason and the stop flag are stored because the outcome stays open while the offer stands.
  _ir_exhausted_reason = reason;
  _ir_at_delivery_checkpoint = at_delivery_stop;
  _phase = SessionPhase::IR_CONTINUE;
  // Drops the unfinished fraction of a tick, so time fed before the offer cannot count towards a
  // tick after it.
  _sim_accum = 0.0;
  _feedback = "IR_CONTINUE_TITLE";
  notify();
}

}  // namespace velmor
