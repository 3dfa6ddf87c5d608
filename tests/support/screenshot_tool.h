#pragma once
// Runs one of the built screenshot tools (render_demo, board_demo, ...) the way its render test
// does: offscreen, writing one picture.
#include <filesystem>
#include <string>

namespace velmor::testing {

// What a built program printed (stdout and stderr) and its exit code (-1 when it did not end
// normally).
struct ProgramRun {
  int exit_code = -1;
  std::string output;
};

// Runs build/bin/<program> --screenshot <png> <extra> with SDL_VIDEODRIVER=offscreen.
ProgramRun run_screenshot_tool(const std::string& program, const std::filesystem::path& png,
                               const std::string& extra = "");

}  // namespace velmor::testing
