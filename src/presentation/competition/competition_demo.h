#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/json_util.h"

namespace velmor {

// Made-up leaderboard pages for trying the boards page without a server (debug builds only).
// A function of its arguments alone: the same board, metric, period, limit and offset always
// give the same page. Rows carry no "profile_id", so no player card opens from them.
class CompetitionDemo {
 public:
  CompetitionDemo() = delete;

  static constexpr size_t PLAYER_INDEX = 22;  // the 23rd name stands for the player
  static const std::array<std::string_view, 32> NAMES;

  // {"entries" (the slice from offset, at most limit rows), "me", "total", "seed"}.
  static Json standings(const std::string& board, const std::string& metric,
                        const std::string& period, int64_t limit, int64_t offset);
};

}  // namespace velmor
