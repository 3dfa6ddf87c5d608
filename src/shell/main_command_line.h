#pragma once
#include <string>
#include <vector>

namespace velmor {

// What the command line asks for. Everything after "--" is a user argument for the game or the
// entry program and is never read as an option.
struct CommandLine {
  bool headless = false;
  std::string main_entry;     // --main ENTRY (headless entry program)
  std::string user_data_dir;  // --user-data-dir DIR
  std::string data_dir;       // --data-dir DIR: the packaged files' folder, looked in first
  bool help = false;
  std::vector<std::string> user_args;
};

struct CommandLineResult {
  bool ok = false;
  std::string error;  // one line, set when !ok
  CommandLine command_line;
};

CommandLineResult parse_command_line(const std::vector<std::string>& args);

// The usage text printed for --help and after an error.
std::string command_line_usage();

}  // namespace velmor
