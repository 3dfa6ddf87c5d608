#pragma once
// Judges a scored endless run: checks the proof record, replays its journal events on a fresh
// endless run and returns the verdict {"ok": true, "score", "deliveries"} or {"ok": false,
// "error"}.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/json_util.h"

namespace velmor {

class EndlessProof {
 public:
  static constexpr int64_t MAX_EVENTS = 30000;
  static constexpr int64_t MAX_TICK_US = 250000;
  static constexpr int64_t MAX_TICK_REPEATS = 120;
  static constexpr int64_t MAX_TICKS = 108000;
  static constexpr int64_t MAX_DURATION_US = 1800000000;
  static constexpr int64_t MIN_SEED = 100000;
  static constexpr int64_t MAX_SEED = 999999;
  static constexpr int64_t DEFAULT_LAYOUT_VERSION = 3;
  // The two endless boards: the regular one and the non-stop variant.
  static constexpr std::string_view BOARD = "endless";
  static inline const std::string CONTINUOUS_BOARD = "endless_continuous";

  // Pure: makes its own run and keeps nothing between calls.
  static Json verify(const Json& payload);
  static Json invalid(const std::string& reason);
};

}  // namespace velmor
