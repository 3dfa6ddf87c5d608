#pragma once
// One attempt on one map: the player's queued arrows, the van, the clock, fuel, lives, score,
// pickups and delivery windows, advanced in fixed simulation ticks. It has no display; the game,
// the map editor's test drive and the headless verifier each create their own.
//
// Callers construct it, set campaign_pace_enabled, connect the notifications, call
// begin_planning, then feed time and the player's inputs until `finished`.
//
// The class is built in links, each deriving from the previous one:
//   VelmorSessionState   fields, construction, events, stops, the extra-order offer
//   VelmorSessionPickups pickups, traps and score items
//   VelmorSessionDrive   ticks, steps, contacts, crashes, arrivals
//   VelmorSession        planning, the extra order, scores, stars, views, mode set-up

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "domain/game_session_drive.h"
#include "domain/session_move.h"

namespace velmor {

class VelmorSession : public VelmorSessionDrive {
 public:
  explicit VelmorSession(const Json& level_record, bool allow_ir_continue = false);
  explicit VelmorSession(const SessionLevel& level, bool allow_ir_continue = false);

  // ---- Planning.
  void begin_planning();
  void enqueue(GridCell direction);
  void undo();
  void clear_queue();
  // Launches the queue as one IR order; true when the order started.
  bool execute_order();
  void set_paused(bool value);

  // ---- The one entry for a player's moves: the play screen's input, the proof recorder and
  // every replay go through it, so what a proof records is exactly what the session took.
  // Whether the session would take the move now (the move's tick is not looked at: the caller
  // brings the session to it). The operations above refuse by the same rules.
  MoveResult check(const SessionMove& move) const;
  // Performs the move's operation and answers whether it was taken, and why not. A refused
  // move does what its operation does when refused: a refused go still explains itself in the
  // feedback, a clear of an empty queue still notifies, and nothing else changes.
  MoveResult apply(const SessionMove& move);
  // The go order would start now.
  bool can_execute_order() const { return go_refusal() == MoveRefusal::NONE; }

  // ---- Events and the extra order.
  // The kept events (at most eight) whose "sequence" is greater, oldest first.
  std::vector<Json> events_since(int64_t sequence) const;
  // The sentence of the item taken just before the latest impact, or "".
  std::string pickup_before_impact() const;
  void resolve_ir_continue(bool accept);

  // ---- Scores.
  int64_t official_score() const override;
  // The merit breakdown of a won map-mode attempt, else {}.
  Json score_summary() const;

  // ---- Views.
  std::vector<TrafficVehicleState> traffic_states(bool smooth = true) const;
  double traffic_fraction() const;
  std::vector<TrafficVehicleState> traffic_at_replay(double ticks) const;
  LanePose travel_pose(double progress) const;
  double movement_progress() const;
  GridCell visual_target() const;
  GridCell active_target_cell() const;
  // {} outside the delivery-window mode; at_tick below 0 means now.
  Json delivery_window_status(int64_t at_tick = -1) const;
  const VelmorTrafficSim& traffic() const { return *_traffic; }

  // ---- Static rules.
  // {"stars", "criteria"}; a null session gives no stars and no criteria.
  static Json evaluate_stars(const VelmorSession* session);
  static int stars_for_score(int64_t score_value, int64_t target_score);
  // A copy of the level record prepared for a mode.
  static Json setup_campaign_mode(const Json& level_record, std::string_view mode);
  // Indices into a list of level records of the maps a mode plays, in play order.
  static std::vector<int> map_indices_for_mode(const Json& campaign, std::string_view mode);

 private:
  bool waiting_at_final_stop() const;
  // NONE in the wanted phase; otherwise whether the attempt is over or only elsewhere.
  MoveRefusal phase_refusal(SessionPhase wanted) const;
  MoveRefusal queue_refusal(GridCell direction) const;
  // An undo or a clear: planning with something queued.
  MoveRefusal edit_refusal() const;
  MoveRefusal go_refusal() const;
  MoveRefusal accept_refusal() const;
};

}  // namespace velmor
