// velmor-verify: the game's headless entry programs (the proof verifier) on the rules library
// alone, with no video, sound or network library to load, so that a cold start costs little more
// than the replay. It takes the game executable's headless command line, or the entry program
// first without the two options that only tell the game executable to run one:
//   velmor-verify --headless --main ENTRY [--data-dir DIR] [--user-data-dir DIR] -- ARGS...
//   velmor-verify ENTRY [--data-dir DIR] [--user-data-dir DIR] -- ARGS...
#include <iostream>
#include <string>
#include <vector>

#include "shell/main_command_line.h"

namespace {

constexpr int EXIT_USAGE = 2;

const char* USAGE =
    "usage: velmor-verify ENTRY [--data-dir DIR] [--user-data-dir DIR] -- ARGS...\n"
    "       velmor-verify --headless --main ENTRY [--data-dir DIR] [--user-data-dir DIR] -- "
    "ARGS...\n"
    "  ENTRY               verify_map, verify_endless or verify_worker\n"
    "  --data-dir DIR      read the game's packaged files (data/levels.json) from DIR first\n"
    "  --user-data-dir DIR the user data folder\n"
    "  --                  what follows goes to the entry program\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The short form names the entry first.
  if (!args.empty() && !args[0].empty() && args[0][0] != '-') {
    const std::string entry = args[0];
    args.erase(args.begin());
    args.insert(args.begin(), {"--headless", "--main", entry});
  }
  velmor::CommandLine cl;
  if (auto code = velmor::start_command_line(args, "velmor-verify", USAGE, cl)) return *code;
  if (!cl.headless) {
    std::cerr << "velmor-verify: name the entry program to run\n" << USAGE;
    return EXIT_USAGE;
  }
  return velmor::run_headless_command(cl, "velmor-verify");
}
