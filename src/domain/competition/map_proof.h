#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "domain/competition/map_replay.h"
#include "domain/level_catalog.h"
#include "engine/core/json_util.h"

namespace velmor {

// A map proof: the inputs of a scored attempt on a campaign map, stamped with their simulation
// ticks, which the verifier replays on a fresh session to confirm the score the game reported.
// Proof record: {"board", "events", "official_map" (optional level snapshot), "score_model"}.
// Events: SessionMove records, [tick, op, ...]. Every call replays on a session of its own; what
// is kept between calls (the decoded catalogue and the levels prepared from it) is read-only
// and gives the verdicts a fresh read would.
class MapProof {
 public:
  static constexpr std::string_view LEVELS_PATH = VelmorLevelCatalog::PACKAGED_PATH;
  static constexpr int64_t MAX_EVENTS = 30000;
  static constexpr int64_t MAX_TICKS = 30000;
  static constexpr int64_t MAX_QUEUE = 512;
  static constexpr size_t MAX_BOARD_LENGTH = 120;
  // The operation code of accepting the extra order (every code: SessionMove::Op).
  static constexpr int OP_IR_CONTINUE = static_cast<int>(SessionMove::Op::ACCEPT_EXTRA);

  using SessionFactory = std::function<std::unique_ptr<MapReplay>(const SessionLevel& level)>;

  // The verdict: {"ok": true, "score", "deliveries": 1, "ticks", "stars"} (plus "score_model" and
  // "pace" under the pace model) or {"ok": false, "error": code}.
  static Json verify(const Json& payload);
  // The same with another session behind the replay.
  static Json verify_with(const Json& payload, const SessionFactory& make_session);

  // The level to score map_id on in mode: the snapshot when given (not null), else the packaged
  // campaign entry; prepared for the mode. Empty when the map cannot be scored in that mode.
  static Json official_level(std::string_view map_id, std::string_view mode = "classic",
                             const Json& snapshot = nullptr);

  static Json invalid(std::string_view reason);

  // Where the packaged catalogue is read from: the packaged file LEVELS_PATH in the first
  // package root that holds it (engine/core/package_root.h), unless a path is set; empty when
  // none holds it. The decoded file is reused while its size and modification time stay the
  // same, and so is every level prepared from it: a proof on a packaged map then only replays.
  // A catalogue that is missing or damaged is reported on stderr, in one line.
  static void set_levels_path(const std::filesystem::path& path);  // empty: the default
  static std::filesystem::path levels_path();
  // Off, every proof prepares its packaged level anew, as it once did (for the benchmark that
  // compares both; verdicts are the same either way).
  static void set_level_reuse(bool enabled);

  // The session's built-in OneShot placements.
  static bool is_builtin_oneshot_map(std::string_view map_id);
};

}  // namespace velmor
