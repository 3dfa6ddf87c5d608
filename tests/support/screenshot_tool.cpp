/*
 * Runs a built tool through the shell and gathers its output and exit code. The video driver is
 * set in the test process itself, so children started later inherit it too.
 */
#include "support/screenshot_tool.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

namespace velmor::testing {

ProgramRun run_screenshot_tool(const std::string& program, const std::filesystem::path& png,
                               const std::string& extra) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string cmd = std::string("\"") + VELMOR_BINARY_DIR + "/bin/" + program +
                    "\" --screenshot \"" + png.string() + "\" " + extra + " 2>&1";
  ProgramRun run;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return run;
  char buf[512];
  while (fgets(buf, sizeof buf, pipe)) run.output += buf;
  // The output is read to its end first, so the tool cannot block on a full pipe.
  int status = pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace velmor::testing
