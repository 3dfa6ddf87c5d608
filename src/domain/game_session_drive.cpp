/*
 * Moves the attempt forward in fixed ticks and settles what happens to the van on the way. tick
 * and advance_sim feed run_tick, which updates the clock and windows and then lets drive_tick
 * start a step, test for contact with traffic or complete the step in arrive. A step lives in the
 * _move_ fields that begin_step fills; the van's cell changes only on arrival. Crashes, stops and
 * an empty queue lead back to planning, to the extra-order offer or to the end of the attempt, so
 * the phase must be looked at again after calls that can cause them.
 */
#include "domain/game_session_drive.h"

#include <algorithm>
#include <string>

#include "domain/session_values.h"
#include "engine/core/numbers.h"

namespace velmor {

namespace {

std::string num(int64_t value) { return std::to_string(value); }

Json pose_json(const LanePose& pose) {
  return Json{
      {"x", pose.x}, {"y", pose.y}, {"tangent_x", pose.tangent_x}, {"tangent_y", pose.tangent_y}};
}

}  // namespace

void VelmorSessionDrive::tick(double delta) {
  if (_paused || !is_running()) return;
  _sim_accum += delta;
  int ran = 0;
  // The small margin runs a tick that is short of its full length only by rounding error, and the
  // slightly negative remainder this can leave is set to zero after the loop. The running test is
  // repeated because a tick can end the attempt.
  while (_sim_accum + 0.000001 >= SIM_DT && is_running()) {
    _sim_accum -= SIM_DT;
    run_tick();
    if (++ran >= MAX_TICKS_PER_CALL) {
      // The rest of a very long frame is dropped.
      _sim_accum = 0.0;
      break;
    }
  }
  if (_sim_accum < 0.0) _sim_accum = 0.0;
  _hud_timer += delta;
  // Limits the periodic notification to about five a second, however many ticks run; events within
  // a tick notify on their own.
  if (_hud_timer >= 0.2) {
    _hud_timer = 0.0;
    // `finished` stays the last notification of an attempt.
    if (!is_over()) notify();
  }
}

void VelmorSessionDrive::advance_sim(int64_t ticks) {
  for (int64_t i = 0; i < ticks; ++i) {
    // Checked before each tick, so a pause or an ending partway through stops the rest. This path
    // leaves the time accumulator and the HUD timer alone and runs an exact number of ticks.
    if (_paused || !is_running()) return;
    run_tick();
  }
}

void VelmorSessionDrive::run_tick() {
  // Merit counters, from the state at the start of the tick.
  if (_window_mode && _awaiting_delivery && _pace_first_ir_tick >= 0) ++_pace_window_wait_ticks;
  // Waiting for a window is not the player's thinking time and is kept out of the planning count.
  // Waits after the first order are counted just above and taken off the pace by score_summary.
  if (_phase == SessionPhase::PLANNING && !_awaiting_delivery) ++_merit_planning_ticks;

  // Raised before anything else happens, so the rest of the tick works with the number of the
  // tick's end; contact_test subtracts 1 to get its start.
  ++_sim_tick;
  _multiplier_seconds -= SIM_DT;
  if (_multiplier_seconds < 0.0) _multiplier_seconds = 0.0;

  // The clock is decreased tick by tick, never recomputed, so every replay agrees on the tick
  // of a time-out.
  if (!_economy) {
    _seconds_left -= SIM_DT;
    if (_seconds_left < 0.0) _seconds_left = 0.0;
    // Comes before the windows and the drive, so an arrival that would fall on the tick the clock
    // reaches zero is too late.
    if (_seconds_left <= 0.0) {
      end_attempt(false, "O tempo da entrega acabou.");
      return;
    }
  }

  if (_window_mode && _next_stop().due) {
    // Needs at least one window in window mode, since back() has no meaning on an empty list. The
    // closing tick already counts as closed, and the van has not moved yet, so arriving on that
    // tick loses.
    if (_sim_tick >= _delivery_windows.back().close) {
      end_attempt(false,
                  "A última janela em B fechou. Tente chegar dentro do horário de atendimento.");
      return;
    }
    // A waiting van is served on the first tick its window is open. This may end the attempt,
    // which is why the phase is tested again before driving.
    if (_awaiting_delivery && window_open_at(_sim_tick) >= 0) accept_delivery();
  }

  if (_phase == SessionPhase::DRIVING) drive_tick();
}

void VelmorSessionDrive::drive_tick() {
  if (!_moving) {
    begin_step();
    return;
  }
  // Counts the tick now being driven, from 1 to STEP_TICKS. Contact is tested before arrival, so a
  // crash on the last tick keeps the van from reaching the cell.
  ++_move_substep;
  Contact contact = contact_test();
  if (contact == Contact::CRASH) return;
  if (_move_substep >= STEP_TICKS) {
    // arrive takes care of its own notification, so an absorbed contact is announced here only on
    // ticks that do not finish the step.
    arrive();
  } else if (contact == Contact::ABSORBED) {
    notify();
  }
}

LanePose VelmorSessionDrive::step_pose(double progress) const {
  // Reads the fields begin_step filled, so it gives a meaningful pose only once a step has begun.
  // Drawing through travel_pose and contact tests share it, so both follow the same path.
  return TrafficLanes::pose(_move_from, _move_to, _move_incoming, progress, _move_next_heading,
                            _move_round_start);
}

namespace {

// Chebyshev distance in cells between the cells of two moves.
int cell_gap(GridCell a_from, GridCell a_to, GridCell b_from, GridCell b_to) {
  auto gap = [](GridCell a, GridCell b) {
    const int dr = a.row > b.row ? a.row - b.row : b.row - a.row;
    const int dc = a.col > b.col ? a.col - b.col : b.col - a.col;
    return dr > dc ? dr : dc;
  };
  // The closest pair of cells counts. A van going (0,0) to (0,1) and a vehicle going (0,4) to
  // (0,3) have gaps 4, 3, 3 and 2, so the result is 2 and the vehicle is close enough to be
  // tested.
  return std::min(std::min(gap(a_from, b_from), gap(a_from, b_to)),
                  std::min(gap(a_to, b_from), gap(a_to, b_to)));
}

// A vehicle keeps to the cells of its move for a whole tick (the segment is chosen by the whole
// tick), and a lane pose never leaves those two cells. Boxes whose cells lie this many cells
// apart are at least 4 units from each other, far beyond any two bodies' reach, so they cannot
// overlap at any instant of the tick.
constexpr int FAR_CELLS = 3;

}  // namespace

VelmorSessionDrive::Contact VelmorSessionDrive::contact_test() {
  const int count = _traffic->vehicle_count();
  if (count == 0) return Contact::NONE;
  // run_tick has already raised the counter, so the tick being driven began one earlier. The
  // progress below uses _move_substep - 1 for the same reason, keeping van and traffic at the same
  // instant.
  const int64_t tick = _sim_tick - 1;

  // Vehicles near the van this tick; the others cannot touch it and simply leave the shielded
  // set, as a sample without overlap would make them.
  _contact_states.resize(static_cast<size_t>(count));
  _contact_near.assign(static_cast<size_t>(count), 0);
  bool any_near = false;
  for (int i = 0; i < count; ++i) {
    const size_t at = static_cast<size_t>(i);
    // Sampled at the start of the tick. The first pass of the loop below reuses this state, and
    // later passes ask for a new one.
    _contact_states[at] = _traffic->state_at(i, tick, 0.0);
    const TrafficVehicleState& state = _contact_states[at];
    if (!state.active) continue;
    if (cell_gap(_move_from, _move_to, state.from, state.to) >= FAR_CELLS) {
      _shielded_contacts[at] = 0;
      continue;
    }
    _contact_near[at] = 1;
    any_near = true;
  }
  if (!any_near) return Contact::NONE;

  Contact result = Contact::NONE;
  // Both ends of the tick are sampled, so the last sample of one tick and the first of the next
  // describe the same instant and no gap is left between them.
  for (int k = 0; k <= CONTACT_SAMPLES_PER_TICK; ++k) {
    const double f = static_cast<double>(k) / CONTACT_SAMPLES_PER_TICK;
    const double progress = (static_cast<double>(_move_substep - 1) + f) / STEP_TICKS;
    const LanePose van = step_pose(progress);
    for (int i = 0; i < count; ++i) {
      const size_t at = static_cast<size_t>(i);
      if (!_contact_near[at]) continue;
      if (k > 0) _contact_states[at] = _traffic->state_at(i, tick, f);
      const TrafficVehicleState& state = _contact_states[at];
      LanePose other = TrafficLanes::traffic_pose(state);
      if (!TrafficLanes::overlaps(van, TrafficLanes::VAN_BODY, other,
                                  TrafficLanes::body(state.kind))) {
        _shielded_contacts[at] = 0;
        continue;
      }
      // One absorbed contact costs one shield however long it lasts.
      if (_shielded_contacts[at]) continue;
      // The van's cell has not changed yet during a step, so the impact is placed in the cell it
      // is nearer to: the one it leaves in the first half, the one it enters from the middle on.
      const GridCell cell = progress < 0.5 ? _move_from : _move_to;
      // Once a contact is absorbed the other vehicles are still tested, and another one touching
      // the van needs a shield of its own.
      if (absorb_impact("veículo", cell)) {
        _shielded_contacts[at] = 1;
        result = Contact::ABSORBED;
        continue;
      }
      Json contact = Json::object();
      // crash raises the collision count later, so the number this collision will have is one more
      // than the current count. The record is made first because crash also ends the step it
      // describes.
      contact["ordinal"] = _collision_count + 1;
      contact["time"] = (static_cast<double>(tick) + f) * SIM_DT;
      contact["pose"] = pose_json(van);
      Json traffic = Json::array();
      for (const TrafficVehicleState& s : _traffic->states_at(tick, f)) {
        traffic.push_back(s.to_json());
      }
      contact["traffic"] = std::move(traffic);
      _last_traffic_contact = std::move(contact);
      // Shields are not allowed here, because absorb_impact was already asked for this contact and
      // refused.
      crash(cell, "veículo em movimento", false);
      return Contact::CRASH;
    }
  }
  return result;
}

void VelmorSessionDrive::begin_step(bool round_start) {
  // A forced slide keeps the van going even with an empty queue; only when neither is left does
  // the order end.
  if (_queue.empty() && _forced_slide_direction.is_zero()) {
    _phase = SessionPhase::PLANNING;
    if (_orders_left <= 0) {
      resolve_orders_exhausted(finished_queue_reason(), false);
    } else {
      notify();
    }
    return;
  }
  if (_fuel <= 0) {
    end_attempt(false, "Você ficou sem gasolina.");
    return;
  }
  GridCell direction;
  const bool slide = !_forced_slide_direction.is_zero();
  // A slide goes ahead of the queued arrows and is cleared as it is used, so it lasts one step and
  // the queue continues where it was.
  if (slide) {
    direction = _forced_slide_direction;
    _forced_slide_direction = {};
  } else {
    direction = _queue.front();
    _queue.erase(_queue.begin());
  }
  _active_direction = direction;
  const GridCell target = _position + direction;
  // The crash happens before any step is set up, so the van stays in its cell and the blocked
  // arrow costs no fuel. crash brings the off-board target back to the edge.
  if (!on_board(target)) {
    crash(target, "fim da rua");
    return;
  }
  const bool wall = is_wall(target);
  // With a pass charge the van may enter the wall. The charge is not spent here but on arrival,
  // which _move_wall remembers, so a crash on the way leaves it unspent.
  if (wall && _obstacle_pass_charges <= 0) {
    crash(target, "obstáculo");
    return;
  }
  _moving = true;
  _move_substep = 0;
  _move_from = _position;
  _move_to = target;
  _move_wall = wall;
  if (slide) {
    // A slide runs back along the van's last move.
    _move_incoming = _history.size() >= 2 ? _position - _history[_history.size() - 2] : direction;
  } else {
    // On the first step there is no earlier heading, so the van is taken to come from the
    // direction it is about to drive in.
    _move_incoming = _history.size() <= 1 ? direction : _heading;
  }
  _move_round_start = round_start;
  // Must follow the removal of this step's arrow, because the look-ahead takes the front of the
  // queue to be the next step.
  _move_next_heading = corner_lookahead(direction, target);
}

// Returns the heading after the coming corner, or zero when the van should finish the step
// straight. Each early return is a case where there is no turn to round or the van may stop or be
// redirected on the target cell.
GridCell VelmorSessionDrive::corner_lookahead(GridCell direction, GridCell target) const {
  if (_queue.empty()) return {};
  // The step that burns the last gallon ends the drive, so it never rounds into a turn.
  if (_fuel <= 1 && _fuel_steps_used + 1 >= FUEL_STEPS_PER_GALLON) return {};
  const GridCell next = _queue.front();
  if (!TrafficLanes::is_corner(direction, next)) return {};
  const GridCell after = target + next;
  // A turn into a wall is not rounded even with a pass charge left; the step after it can still go
  // through.
  if (!on_board(after) || is_wall(after)) return {};
  if (!_oneshot) {
    Stop stop = _next_stop();
    // The queue is dropped on reaching this stop, so the turn would not be driven. OneShot carries
    // on through its stops and keeps the rounding.
    if (stop.due && stop.cell == target) return {};
  }
  if (!_route.empty() && target == _route.back()) return {};
  for (int i : pickups_on(target)) {
    // A hazard already collected no longer acts, so it does not prevent the rounding.
    if (_pickups[static_cast<size_t>(i)].hazard_for_turns && !_collected.count(i)) return {};
  }
  return next;
}

void VelmorSessionDrive::crash(GridCell target, std::string_view text, bool shields_allowed) {
  // A target beyond the edge is drawn back onto the board for display and events: row -1 becomes
  // row 0. The inner maximum keeps the range valid when a dimension is 0.
  const GridCell impact{
      static_cast<int>(clamp_value<int64_t>(target.row, 0, std::max<int64_t>(0, _clamp_rows - 1))),
      static_cast<int>(clamp_value<int64_t>(target.col, 0, std::max<int64_t>(0, _clamp_cols - 1)))};
  // A shield saves the life and the points but not the order: the code below still empties the
  // queue and stops the van.
  const bool absorbed = shields_allowed && absorb_impact(text, impact);
  if (!absorbed) {
    _lives = std::max(0, _lives - 1);
    ++_collision_count;
    _collision_cell = impact;
    _collision_kind = text;
    _score = std::max<int64_t>(0, _score - COLLISION_PENALTY);
  }
  // The van stops where it stands.
  _queue.clear();
  _moving = false;
  _active_direction = {};
  std::fill(_shielded_contacts.begin(), _shielded_contacts.end(), 0);
  if (!absorbed) {
    std::string message = "Colisão! A van bateu em " + std::string(text) +
                          ". Você perdeu uma vida · " + num(_lives) + "/" + num(MAX_LIVES) +
                          " vidas.";
    record_event("collision", "", message);
    _feedback = message;
  }
  // Tested before the OneShot rule, so losing the last life is given as the reason in that mode
  // too.
  if (_lives <= 0) {
    end_attempt(false,
                "Van destruída: suas vidas acabaram após a colisão com " + std::string(text) + ".");
    return;
  }
  // Applies to absorbed impacts as well, because the stop has emptied the queue and there is no
  // second order to go on with.
  if (_oneshot) {
    end_attempt(false,
                "Impacto com " + std::string(text) + " interrompeu a única ordem do OneShot.");
    return;
  }
  _phase = SessionPhase::PLANNING;
  // A slide still pending belongs to the interrupted order; left in place, it would move the van
  // at the start of the next one.
  _forced_slide_direction = {};
  if (_orders_left <= 0) {
    resolve_orders_exhausted(finished_queue_reason(), false);
  } else {
    notify();
  }
}

void VelmorSessionDrive::arrive() {
  const GridCell direction = _move_to - _move_from;
  // Read now because the begin_step call further down overwrites the field for the next step.
  const bool rounded_into_turn = !_move_next_heading.is_zero();
  _moving = false;
  _active_direction = {};
  if (_move_wall) _obstacle_pass_charges = std::max(0, _obstacle_pass_charges - 1);

  // Fuel burns in whole gallons, one after FUEL_STEPS_PER_GALLON completed steps. The counter runs
  // on across orders and is reset only when a gallon is used.
  if (++_fuel_steps_used >= FUEL_STEPS_PER_GALLON) {
    _fuel = std::max<int64_t>(0, _fuel - 1);
    _fuel_steps_used = 0;
  }
  _position = _move_to;
  _heading = direction;
  _history.push_back(_position);

  double bonus = 0.0;
  const bool detour_done = follow_route(_position, bonus);
  _feedback = "Boa condução. Colete itens e gerencie os galões.";
  if (detour_done) {
    _seconds_left += bonus;
    if (bonus > 0.0) _feedback += " · atalho +" + num(trunc_to_int(bonus)) + " s";
  }

  take_pickup_at(_position);
  // What was picked up may have ended the attempt or the drive; going on would then give a second
  // outcome for the same arrival.
  if (_phase != SessionPhase::DRIVING) return;

  if (!_route.empty() && _position == _route.back()) {
    // The goal completes the delivery only when no stop is due. Otherwise the van just gets a
    // reminder, and the stop test below decides, since the goal cell can itself be the stop.
    if (!_next_stop().due) {
      if (_minimum_score_mode && _score < _minimum_score) {
        end_attempt(false, "Você chegou ao destino, mas não atingiu a pontuação mínima.");
      } else {
        end_attempt(true, "Entrega concluída!");
      }
      return;
    }
    _feedback = "Passe pelo próximo ponto de controle antes de concluir a entrega.";
  }

  const Stop stop = _next_stop();
  if (stop.due && _position == stop.cell) {
    if (_window_mode) {
      arrive_at_stop(stop);
      return;
    }
    // Marked as reached before anything else, so the next stop is already the following one when
    // the phase and notification go out.
    _reached_checkpoints.insert(stop.cell);
    if (!_oneshot) {
      // Arrows left after the stop are dropped: the next leg needs an order of its own, and
      // OneShot, with its single order, is the exception.
      _queue.clear();
      _phase = SessionPhase::PLANNING;
      _feedback = "Ponto B alcançado. A próxima etapa vai de B a C. Prepare a nova ordem.";
      if (_orders_left <= 0) {
        resolve_orders_exhausted("Você chegou ao ponto B sem uma ordem para continuar até C.",
                                 false);
      } else {
        notify();
      }
      return;
    }
    _feedback = "Ponto de entrega registrado. A van segue na mesma ordem.";
  }

  // Checked after goal and stop, so a van that burns its last gallon on the way into the goal
  // still delivers, and one that reaches a planning stop gets there before running dry.
  if (_fuel <= 0) {
    end_attempt(false, "Você ficou sem gasolina.");
    return;
  }

  if (_queue.empty() && _forced_slide_direction.is_zero()) {
    _phase = SessionPhase::PLANNING;
    if (_orders_left <= 0) {
      resolve_orders_exhausted(finished_queue_reason(), false);
      return;
    }
  } else {
    // The next step starts in the same tick, so the van does not pause between cells. The flag
    // tells it that it enters out of a rounded corner.
    begin_step(rounded_into_turn);
  }
  if (!is_over()) notify();
}

// Tracks progress along the planned route or a detour. Returns true, and writes the bonus, only
// when the last cell of a detour is reached; in other cases the caller's bonus is left untouched.
bool VelmorSessionDrive::follow_route(GridCell cell, double& bonus) {
  if (_branch_index >= 0 && static_cast<size_t>(_branch_index) < _branches.size()) {
    const Branch& branch = _branches[static_cast<size_t>(_branch_index)];
    const size_t next = static_cast<size_t>(_branch_step + 1);
    if (next < branch.path.size() && branch.path[next] == cell) {
      _branch_step = static_cast<int>(next);
      if (next + 1 == branch.path.size()) {
        // Finishing a detour moves the route cursor to where it rejoins, so the next route cell is
        // recognised as the one after the cells it bypassed.
        if (branch.has_end_index) _route_cursor = static_cast<int>(branch.end_index);
        bonus = branch.time_bonus;
        _branch_index = -1;
        _branch_step = -1;
        return true;
      }
      return false;
    }
  }
  // Not (or no longer) on a detour.
  _branch_index = -1;
  _branch_step = -1;

  const int64_t route_size = static_cast<int64_t>(_route.size());
  const int64_t after = static_cast<int64_t>(_route_cursor) + 1;
  // The planned route has priority: a cell that continues it is not taken as the start of a
  // detour.
  if (after >= 0 && after < route_size && _route[static_cast<size_t>(after)] == cell) {
    ++_route_cursor;
    return false;
  }
  for (size_t i = 0; i < _branches.size(); ++i) {
    const Branch& branch = _branches[i];
    // The first path cell is the one on the route where the detour leaves, so a match on the
    // second cell means the van has just turned off and step 1 is done.
    if (branch.start_index == _route_cursor && branch.path.size() > 1 && branch.path[1] == cell) {
      _branch_index = static_cast<int>(i);
      _branch_step = 1;
      return false;
    }
  }
  // Looks only ahead, so driving back over earlier cells does not undo progress. With the cursor
  // at 3 and the van on route cell 7, the cursor jumps to 7 and cells 4 to 6 count as skipped.
  for (int64_t j = std::max<int64_t>(0, after); j < route_size; ++j) {
    if (_route[static_cast<size_t>(j)] == cell) {
      _route_cursor = static_cast<int>(j);  // the van cut ahead
      return false;
    }
  }
  return false;
}

void VelmorSessionDrive::arrive_at_stop(const Stop& stop) {
  _queue.clear();
  _phase = SessionPhase::PLANNING;
  // At the last stop no further order is needed, so having none left does not matter there. At an
  // earlier one the exhausted orders are settled before the delivery is tried.
  if (_orders_left <= 0 && !stop.final) {
    resolve_orders_exhausted("Você chegou ao ponto B sem uma ordem para continuar até C.", true);
    return;
  }
  resume_at_stop();
}

void VelmorSessionDrive::resume_at_stop() {
  // Also entered from resolve_ir_continue after an extra order is bought at a stop, so the window
  // is judged at the current tick and not at the one of arrival.
  if (window_open_at(_sim_tick) >= 0) {
    accept_delivery();
    return;
  }
  _awaiting_delivery = true;
  _feedback = _next_stop().final
                  ? "Chegou antes da abertura. Aguarde no destino."
                  : "B está fechado. Prepare a próxima ordem enquanto a van aguarda.";
  notify();
}

void VelmorSessionDrive::accept_delivery() {
  const int index = window_open_at(_sim_tick);
  if (index < 0) return;
  // Fetched before the stop is marked as reached, because from then on _next_stop answers with
  // what follows.
  const Stop stop = _next_stop();
  const Window& window = _delivery_windows[static_cast<size_t>(index)];
  const int64_t span = std::max<int64_t>(1, window.close - window.open);
  // Starts from 200 and takes off 45 for each earlier window, up to 50 for lateness within the
  // window, and 25 for having waited. Halfway through the second window without waiting gives 200
  // - 45 - 25 = 130; waiting for the first to open gives 175.
  int64_t points = 200 - 45 * static_cast<int64_t>(index) -
                   round_half_away(static_cast<double>(50 * (_sim_tick - window.open)) /
                                   static_cast<double>(span)) -
                   (_awaiting_delivery ? 25 : 0);
  _window_points += std::max<int64_t>(0, points);
  _reached_checkpoints.insert(stop.cell);
  // Cleared only after the points are worked out, since the waiting deduction depends on it. Until
  // then go orders stay refused.
  _awaiting_delivery = false;
  if (stop.final) {
    // Recorded before the attempt is ended, so the event is already there when the ending is
    // announced.
    record_event("checkpoint", "delivery_window", "Entrega concluída!");
    end_attempt(true, "Entrega concluída!");
    return;
  }
  _feedback = "Entrega em B registrada na janela " + num(index + 1) + ". Siga para C.";
  record_event("checkpoint", "delivery_window", _feedback);
  notify();
}

}  // namespace velmor
