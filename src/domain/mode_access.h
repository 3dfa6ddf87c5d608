#pragma once
#include <string_view>

#include "domain/mode_catalog.h"
#include "engine/core/json_util.h"

namespace velmor {

// Turns per-mode access rules into the status the mode screen and the shell act on.
class ModeAccess {
 public:
  enum class Status { AVAILABLE, SUSPENDED, ACCOUNT_REQUIRED, HIDDEN };

  static constexpr const auto& MAP_MODES = ModeCatalog::MAP_MODES;
  static constexpr std::string_view ENDLESS = ModeCatalog::ENDLESS;
  static constexpr const auto& ALL = ModeCatalog::ALL;

  // rules: mode id -> {"private", "suspended", "requires_account"}, each false when absent or
  // not a boolean. A rules value that is not a record counts as empty.
  static Status status(std::string_view mode, const Json& rules, bool has_account,
                       bool is_developer);
  // A mode is open only when AVAILABLE.
  static bool is_open(Status status) { return status == Status::AVAILABLE; }
};

}  // namespace velmor
