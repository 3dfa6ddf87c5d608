#pragma once
#include <string>
#include <vector>

namespace velmor {

// Opens the game window and runs frames until the player quits; returns the exit code.
int run_desktop_game(const std::vector<std::string>& user_args);

}  // namespace velmor
