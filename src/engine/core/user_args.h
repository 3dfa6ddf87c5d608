#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// The game's user arguments: what followed "--" on its command line ("--no-preparacao"), kept for
// the parts of the game that change what they do on them. Set once at start-up.
void set_user_args(std::vector<std::string> args);
const std::vector<std::string>& user_args();
bool has_user_arg(std::string_view arg);

}  // namespace velmor
