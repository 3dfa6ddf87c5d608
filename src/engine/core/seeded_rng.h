#pragma once
#include <cstdint>
#include <pcg_random.hpp>

namespace velmor {

// Seeded generator whose outputs are identical on every machine (replays depend on it).
class SeededRng {
 public:
  explicit SeededRng(uint64_t seed = 0) : _rng(seed, 0) {}
  void seed(uint64_t seed) { _rng.seed(seed, 0); }

  // Next raw 32-bit output.
  uint32_t randi() { return _rng(); }
  // Uniform integer in [a, b] (inclusive), unbiased; returns a when b < a.
  int64_t randi_range(int64_t a, int64_t b) {
    if (b <= a) return a;
    uint64_t span = static_cast<uint64_t>(b - a) + 1;
    if (span > 0xffffffffull) return a + static_cast<int64_t>(randi());
    return a + static_cast<int64_t>(_rng(static_cast<uint32_t>(span)));
  }
  // Uniform real in [0, 1) with 24 bits of precision.
  double randf() { return static_cast<double>(randi() >> 8) * (1.0 / 16777216.0); }
  // Uniform real in [a, b).
  double randf_range(double a, double b) { return a + (b - a) * randf(); }

 private:
  pcg32 _rng;
};

}  // namespace velmor
