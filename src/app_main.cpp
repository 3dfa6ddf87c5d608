#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "domain/competition/headless_entries.h"
#include "engine/core/files.h"
#include "engine/core/package_root.h"
#include "main_desktop.h"
#include "shell/main_command_line.h"

// Exit code for a command line that cannot be run (bad option, unknown entry program).
constexpr int EXIT_USAGE = 2;

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  velmor::CommandLineResult parsed = velmor::parse_command_line(args);
  if (!parsed.ok) {
    std::cerr << "velmor: " << parsed.error << "\n" << velmor::command_line_usage();
    return EXIT_USAGE;
  }
  const velmor::CommandLine& cl = parsed.command_line;
  if (cl.help) {
    std::cout << velmor::command_line_usage();
    return 0;
  }
  if (!cl.user_data_dir.empty()) velmor::files::set_user_data_dir_override(cl.user_data_dir);
  if (!cl.data_dir.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(cl.data_dir, ec)) {
      std::cerr << "velmor: --data-dir is not a folder: " << cl.data_dir << "\n";
      return EXIT_USAGE;
    }
  }
  // Packaged files (the catalogue, assets, shaders) come from here on, for the game and the
  // verifier alike.
  velmor::init_package_roots(cl.data_dir);

  // The verifier runs here, before anything touches video, audio or the network.
  if (cl.headless) {
    int code = velmor::run_headless_entry(cl.main_entry, cl.user_args, std::cout);
    std::cout.flush();
    if (code < 0) {
      std::cerr << "velmor: unknown entry program: " << cl.main_entry << "\n";
      return EXIT_USAGE;
    }
    return code;
  }
  return velmor::run_desktop_game(cl.user_args);
}
