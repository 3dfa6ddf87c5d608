#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/signal.h"

namespace velmor {

class Node;

enum class TransitionType {
  LINEAR,
  SINE,
  QUINT,
  QUART,
  QUAD,
  EXPO,
  ELASTIC,
  CUBIC,
  CIRC,
  BOUNCE,
  BACK,
  SPRING
};
enum class EaseType { IN, OUT, IN_OUT, OUT_IN };

// Eased progress for t in 0..1 (t outside is clamped). ELASTIC, BACK and SPRING overshoot.
double ease_value(TransitionType transition, EaseType ease, double t);

// What a tween does while the tree is paused.
enum class TweenPauseMode {
  BOUND,    // like its bound node (stops with a pausable node); unbound tweens stop
  STOP,     // stops while paused
  PROCESS,  // keeps running while paused
};

template <typename T>
T tween_lerp(const T& from, const T& to, double t) {
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(from + (to - from) * t);
  } else {
    return from + (to - from) * static_cast<float>(t);
  }
}

// One piece of a tween's step.
class Tweener {
 public:
  virtual ~Tweener() = default;
  // Called when the tweener's step begins.
  virtual void start() { _elapsed = 0.0; }
  // Advances by dt; returns the time left over after finishing (negative while still running).
  virtual double advance(double dt) = 0;

 protected:
  double _elapsed = 0.0;
};

// An animated value: reads the current value when its step begins (unless from() is given) and
// drives it to the final value over `duration` seconds with the chosen easing.
template <typename T>
class PropertyTweener : public Tweener {
 public:
  PropertyTweener(std::function<T()> getter, std::function<void(const T&)> setter, T final_value,
                  double duration, TransitionType trans, EaseType ease)
      : _getter(std::move(getter)),
        _setter(std::move(setter)),
        _final(final_value),
        _duration(duration),
        _trans(trans),
        _ease(ease) {}

  PropertyTweener& from(T value) {
    _from = value;
    _has_from = true;
    return *this;
  }
  // Starts from the value current when the step begins (the default).
  PropertyTweener& from_current() {
    _has_from = false;
    return *this;
  }
  // The final value is added to the start value.
  PropertyTweener& as_relative() {
    _relative = true;
    return *this;
  }
  PropertyTweener& set_trans(TransitionType t) {
    _trans = t;
    return *this;
  }
  PropertyTweener& set_ease(EaseType e) {
    _ease = e;
    return *this;
  }
  PropertyTweener& set_delay(double d) {
    _delay = d;
    return *this;
  }

  void start() override {
    Tweener::start();
    _started = false;
  }
  double advance(double dt) override {
    _elapsed += dt;
    if (_elapsed < _delay) return -1.0;
    if (!_started) {
      _started = true;
      _start = _has_from ? _from : (_getter ? _getter() : _from);
      _target = _relative ? _start + _final : _final;
    }
    double t = _elapsed - _delay;
    if (_duration <= 0.0 || t >= _duration) {
      _setter(_target);
      return _duration <= 0.0 ? t : t - _duration;
    }
    _setter(tween_lerp(_start, _target, ease_value(_trans, _ease, t / _duration)));
    return -1.0;
  }

 private:
  std::function<T()> _getter;
  std::function<void(const T&)> _setter;
  T _final;
  T _from{};
  T _start{};
  T _target{};
  double _duration;
  double _delay = 0.0;
  TransitionType _trans;
  EaseType _ease;
  bool _has_from = false;
  bool _relative = false;
  bool _started = false;
};

class IntervalTweener : public Tweener {
 public:
  explicit IntervalTweener(double duration) : _duration(duration) {}
  double advance(double dt) override {
    _elapsed += dt;
    return _elapsed >= _duration ? _elapsed - _duration : -1.0;
  }

 private:
  double _duration;
};

class CallbackTweener : public Tweener {
 public:
  explicit CallbackTweener(std::function<void()> fn) : _fn(std::move(fn)) {}
  CallbackTweener& set_delay(double d) {
    _delay = d;
    return *this;
  }
  double advance(double dt) override {
    _elapsed += dt;
    if (_elapsed < _delay) return -1.0;
    if (_fn) _fn();
    return _elapsed - _delay;
  }

 private:
  std::function<void()> _fn;
  double _delay = 0.0;
};

// A sequence of steps, each a group of tweeners run side by side. Appended tweeners chain one
// after another unless the tween is parallel or parallel() is called before appending.
// Created through SceneTree::create_tween (advanced every frame) or stepped by hand in tests.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  Tween() = default;

  template <typename T>
  PropertyTweener<T>& tween_property(std::function<T()> getter,
                                     std::function<void(const T&)> setter, T final_value,
                                     double duration) {
    auto t = std::make_unique<PropertyTweener<T>>(std::move(getter), std::move(setter), final_value,
                                                  duration, _trans, _ease);
    auto& ref = *t;
    append(std::move(t));
    return ref;
  }
  // Drives a plain variable (which must outlive the tween).
  template <typename T>
  PropertyTweener<T>& tween_value(T* target, T final_value, double duration) {
    return tween_property<T>([target] { return *target; }, [target](const T& v) { *target = v; },
                             final_value, duration);
  }
  // Calls `setter` with values from `from` to `to`.
  template <typename T>
  PropertyTweener<T>& tween_method(std::function<void(const T&)> setter, T from, T to,
                                   double duration) {
    auto& t = tween_property<T>(nullptr, std::move(setter), to, duration);
    t.from(from);
    return t;
  }
  Tween& tween_interval(double duration);
  CallbackTweener& tween_callback(std::function<void()> fn);

  // Default easing for tweeners appended after this call.
  Tween& set_trans(TransitionType t) {
    _trans = t;
    return *this;
  }
  Tween& set_ease(EaseType e) {
    _ease = e;
    return *this;
  }
  // All tweeners appended after this run together (until chain()).
  Tween& set_parallel(bool parallel = true) {
    _parallel = parallel;
    return *this;
  }
  // The next tweener joins the previous one's step.
  Tween& parallel() {
    _join_next = true;
    return *this;
  }
  // The next tweener starts a new step even in parallel mode.
  Tween& chain() {
    _chain_next = true;
    return *this;
  }
  // Repeats the whole sequence; 0 repeats forever. A forever-looping tween with no duration
  // stops after one pass.
  Tween& set_loops(int loops = 0) {
    _loops = loops;
    return *this;
  }
  Tween& set_speed_scale(double s) {
    _speed = s;
    return *this;
  }
  Tween& set_pause_mode(TweenPauseMode mode) {
    _pause_mode = mode;
    return *this;
  }
  TweenPauseMode pause_mode() const { return _pause_mode; }
  // Ties the tween to a node: it stops (is killed) when the node goes and, in BOUND mode, pauses
  // with it.
  Tween& bind_node(const Node* node);
  const Node* bound_node() const;
  bool bound_node_gone() const;

  void pause() { _paused = true; }
  void play() { _paused = false; }
  // Stops for good; no finished signal.
  void kill() { _killed = true; }
  bool is_running() const { return !_paused && is_valid(); }
  bool is_valid() const { return !_killed && !_finished; }
  bool is_finished() const { return _finished; }
  double elapsed() const { return _total_elapsed; }

  // Advances by dt seconds; returns false once the tween is over (finished or killed).
  bool step(double dt);

  Signal<> finished;
  Signal<int> loop_finished;
  Signal<int> step_finished;

 private:
  void append(std::unique_ptr<Tweener> tweener);

  std::vector<std::vector<std::unique_ptr<Tweener>>> _steps;
  std::vector<bool> _step_done_flags;
  size_t _current = 0;
  bool _step_started = false;
  int _loops = 1;
  int _loops_done = 0;
  double _speed = 1.0;
  double _total_elapsed = 0.0;
  double _pass_elapsed = 0.0;
  TransitionType _trans = TransitionType::LINEAR;
  EaseType _ease = EaseType::IN_OUT;
  TweenPauseMode _pause_mode = TweenPauseMode::BOUND;
  bool _parallel = false;
  bool _join_next = false;
  bool _chain_next = false;
  bool _paused = false;
  bool _killed = false;
  bool _finished = false;
  const Node* _bound = nullptr;
  std::weak_ptr<void> _bound_life;
  bool _has_bound = false;
};

}  // namespace velmor
