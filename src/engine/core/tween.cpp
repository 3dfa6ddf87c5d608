/*
 * Shapes progress with easing curves and advances tweens, which run a list of steps, each a group
 * of tweeners. append() builds the list; step(), called with the seconds passed, starts the
 * current group, advances it and hands the time left over to the next step, so that step
 * boundaries lose no time. A finished or killed tween stays over: step() then returns false at
 * once.
 */
#include "engine/core/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"

namespace velmor {

namespace {

constexpr double PI_VALUE = 3.14159265358979323846;

// Each curve is the "in" shape: f(0) = 0, f(1) = 1.
double ease_in_curve(TransitionType type, double t) {
  switch (type) {
    case TransitionType::LINEAR:
      return t;
    case TransitionType::SINE:
      return 1.0 - std::cos(t * PI_VALUE / 2.0);
    case TransitionType::QUAD:
      return t * t;
    case TransitionType::CUBIC:
      return t * t * t;
    case TransitionType::QUART:
      return t * t * t * t;
    case TransitionType::QUINT:
      return t * t * t * t * t;
    case TransitionType::EXPO:
      // 2^-10 is about 0.00098, so the small term taken off lets the curve begin near zero instead
      // of with a jump; it fades out by t = 1.
      return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0)) - 0.001 * (1.0 - t);
    case TransitionType::CIRC:
      return 1.0 - std::sqrt(std::max(0.0, 1.0 - t * t));
    case TransitionType::BACK: {
      const double s = 1.70158;
      // Stays below zero until t is about 0.63, dipping to around -0.1, so the value first backs
      // away from its target.
      return t * t * ((s + 1.0) * t - s);
    }
    case TransitionType::ELASTIC: {
      if (t <= 0.0 || t >= 1.0) return t <= 0.0 ? 0.0 : 1.0;
      const double p = 0.3;
      return -std::pow(2.0, 10.0 * (t - 1.0)) *
             std::sin((t - 1.0 - p / 4.0) * (2.0 * PI_VALUE) / p);
    }
    case TransitionType::BOUNCE: {
      // In = mirrored out-bounce.
      double u = 1.0 - t;
      double out;
      // The arcs join at a height of 1: at u = 1 / 2.75 the first gives 7.5625 / 2.75^2 = 1. The
      // later ones dip to 0.75, 0.9375 and 0.984375.
      if (u < 1.0 / 2.75) {
        out = 7.5625 * u * u;
      } else if (u < 2.0 / 2.75) {
        u -= 1.5 / 2.75;
        out = 7.5625 * u * u + 0.75;
      } else if (u < 2.5 / 2.75) {
        u -= 2.25 / 2.75;
        out = 7.5625 * u * u + 0.9375;
      } else {
        u -= 2.625 / 2.75;
        out = 7.5625 * u * u + 0.984375;
      }
      return 1.0 - out;
    }
    case TransitionType::SPRING: {
      // A damped spring settling on 1, mirrored so it reads as an "in" curve.
      double u = 1.0 - t;
      double out = (std::sin(u * PI_VALUE * (0.2 + 2.5 * u * u * u)) * std::pow(1.0 - u, 2.2) + u) *
                   (1.0 + 1.2 * (1.0 - u));
      return 1.0 - out;
    }
  }
  return t;
}

}  // namespace

double ease_value(TransitionType transition, EaseType ease, double t) {
  t = std::clamp(t, 0.0, 1.0);
  if (transition == TransitionType::LINEAR) return t;
  if (t >= 1.0) return 1.0;
  if (t <= 0.0) return 0.0;
  auto in = [&](double x) { return ease_in_curve(transition, x); };
  auto out = [&](double x) { return 1.0 - in(1.0 - x); };
  switch (ease) {
    case EaseType::IN:
      return in(t);
    case EaseType::OUT:
      return out(t);
    // Each half runs a whole curve at half height. With QUAD, t = 0.25 gives in(0.5) / 2 = 0.125
    // and t = 0.75 gives 0.5 + out(0.5) / 2 = 0.875.
    case EaseType::IN_OUT:
      return t < 0.5 ? in(2.0 * t) / 2.0 : 0.5 + out(2.0 * t - 1.0) / 2.0;
    case EaseType::OUT_IN:
      return t < 0.5 ? out(2.0 * t) / 2.0 : 0.5 + in(2.0 * t - 1.0) / 2.0;
  }
  return t;
}

void Tween::append(std::unique_ptr<Tweener> tweener) {
  // chain() wins over both parallel settings. In parallel mode the first new tweener also joins
  // the last step already there. Both one-shot requests are used up by this append.
  bool join = !_steps.empty() && !_chain_next && (_parallel || _join_next);
  if (join) {
    _steps.back().push_back(std::move(tweener));
  } else {
    _steps.emplace_back();
    _steps.back().push_back(std::move(tweener));
  }
  _join_next = false;
  _chain_next = false;
}

Tween& Tween::tween_interval(double duration) {
  append(std::make_unique<IntervalTweener>(duration));
  return *this;
}

CallbackTweener& Tween::tween_callback(std::function<void()> fn) {
  auto t = std::make_unique<CallbackTweener>(std::move(fn));
  // The tweener lives on the heap, so the reference stays good after its owner moves into _steps.
  auto& ref = *t;
  append(std::move(t));
  return ref;
}

Tween& Tween::bind_node(const Node* node) {
  _bound = node;
  // An empty weak_ptr also reads as expired, so this flag is what tells an unbound tween from one
  // whose node has gone.
  _has_bound = node != nullptr;
  _bound_life = node ? node->life_token() : std::weak_ptr<void>();
  return *this;
}

const Node* Tween::bound_node() const {
  return (_has_bound && !_bound_life.expired()) ? _bound : nullptr;
}

bool Tween::bound_node_gone() const { return _has_bound && _bound_life.expired(); }

bool Tween::step(double dt) {
  if (!is_valid()) return false;
  if (_paused) return true;
  if (bound_node_gone()) {
    _killed = true;
    return false;
  }
  if (_steps.empty()) {
    _finished = true;
    finished.emit();
    return false;
  }
  double left = dt * _speed;
  // Counted after the speed scale: at speed 2, a dt of 0.1 adds 0.2.
  _total_elapsed += left;
  // A zero-duration pass of a forever loop would spin; stop after one pass instead.
  while (!_killed) {
    auto& current = _steps[_current];
    // Started only when the step is reached, and again on each pass, so a property tweener reads
    // its start value after earlier steps have written theirs.
    if (!_step_started) {
      _step_started = true;
      _step_done_flags.assign(current.size(), false);
      for (auto& t : current) t->start();
    }
    // Every tweener of the step sees the same time; the step ends with its slowest one.
    double min_over = -1.0;
    bool all_done = true;
    for (size_t i = 0; i < current.size(); ++i) {
      if (_step_done_flags[i]) continue;
      double over = current[i]->advance(left);
      // A callback or setter may kill the tween; the rest of the group is then skipped and no
      // signal goes out.
      if (_killed) return false;
      if (over < 0.0) {
        all_done = false;
      } else {
        _step_done_flags[i] = true;
        min_over = min_over < 0.0 ? over : std::min(min_over, over);
      }
    }
    _pass_elapsed += left;
    if (!all_done) return true;
    // Tweeners of 0.3 and 0.5 seconds given 0.6 leave 0.3 and 0.1; the smaller, 0.1, is what
    // remains after the slowest.
    left = std::max(0.0, min_over);
    _step_started = false;
    step_finished.emit(static_cast<int>(_current));
    ++_current;
    // The next step starts at once with the time left over (zero time still runs callbacks).
    if (_current < _steps.size()) continue;
    ++_loops_done;
    _current = 0;
    loop_finished.emit(_loops_done);
    bool instant_pass = _pass_elapsed <= 0.0;
    _pass_elapsed = 0.0;
    if ((_loops > 0 && _loops_done >= _loops) || (_loops == 0 && instant_pass)) {
      _finished = true;
      finished.emit();
      return false;
    }
    if (left <= 0.0) return true;
  }
  return false;
}

}  // namespace velmor
