/*
 * Decides whether a player's move can be taken, performs it, and answers questions about score,
 * traffic and delivery windows. The private refusal methods hold the rules: check reports their
 * answer, and the operations consult them again before changing the attempt. Moves alter the
 * queue, order count and phase inherited from the drive layer, which then carries the van forward
 * tick by tick. begin_planning has to come first, because arrows and orders are refused outside
 * the planning phase. The static functions work on a level record, a list of them, plain scores or
 * a given session, and keep no state.
 */
#include "domain/game_session.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "domain/map_performance.h"
#include "domain/session_values.h"
#include "engine/core/numbers.h"

namespace velmor {

namespace {

std::string num(int64_t value) { return std::to_string(value); }

// trunc_to_int saturates, so a saturated value is already the answer (and must not step past it).
int64_t floor_real(double x) {
  // Truncation moves negative fractions up towards zero, so the result is stepped down when it
  // lies above x: -2.5 truncates to -2 and becomes -3, while 2.5 stays at 2.
  int64_t t = trunc_to_int(x);
  if (t == std::numeric_limits<int64_t>::min()) return t;
  return static_cast<double>(t) > x ? t - 1 : t;
}

int64_t ceil_real(double x) {
  // Mirror of floor_real: 2.1 truncates to 2, which is below x, and becomes 3, while -2.1
  // truncates to -2 and stays there.
  int64_t t = trunc_to_int(x);
  if (t == std::numeric_limits<int64_t>::max()) return t;
  return static_cast<double>(t) < x ? t + 1 : t;
}

}  // namespace

VelmorSession::VelmorSession(const Json& level_record, bool allow_ir_continue)
    : VelmorSessionDrive(level_record, allow_ir_continue) {}

VelmorSession::VelmorSession(const SessionLevel& level, bool allow_ir_continue)
    : VelmorSessionDrive(level, allow_ir_continue) {}

// ---------------------------------------------------------------- planning

void VelmorSession::begin_planning() {
  // Works once per attempt. A later call finds another phase and leaves the running attempt and
  // its feedback alone.
  if (_phase != SessionPhase::PREVIEW) return;
  _phase = SessionPhase::PLANNING;
  if (_oneshot) {
    _feedback = "Programe a entrega inteira. Você tem um único IR.";
  } else if (_window_mode) {
    _feedback = json::get_bool(*_level, "delivery_window_at_goal", false)
                    ? "A entrega só é registrada durante uma janela. Chegue a tempo ou aguarde a "
                      "abertura."
                    : "Planeje até B. A entrega só é registrada durante uma janela.";
  } else {
    _feedback = "Explore o mapa: colete " + num(_collectible_total) + " itens e chegue ao destino.";
  }
  notify();
}

bool VelmorSession::waiting_at_final_stop() const {
  // The drive layer raises this flag when the van reaches a stop outside its window, and
  // accept_delivery lowers it, so a van merely passing the cell does not count as waiting.
  if (!_awaiting_delivery) return false;
  Stop stop = _next_stop();
  return stop.final && _position == stop.cell;
}

MoveRefusal VelmorSession::phase_refusal(SessionPhase wanted) const {
  if (_phase == wanted) return MoveRefusal::NONE;
  return is_over() ? MoveRefusal::ATTEMPT_OVER : MoveRefusal::WRONG_PHASE;
}

MoveRefusal VelmorSession::queue_refusal(GridCell direction) const {
  // The order of the tests decides which reason is reported when several apply, and the phase
  // comes first because the others mean little outside planning.
  if (MoveRefusal why = phase_refusal(SessionPhase::PLANNING); why != MoveRefusal::NONE) return why;
  if (_paused) return MoveRefusal::PAUSED;
  // At the last stop no further drive is needed, so arrows are refused. While waiting at an
  // earlier stop they are still accepted, which lets the next order be prepared before the window
  // opens.
  if (waiting_at_final_stop()) return MoveRefusal::AT_FINAL_STOP;
  // Widened to 64 bits before abs, so even the smallest int has a representable absolute value. A
  // sum of 1 means one orthogonal cell: (0,-1) passes, while (0,0) gives 0 and (1,1) gives 2, and
  // both are refused.
  int64_t length =
      std::abs(static_cast<int64_t>(direction.row)) + std::abs(static_cast<int64_t>(direction.col));
  if (length != 1) return MoveRefusal::NOT_A_STEP;
  // A negative limit means no limit, while 0 refuses even the first arrow. The limit covers a
  // single order, since execute_order sets it back to -1 at launch.
  if (_next_order_limit >= 0 && static_cast<int64_t>(_queue.size()) >= _next_order_limit) {
    return MoveRefusal::ORDER_LIMIT;
  }
  if (_queue.size() >= MAX_QUEUED_ARROWS) return MoveRefusal::QUEUE_FULL;
  return MoveRefusal::NONE;
}

MoveRefusal VelmorSession::edit_refusal() const {
  // Neither an undo nor a clear waits for a pause or a window.
  if (MoveRefusal why = phase_refusal(SessionPhase::PLANNING); why != MoveRefusal::NONE) return why;
  return _queue.empty() ? MoveRefusal::EMPTY_QUEUE : MoveRefusal::NONE;
}

MoveRefusal VelmorSession::go_refusal() const {
  if (MoveRefusal why = phase_refusal(SessionPhase::PLANNING); why != MoveRefusal::NONE) return why;
  if (_paused) return MoveRefusal::PAUSED;
  // Tested before the queue, so a player who presses go with no arrows while the van waits is told
  // about the window and not asked for arrows.
  if (_awaiting_delivery) return MoveRefusal::WAITING_FOR_WINDOW;
  if (_queue.empty()) return MoveRefusal::EMPTY_QUEUE;
  if (_orders_left <= 0) return MoveRefusal::NO_ORDERS_LEFT;
  return MoveRefusal::NONE;
}

MoveRefusal VelmorSession::accept_refusal() const {
  if (MoveRefusal why = phase_refusal(SessionPhase::IR_CONTINUE); why != MoveRefusal::NONE) {
    return why;
  }
  // A score exactly equal to the cost is enough, and leaves 0 points after the purchase.
  return _score < IR_CONTINUE_COST ? MoveRefusal::TOO_FEW_POINTS : MoveRefusal::NONE;
}

MoveResult VelmorSession::check(const SessionMove& move) const {
  switch (move.op) {
    case SessionMove::Op::QUEUE:
      return {queue_refusal(move.direction)};
    case SessionMove::Op::UNDO:
    case SessionMove::Op::CLEAR:
      // A clear of an empty queue changes nothing, so it is not taken either.
      return {edit_refusal()};
    case SessionMove::Op::GO:
      return {go_refusal()};
    case SessionMove::Op::FINISH:
      return {_phase == SessionPhase::WON ? MoveRefusal::NONE : MoveRefusal::NOT_WON};
    case SessionMove::Op::ACCEPT_EXTRA:
      return {accept_refusal()};
  }
  // Reached only by an op value that matches none of the cases above.
  return {MoveRefusal::WRONG_PHASE};
}

MoveResult VelmorSession::apply(const SessionMove& move) {
  // Taken before the operation runs, because the operation changes what the rules look at: after a
  // successful go, for example, the phase is no longer planning and the same question would be
  // answered with a refusal.
  const MoveResult result = check(move);
  switch (move.op) {
    case SessionMove::Op::QUEUE:
      enqueue(move.direction);
      break;
    case SessionMove::Op::UNDO:
      undo();
      break;
    case SessionMove::Op::CLEAR:
      clear_queue();
      break;
    case SessionMove::Op::GO:
      execute_order();
      break;
    case SessionMove::Op::FINISH:
      break;  // a mark in the record; the attempt is already over
    case SessionMove::Op::ACCEPT_EXTRA:
      resolve_ir_continue(true);
      break;
  }
  return result;
}

void VelmorSession::enqueue(GridCell direction) {
  // Asks the rules itself, so a direct call is held to the same limits as one through apply. A
  // refused arrow changes nothing and sends no notification.
  if (queue_refusal(direction) != MoveRefusal::NONE) return;
  _queue.push_back(direction);
  _feedback = num(static_cast<int64_t>(_queue.size())) + " movimento(s) na fila.";
  notify();
}

void VelmorSession::undo() {
  if (edit_refusal() != MoveRefusal::NONE) return;
  _queue.pop_back();
  _feedback = num(static_cast<int64_t>(_queue.size())) + " movimento(s) na fila.";
  notify();
}

void VelmorSession::clear_queue() {
  // Tests only the phase, unlike undo, so an already empty queue still leads to a notification.
  if (_phase != SessionPhase::PLANNING) return;
  _queue.clear();
  notify();
}

bool VelmorSession::execute_order() {
  // Refusals the player can act on get a sentence and a notification; the rest leave the feedback
  // as it is. In both cases no order is spent.
  switch (go_refusal()) {
    case MoveRefusal::NONE:
      break;
    case MoveRefusal::WAITING_FOR_WINDOW:
      _feedback = waiting_at_final_stop() ? "Chegou antes da abertura. Aguarde no destino."
                                          : "A van espera em B. O IR libera quando a janela abrir.";
      notify();
      return false;
    case MoveRefusal::EMPTY_QUEUE:
      _feedback = "Escolha pelo menos uma seta antes de pressionar IR.";
      notify();
      return false;
    case MoveRefusal::NO_ORDERS_LEFT:
      _feedback = "Sem ordens IR disponíveis. Reinicie a entrega para tentar outra estratégia.";
      notify();
      return false;
    default:
      return false;  // not planning, or paused: silently
  }
  // The order is paid for before the first step, so when the queue runs out begin_step and arrive
  // see the count that remains after this order.
  --_orders_left;
  ++_merit_orders_used;
  // Set by the first order and kept by later ones, because the pace bonus measures from the first
  // departure. A negative value means no order has started yet.
  if (_pace_first_ir_tick < 0) _pace_first_ir_tick = _sim_tick;
  _next_order_limit = -1;
  _phase = SessionPhase::DRIVING;
  _feedback = "A van está em movimento…";
  _moving = false;
  // A contact absorbed during an earlier order does not carry over: touching the same vehicle
  // again in this order needs a new shield.
  std::fill(_shielded_contacts.begin(), _shielded_contacts.end(), 0);
  // The first step starts on a tick boundary.
  _sim_accum = 0.0;
  // Called directly instead of leaving it to drive_tick, which would use up a whole tick just to
  // begin the step.
  begin_step();
  // The first step may already have ended the attempt; `finished` stays the last notification.
  if (!is_over()) notify();
  return true;
}

void VelmorSession::set_paused(bool value) {
  // Outside a running attempt the request is dropped without a notification. While paused, tick
  // and advance_sim run nothing, and new arrows and orders are refused, but undo and clear still
  // work.
  if (!is_running()) return;
  _paused = value;
  notify();
}

// ---------------------------------------------------------------- events and the extra order

std::vector<Json> VelmorSession::events_since(int64_t sequence) const {
  std::vector<Json> out;
  for (const Json& event : _recent_events) {
    // The comparison is strict, so a caller can pass the last sequence it handled and receive just
    // what followed. An event without a sequence counts as 0.
    if (json::get_int(event, "sequence", 0) > sequence) out.push_back(event);
  }
  return out;
}

std::string VelmorSession::pickup_before_impact() const {
  if (_recent_events.empty()) return "";
  const Json& latest = _recent_events.back();
  std::string type = json::get_text(latest, "type");
  // A barricade is recorded as a hazard but counts as an impact here; other hazard kinds do not.
  bool impact = type == "collision" || type == "shield_block" ||
                (type == "hazard" && json::get_text(latest, "kind") == "barricade");
  if (!impact || _recent_events.size() < 2) return "";
  // Only the event directly before the impact is considered, so anything recorded between the two
  // breaks the link.
  const Json& before = _recent_events[_recent_events.size() - 2];
  if (json::get_text(before, "type") != "pickup") return "";
  // The pickup must also be recent, at most one step's worth of ticks before the impact; an older
  // one has nothing to do with the crash and gives an empty string.
  if (json::get_int(latest, "tick", 0) - json::get_int(before, "tick", 0) > STEP_TICKS) return "";
  return json::get_text(before, "message");
}

void VelmorSession::resolve_ir_continue(bool accept) {
  const MoveRefusal why = accept_refusal();
  // Without an open offer the answer is ignored, so a repeated or late click cannot end or charge
  // an attempt that is planning or driving.
  if (why == MoveRefusal::ATTEMPT_OVER || why == MoveRefusal::WRONG_PHASE) return;
  // Declining and accepting with too few points have the same outcome: the attempt is lost, with
  // the reason stored when the orders ran out.
  if (!accept || why != MoveRefusal::NONE) {
    end_attempt(false, _ir_exhausted_reason);
    return;
  }
  // accept_refusal has already established that the score covers the cost, so this cannot go below
  // zero.
  _score -= IR_CONTINUE_COST;
  _orders_left = 1;
  _used_ir_continue = true;
  _phase = SessionPhase::PLANNING;
  _feedback = "IR_CONTINUE_RESUMED";
  record_event("continue", "points", "IR_CONTINUE_RESUMED");
  ir_continue_purchased.emit(_sim_tick);
  // Copied first because the flag is cleared before resume_at_stop runs. That call may deliver at
  // once and even end the attempt, so the offer's state has to be gone by then.
  const bool at_stop = _ir_at_delivery_checkpoint;
  _ir_exhausted_reason.clear();
  _ir_at_delivery_checkpoint = false;
  // resume_at_stop sends its own notification, so only the other path notifies here.
  if (at_stop) {
    resume_at_stop();
  } else {
    notify();
  }
}

// ---------------------------------------------------------------- scores

int64_t VelmorSession::official_score() const {
  // The summary is empty unless a map-mode attempt is won, so the running score stands until then
  // and the merit total replaces it at the win.
  Json summary = score_summary();
  if (summary.empty()) return _score;
  return json::get_int(summary, "total", _score);
}

Json VelmorSession::score_summary() const {
  if (_phase != SessionPhase::WON || !is_map_mode(_game_mode)) return Json::object();
  // The history holds the cells visited including the start, so steps are one fewer. The cast to
  // signed comes before the subtraction, so an empty history gives -1, raised to 0, and not a huge
  // unsigned number.
  int64_t steps = std::max<int64_t>(0, static_cast<int64_t>(_history.size()) - 1);
  // Kept at 1 or more, so a missing or one-cell route still counts as one planned step.
  int64_t authored = std::max<int64_t>(1, static_cast<int64_t>(_route.size()) - 1);
  Json summary =
      MapPerformance::evaluate(_score, _merit_item_bonus, _collision_count, _merit_orders_used,
                               steps, authored, _merit_planning_ticks, _game_mode, _window_points);
  // Without a first order there is no departure to measure from, so the pace entry is left out and
  // the total stays as evaluated.
  if (_campaign_pace_enabled && _pace_first_ir_tick >= 0) {
    int64_t budget = round_half_away(session_values::real_field(*_level, "seconds", 35.0) / SIM_DT);
    // Ticks spent waiting for a window after the first departure are taken off, so being early at
    // a closed stop does not cost pace.
    int64_t elapsed = _sim_tick - _pace_first_ir_tick - _pace_window_wait_ticks;
    int64_t pace = MapPerformance::pace_bonus(budget, elapsed);
    summary["pace"] = pace;
    summary["total"] = json::get_int(summary, "total", 0) + pace;
  }
  return summary;
}

// ---------------------------------------------------------------- views

double VelmorSession::traffic_fraction() const {
  // Capped just below 1, so interpolation between ticks never reaches the position that belongs to
  // the next whole tick.
  return clamp_value(_sim_accum / SIM_DT, 0.0, 0.999);
}

std::vector<TrafficVehicleState> VelmorSession::traffic_states(bool smooth) const {
  return _traffic->states_at(_sim_tick, smooth ? traffic_fraction() : 0.0);
}

std::vector<TrafficVehicleState> VelmorSession::traffic_at_replay(double ticks) const {
  // Rounded down and not towards zero, so the fraction is never negative for ordinary input: 7.25
  // splits into 7 and 0.25, and -0.5 into -1 and 0.5.
  int64_t whole = floor_real(ticks);
  double fraction = std::max(0.0, ticks - static_cast<double>(whole));
  return _traffic->states_at(whole, fraction);
}

LanePose VelmorSession::travel_pose(double progress) const { return step_pose(progress); }

double VelmorSession::movement_progress() const {
  if (_phase != SessionPhase::DRIVING || _paused || !_moving) return 0.0;
  // Time collected towards the next tick is added to the ticks already done in this step, which
  // makes the van glide between ticks: after 3 ticks and half of the fourth, progress is 3.5 /
  // STEP_TICKS.
  double fed = clamp_value(_sim_accum / SIM_DT, 0.0, 1.0);
  return clamp_value((static_cast<double>(_move_substep) + fed) / STEP_TICKS, 0.0, 1.0);
}

GridCell VelmorSession::visual_target() const {
  // Uses the same condition as movement_progress, so a progress of 0 at rest is paired with the
  // van's own cell and not with a target left from an earlier step.
  if (_phase != SessionPhase::DRIVING || _paused || !_moving) return _position;
  return _move_to;
}

GridCell VelmorSession::active_target_cell() const {
  Stop stop = _next_stop();
  // A stop still to be served comes before the end of the route; with neither, the van's own cell
  // is returned, so callers always get a usable cell.
  if (stop.due) return stop.cell;
  return _route.empty() ? _position : _route.back();
}

Json VelmorSession::delivery_window_status(int64_t at_tick) const {
  if (!_window_mode) return Json::object();
  const int64_t tick = at_tick < 0 ? _sim_tick : at_tick;
  Json status = Json::object();
  status["elapsed_seconds"] = static_cast<double>(tick) * SIM_DT;
  status["awaiting"] = _awaiting_delivery;
  // These defaults describe the case where no window is left. They stand if the loop below finds
  // none, with window number 0.
  status["state"] = "missed";
  status["window_number"] = 0;
  status["remaining_seconds"] = 0.0;
  // Whether the stops are served is read from the attempt as it is now; at_tick moves only the
  // clock, not the deliveries.
  if (!_next_stop().due) {
    status["state"] = "delivered";
    return status;
  }
  for (size_t i = 0; i < _delivery_windows.size(); ++i) {
    const Window& w = _delivery_windows[i];
    // The first window that has not closed wins, so the list must be in time order. The closing
    // tick itself is outside: a window from 100 to 200 is closed with 40 ticks to go at 60, open
    // with 50 left at 150, and skipped at 200.
    if (w.close <= tick) continue;
    bool open = tick >= w.open;
    status["state"] = open ? "open" : "closed";
    status["window_number"] = static_cast<int64_t>(i) + 1;
    status["remaining_seconds"] =
        static_cast<double>(open ? w.close - tick : w.open - tick) * SIM_DT;
    break;
  }
  return status;
}

// ---------------------------------------------------------------- static rules

Json VelmorSession::evaluate_stars(const VelmorSession* session) {
  Json result = Json::object();
  if (!session) {
    result["stars"] = 0;
    result["criteria"] = Json::array();
    return result;
  }
  const VelmorSession& s = *session;
  const int64_t target =
      std::max<int64_t>(1, session_values::int_field(*s._level, "initial_score", 1000));
  // Rounded up so that the whole-number threshold is never below 60%: a target of 1001 gives 600.6
  // and asks for 601 points.
  const int64_t threshold = ceil_real(static_cast<double>(target) * 0.6);
  double time_base = session_values::real_field(*s._level, "seconds", 35.0);
  // Time attack starts from a shorter base, so the spare time asked for shrinks too: 35 seconds
  // become 22.75, and a fifth of that is 4.55.
  if (s._game_mode == GameMode::TIME_ATTACK) time_base *= 0.65;
  time_base = std::max(1.0, time_base);
  const bool won = s._phase == SessionPhase::WON;
  const bool economy = s._game_mode == GameMode::ECONOMY;

  auto criterion = [](std::string_view label, bool met, const std::string& detail) {
    return Json{{"label", label}, {"met", met}, {"detail", detail}};
  };
  Json criteria = Json::array();
  criteria.push_back(
      criterion("Entrega concluída", won, won ? "Chegou ao destino" : "Não chegou ao destino"));
  criteria.push_back(criterion("Sem perder vidas", s._lives == MAX_LIVES,
                               num(s._lives) + "/" + num(MAX_LIVES) + " vidas"));
  criteria.push_back(criterion("Pontuação ≥ 60%", s._score >= threshold,
                               num(s._score) + "/" + num(threshold) + " pts"));
  criteria.push_back(
      criterion("Todos os itens", s._collectibles_found >= s._collectible_total,
                num(s._collectibles_found) + "/" + num(s._collectible_total) + " itens"));
  // Economy asks for 2 gallons and an unused order, and does not look at time. Other modes ask for
  // 1 gallon and a fifth of the time base, 7 seconds for the default 35.
  bool spare = economy ? (s._fuel >= 2 && s._orders_left >= 1)
                       : (s._fuel >= 1 && s._seconds_left >= time_base / 5.0);
  criteria.push_back(criterion("Sobra de recursos", spare,
                               num(s._fuel) + " gal · " + num(ceil_real(s._seconds_left)) + "s"));
  // A lost attempt still lists which criteria were met but earns no stars. A win earns 1 to 5,
  // because the delivery criterion is then met by itself.
  int stars = 0;
  if (won) {
    for (const Json& c : criteria) stars += c["met"].get<bool>() ? 1 : 0;
  }
  result["stars"] = stars;
  result["criteria"] = std::move(criteria);
  return result;
}

int VelmorSession::stars_for_score(int64_t score_value, int64_t target_score) {
  // Handled first because the clamp at the end would otherwise turn a score of zero or less into
  // one star.
  if (score_value <= 0) return 0;
  int64_t target = std::max<int64_t>(1, target_score);
  // score / target x 5, rounded down, in integers so exact multiples stay exact.
  int64_t stars = score_value / target >= 5 ? 5 : (score_value * 5) / target;
  // A positive score earns at least one star: with a target of 1000, a score of 100 computes to 0
  // and is raised to 1, 650 gives 3, and 1500 computes to 7 and is cut to 5.
  return static_cast<int>(clamp_value<int64_t>(stars, 1, 5));
}

Json VelmorSession::setup_campaign_mode(const Json& level_record, std::string_view mode) {
  // Works on a copy, so the caller's record stays as it was. Anything but an object is treated as
  // an empty record.
  Json copy = level_record.is_object() ? level_record : Json::object();
  copy.erase("__campaign_slots");
  copy["game_mode"] = mode;
  if (mode != DELIVERY_WINDOW_MODE) return copy;

  // The pilot map has its own fixed time, fuel and windows, and skips the proportional windows
  // computed further down.
  if (json::get_text(copy, "id") == DELIVERY_WINDOW_MAP_ID) {
    copy["seconds"] = 24.0;
    copy["initial_fuel"] = 4;
    Json windows = Json::array();
    for (const auto& pair : DELIVERY_WINDOW_TICKS)
      windows.push_back(Json::array({pair[0], pair[1]}));
    copy["delivery_windows_ticks"] = windows;
    // A pilot map without a pickup list gets one holding just the extra score item.
    if (!copy.contains("pickups") || !copy["pickups"].is_array()) copy["pickups"] = Json::array();
    // Appended on each call, so pass the plain level record: a copy that was already prepared
    // would receive a second item.
    copy["pickups"].push_back(
        Json{{"at", Json::array({1, 1})}, {"kind", "collectible"}, {"value", 0}});
    return copy;
  }

  double seconds = session_values::real_field(copy, "seconds", 35.0);
  // The limits keep the shares below meaningful. At the minimum of 8 ticks they give windows from
  // 1 to 3 and from 4 to 8.
  int64_t total = clamp_value<int64_t>(ceil_real(seconds / SIM_DT), 8, 30000);
  int64_t first_open = floor_real(0.2 * static_cast<double>(total));
  // The lower bounds keep the times strictly increasing, so the first window lasts at least one
  // tick and a gap separates the two even when rounding brings them together.
  int64_t first_close = std::max(first_open + 1, floor_real(0.42 * static_cast<double>(total)));
  int64_t second_open = std::max(first_close + 1, floor_real(0.62 * static_cast<double>(total)));
  copy["delivery_windows_ticks"] =
      Json::array({Json::array({first_open, first_close}), Json::array({second_open, total})});
  // With no checkpoints on the map there is nowhere else to deliver, so the windows apply at the
  // goal.
  copy["delivery_window_at_goal"] = json::get_array(copy, "checkpoints").empty();
  return copy;
}

std::vector<int> VelmorSession::map_indices_for_mode(const Json& campaign, std::string_view mode) {
  std::vector<int> out;
  if (!campaign.is_array()) return out;
  const int count = static_cast<int>(campaign.size());

  // The first record alone decides whether the list uses slots, so slots have to be present there
  // for this path to be taken.
  if (count > 0 && campaign[0].is_object() && campaign[0].contains("__campaign_slots") &&
      is_map_mode(mode)) {
    std::vector<std::tuple<int64_t, int64_t, int64_t, int>> keyed;
    for (int i = 0; i < count; ++i) {
      const Json& slots = json::get_object(campaign[static_cast<size_t>(i)], "__campaign_slots");
      auto it = slots.find(mode);
      // A map without a slot for this mode is not part of it and is left out.
      if (it == slots.end()) continue;
      keyed.emplace_back(json::get_int(*it, "chapter_order", 0),
                         json::get_int(*it, "chapter_id", 0), json::get_int(*it, "order", 0), i);
    }
    // Tuples compare field by field: chapter order, chapter id, order within the chapter, then
    // list index. The index comes last, so equal slots keep their order in the list.
    std::sort(keyed.begin(), keyed.end());
    for (const auto& key : keyed) out.push_back(std::get<3>(key));
    return out;
  }

  if (mode != ONESHOT_MODE && mode != DELIVERY_WINDOW_MODE) {
    for (int i = 0; i < count; ++i) out.push_back(i);
    return out;
  }

  std::vector<std::string_view> ids;
  if (mode == DELIVERY_WINDOW_MODE) {
    ids.push_back(DELIVERY_WINDOW_MAP_ID);
  } else {
    ids.assign(ONESHOT_MAP_IDS.begin(), ONESHOT_MAP_IDS.end());
  }
  // The outer loop runs over the ids, so the result follows the id list and not the campaign. An
  // id that is not found is skipped, and of duplicates the first record is taken.
  for (std::string_view id : ids) {
    for (int i = 0; i < count; ++i) {
      if (json::get_text(campaign[static_cast<size_t>(i)], "id") == id) {
        out.push_back(i);
        break;
      }
    }
  }
  return out;
}

}  // namespace velmor
