#pragma once
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// Entry programs that run without video or audio: `velmor --headless --main ENTRY -- ARGS...`.
// Returns the process exit code, or -1 when no entry program has that name.
int run_headless_entry(std::string_view entry, const std::vector<std::string>& user_args,
                       std::ostream& out);

}  // namespace velmor
