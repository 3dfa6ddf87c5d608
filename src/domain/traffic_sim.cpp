/*
 * Gives the state of traffic vehicles at a tick without stepping a simulation. The constructor
 * reads the level once and fixes each vehicle's cycle, leg length, stop, offset and, if its cycle
 * meets a gate, a repeating timetable of waits and drives. state_at then looks the tick up in that
 * timetable, or computes the place directly when there is none, so ticks may be asked for in any
 * order.
 */
#include "domain/traffic_sim.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "domain/traffic_cells.h"
#include "domain/traffic_gates.h"
#include "domain/traffic_pathfinder.h"
#include "engine/core/numbers.h"

namespace velmor {

namespace {

// A number read as an integer, fractions truncated; nothing for any other value.
std::optional<int64_t> whole_number(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  if (value.is_number_integer()) {
    auto i = json::as_int(value);
    // An integer that as_int cannot give counts as the largest, so the clamps of the callers turn
    // it into their upper limit.
    return i ? *i : std::numeric_limits<int64_t>::max();
  }
  return trunc_to_int(value.get<double>());
}

// The i-th entry of a parallel array, or nothing when the array is short or the entry is null.
const Json* entry_at(const Json& array, size_t i) {
  if (i >= array.size() || array[i].is_null()) return nullptr;
  return &array[i];
}

int64_t level_default_beats(const Json& level) {
  if (level.is_object()) {
    auto it = level.find("traffic_beats");
    if (it != level.end()) {
      // A numeric "traffic_beats" wins over "traffic_interval"; any other value falls through to
      // the interval.
      if (auto beats = whole_number(*it)) {
        return clamp_value<int64_t>(*beats, 1, VelmorTrafficSim::MAX_BEATS);
      }
    }
  }
  double interval = json::get_real(level, "traffic_interval", 0.8);
  return clamp_value<int64_t>(round_half_away(interval / VelmorTrafficSim::BEAT_SECONDS), 1,
                              VelmorTrafficSim::MAX_BEATS);
}

std::string format_index_error(const char* before, size_t i, const char* after) {
  return std::string(before) + std::to_string(i) + after;
}

std::string stop_text(const Json& at) {
  if (auto cell = traffic_cells::read_cell(at, traffic_cells::Arity::EXACTLY_TWO)) {
    return "(" + std::to_string(cell->row) + ", " + std::to_string(cell->col) + ")";
  }
  return json::write_compact(at);
}

GridCell cycle_at(const std::vector<GridCell>& cycle, int64_t i) {
  // Wrapping lets callers step past either end: in a cycle of 4, index -1 is 3 and 4 is 0. The
  // cycle must not be empty.
  return cycle[static_cast<size_t>(floor_mod(i, static_cast<int64_t>(cycle.size())))];
}

// Resolves every gate wait of a vehicle once, so queries never re-evaluate gate rules. The
// timetable repeats as soon as a leg starts again at the same phase of the gate clock.
void build_gate_schedule(VelmorTrafficSim::Vehicle& v, const TrafficGateMap& gates) {
  const int64_t len = static_cast<int64_t>(v.cycle.size());
  constexpr int64_t UNSEEN = std::numeric_limits<int64_t>::min();
  // One slot for each pair of leg and gate phase, as that pair decides all that follows. A cycle
  // of 10 has 960 slots, so a pair must recur and the loop ends. Start ticks may be negative,
  // hence a marker far below them.
  std::vector<int64_t> seen(static_cast<size_t>(len * TrafficGates::PERIOD), UNSEEN);
  // Starting before tick 0 puts the vehicle offset_ticks into its run at tick 0.
  int64_t at = -v.offset_ticks;
  int64_t leg = 0;
  while (true) {
    size_t key =
        static_cast<size_t>(leg * TrafficGates::PERIOD + floor_mod(at, TrafficGates::PERIOD));
    if (seen[key] != UNSEEN) {
      // Segments before this tick are a run-in that does not recur; from here on the timetable
      // repeats. The period replaces the one the constructor computed without gate waits.
      v.gate_repeat_from = seen[key];
      v.period_ticks = at - seen[key];
      return;
    }
    seen[key] = at;
    int index = static_cast<int>(leg);
    // The stop comes first because the gate is judged at the tick the vehicle is ready to leave,
    // after its stop.
    if (leg == v.stop_index) {
      v.gate_schedule.push_back({at, at + v.stop_ticks, index, TrafficWait::STOP});
      at += v.stop_ticks;
    }
    GridCell origin = cycle_at(v.cycle, leg);
    GridCell destination = cycle_at(v.cycle, leg + 1);
    auto gate = gates.find(destination);
    if (gate != gates.end()) {
      const std::string& kind = gate->second.kind;
      // With legs of 16 ticks, a vehicle ready at signal phase 30 waits 66 ticks, until phase 0.
      int64_t wait_start = at;
      // Every legal leg length departs within one gate cycle; the bound only guards the loop.
      while (at - wait_start < TrafficGates::PERIOD &&
             !TrafficGates::can_depart(kind, destination, destination - origin, at, v.leg_ticks)) {
        ++at;
      }
      if (at != wait_start) {
        const TrafficWait wait = kind == "signal" ? TrafficWait::SIGNAL : TrafficWait::CROSSWALK;
        v.gate_schedule.push_back({wait_start, at, index, wait});
      }
    }
    // Each segment starts where the last one ended. The search in state_at relies on there being
    // no gaps.
    v.gate_schedule.push_back({at, at + v.leg_ticks, index, TrafficWait::NONE});
    at += v.leg_ticks;
    leg = (leg + 1) % len;
  }
}

TrafficVehicleState inactive_state(int index, std::string_view kind) {
  TrafficVehicleState s;
  s.index = index;
  s.active = false;
  s.from = s.to = s.cell = VelmorTrafficSim::OFFBOARD;
  s.kind = kind;
  return s;
}

}  // namespace

VelmorTrafficSim::VelmorTrafficSim(const Json& level) {
  const Json& traffic = json::get_array(level, "traffic");
  if (traffic.empty()) return;
  const Json& types = json::get_array(level, "traffic_types");
  const Json& beats_each = json::get_array(level, "traffic_beats_each");
  const Json& offsets = json::get_array(level, "traffic_offsets");
  const Json& stops = json::get_array(level, "traffic_stops");
  const int64_t default_beats = level_default_beats(level);
  const TrafficGateMap gates = TrafficGates::road_gates(level);
  const TrafficPathfinder::Board board = TrafficPathfinder::Board::of(level);

  _vehicles.reserve(traffic.size());
  for (size_t i = 0; i < traffic.size(); ++i) {
    // Added before any check, so a vehicle keeps its index in "traffic" even when its cycle turns
    // out invalid.
    Vehicle& v = _vehicles.emplace_back();
    if (i < types.size()) v.kind = json::to_text(types[i], "car");
    v.cycle = TrafficPathfinder::normalize_cycle(board, traffic[i]);
    if (v.cycle.size() < 2) {
      _errors.push_back(
          format_index_error("Trânsito ", i, ": ciclo inválido (menos de 2 células alcançáveis)."));
      continue;
    }

    int64_t beats = default_beats;
    if (const Json* each = entry_at(beats_each, i)) {
      if (auto b = whole_number(*each)) beats = clamp_value<int64_t>(*b, 1, MAX_BEATS);
    }
    v.leg_ticks = beats * TICKS_PER_BEAT;

    if (i < stops.size() && stops[i].is_object()) {
      const Json& stop = stops[i];
      int64_t stop_beats = 4;
      if (auto it = stop.find("beats"); it != stop.end()) {
        stop_beats = whole_number(*it).value_or(4);
      }
      stop_beats = clamp_value<int64_t>(stop_beats, 1, MAX_STOP_BEATS);
      // Without a usable "at" key the stop is on the first cell of the cycle. An "at" that is no
      // cell leaves this empty and leads to the error below.
      std::optional<GridCell> at_cell = v.cycle.front();
      auto at = stop.find("at");
      if (at != stop.end() && !at->is_null()) {
        at_cell = traffic_cells::read_cell(*at, traffic_cells::Arity::EXACTLY_TWO);
      }
      // If the cycle passes the cell more than once, the stop belongs to the first pass.
      auto found = at_cell ? std::find(v.cycle.begin(), v.cycle.end(), *at_cell) : v.cycle.end();
      if (found == v.cycle.end()) {
        // Only a present, non-null "at" can lead here, since the first cell is part of the cycle,
        // so reading *at is valid. The vehicle still drives, without a stop.
        _errors.push_back("Trânsito " + std::to_string(i) + ": a parada " + stop_text(*at) +
                          " não pertence ao ciclo.");
      } else {
        v.stop_index = static_cast<int>(found - v.cycle.begin());
        v.stop_ticks = stop_beats * TICKS_PER_BEAT;
      }
    }

    // Needs the leg and stop lengths, and must be set before the offset is wrapped by it: 10 cells
    // of 16 ticks with a stop of 32 make 192, and an offset of 200 becomes 8.
    v.period_ticks = static_cast<int64_t>(v.cycle.size()) * v.leg_ticks + v.stop_ticks;

    if (const Json* off = entry_at(offsets, i); off && off->is_number()) {
      // Fractions of a beat are allowed; a half tick rounds away from zero.
      int64_t ticks = round_half_away(off->get<double>() * static_cast<double>(TICKS_PER_BEAT));
      v.offset_ticks = floor_mod(ticks, v.period_ticks);
    }
    v.valid = true;

    bool touches_gate =
        std::any_of(v.cycle.begin(), v.cycle.end(), [&](GridCell c) { return gates.contains(c); });
    // Comes last because the timetable is built from the offset, the leg length and the stop set
    // above.
    if (touches_gate) build_gate_schedule(v, gates);
  }
}

TrafficVehicleState VelmorTrafficSim::state_at(int index, int64_t tick, double frac) const {
  if (index < 0 || index >= vehicle_count()) return inactive_state(index, "car");
  const Vehicle& v = _vehicles[static_cast<size_t>(index)];
  if (!v.valid) return inactive_state(index, v.kind);

  // The segment is chosen by the whole tick and the fraction only moves within it, so frac 1.0
  // ends the current move rather than starting the next one.
  int64_t leg = 0;
  int64_t into = 0;  // whole ticks already spent in the segment
  bool waiting = false;
  TrafficWait wait_reason = TrafficWait::NONE;
  double remaining_wait = 0.0;

  if (!v.gate_schedule.empty()) {
    // Ticks before the timetable begins are held at its first tick.
    int64_t b = std::max(tick, v.gate_schedule.front().start);
    if (b >= v.gate_repeat_from) {
      // Folds later ticks into the first repeat: from 100 with period 192, tick 500 becomes 100 +
      // 400 mod 192 = 116.
      b = v.gate_repeat_from + floor_mod(b - v.gate_repeat_from, v.period_ticks);
    }
    // Finds the first segment ending after b, so a boundary tick belongs to the later segment. The
    // fold keeps b below the end of the last segment, so a match exists.
    auto seg = std::upper_bound(v.gate_schedule.begin(), v.gate_schedule.end(), b,
                                [](int64_t t, const Segment& s) { return t < s.end; });
    leg = seg->index;
    into = b - seg->start;
    waiting = seg->wait != TrafficWait::NONE;
    wait_reason = seg->wait;
    remaining_wait = static_cast<double>(seg->end - b) - frac;
  } else {
    int64_t u = floor_mod(tick + v.offset_ticks, v.period_ticks);
    int64_t drive = u;
    if (v.stop_index >= 0) {
      int64_t wait_start = v.stop_index * v.leg_ticks;
      int64_t wait_end = wait_start + v.stop_ticks;
      if (u >= wait_end) {
        // Takes the stop out of the time, leaving pure driving. With legs of 16, stop_index 2 and
        // a stop of 32, u from 32 to 63 waits, and u = 70 gives drive 38: leg 2, 6 ticks in.
        drive = u - v.stop_ticks;
      } else if (u >= wait_start) {
        waiting = true;
        wait_reason = TrafficWait::STOP;
        remaining_wait = static_cast<double>(wait_end - u) - frac;
      }
    }
    if (waiting) {
      leg = v.stop_index;
    } else {
      leg = clamp_value<int64_t>(drive / v.leg_ticks, 0, static_cast<int64_t>(v.cycle.size()) - 1);
      into = drive - leg * v.leg_ticks;
    }
  }

  TrafficVehicleState s;
  s.index = index;
  s.active = true;
  s.kind = v.kind;
  s.from = cycle_at(v.cycle, leg);
  s.to = cycle_at(v.cycle, leg + 1);
  // The headings before and after this move let TrafficLanes::traffic_pose round the corners at
  // both ends.
  s.next_heading = cycle_at(v.cycle, leg + 2) - s.to;
  s.incoming = s.from - cycle_at(v.cycle, leg - 1);
  s.waiting = waiting;
  s.wait_reason = wait_reason;
  if (waiting) {
    s.progress = 0.0;
    // While waiting the vehicle has not turned yet, so it faces the way it arrived.
    s.heading = s.incoming;
  } else {
    s.progress = clamp_value((static_cast<double>(into) + frac) / static_cast<double>(v.leg_ticks),
                             0.0, 1.0);
    s.heading = s.to - s.from;
  }
  // The vehicle counts as being in the next cell from the middle of the move on.
  s.cell = s.progress < 0.5 ? s.from : s.to;
  s.signal = v.stop_index >= 0 ? TrafficSignal::GREEN : TrafficSignal::NONE;
  if (waiting) {
    // A wait of any kind, at a stop or a gate, overrides the value above: red at first, yellow
    // once a beat or less remains. Moving vehicles show green only if they have a stop.
    s.signal = remaining_wait <= static_cast<double>(TICKS_PER_BEAT) ? TrafficSignal::YELLOW
                                                                     : TrafficSignal::RED;
  }
  return s;
}

std::vector<TrafficVehicleState> VelmorTrafficSim::states_at(int64_t tick, double frac) const {
  std::vector<TrafficVehicleState> states;
  states.reserve(_vehicles.size());
  // Inactive vehicles are included, so element i is vehicle i.
  for (int i = 0; i < vehicle_count(); ++i) states.push_back(state_at(i, tick, frac));
  return states;
}

}  // namespace velmor
