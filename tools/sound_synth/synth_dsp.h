#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

namespace velmor::synth {

constexpr double PI = 3.14159265358979323846;
constexpr int RATE = 44100;

// Deterministic noise: the same seed gives the same sounds on every machine and every build.
class Rng {
 public:
  explicit Rng(uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t next() {
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double uniform() { return (next() >> 11) * (1.0 / 9007199254740992.0); }
  // Uniform in [-1, 1).
  double noise() { return uniform() * 2.0 - 1.0; }
  int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t _state;
};

// Band-limited periodic waves read from tables (fast enough to voice whole arrangements).
enum class Wave { SINE, SAW, TRIANGLE, SQUARE };
double wave(Wave w, double phase);  // phase in cycles

double midi_hz(double note);
double db(double decibels);

// A frequency-swept oscillator keeping its phase.
struct Osc {
  double phase = 0.0;
  double next(Wave w, double hz) {
    double v = wave(w, phase);
    phase += hz / RATE;
    phase -= std::floor(phase);
    return v;
  }
};

// RBJ biquad.
class Biquad {
 public:
  static Biquad lowpass(double hz, double q = 0.707) { return make(hz, q, Shape::LOW); }
  static Biquad highpass(double hz, double q = 0.707) { return make(hz, q, Shape::HIGH); }
  static Biquad bandpass(double hz, double q) { return make(hz, q, Shape::BAND); }
  double process(double x) {
    double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return y;
  }
  // These coefficients with another filter's memory (for smoothly moving filters).
  Biquad with_state_of(const Biquad& other) const {
    Biquad b = *this;
    b._x1 = other._x1;
    b._x2 = other._x2;
    b._y1 = other._y1;
    b._y2 = other._y2;
    return b;
  }

 private:
  enum class Shape { LOW, HIGH, BAND };
  static Biquad make(double hz, double q, Shape shape);
  double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
  double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

struct OnePole {
  double a = 0.0, y = 0.0;
  static OnePole lowpass(double hz) { return {std::exp(-2.0 * PI * hz / RATE), 0.0}; }
  double process(double x) { return y = x + a * (y - x); }
};

// Attack then exponential decay (seconds; decay is the time constant).
inline double env_ad(double t, double attack, double decay) {
  if (t < 0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}
// Linear fade over the last `release` seconds of `length`.
inline double env_release(double t, double length, double release) {
  if (t >= length) return 0.0;
  double left = length - t;
  return left < release ? left / release : 1.0;
}

// A stereo (or mono) buffer of a fixed length. A looping buffer wraps what is written past its
// end to its start, so note tails carry over the seam exactly as they will when it repeats.
struct Buffer {
  int channels = 1;
  bool wrap = false;
  std::vector<float> data;
  Buffer(int channels_, int64_t frames, bool wrap_)
      : channels(channels_), wrap(wrap_), data(static_cast<size_t>(frames * channels_), 0.0f) {}
  int64_t frames() const { return static_cast<int64_t>(data.size()) / channels; }
  void add(int64_t frame, double left, double right) {
    int64_t n = frames();
    if (wrap) {
      frame %= n;
      if (frame < 0) frame += n;
    } else if (frame < 0 || frame >= n) {
      return;
    }
    if (channels == 1) {
      data[frame] += static_cast<float>((left + right) * 0.5);
    } else {
      data[frame * 2] += static_cast<float>(left);
      data[frame * 2 + 1] += static_cast<float>(right);
    }
  }
  void add_mono(int64_t frame, double v, double pan = 0.0) {
    double a = (pan + 1.0) * 0.25 * PI;  // constant power
    add(frame, v * std::cos(a) * 1.41421356, v * std::sin(a) * 1.41421356);
  }
};

// A small room reverb (parallel combs into series all-passes per channel). For a looping
// buffer it runs over two passes and keeps the second, so the tail of the end rings on into
// the start.
void reverb(Buffer& buffer, double wet, double room = 0.82, double damp = 0.3);

// Lifts everything above `hz` by adding a high-passed copy (a presence shelf).
void brighten(Buffer& buffer, double hz, double amount);
// Scales to the given peak (linear); returns the gain applied.
double normalize(Buffer& buffer, double peak);
// Gentle tape-like limiting above `knee`.
void soft_clip(Buffer& buffer, double knee = 0.8);
// Halves the rate of a looping or one-shot buffer (after a low-pass), for sounds without
// highs; a looping buffer stays seamless.
Buffer half_rate(const Buffer& buffer);
// Averages the channels into one.
Buffer to_mono(const Buffer& buffer);
// Fades the first and last `seconds` (one-shot effects: no click at the edges).
void edge_fades(Buffer& buffer, double in_seconds, double out_seconds);

}  // namespace velmor::synth
