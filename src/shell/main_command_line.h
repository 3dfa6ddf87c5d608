#pragma once
#include <optional>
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

// What both executables do with their command line before anything else: parse it, answer
// --help, refuse a bad one (its line and `usage` on stderr after "PROGRAM: "), then apply the
// user data folder and the package roots. Fills `out` and gives nothing when the program goes on;
// otherwise the exit code to end with.
std::optional<int> start_command_line(const std::vector<std::string>& args,
                                      const std::string& program, const std::string& usage,
                                      CommandLine& out);

// Runs the headless entry program `cl` names with its user arguments on standard input and
// output; the exit code (a usage error for an unknown entry).
int run_headless_command(const CommandLine& cl, const std::string& program);

}  // namespace velmor
