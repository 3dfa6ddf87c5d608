/*
 * Prints a phase through phase_name, so a value outside the enum prints nothing.
 */
#include "domain/session_phase.h"

#include <ostream>

namespace velmor {

std::ostream& operator<<(std::ostream& out, SessionPhase phase) { return out << phase_name(phase); }

}  // namespace velmor
