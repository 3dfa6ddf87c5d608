/*
 * Drives an endless run from planned moves and elapsed time. Moves wait in commands until a step
 * starts, and tick either drains the decision time while the van stands or completes steps while
 * it drives. A completed step is settled in a fixed order: fuel, feature, traffic, then delivery
 * or loss. Blocks are kept in a small window that grows ahead of leading_block and drops what
 * neither van nor plan needs. start has to run first, since it builds the first block, and a
 * waiting modifier offer holds queueing and time until choose_modifier answers it.
 */
#include "domain/endless/endless_run.h"

#include <algorithm>
#include <deque>

#include "domain/endless/endless_features.h"
#include "domain/endless/endless_generator.h"
#include "domain/endless/endless_modifiers.h"
#include "domain/endless/endless_traffic.h"
#include "engine/core/numbers.h"

namespace velmor {
namespace {

constexpr double TIME_EPSILON = 0.00001;
constexpr double CLASSIC_DECISION_BUDGET = 24.0;
constexpr double CONTINUOUS_DECISION_BUDGET = 4.0;
// 16 - 2 = 14 cells, so a full tank covers the route and one pothole.
constexpr int MAX_BONUS_ROUTE = EndlessRun::MAX_FUEL - EndlessRun::POTHOLE_COST;

// Floor division keeps negative rows out of block 0: row 17 is in block 2, row -1 in block -1.
int64_t block_of(int row) { return floor_div(static_cast<int64_t>(row), EndlessRun::LENGTH); }
EndlessCell local_of(const EndlessCell& world) {
  // The 8 has to equal LENGTH, or block index and local row would disagree.
  return {world.lane, static_cast<int>(floor_mod(static_cast<int64_t>(world.row), int64_t{8}))};
}

}  // namespace

void EndlessRun::start(int64_t value, bool continuous_mode, bool enable_local_modifiers,
                       bool practice_layout, bool circuit_layout, bool fuel_pressure) {
  seed_value = value;
  continuous = continuous_mode;
  local_modifiers = enable_local_modifiers;
  _practice_layout = practice_layout;
  _circuit_layout = circuit_layout;
  _fuel_pressure = circuit_layout && fuel_pressure;
  modifier.clear();
  offered_modifiers.clear();
  shield_available = false;
  traffic_clock = 0.0;
  // Far enough in the past that the contact cooldown cannot swallow a first hit at clock 0.
  _last_traffic_hit = -1000.0;
  blocks.clear();
  commands.clear();
  checkpoints = 0;
  _leg_decision_time = 0.0;
  _leg_damage = 0;
  score = 0;
  fuel = MAX_FUEL;
  integrity = MAX_INTEGRITY;
  cargo = 0;
  last_award = 0;
  last_delivery_full = true;
  last_event.clear();
  step_events.clear();
  loss_reason.clear();
  decision_left = continuous ? CONTINUOUS_DECISION : START_DECISION;
  spent_features.clear();
  ++features_revision;
  leading_block = 0;
  driving = false;
  paused = false;
  step_clock = 0.0;
  _radar_cached = false;
  // Block 0 comes first because its entry places the van; _maintain_window then builds block 1
  // from its exit lane.
  _add_block(0, 2);
  cell = blocks[0].entry;
  previous_cell = cell;
  _maintain_window();
}

// Builds in dependency order: routes first, then the features laid on them, then the patrol, which
// has to avoid those features.
void EndlessRun::_add_block(int64_t index, int entry_lane) {
  EndlessBlock block;
  if (_circuit_layout) {
    block = EndlessGenerator::build_circuit(seed_value, index, entry_lane);
    block.features = EndlessFeatures::place_circuit(seed_value, index, block, MAX_BONUS_ROUTE);
    if (_fuel_pressure && index >= FUEL_PRESSURE_FROM) {
      EndlessFeatures::ensure_refuel_path(block.routes, block.features, FUEL_CHECKPOINT_RESERVE,
                                          FUEL_PICKUP, MAX_FUEL, POTHOLE_COST);
    }
  } else {
    if (_practice_layout) {
      auto before = blocks.find(index - 1);
      // The id stays empty when the block before is not held, as for block 0.
      std::string previous = before == blocks.end() ? std::string() : before->second.id;
      block = EndlessGenerator::build_practice(seed_value, index, entry_lane, previous);
    } else {
      block = EndlessGenerator::build(seed_value, index, entry_lane);
    }
    block.features = EndlessFeatures::place(seed_value, index, block.routes, MAX_BONUS_ROUTE);
  }
  if (local_modifiers) {
    block.patrol =
        EndlessTraffic::place(seed_value, index, block.routes, block.features, MAX_BONUS_ROUTE);
  }
  blocks[index] = std::move(block);
  ++graph_revision;
}

int EndlessRun::mask_at(const EndlessCell& world_cell) const {
  if (world_cell.row < 0) return 0;
  auto it = blocks.find(block_of(world_cell.row));
  if (it == blocks.end()) return 0;
  return it->second.mask_at(local_of(world_cell));
}

// Both cells must open towards each other. A cell in a block that is not held has mask 0, so a
// step off the window's edge is refused.
bool EndlessRun::can_step(const EndlessCell& from, const EndlessCell& direction) const {
  const int bit = EndlessGenerator::bit(direction);
  if (bit == 0) return false;
  if ((mask_at(from) & bit) == 0) return false;
  return (mask_at(from + direction) & EndlessGenerator::opposite_bit(bit)) != 0;
}

// While driving, cell is already the destination of the current step, so the plan continues from
// there.
EndlessCell EndlessRun::endpoint() const {
  EndlessCell end = cell;
  for (const auto& move : commands) end = end + move;
  return end;
}

std::vector<EndlessCell> EndlessRun::plan_cells() const {
  std::vector<EndlessCell> out{cell};
  for (const auto& move : commands) out.push_back(out.back() + move);
  return out;
}

int EndlessRun::fuel_capacity() const {
  return MAX_FUEL + (modifier == EndlessModifiers::TANK ? EndlessModifiers::EXTRA_FUEL : 0);
}

double EndlessRun::decision_capacity(bool for_pickup) const {
  double capacity;
  if (continuous) {
    capacity = CONTINUOUS_DECISION;
  } else if (for_pickup) {
    capacity = START_DECISION;
  } else {
    // One second less per checkpoint: 19 after 5 deliveries, and 12 from the twelfth on.
    capacity = std::max(MIN_DECISION, START_DECISION - static_cast<double>(checkpoints));
  }
  if (modifier == EndlessModifiers::BUFFER) {
    capacity += continuous ? EndlessModifiers::EXTRA_CONTINUOUS_SECONDS
                           : EndlessModifiers::EXTRA_CLASSIC_SECONDS;
  }
  return capacity;
}

int EndlessRun::pothole_cost() const {
  return modifier == EndlessModifiers::TIRES ? 1 : POTHOLE_COST;
}

double EndlessRun::step_duration() const { return continuous ? CONTINUOUS_STEP_TIME : STEP_TIME; }

// Checks the move from the end of the plan, not from the van, so the queued path stays connected.
// In continuous mode the first move sets off at once.
bool EndlessRun::queue(const EndlessCell& direction) {
  if (paused || _offer_waits() || !loss_reason.empty()) return false;
  if (static_cast<int>(commands.size()) >= QUEUE_LIMIT) return false;
  if (!can_step(endpoint(), direction)) return false;
  commands.push_back(direction);
  if (continuous && !driving) _start_step();
  return true;
}

void EndlessRun::undo() {
  if (paused || _offer_waits() || commands.empty()) return;
  // The step being driven has already left commands, so it cannot be undone.
  commands.pop_back();
  _maintain_window();
}

// Drops only the moves still waiting; the current step finishes and tick then stops the van.
void EndlessRun::brake() {
  if (continuous || !driving || paused) return;
  commands.clear();
  _maintain_window();
}

bool EndlessRun::launch() {
  if (paused || _offer_waits() || driving || commands.empty() || !loss_reason.empty()) return false;
  _start_step();
  return true;
}

// Needs a non-empty commands. cell jumps to the destination at once, while the effects of arriving
// wait until the step time has passed.
void EndlessRun::_start_step() {
  driving = true;
  step_clock = 0.0;
  previous_cell = cell;
  cell = cell + commands.front();
  commands.erase(commands.begin());
}

// Returns true when at least one step was completed or the decision time ran out. Events are
// cleared first, so they describe this call alone.
bool EndlessRun::tick(double delta) {
  if (paused || _offer_waits() || !loss_reason.empty()) return false;
  last_event.clear();
  step_events.clear();
  if (!driving) {
    const double d = std::max(delta, 0.0);
    _leg_decision_time += d;
    if (local_modifiers) traffic_clock += d;
    decision_left = std::max(0.0, decision_left - d);
    if (decision_left < TIME_EPSILON) {
      decision_left = 0.0;
      _lose("time");
      commands.clear();
      return true;
    }
    return false;
  }
  // The cap limits how far one long frame can drive: 0.21 s on the clock plus 0.25 s completes two
  // classic steps and leaves 0.02 s.
  const double e = std::min(std::max(delta, 0.0), MAX_DRIVE_DELTA);
  step_clock += e;
  if (local_modifiers) traffic_clock += e;
  const double duration = step_duration();
  bool completed = false;
  while (driving && step_clock >= duration) {
    step_clock -= duration;
    completed = true;
    _arrived();
    // Must follow _arrived, whose traffic check still needs the cell the step came from.
    previous_cell = cell;
    // The remaining moves are kept here, unlike on a loss, so that choose_modifier can drive on
    // with them.
    if (_offer_waits()) {
      driving = false;
      step_clock = 0.0;
    } else if (!loss_reason.empty() || commands.empty()) {
      driving = false;
      step_clock = 0.0;
      commands.clear();
    } else {
      cell = cell + commands.front();
      commands.erase(commands.begin());
    }
  }
  return completed;
}

void EndlessRun::_arrived() {
  const int64_t b = block_of(cell.row);
  const EndlessCell local = local_of(cell);
  // Fuel is burnt before the feature applies, so a van with 1 unit that reaches a fuel pickup goes
  // to 0 and then 6 instead of losing.
  fuel = std::max(0, fuel - 1);
  _apply_feature(b, local, cell);
  if (local_modifiers && integrity > 0) _check_traffic();
  if (integrity == 0) {
    _lose("damage");
    return;
  }
  auto held = blocks.find(b);
  // Only the block whose index equals the delivery count can deliver. This is tested before empty
  // fuel, so the last unit may be spent on reaching the checkpoint.
  if (b == checkpoints && held != blocks.end() && local == held->second.checkpoint) {
    _deliver();
  } else if (fuel == 0) {
    _lose("fuel");
    return;
  }
  leading_block = std::max(leading_block, b);
  _maintain_window();
}

// Features are looked up by local cell but marked spent by world cell, since local cells repeat in
// every block.
void EndlessRun::_apply_feature(int64_t block_index, const EndlessCell& local,
                                const EndlessCell& world) {
  auto held = blocks.find(block_index);
  if (held == blocks.end()) return;
  auto it = held->second.features.find(local);
  if (it == held->second.features.end() || spent_features.count(world) != 0) return;
  const std::string kind = it->second;
  if (kind == EndlessFeatures::PARCEL) {
    cargo += 1;
  } else if (kind == EndlessFeatures::FUEL) {
    fuel = std::min(fuel_capacity(), fuel + FUEL_PICKUP);
  } else if (kind == EndlessFeatures::TIME) {
    const double gift = continuous ? CONTINUOUS_TIME_PICKUP : TIME_PICKUP;
    // The pickup cap ignores checkpoints: after 10 deliveries the classic countdown starts at 14
    // without a modifier, yet pickups can raise it to 24.
    decision_left = std::min(decision_capacity(true), decision_left + gift);
  } else if (kind == EndlessFeatures::BARRICADE) {
    _take_damage();
  } else if (kind == EndlessFeatures::POTHOLE) {
    fuel = std::max(0, fuel - pothole_cost());
  } else {
    return;
  }
  // A barricade hit taken by the shield has already been noted as such, and that event should
  // remain the last one.
  if (last_event != "shield") _note_event(kind);
  spent_features.insert(world);
  ++features_revision;
}

void EndlessRun::_check_traffic() {
  // step_clock now holds only the time beyond this arrival, so the difference is the exact moment
  // of arriving: 10.0 - 0.05 = 9.95.
  const double arrival = traffic_clock - step_clock;
  if (arrival - _last_traffic_hit < EndlessTraffic::CONTACT_COOLDOWN) return;
  const double duration = step_duration();
  std::vector<int64_t> tested{block_of(cell.row)};
  const int64_t from_block = block_of(previous_cell.row);
  // A step across a block border can meet the patrol of either block.
  if (from_block != tested.front()) tested.push_back(from_block);
  for (int64_t index : tested) {
    auto held = blocks.find(index);
    if (held == blocks.end()) continue;
    if (EndlessTraffic::hits(held->second.patrol, index, previous_cell, cell, arrival, duration)) {
      // Set before the damage, so a hit the shield takes starts the cooldown too.
      _last_traffic_hit = arrival;
      _take_damage();
      if (last_event != "shield") _note_event("traffic");
      return;
    }
  }
}

// A shielded hit costs neither integrity nor the leg's safety bonus.
void EndlessRun::_take_damage() {
  if (shield_available) {
    shield_available = false;
    _note_event("shield");
    return;
  }
  integrity = std::max(0, integrity - 1);
  _leg_damage += 1;
}

void EndlessRun::_deliver() {
  checkpoints += 1;
  const double budget = continuous ? CONTINUOUS_DECISION_BUDGET : CLASSIC_DECISION_BUDGET;
  const int64_t decision_bonus =
      clamp_value<int64_t>(round_half_away(30.0 * (1.0 - _leg_decision_time / budget)), 0, 30);
  const int64_t resource_bonus = std::min(24, 2 * fuel);
  const int64_t safety_bonus = std::max(0, 30 - 15 * _leg_damage);
  last_award = DELIVERY_POINTS + PARCEL_POINTS * static_cast<int64_t>(cargo) + resource_bonus +
               safety_bonus + decision_bonus;
  score += last_award;
  _leg_decision_time = 0.0;
  _leg_damage = 0;
  if (_fuel_pressure && checkpoints >= FUEL_PRESSURE_FROM) {
    // Adds 7 but leaves at least 10: fuel 2 becomes 10, 5 becomes 12, and 12 stops at a plain
    // tank's 16.
    fuel =
        std::min(fuel_capacity(), std::max(FUEL_CHECKPOINT_RESERVE, fuel + FUEL_CHECKPOINT_TOPUP));
  } else {
    fuel = fuel_capacity();
  }
  last_delivery_full = fuel >= fuel_capacity();
  cargo = 0;
  // checkpoints has already grown, so the new leg gets its own, possibly shorter, time.
  decision_left = decision_capacity();
  _note_event("delivery");
  if (local_modifiers && EndlessModifiers::applies_after(checkpoints)) {
    offered_modifiers =
        EndlessModifiers::offers(seed_value, checkpoints, modifier, integrity < MAX_INTEGRITY);
  }
}

void EndlessRun::_lose(const std::string& reason) { loss_reason = reason; }

void EndlessRun::_note_event(const std::string& event) {
  last_event = event;
  step_events.push_back(event);
  // Beyond 8 events the oldest goes.
  if (static_cast<int>(step_events.size()) > EVENT_LIMIT) step_events.erase(step_events.begin());
}

// Keeps each block that the van, the step under way or the plan touches, and the one behind
// leading_block. Undo and brake call this as well, because a shorter plan may release an old block
// and make room for the next.
void EndlessRun::_maintain_window() {
  int64_t retained = block_of(cell.row);
  if (driving) retained = std::min(retained, block_of(previous_cell.row));
  EndlessCell walk = cell;
  for (const auto& move : commands) {
    walk = walk + move;
    retained = std::min(retained, block_of(walk.row));
  }
  const int64_t cutoff = std::min(leading_block - 1, retained);
  // The map is ordered by index, so the first block at or past the cutoff ends the loop.
  for (auto it = blocks.begin(); it != blocks.end() && it->first < cutoff;) {
    it = blocks.erase(it);
    ++graph_revision;
  }
  for (auto it = spent_features.begin(); it != spent_features.end();) {
    if (it->row < cutoff * LENGTH) {
      it = spent_features.erase(it);
      ++features_revision;
    } else {
      ++it;
    }
  }
  const int64_t next = leading_block + 1;
  // If a plan reaching back still holds three blocks, the next one waits until a later call finds
  // room.
  if (blocks.count(next) == 0 && static_cast<int>(blocks.size()) < BLOCK_LIMIT) {
    auto leading = blocks.find(leading_block);
    if (leading != blocks.end()) _add_block(next, leading->second.exit.lane);
  }
}

bool EndlessRun::choose_modifier(const std::string& id) {
  if (paused) return false;
  if (std::find(offered_modifiers.begin(), offered_modifiers.end(), id) ==
      offered_modifiers.end()) {
    return false;
  }
  // Cleared before the launch below, which refuses to start while an offer waits.
  offered_modifiers.clear();
  // Repair acts once and leaves no lasting modifier; any choice replaces the former one, including
  // an unused shield.
  modifier = id == EndlessModifiers::REPAIR ? std::string() : id;
  shield_available = id == EndlessModifiers::SHIELD;
  if (id == EndlessModifiers::REPAIR) integrity = std::min(MAX_INTEGRITY, integrity + 1);
  if (_fuel_pressure && checkpoints >= FUEL_PRESSURE_FROM) {
    // Giving up the larger tank may lower the capacity, so fuel is cut to fit but not refilled.
    fuel = std::min(fuel_capacity(), fuel);
  } else {
    fuel = fuel_capacity();
  }
  decision_left = decision_capacity();
  if (!commands.empty()) launch();
  return true;
}

EndlessPoint EndlessRun::position_in_cells() const {
  if (!driving) return {static_cast<double>(cell.lane), static_cast<double>(cell.row)};
  // Linear between the two cells: 0.11 s into a 0.22 s step is halfway.
  const double t = clamp_value(step_clock / step_duration(), 0.0, 1.0);
  return {previous_cell.lane + (cell.lane - previous_cell.lane) * t,
          previous_cell.row + (cell.row - previous_cell.row) * t};
}

// Breadth-first search over open steps, so the first match of a kind is the nearest. A distance
// stays -1 when nothing is reachable, and the held blocks bound the search.
EndlessRun::Radar EndlessRun::nearest_pickups() {
  // Holds what the distances depend on; a change in any part forces a new search.
  RadarKey key{cell, graph_revision, features_revision, checkpoints};
  if (_radar_cached && key == _radar_key) return _radar;
  Radar result;
  bool has_target = false;
  EndlessCell target;
  auto next_block = blocks.find(checkpoints);
  if (next_block != blocks.end()) {
    has_target = true;
    target = next_block->second.checkpoint;
    // The checkpoint is stored in local rows, while the search walks world cells.
    target.row += checkpoints * LENGTH;
  }
  std::set<EndlessCell> seen{cell};
  std::deque<std::pair<EndlessCell, int>> frontier{{cell, 0}};
  while (!frontier.empty()) {
    auto [at, steps] = frontier.front();
    frontier.pop_front();
    // Pickups in rows behind the van are not reported, though the path may lead through such rows.
    if (at.row >= cell.row && spent_features.count(at) == 0) {
      auto held = blocks.find(block_of(at.row));
      if (held != blocks.end()) {
        auto it = held->second.features.find(local_of(at));
        if (it != held->second.features.end()) {
          if (it->second == EndlessFeatures::FUEL && result.fuel < 0) result.fuel = steps;
          if ((it->second == EndlessFeatures::PARCEL || it->second == EndlessFeatures::TIME) &&
              result.item < 0) {
            result.item = steps;
          }
        }
      }
    }
    if (has_target && at == target && result.delivery < 0) result.delivery = steps;
    if (result.fuel >= 0 && result.item >= 0 && (result.delivery >= 0 || !has_target)) break;
    for (const auto& axis : AXES) {
      if (!can_step(at, axis)) continue;
      EndlessCell next = at + axis;
      if (seen.insert(next).second) frontier.emplace_back(next, steps + 1);
    }
  }
  _radar_cached = true;
  _radar_key = key;
  _radar = result;
  return result;
}

}  // namespace velmor
