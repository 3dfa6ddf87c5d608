#include <string>
#include <vector>

#include "main_desktop.h"
#include "shell/main_command_line.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  velmor::CommandLine cl;
  if (auto code = velmor::start_command_line(args, "velmor", velmor::command_line_usage(), cl)) {
    return *code;
  }
  // The verifier runs here, before anything touches video, audio or the network.
  if (cl.headless) return velmor::run_headless_command(cl, "velmor");
  return velmor::run_desktop_game(cl.user_args);
}
