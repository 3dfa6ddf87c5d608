/*
 * Stores the frames of an attempt and maps playback time back onto them. During recording, capture
 * keeps the history ordered by time, merging frames of the same instant and thinning it when it
 * grows too long. start then derives the cuts and after them the holds, and sample uses both to
 * turn the elapsed time into a pair of frames, a blend weight, an order number and a recent
 * impact. The searches and time maps depend on the history, cuts and holds being in ascending
 * order.
 */
#include "presentation/review/collision_replay.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace velmor {
namespace {

using Edits = std::vector<std::vector<GridCell>>;

// Keeps the newest edits only.
void keep_newest_edits(Edits& edits) {
  // With 30 edits and a limit of 24, the six oldest go.
  if (edits.size() > CollisionReplay::MAX_EDITS_PER_SAMPLE) {
    edits.erase(edits.begin(),
                edits.end() - static_cast<std::ptrdiff_t>(CollisionReplay::MAX_EDITS_PER_SAMPLE));
  }
}

// `front` followed by `back`.
Edits joined(Edits front, Edits&& back) {
  front.insert(front.end(), std::make_move_iterator(back.begin()),
               std::make_move_iterator(back.end()));
  return front;
}

}  // namespace

// ---------------------------------------------------------------- recording

void CollisionReplay::reset() {
  _history.clear();
  _order_starts.clear();
  _impacts.clear();
  _cuts.clear();
  _holds.clear();
  _removed = 0.0;
  _inserted = 0.0;
  _playing = false;
  _elapsed = 0.0;
}

bool CollisionReplay::should_capture(double now) const {
  return _history.empty() || now >= _history.back().time + MIN_SAMPLE_INTERVAL;
}

void CollisionReplay::capture(ReplayFrame frame, bool force) {
  if (frame.empty()) return;
  if (!force && !should_capture(frame.time)) return;
  // Has to run before the time checks: planning frames later than the order's whole tick would
  // otherwise make the order frame look outdated and get it dropped.
  if (frame.starts_order) align_order_start(frame);
  if (!_history.empty()) {
    const double last = _history.back().time;
    // Refusing older frames keeps the history sorted, which the binary search in sample needs.
    if (frame.time < last - EPSILON) return;
    if (frame.time <= last + EPSILON) {
      merge_into_last(std::move(frame));
      return;
    }
  }
  _history.push_back(std::move(frame));
  if (_history.size() > FRAME_LIMIT) thin();
}

// The order frame is taken at the launch's whole tick, so the planning frames sampled in the
// fraction of that tick before it lie later; it takes their place and carries their edits.
void CollisionReplay::align_order_start(ReplayFrame& frame) {
  Edits collected;
  bool any = false;
  // The oldest frame is never removed here, since its time is the origin of compact time. For an
  // order at 1.44 with planning frames at 1.44, 1.47 and 1.50, the last two are removed and the
  // order frame then merges into the one at 1.44.
  while (_history.size() > 1) {
    ReplayFrame& last = _history.back();
    if (last.time <= frame.time + EPSILON || last.phase != SessionPhase::PLANNING ||
        last.exact_contact) {
      break;
    }
    any = any || !last.queue_edits.empty();
    // Frames come off newest first, so the edits of each one go in front of those already
    // collected and the list stays in the order the player made them.
    collected = joined(std::move(last.queue_edits), std::move(collected));
    _history.pop_back();
  }
  if (any) {
    keep_newest_edits(collected);
    frame.queue_edits = std::move(collected);
  }
}

void CollisionReplay::merge_into_last(ReplayFrame frame) {
  ReplayFrame& last = _history.back();
  // Keeps the time already stored, so repeated merges cannot make the instant drift.
  frame.time = last.time;
  frame.preserve = frame.preserve || last.preserve;
  frame.queue_edits = joined(std::move(last.queue_edits), std::move(frame.queue_edits));
  keep_newest_edits(frame.queue_edits);
  // A later frame at the instant of an impact keeps the van and traffic of that instant.
  if (last.exact_contact) {
    frame.player = last.player;
    frame.traffic = std::move(last.traffic);
    frame.exact_contact = true;
  }
  last = std::move(frame);
}

// The newer half keeps full detail; the older half loses every second ordinary frame each time
// the limit is passed.
void CollisionReplay::thin() {
  const size_t size = _history.size();
  std::vector<ReplayFrame> kept;
  kept.reserve(size);
  for (size_t i = 0; i < size; ++i) {
    ReplayFrame& f = _history[i];
    // At 2049 frames, the odd positions from 1 to 1023 lose their ordinary frames. If none of
    // those is a contact or preserved, 512 go and 1537 remain.
    if (i == 0 || i * 2 >= size || i % 2 == 0 || f.exact_contact || f.preserve) {
      kept.push_back(std::move(f));
    }
  }
  // When too many frames are protected to get under the limit, the second oldest goes regardless
  // of its marks. The first stays because times are measured from it.
  if (kept.size() > FRAME_LIMIT) kept.erase(kept.begin() + 1);
  _history = std::move(kept);
}

void CollisionReplay::mark_impact(ReplayFrame frame, GridCell cell, const std::string& kind) {
  if (frame.empty()) return;
  while (_history.size() > 1 && _history.back().time > frame.time + EPSILON) _history.pop_back();
  // Frames later than the contact have just been removed, as capture would refuse a frame older
  // than the last one. The impact keeps its own time even if the frame merges into one up to
  // EPSILON away, which is why sample compares with that tolerance.
  _impacts.push_back({frame.time, cell, kind});
  frame.exact_contact = true;
  capture(std::move(frame), true);
}

// ---------------------------------------------------------------- the timeline

bool CollisionReplay::start() {
  if (_playing || _history.empty()) return false;
  _playing = true;
  _paused = false;
  _speed = 1.0;
  // Cuts come first: build_holds places its holds through source_to_compact, which reads them.
  build_cuts();
  build_holds();
  _elapsed = 0.0;
  return true;
}

// Shortens each run of idle planning frames. A run from 2.0 to a boundary at 10.0 loses 2.3 to
// 9.7, that is 7.4 s; if it opens with an impact, the cut starts at 2.65 instead.
void CollisionReplay::build_cuts() {
  _cuts.clear();
  _removed = 0.0;
  double protected_until = -1.0;
  const size_t n = _history.size();
  size_t i = 0;
  while (i < n) {
    const ReplayFrame& first = _history[i];
    if (first.exact_contact) protected_until = first.time + IMPACT_HOLD;
    if (!first.idle_planning) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end + 1 < n) {
      const ReplayFrame& next = _history[end + 1];
      // A frame with an edit or a contact ends the run, so it is not cut away, and if idle it
      // opens the next run. Every contact is therefore seen as `first`, where its protected time
      // is set.
      if (!next.idle_planning || !next.queue_edits.empty() || next.exact_contact) break;
      ++end;
    }
    const ReplayFrame& boundary = end + 1 < n ? _history[end + 1] : _history[n - 1];
    const double from = std::max(first.time + PLANNING_EDGE, protected_until);
    const double to = boundary.time - PLANNING_EDGE;
    // Without an impact, an idle stretch under 0.85 s stays whole: two edges of 0.3 and the 0.25
    // minimum.
    if (to - from >= MIN_PLANNING_CUT) {
      _cuts.push_back({from, to});
      _removed += to - from;
    }
    i = end + 1;
  }
}

void CollisionReplay::build_holds() {
  _holds.clear();
  _inserted = 0.0;
  for (size_t index = 0; index < _history.size(); ++index) {
    const ReplayFrame& f = _history[index];
    if (f.queue_edits.empty()) continue;
    size_t count = f.queue_edits.size();
    // The frame itself shows its last edit.
    if (f.phase == SessionPhase::PLANNING && f.queue == f.queue_edits.back()) --count;
    const double compact = source_to_compact(f.time);
    for (size_t k = 0; k < count; ++k) {
      // For the first frame with holds, at compact time 1.0 and with two edits to hold, they begin
      // at 1.0 and 1.16 with shifts 0 and 0.16. Later moments then play 0.32 s later.
      _holds.push_back({compact + _inserted, f.time, _inserted, index, f.queue_edits[k]});
      _inserted += QUEUE_EDIT_HOLD;
    }
  }
}

double CollisionReplay::duration() const {
  if (_history.empty()) return 0.0;
  double d = _history.back().time - _history.front().time;
  // Cuts and holds count only while playing; otherwise this is the plain recorded length. A 10 s
  // recording with 7.4 cut and 0.32 held plays for 2.92 s.
  if (_playing) d += _inserted - _removed;
  return std::max(0.0, d);
}

// Steps over each cut the position has reached. With the first frame at 0 and a cut from 2.3 to
// 9.7, compact 2.5 becomes 9.9, and exactly 2.3 lands on 9.7.
double CollisionReplay::compact_to_source(double compact) const {
  double value = _history.front().time + compact;
  for (const Cut& cut : _cuts) {
    if (cut.from > value) break;
    value += cut.to - cut.from;
  }
  return value;
}

double CollisionReplay::source_to_compact(double source) const {
  double compact = source - _history.front().time;
  for (const Cut& cut : _cuts) {
    if (cut.from >= source) break;
    // A source time inside a cut loses only the part before it, so all of that cut collapses onto
    // its start: with a cut from 2.3 to 9.7, both 5.0 and 9.7 give 2.3.
    compact -= std::min(source, cut.to) - cut.from;
  }
  return compact;
}

// ---------------------------------------------------------------- playback controls

void CollisionReplay::seek(double progress) {
  _elapsed = duration() * std::clamp(progress, 0.0, 1.0);
}

// Lands on the launch, after the queue edits that led to it.
void CollisionReplay::jump_to_last_order() {
  if (_order_starts.empty() || _history.empty()) return;
  const double order = _order_starts.back();
  double inserted = 0.0;
  for (const Hold& hold : _holds) {
    if (hold.source > order + EPSILON) break;
    // Each hold knows the time inserted before it, so the last one up to the order gives the whole
    // total: shift 0.16 plus its own 0.16 makes 0.32.
    inserted = hold.shift + QUEUE_EDIT_HOLD;
  }
  _elapsed = std::clamp(source_to_compact(order) + inserted, 0.0, duration());
  _paused = false;
}

void CollisionReplay::toggle_pause() {
  if (_elapsed >= duration() - EPSILON) {
    _elapsed = 0.0;
    _paused = false;
  } else {
    _paused = !_paused;
  }
}

void CollisionReplay::cycle_speed() {
  // Exact comparison works because the speed is only ever assigned 1, 2 or 0.5.
  if (_speed == 1.0) {
    _speed = 2.0;
  } else if (_speed == 2.0) {
    _speed = 0.5;
  } else {
    _speed = 1.0;
  }
}

// ---------------------------------------------------------------- sampling

ReplaySample CollisionReplay::sample(double delta) {
  ReplaySample out;
  if (_history.empty()) return out;
  // Negative deltas count as zero, and the position stops at the end instead of running past it.
  if (!_paused) _elapsed = std::min(duration(), _elapsed + std::max(0.0, delta) * _speed);

  // The last hold that began at or before the playback position.
  const auto after = std::upper_bound(_holds.begin(), _holds.end(), _elapsed,
                                      [](double at, const Hold& h) { return at < h.at; });
  const Hold* hold = after == _holds.begin() ? nullptr : &*std::prev(after);
  const bool holding = hold && _elapsed + EPSILON < hold->at + QUEUE_EDIT_HOLD;

  double compact = _elapsed;
  // Takes out the hold time up to and including this hold: after one at 1.16 with shift 0.16,
  // elapsed 1.40 gives compact 1.08. The lower bound stops the last millisecond of a hold, already
  // treated as over, from slipping to before its frame.
  if (hold) compact = std::max(_elapsed - (hold->shift + QUEUE_EDIT_HOLD), hold->at - hold->shift);
  const double local = holding ? hold->source : compact_to_source(compact);

  if (holding) {
    // Works on a copy, since the changes below must not reach the history. Forcing planning and
    // clearing the active arrow lets an order frame that carries edits look as it did before the
    // launch.
    ReplayFrame shown = _history[hold->index];
    shown.phase = SessionPhase::PLANNING;
    shown.queue = hold->queue;
    shown.active = {};
    out.right = shown;
    out.left = std::move(shown);
  } else {
    // The tolerance makes a position just short of a frame count as on it.
    const auto later = std::upper_bound(_history.begin(), _history.end(), local + EPSILON,
                                        [](double t, const ReplayFrame& f) { return t < f.time; });
    const size_t left = later == _history.begin() ? 0 : size_t(later - _history.begin()) - 1;
    const size_t right = std::min(left + 1, _history.size() - 1);
    out.left = _history[left];
    out.right = _history[right];
    const double span = out.right.time - out.left.time;
    // Between frames at 1.00 and 1.12, position 1.03 gives weight 0.25. On the last frame both
    // sides are the same, the span is zero and so is the weight.
    out.weight = span > 0.0 ? std::clamp((local - out.left.time) / span, 0.0, 1.0) : 0.0;
  }

  // While the edits before a launch are held, that launch has not happened yet.
  bool pre_launch = false;
  for (double start : _order_starts) {
    if (start > local + EPSILON) break;
    if (holding && start >= local - EPSILON) {
      pre_launch = true;
      break;
    }
    ++out.order;
  }
  for (auto it = _impacts.rbegin(); it != _impacts.rend(); ++it) {
    if (it->time > local + EPSILON) continue;
    // An impact at the very instant of the launch waits until the held edits have been shown.
    if (pre_launch && std::abs(it->time - local) <= EPSILON) continue;
    // Measured in source time: an impact at 5.0 shows until 5.65. The search ends at the latest
    // impact reached, so an expired one does not bring back an older one.
    if (local - it->time <= IMPACT_HOLD + EPSILON) out.impact = *it;
    break;
  }
  out.time = local;
  return out;
}

}  // namespace velmor
