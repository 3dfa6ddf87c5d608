#pragma once
// Scripted attempts: a level record and the player's inputs at their ticks (SessionMove records,
// [tick, op, ...]), replayed one tick at a time. Shared by the golden traces and the session
// benchmark.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "domain/game_session.h"
#include "domain/session_move.h"
#include "engine/core/hash32.h"
#include "engine/core/json_util.h"

namespace velmor::testing {

struct ScriptedAttempt {
  Json level;
  Json inputs = Json::array();
  bool allow_ir_continue = true;
  bool pace = false;

  static ScriptedAttempt from_json(const Json& record) {
    ScriptedAttempt out;
    out.level = json::get_object(record, "level");
    out.inputs = json::get_array(record, "inputs");
    out.allow_ir_continue = json::get_bool(record, "allow_ir_continue", true);
    out.pace = json::get_bool(record, "pace", false);
    return out;
  }
};

// Applies one scripted input through the session's move entry; a refused input changes nothing
// more than the session itself does with it.
inline void apply_input(VelmorSession& s, const Json& input) {
  if (std::optional<SessionMove> move = SessionMove::from_json(input)) s.apply(*move);
}

// Plays the attempt on `s` (already constructed, not yet planning), calling on_tick(s) after
// every tick run. Stops when the attempt ends, when time stands still with no input left, or
// after max_ticks. Returns the ticks run.
template <typename OnTick>
int64_t play(VelmorSession& s, const ScriptedAttempt& attempt, OnTick&& on_tick,
             int64_t max_ticks = 30000) {
  s.set_campaign_pace_enabled(attempt.pace);
  s.begin_planning();
  int64_t ran = 0;
  auto running = [&] {
    return s.phase() == SessionPhase::PLANNING || s.phase() == SessionPhase::DRIVING;
  };
  auto step = [&] {
    s.advance_sim(1);
    ++ran;
    on_tick(s);
  };
  for (const Json& input : attempt.inputs) {
    const int64_t at = input[0].get<int64_t>();
    while (s.sim_tick() < at && running() && !s.paused() && ran < max_ticks) step();
    apply_input(s, input);
  }
  while (running() && ran < max_ticks) step();
  return ran;
}

// One line holding everything the rules decide about the session at this moment.
inline std::string state_line(const VelmorSession& s) {
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, "%.17g %.17g %.6f", s.seconds_left(),
                s.multiplier_seconds(), s.movement_progress());
  std::string out =
      std::to_string(s.sim_tick()) + " " + std::string(phase_name(s.phase())) + " " +
      std::to_string(s.position().row) + "," + std::to_string(s.position().col) + " h" +
      std::to_string(s.heading().row) + "," + std::to_string(s.heading().col) + " t" +
      std::to_string(s.visual_target().row) + "," + std::to_string(s.visual_target().col) + " f" +
      std::to_string(s.fuel()) + "." + std::to_string(s.fuel_steps_used()) + " l" +
      std::to_string(s.lives()) + " s" + std::to_string(s.score()) + " q" +
      std::to_string(s.queue().size()) + " o" + std::to_string(s.orders_left()) + " c" +
      std::to_string(s.collision_count()) + " sh" + std::to_string(s.shield_charges()) + "/" +
      std::to_string(s.shield_block_count()) + " p" + std::to_string(s.obstacle_pass_charges()) +
      " lim" + std::to_string(s.next_order_limit()) + " rc" + std::to_string(s.route_cursor()) +
      " b" + std::to_string(s.branch_index()) + "/" + std::to_string(s.branch_step()) + " k" +
      std::to_string(s.collected().size()) + " cp" +
      std::to_string(s.reached_checkpoints().size()) + " w" +
      std::to_string(s.awaiting_delivery()) + " e" + std::to_string(s.event_sequence()) + ":" +
      s.last_event_type() + ":" + s.last_event_kind() + " " + numbers + " | " + s.feedback();
  // Traffic as the board draws it at the tick boundary.
  Json traffic = Json::array();
  for (const TrafficVehicleState& v : s.traffic_states(false)) traffic.push_back(v.to_json());
  if (!traffic.empty()) out += " | traffic " + json::write_compact(traffic);
  if (s.last_traffic_contact().contains("time")) {
    out += " | contact " + json::write_compact(s.last_traffic_contact());
  }
  return out;
}

// One line of a golden session trace: the tick, the digest of the whole state line and the
// fields a reader of the trace looks at first.
inline std::string trace_line(const VelmorSession& s) {
  char digest[16];
  std::snprintf(digest, sizeof digest, "%08x", hash32(state_line(s)));
  return std::to_string(s.sim_tick()) + " " + digest + " " + std::string(phase_name(s.phase())) +
         " " + std::to_string(s.position().row) + "," + std::to_string(s.position().col) + " s" +
         std::to_string(s.score()) + " f" + std::to_string(s.fuel()) + " l" +
         std::to_string(s.lives());
}

// The closing line of a trace: how the attempt ended and what it scored.
inline std::string trace_end(const VelmorSession& s) {
  return "end " + std::string(phase_name(s.phase())) + " official " +
         std::to_string(s.official_score()) + " stars " +
         std::to_string(json::get_int(VelmorSession::evaluate_stars(&s), "stars", 0)) + " tick " +
         std::to_string(s.sim_tick());
}

}  // namespace velmor::testing
