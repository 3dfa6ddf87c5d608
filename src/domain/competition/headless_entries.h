#pragma once
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// Entry programs that run without video or audio: `velmor --headless --main ENTRY -- ARGS...`
// with ENTRY one of verify_map, verify_endless, verify_worker.
// Returns the process exit code, or -1 when no entry program has that name. Requests are read
// from standard input.
int run_headless_entry(std::string_view entry, const std::vector<std::string>& user_args,
                       std::ostream& out);
// The same with requests read from in.
int run_headless_entry(std::string_view entry, const std::vector<std::string>& user_args,
                       std::istream& in, std::ostream& out);

}  // namespace velmor
