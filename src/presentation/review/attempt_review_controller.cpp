/*
 * Feeds a running attempt into its recording and later drives the playback on the board and the
 * UI. While the attempt runs, the three recording entry points first pass through track, which
 * starts afresh when the session changes, and then store frames taken from the board. In the
 * review, open prepares the board, the timeline and the overlay in that order, and tick moves one
 * sample from the recording to both of them. The playback controls change the recording first and
 * then call tick with a zero delta, which redraws even while paused.
 */
#include "presentation/review/attempt_review_controller.h"

#include "domain/game_session.h"

namespace velmor {
namespace {

// Time of the last whole tick, without the fraction that live_time adds: at tick 10 with fraction
// 0.5 and ticks of 0.12 s, this gives 1.2 and live_time 1.26.
double whole_tick_time(const VelmorSession& s) {
  return double(s.sim_tick()) * VelmorSession::SIM_DT;
}

double live_time(const VelmorSession& s) {
  return (double(s.sim_tick()) + s.traffic_fraction()) * VelmorSession::SIM_DT;
}

bool idle_planning(const VelmorSession& s) {
  return s.phase() == SessionPhase::PLANNING && !s.awaiting_delivery();
}

}  // namespace

// ---------------------------------------------------------------- tracking

void AttemptReview::track(const VelmorSession& session) {
  // The handle tells the tracked session from a new one, even one at the same address.
  const bool same = _session.holds(session);
  // Refreshed even for the session already tracked, because finished_with_recording relies on this
  // copy and the phase changes during the attempt.
  _session_final = is_final(session.phase());
  if (same) return;
  _session = LifeHandle<const VelmorSession>(session);
  _collision_count = 0;
  _observing_planning = false;
  _last_planned_queue.clear();
  _recording.reset();
  if (_ui) _ui->set_collision_replay_available(false);
}

bool AttemptReview::finished_with_recording() const {
  return _session.get() && _session_final && !_recording.empty();
}

// ---------------------------------------------------------------- recording

void AttemptReview::sample_live(const VelmorSession& session, bool force, bool starting_order,
                                bool queue_edited) {
  // Needed here as well as in capture_state, since sample_live is also called on its own and must
  // not add frames to another session's recording.
  track(session);
  const SessionPhase phase = session.phase();
  if (session.paused() || phase == SessionPhase::PREVIEW || !_board) return;
  // Unforced samples are limited to planning and driving and to the recording's minimum interval.
  // Forced ones skip both limits, so the frame of a final phase gets in.
  if (!force) {
    if (phase != SessionPhase::PLANNING && phase != SessionPhase::DRIVING) return;
    // Asked before the board builds a frame, so that a frame that would be refused costs nothing.
    if (!_recording.should_capture(live_time(session))) return;
  }
  ReplayFrame frame = _board->collision_replay_frame(session, false, force);
  if (frame.empty()) return;  // the board is still building the level

  frame.starts_order = starting_order;
  frame.idle_planning = !starting_order && idle_planning(session);
  // Points into the history, so it may be used only until capture below, which can move or remove
  // frames.
  const ReplayFrame* last = _recording.empty() ? nullptr : &_recording.history().back();
  if (queue_edited) {
    // Stamped no earlier than the latest frame, so it merges with it instead of being dropped.
    if (last && frame.time < last->time) frame.time = last->time;
    frame.queue_edits = {frame.queue};
  }
  // Marks the frames where something changed, so that thinning a long recording does not drop them
  // as ordinary ones.
  frame.preserve =
      starting_order || queue_edited ||
      (last && (frame.idle_planning != last->idle_planning || frame.phase != last->phase ||
                frame.collected != last->collected || frame.checkpoints != last->checkpoints));
  _recording.capture(std::move(frame), force);
}

void AttemptReview::capture_state(const VelmorSession& session) {
  // Must come before the comparisons below: for a new session it clears the planned queue and the
  // collision count they use.
  track(session);
  const bool planning = session.phase() == SessionPhase::PLANNING;
  // A queue edit needs two planning notifications in a row. The first one after driving only sets
  // the queue to compare with, so a queue that changed while driving is not taken for an edit.
  const bool queue_edit = planning && !session.paused() && _observing_planning &&
                          session.queue() != _last_planned_queue;
  _observing_planning = planning;
  if (planning) _last_planned_queue = session.queue();

  // One impact per notification, however much the count grew; a shield's save never counts.
  if (session.collision_count() > _collision_count) {
    // Catches up with the session's count in one step: going from 1 to 3 marks a single impact.
    _collision_count = session.collision_count();
    if (_board) {
      ReplayFrame impact = _board->collision_replay_frame(session, true, true);
      if (!impact.empty()) {
        impact.idle_planning = idle_planning(session);
        _recording.mark_impact(std::move(impact), session.collision_cell(),
                               session.collision_kind());
      }
    }
  }
  // Runs after the impact is marked. If this frame falls on the same instant, it merges into the
  // contact frame, which keeps its van and traffic.
  sample_live(session, true, false, queue_edit);
  // The session notifies its change before it finishes, so this is known before the result
  // screen asks.
  if (_ui) _ui->set_collision_replay_available(finished_with_recording());
}

void AttemptReview::before_order(const VelmorSession& session) {
  // The forced frame is taken on the whole tick, the same time recorded for the order below. This
  // call also tracks the session, so a reset for a new one happens before the order is added, not
  // after.
  sample_live(session, true, true, false);
  _recording.record_order(whole_tick_time(session));
}

// ---------------------------------------------------------------- the review

void AttemptReview::open() {
  if (!_board || !_ui || _ui->screen() != "result") return;
  if (!finished_with_recording() || _recording.playing()) return;
  if (!_board->begin_collision_replay(*_session.get())) return;
  if (!_recording.start()) {
    // The board's replay view is already open at this point and has to be closed again when the
    // recording cannot start.
    _board->end_collision_replay();
    return;
  }
  _following_car = false;
  _ui->show_collision_replay(!_recording.order_starts().empty());
  // A zero delta shows the first moment without advancing playback.
  tick(0.0);
}

void AttemptReview::close() {
  if (!_recording.playing()) return;
  // Stopped before the board and the UI are told, so is_active() is already false during their
  // calls. A second close returns at the check above.
  _recording.stop();
  if (_board) _board->end_collision_replay();
  if (_ui) _ui->close_collision_replay();
}

void AttemptReview::tick(double delta, bool camera_cut) {
  if (!_recording.playing()) return;
  // Paused or at the end: the board and the overlay keep their last picture.
  if (delta > 0.0 && !camera_cut &&
      (_recording.paused() || _recording.elapsed() >= _recording.duration())) {
    return;
  }
  // Advances the playback position as well as reading it, so it is called once per tick and its
  // result shared by the board and the UI.
  const ReplaySample sample = _recording.sample(delta);
  if (_board) {
    // The camera gets the real frame time, not scaled by playback speed, and zero while paused.
    _board->show_collision_replay_frame(sample, _following_car, _recording.paused() ? 0.0 : delta,
                                        camera_cut);
  }
  if (_ui) {
    _ui->update_collision_replay(sample, _recording.elapsed(), _recording.duration(),
                                 _recording.speed(), _recording.paused());
  }
}

void AttemptReview::seek(double progress_fraction) {
  if (!_recording.playing()) return;
  _recording.seek(progress_fraction);
  // Playback stays on the chosen moment after a seek, whereas last_order resumes playing.
  _recording.set_paused(true);
  // The position may have jumped far, so the board is told to cut the camera instead of gliding
  // there.
  tick(0.0, true);
}

void AttemptReview::last_order() {
  if (!_recording.playing()) return;
  _recording.jump_to_last_order();
  tick(0.0, true);
}

void AttemptReview::pause() {
  if (!_recording.playing()) return;
  _recording.toggle_pause();
  tick(0.0);
}

void AttemptReview::cycle_speed() {
  if (!_recording.playing()) return;
  _recording.cycle_speed();
  tick(0.0);
}

void AttemptReview::toggle_camera() {
  if (!_recording.playing() || !_board || _board->web_presentation()) return;
  _following_car = !_following_car;
  if (_ui) _ui->set_collision_replay_following_car(_following_car);
  tick(0.0);
}

}  // namespace velmor
