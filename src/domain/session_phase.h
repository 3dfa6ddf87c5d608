#pragma once
// Where a delivery attempt stands. Records, traces and logs use the names below.

#include <iosfwd>
#include <string_view>

namespace velmor {

enum class SessionPhase {
  PREVIEW,      // before planning begins
  PLANNING,     // arrows may be queued; time runs
  DRIVING,      // an IR order is being driven
  IR_CONTINUE,  // out of orders, the extra order is on offer; time stands still
  WON,
  LOST,
};

constexpr std::string_view phase_name(SessionPhase phase) {
  switch (phase) {
    case SessionPhase::PREVIEW:
      return "preview";
    case SessionPhase::PLANNING:
      return "planning";
    case SessionPhase::DRIVING:
      return "driving";
    case SessionPhase::IR_CONTINUE:
      return "ir_continue";
    case SessionPhase::WON:
      return "won";
    case SessionPhase::LOST:
      return "lost";
  }
  return {};
}

constexpr bool is_final(SessionPhase phase) {
  return phase == SessionPhase::WON || phase == SessionPhase::LOST;
}

std::ostream& operator<<(std::ostream& out, SessionPhase phase);

}  // namespace velmor
