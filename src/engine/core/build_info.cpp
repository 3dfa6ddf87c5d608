/*
 * Reports the version and build kind, both fixed at compile time.
 */
#include "engine/core/build_info.h"

namespace velmor {

std::string build_version() { return VELMOR_VERSION; }

bool is_debug_build() {
#ifdef VELMOR_DEBUG_BUILD
  return true;
#else
  return false;
#endif
}

}  // namespace velmor
