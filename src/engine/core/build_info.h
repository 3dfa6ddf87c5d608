#pragma once
#include <string>

namespace velmor {

// The game's version text, as shown in the settings and sent with submissions.
std::string build_version();
bool is_debug_build();

}  // namespace velmor
