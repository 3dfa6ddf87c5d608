/*
 * Runs one delivery from a level's JSON, tick by tick, with `phase` deciding which calls have any
 * effect. A run goes from preview to planning through begin_planning, takes single-cell moves
 * through enqueue, and starts driving with execute_order. advance_sim then feeds one_tick, which
 * charges the clock, checks the delivery windows and moves the van; after four substeps arrive
 * applies fuel, route, pickup and stop rules in that order and starts the next step. crash,
 * exhausted and end are where driving breaks off, and the ir_continue phase freezes the clock
 * until resolve_ir_continue is called.
 */
#include "replica_session.h"

#include <algorithm>

#include "domain/traffic_lanes.h"

namespace velmor::content {

namespace {

// Seconds per tick, 0.12. A cell takes four ticks, so this divisor must match the four substeps
// counted in drive_tick.
constexpr double SIM_DT = 0.48 / 4;

// Anything that does not start with two numbers becomes {-1, -1}, which on_board rejects and
// next_stop uses for "no stop left".
GridCell read_cell(const Json& v) {
  if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number()) {
    return {static_cast<int>(json::to_int(v[0])), static_cast<int>(json::to_int(v[1]))};
  }
  return {-1, -1};
}

// These must be the same kinds for which take_pickup calls award, because award divides the score
// by the total counted from them.
bool is_score_item(const std::string& kind) {
  return kind == "collectible" || kind == "coins" || kind == "extra_run";
}

// Kinds whose effect on arrival can upset the next move, so lookahead announces no turn there: a
// hole drops that move, for instance, and oil reverses the van.
bool blocks_turn(const std::string& kind) {
  return kind == "hole" || kind == "oil" || kind == "trap" || kind == "barricade" ||
         kind == "fuel_drain" || kind == "time_penalty";
}

const char* const FINISHED_QUEUE = "As ordens IR terminaram antes da entrega.";
const char* const NO_ORDER_AT_B = "Você chegou ao ponto B sem uma ordem para continuar até C.";

}  // namespace

ReplicaSession::ReplicaSession(const Json& level) : _level(level), _traffic(level) {
  mode = json::get_text(level, "game_mode", "classic");
  _rows = static_cast<int>(json::get_int(level, "rows"));
  _cols = static_cast<int>(json::get_int(level, "cols"));
  for (const Json& w : json::get_array(level, "walls")) _walls.insert(read_cell(w));
  for (const Json& c : json::get_array(level, "route")) _route.push_back(read_cell(c));
  for (const Json& c : json::get_array(level, "checkpoints")) {
    // A checkpoint may be an object with an "at" cell or a bare cell.
    _checkpoints.push_back(c.is_object() ? read_cell(c.value("at", Json())) : read_cell(c));
  }
  for (const Json& p : json::get_array(level, "pickups")) {
    Pickup pickup{read_cell(p.value("at", Json())), json::get_text(p, "kind"),
                  json::get_int(p, "value"), json::get_text(p, "effect")};
    if (is_score_item(pickup.kind)) ++total;
    _pickups.push_back(pickup);
  }
  for (const Json& b : json::get_array(level, "branches")) {
    Branch branch;
    branch.start_index = static_cast<int>(json::get_int(b, "start_index", -1));
    branch.end_index = static_cast<int>(json::get_int(b, "end_index", -1));
    for (const Json& c : json::get_array(b, "path")) branch.path.push_back(read_cell(c));
    branch.bonus = json::get_real(b, "time_bonus");
    _branches.push_back(branch);
  }
  if (mode == "delivery_window") {
    for (const Json& w : json::get_array(level, "delivery_windows_ticks")) {
      _windows.push_back({json::to_int(w[0]), json::to_int(w[1])});
    }
    // Windows are tick ranges. The defaults open from 6 to 9 seconds (ticks 50 to 75) and from 12
    // to 18 seconds.
    if (_windows.empty()) _windows = {{50, 75}, {100, 150}};
    // Requiring a route here is what lets next_stop call _route.back() without a check of its own.
    _final_stop = json::get_bool(level, "delivery_window_at_goal") && !_route.empty();
  }
  orders_left = mode == "oneshot" ? 1 : 3;
  position = _route.empty() ? GridCell{0, 0} : _route.front();
  // The history includes the start cell, so a size of 1 means that no step has been completed.
  _history = {position};
  fuel = json::get_int(level, "initial_fuel", static_cast<int64_t>(_route.size()));
  // One gallon covers four cells, and a started gallon counts in full: 13 legacy steps give (13 +
  // 3) / 4 = 4 gallons.
  if (json::get_text(level, "fuel_unit", "legacy_steps") != "gallons") fuel = (fuel + 3) / 4;
  lives = std::clamp(static_cast<int>(json::get_int(level, "lives", 3)), 1, 3);
  seconds_left = json::get_real(level, "seconds", 35.0);
}

bool ReplicaSession::on_board(GridCell c) const {
  return c.row >= 0 && c.col >= 0 && c.row < _rows && c.col < _cols;
}

bool ReplicaSession::is_wall(GridCell c) const { return _walls.count(c) > 0; }

// Returns the first unreached checkpoint in list order, so stops cannot be served out of turn. The
// goal comes last, and only when it has a delivery window too.
GridCell ReplicaSession::next_stop() const {
  for (GridCell c : _checkpoints) {
    if (!_reached.count(c)) return c;
  }
  if (_final_stop && !_reached.count(_route.back())) return _route.back();
  return {-1, -1};
}

// The end tick is excluded: a 50 to 75 window accepts tick 74 but not 75. `index` may be null and
// is left untouched when no window is open.
bool ReplicaSession::window_open(int64_t tick, int* index) const {
  for (size_t i = 0; i < _windows.size(); ++i) {
    if (_windows[i].first <= tick && tick < _windows[i].second) {
      if (index) *index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

void ReplicaSession::end(bool won, const std::string& why) {
  phase = won ? "won" : "lost";
  reason = why;
  awaiting = false;
  _moving = false;
}

// Called when no orders remain. The extra order is offered once per run, and only if the player
// can pay 150 points and still has lives, fuel and time; otherwise the run is lost.
void ReplicaSession::exhausted(const std::string& why) {
  if (!_used_continue && (mode == "classic" || mode == "delivery_window") && score >= 150 &&
      lives > 0 && fuel > 0 && seconds_left > 0) {
    phase = "ir_continue";
    _continue_reason = why;
    return;
  }
  end(false, why);
}

void ReplicaSession::resolve_ir_continue(bool accept) {
  if (phase != "ir_continue") return;
  if (!accept || score < 150) return end(false, _continue_reason);
  score -= 150;
  orders_left = 1;
  _used_continue = true;
  phase = "planning";
  // The van ran out of orders on a stop before its delivery was accepted. No ticks pass during
  // ir_continue, so the window is tested at the arrival tick.
  if (_continue_at_stop) {
    _continue_at_stop = false;
    if (window_open(sim_tick, nullptr)) {
      accept_delivery();
    } else {
      awaiting = true;
    }
  }
}

bool ReplicaSession::absorb() {
  if (_shields <= 0) return false;
  --_shields;
  ++shield_block_count;
  return true;
}

// Ends the current order; `position` stays at the last cell reached. Even an absorbed impact
// clears the queue, but it costs no life or score.
void ReplicaSession::crash(GridCell target, const std::string& what) {
  // drive_tick has already tried a shield for vehicle contacts, so they skip it here. The text
  // must match the one drive_tick passes.
  bool absorbed = what != "veículo em movimento" && absorb();
  if (!absorbed) {
    lives = std::max(0, lives - 1);
    ++collision_count;
    score = std::max<int64_t>(0, score - 180);
  }
  _queue.clear();
  _moving = false;
  _shielded.clear();
  if (!absorbed && lives == 0) return end(false, "Van destruída: " + what);
  // A shield does not save a oneshot run, since its single order has been cut short.
  if (mode == "oneshot") return end(false, "Impacto com " + what);
  phase = "planning";
  _slide = {};
  if (orders_left == 0) exhausted(FINISHED_QUEUE);
}

// Returns the next move if it is a corner the van can be expected to take, or zero. begin_step
// must pop the current move first, so that the queue's front is the one after it.
GridCell ReplicaSession::lookahead(GridCell dir, GridCell target) const {
  if (_queue.empty()) return {};
  // Reaching the target would burn the last gallon, so the van may go no further.
  if (fuel <= 1 && _steps_used + 1 >= 4) return {};
  GridCell first = _queue.front();
  if (!TrafficLanes::is_corner(dir, first)) return {};
  GridCell after = target + first;
  // A wall rules out the turn even when the van holds an obstacle pass.
  if (!on_board(after) || is_wall(after)) return {};
  if (mode != "oneshot" && target == next_stop()) return {};
  if (!_route.empty() && target == _route.back()) return {};
  for (size_t i = 0; i < _pickups.size(); ++i) {
    if (!_collected.count(i) && _pickups[i].at == target && blocks_turn(_pickups[i].kind)) return {};
  }
  return first;
}

void ReplicaSession::begin_step(bool round_start) {
  if (_queue.empty() && _slide.is_zero()) {
    phase = "planning";
    if (orders_left == 0) exhausted(FINISHED_QUEUE);
    return;
  }
  if (fuel == 0) return end(false, "Você ficou sem gasolina.");
  GridCell dir;
  bool slide = false;
  // A pending slide goes before the queue and uses up no queued move.
  if (!_slide.is_zero()) {
    dir = _slide;
    _slide = {};
    slide = true;
  } else {
    dir = _queue.front();
    _queue.erase(_queue.begin());
  }
  GridCell target = position + dir;
  if (!on_board(target)) {
    return crash({std::clamp(target.row, 0, std::max(_rows, 1) - 1),
                  std::clamp(target.col, 0, std::max(_cols, 1) - 1)},
                 "fim da rua");
  }
  // The pass is only reserved here; arrive spends it once the van is in the wall cell.
  _wall_pass = false;
  if (is_wall(target)) {
    if (_passes <= 0) return crash(target, "obstáculo");
    _wall_pass = true;
  }
  _moving = true;
  _from = position;
  _to = target;
  _incoming = _history.size() <= 1 ? dir : _heading;
  // Oil has already reversed _heading, so the real direction of travel comes from the last two
  // cells. After driving from (2, 3) to (2, 4), it is (0, 1) while _heading is (0, -1).
  if (slide && _history.size() >= 2) _incoming = position - _history[_history.size() - 2];
  _round_start = round_start;
  _next = lookahead(dir, target);
  _substep = 0;
}

void ReplicaSession::drive_tick() {
  if (!_moving) return begin_step(false);
  ++_substep;
  if (_traffic.vehicle_count() > 0) {
    // Samples the tick at five points, both ends included, so that contacts between ticks are
    // noticed. In substep 2 with k = 2, progress is (1 + 0.5) / 4 = 0.375. one_tick has already
    // advanced sim_tick, hence the - 1 for traffic.
    for (int k = 0; k <= 4; ++k) {
      double f = k / 4.0;
      double progress = (_substep - 1 + f) / 4.0;
      LanePose van = TrafficLanes::pose(_from, _to, _incoming, progress, _next, _round_start);
      for (int i = 0; i < _traffic.vehicle_count(); ++i) {
        TrafficVehicleState st = _traffic.state_at(i, sim_tick - 1, f);
        if (!st.active) continue;
        if (!TrafficLanes::overlaps(van, TrafficLanes::VAN_BODY, TrafficLanes::traffic_pose(st),
                                    TrafficLanes::body(st.kind))) {
          // One shield covers a whole contact with a vehicle. Once they separate, touching it
          // again costs another.
          _shielded.erase(i);
          continue;
        }
        if (_shielded.count(i)) continue;
        if (absorb()) {
          _shielded.insert(i);
          continue;
        }
        return crash(progress < 0.5 ? _from : _to, "veículo em movimento");
      }
    }
  }
  if (_substep >= 4) arrive();
}

// Tracks progress along the route or a branch. A branch pays its time bonus only when its cells
// are followed in order to the end; leaving early drops it, and the cell is then matched against
// the route.
void ReplicaSession::follow_route(GridCell cell) {
  if (_branch >= 0) {
    const Branch& b = _branches[_branch];
    if (_branch_step + 1 < static_cast<int>(b.path.size()) && b.path[_branch_step + 1] == cell) {
      ++_branch_step;
      if (_branch_step == static_cast<int>(b.path.size()) - 1) {
        if (b.end_index >= 0) _cursor = b.end_index;
        seconds_left += b.bonus;
        _branch = -1;
      }
      return;
    }
    _branch = -1;
  }
  if (_cursor + 1 < static_cast<int>(_route.size()) && _route[_cursor + 1] == cell) {
    ++_cursor;
    return;
  }
  for (size_t i = 0; i < _branches.size(); ++i) {
    const Branch& b = _branches[i];
    if (b.start_index == _cursor && b.path.size() > 1 && b.path[1] == cell) {
      _branch = static_cast<int>(i);
      _branch_step = 1;
      return;
    }
  }
  // A shortcut may jump ahead on the route, but driving back over earlier cells does not move the
  // cursor.
  for (size_t i = _cursor + 1; i < _route.size(); ++i) {
    if (_route[i] == cell) {
      _cursor = static_cast<int>(i);
      return;
    }
  }
}

std::string ReplicaSession::trap_effect(size_t index) const {
  const Pickup& p = _pickups[index];
  if (p.effect == "fuel" || p.effect == "score" || p.effect == "order_limit") return p.effect;
  std::string key = json::get_text(_level, "id", "map") + ":" + std::to_string(p.at.row) + ":" +
                    std::to_string(p.at.col);
  // Hashes map id and cell, so a trap without a set effect behaves the same in every run. For
  // "m:0:0" h ends at 302843698, and the remainder 1 picks "score".
  int64_t h = 7;
  for (unsigned char byte : key) h = (h * 31 + byte) & 2147483647;
  static const char* const effects[3] = {"fuel", "score", "order_limit"};
  return effects[h % 3];
}

void ReplicaSession::award(const std::string&) {
  int64_t target = std::max<int64_t>(0, json::get_int(_level, "initial_score", 1000));
  int64_t n = std::max(total, 1);
  ++found;
  // Splits the target exactly, giving the remainder to the first finds: 1000 over three items pays
  // 334, 333 and 333.
  int64_t points = target / n + (found <= target % n ? 1 : 0);
  if (_multiplier > 0) {
    points *= 2;
    _multiplier = 0;
  }
  // A bought order lowers the ceiling for good, so the 150 points cannot be earned back: 850
  // instead of 1000.
  int64_t cap = _used_continue ? target - 150 : target;
  score = std::min(score + points, cap);
}

// Takes at most one pickup per arrival. For kinds that use a value, zero or less selects the
// default.
void ReplicaSession::take_pickup(GridCell cell) {
  for (size_t i = 0; i < _pickups.size(); ++i) {
    if (_collected.count(i) || !(_pickups[i].at == cell)) continue;
    _collected.insert(i);
    const std::string& kind = _pickups[i].kind;
    int64_t v = _pickups[i].value;
    if (kind == "fuel") {
      fuel += v > 0 ? v : json::get_int(_level, "fuel_value", 1);
    } else if (kind == "collectible" || kind == "coins") {
      award(kind);
    } else if (kind == "extra_run") {
      if (mode != "oneshot") ++orders_left;
      award(kind);
    } else if (kind == "clock") {
      seconds_left += v > 0 ? v : 4;
    } else if (kind == "shield") {
      ++_shields;
    } else if (kind == "multiplier") {
      _multiplier = std::max(_multiplier, static_cast<double>(v > 0 ? v : 8));
    } else if (kind == "obstacle_pass") {
      ++_passes;
    } else if (kind == "score_penalty") {
      score = std::max<int64_t>(0, score - (v > 0 ? v : 120));
    } else if (kind == "hole") {
      if (!_queue.empty()) _queue.erase(_queue.begin());
    } else if (kind == "barricade") {
      if (!absorb()) {
        lives = std::max(0, lives - 1);
        ++collision_count;
        if (lives == 0) end(false, "A van ficou sem vidas na barricada.");
      }
    } else if (kind == "oil") {
      // Relies on arrive having set _heading to the direction just driven.
      _slide = {-_heading.row, -_heading.col};
      _heading = _slide;
    } else if (kind == "fuel_drain") {
      fuel = std::max<int64_t>(0, fuel - (v > 0 ? v : 1));
    } else if (kind == "time_penalty") {
      seconds_left = std::max(0.0, seconds_left - (v > 0 ? v : 4));
    } else if (kind == "move_limit") {
      _order_limit = v > 0 ? v : 3;
    } else if (kind == "trap") {
      std::string effect = trap_effect(i);
      // With one gallon or less, a fuel trap falls through to the score penalty.
      if (effect == "fuel" && fuel > 1) {
        --fuel;
      } else if (effect == "order_limit") {
        // Tightens the limit on the next order to two moves but never loosens it: a limit of 1
        // stays 1.
        _order_limit = _order_limit < 0 ? 2 : std::min<int64_t>(_order_limit, 2);
      } else {
        score = std::max<int64_t>(0, score - 150);
      }
    }
    return;
  }
}

void ReplicaSession::accept_delivery() {
  GridCell stop = next_stop();
  _reached.insert(stop);
  awaiting = false;
  // The goal wins only once _reached holds one cell more than the checkpoint list, so with one
  // checkpoint it needs two.
  if (_final_stop && !_route.empty() && stop == _route.back() && _reached.size() > _checkpoints.size()) {
    end(true, "Entrega concluída!");
  }
}

void ReplicaSession::arrive_at_stop() {
  _queue.clear();
  phase = "planning";
  // Delivering at the goal ends the run, so no spare order is needed to wait there.
  bool final_stop = _final_stop && position == _route.back() && next_stop() == _route.back();
  if (orders_left == 0 && !final_stop) {
    _continue_at_stop = true;
    exhausted(NO_ORDER_AT_B);
    return;
  }
  if (window_open(sim_tick, nullptr)) {
    accept_delivery();
  } else {
    awaiting = true;
  }
}

void ReplicaSession::arrive() {
  _moving = false;
  if (_wall_pass) {
    --_passes;
    _wall_pass = false;
  }
  // The count carries over between orders. Fuel is charged before the pickup is taken, so a can in
  // this cell refills the tank before the empty check below.
  if (++_steps_used == 4) {
    fuel = std::max<int64_t>(0, fuel - 1);
    _steps_used = 0;
  }
  GridCell dir = _to - _from;
  position = _to;
  _heading = dir;
  _history.push_back(position);
  follow_route(position);
  take_pickup(position);
  // A barricade may just have ended the run.
  if (phase != "driving") return;
  // The goal counts only when no stop is pending, and it is tested before fuel, so arriving on the
  // last gallon still wins.
  if (!_route.empty() && position == _route.back() && next_stop() == GridCell{-1, -1}) {
    return end(true, "Entrega concluída!");
  }
  GridCell stop = next_stop();
  if (stop == position && stop != GridCell{-1, -1}) {
    if (mode == "delivery_window") return arrive_at_stop();
    _reached.insert(stop);
    // Other modes halt at each stop for a new order; oneshot notes the stop and drives on.
    if (mode != "oneshot") {
      _queue.clear();
      phase = "planning";
      if (orders_left == 0) exhausted(NO_ORDER_AT_B);
      return;
    }
  }
  if (fuel == 0) return end(false, "Você ficou sem gasolina.");
  if (_queue.empty() && _slide.is_zero()) {
    phase = "planning";
    if (orders_left == 0) exhausted(FINISHED_QUEUE);
    return;
  }
  begin_step(!_next.is_zero());
}

// Time also runs while planning, so a waiting van can lose to the clock or to the last window
// closing.
void ReplicaSession::one_tick() {
  ++sim_tick;
  _multiplier = std::max(0.0, _multiplier - SIM_DT);
  seconds_left = std::max(0.0, seconds_left - SIM_DT);
  if (seconds_left <= 0) return end(false, "O tempo da entrega acabou.");
  if (mode == "delivery_window" && next_stop() != GridCell{-1, -1}) {
    if (!_windows.empty() && sim_tick >= _windows.back().second) {
      return end(false, "A última janela em B fechou.");
    }
    if (awaiting && window_open(sim_tick, nullptr)) accept_delivery();
  }
  if (phase == "driving") drive_tick();
}

void ReplicaSession::begin_planning() {
  if (phase == "preview") phase = "planning";
}

void ReplicaSession::enqueue(GridCell d) {
  if (phase != "planning") return;
  if (std::abs(d.row) + std::abs(d.col) != 1) return;
  if (_order_limit >= 0 && static_cast<int64_t>(_queue.size()) >= _order_limit) return;
  _queue.push_back(d);
}

bool ReplicaSession::execute_order() {
  // A van awaiting its window cannot leave the stop.
  if (phase != "planning" || awaiting || _queue.empty() || orders_left <= 0) return false;
  --orders_left;
  _order_limit = -1;
  phase = "driving";
  _moving = false;
  _shielded.clear();
  begin_step(false);
  return true;
}

void ReplicaSession::advance_sim(int64_t ticks) {
  // Stops early in preview, in ir_continue and after the end.
  for (int64_t i = 0; i < ticks; ++i) {
    if (phase != "planning" && phase != "driving") return;
    one_tick();
  }
}

int ReplicaSession::stars() const {
  if (phase != "won") return 0;
  int64_t target = std::max<int64_t>(1, json::get_int(_level, "initial_score", 1000));
  // 60 percent of the target, rounded up: 1001 needs 601.
  int64_t threshold = (target * 6 + 9) / 10;
  double base = std::max(1.0, json::get_real(_level, "seconds", 35.0));
  int stars = 1;
  if (lives == 3) ++stars;
  if (score >= threshold) ++stars;
  if (found >= total) ++stars;
  // At least a fifth of the time must be left, 7 of 35 seconds.
  if (fuel >= 1 && seconds_left >= base / 5) ++stars;
  return stars;
}

}  // namespace velmor::content
