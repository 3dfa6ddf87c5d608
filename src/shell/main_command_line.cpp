/*
 * Turns the raw argument strings into a CommandLine and carries out what it asks for.
 * start_command_line parses, prints errors or the usage, and applies the two folders; when it
 * gives no exit code, the struct it filled is ready for run_headless_command. Parsing itself
 * prints nothing: a bad line travels back as text in the result, and start_command_line writes it
 * out.
 */
#include "main_command_line.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "domain/competition/headless_entries.h"
#include "engine/core/files.h"
#include "engine/core/package_root.h"

namespace velmor {

// Exit code for a command line that cannot be run (bad option, unknown entry program).
constexpr int EXIT_USAGE = 2;

namespace {

// Splits "--name=value" into name and value; returns false when there is no '='.
bool split_inline_value(const std::string& arg, std::string& name, std::string& value) {
  // The cut is at the first '=', so "--data-dir=a=b" gives the value "a=b". Without '=' both
  // outputs stay as the caller set them.
  size_t eq = arg.find('=');
  if (eq == std::string::npos) return false;
  name = arg.substr(0, eq);
  value = arg.substr(eq + 1);
  return true;
}

}  // namespace

CommandLineResult parse_command_line(const std::vector<std::string>& args) {
  CommandLineResult result;
  CommandLine& cl = result.command_line;
  auto fail = [&](std::string message) {
    result.ok = false;
    result.error = std::move(message);
    return result;
  };

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      cl.user_args.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    std::string name = arg, value;
    bool has_inline = split_inline_value(arg, name, value);
    // Takes the inline value if there is one, else the next argument; i is captured by reference,
    // so ++i makes the loop skip what was consumed. An empty value counts as missing, as in
    // "--main=".
    auto take_value = [&](std::string& into) -> bool {
      if (has_inline) {
        into = value;
      } else {
        if (i + 1 >= args.size()) return false;
        into = args[++i];
      }
      return !into.empty();
    };

    // A flag given a value, such as "--headless=1", matches no flag branch and ends as an unknown
    // option.
    if (name == "--headless" && !has_inline) {
      cl.headless = true;
    } else if (name == "--help" && !has_inline) {
      cl.help = true;
    } else if (name == "--main") {
      if (!take_value(cl.main_entry)) return fail("--main needs an entry program name");
    } else if (name == "--user-data-dir") {
      if (!take_value(cl.user_data_dir)) return fail("--user-data-dir needs a directory");
    } else if (name == "--data-dir") {
      if (!take_value(cl.data_dir)) return fail("--data-dir needs a directory");
    } else if (arg.rfind("-", 0) == 0) {
      return fail("unknown option: " + arg);
    } else {
      return fail("unexpected argument: " + arg + " (user arguments go after --)");
    }
  }

  // These two checks wait for the whole line, so --main may come before --headless. --help lifts
  // only the second: "--headless --help" passes, "--main x --help" is still refused.
  if (!cl.main_entry.empty() && !cl.headless) return fail("--main is only valid with --headless");
  if (cl.headless && cl.main_entry.empty() && !cl.help)
    return fail("--headless needs --main ENTRY");
  result.ok = true;
  return result;
}

std::string command_line_usage() {
  return "usage: velmor [--data-dir DIR] [--user-data-dir DIR] [-- ARGS...]\n"
         "       velmor --headless --main ENTRY [--data-dir DIR] [--user-data-dir DIR] -- ARGS...\n"
         "  --headless          run an entry program without video or audio\n"
         "  --main ENTRY        the entry program (verify_map, verify_endless, verify_worker)\n"
         "  --data-dir DIR      read the game's packaged files (data/, assets/...) from DIR first\n"
         "  --user-data-dir DIR keep settings, progress and logs in DIR\n"
         "  --                  what follows goes to the game or the entry program\n";
}

std::optional<int> start_command_line(const std::vector<std::string>& args,
                                      const std::string& program, const std::string& usage,
                                      CommandLine& out) {
  CommandLineResult parsed = parse_command_line(args);
  if (!parsed.ok) {
    std::cerr << program << ": " << parsed.error << "\n" << usage;
    return EXIT_USAGE;
  }
  // out is written only after a good parse, and help is answered before any folder is applied.
  out = std::move(parsed.command_line);
  if (out.help) {
    std::cout << usage;
    return 0;
  }
  if (!out.user_data_dir.empty()) files::set_user_data_dir_override(out.user_data_dir);
  if (!out.data_dir.empty()) {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing, so it ends in
    // the same message.
    if (!std::filesystem::is_directory(out.data_dir, ec)) {
      std::cerr << program << ": --data-dir is not a folder: " << out.data_dir << "\n";
      return EXIT_USAGE;
    }
  }
  // Packaged files (the catalogue, assets, shaders) come from here on, for the game and the
  // verifier alike.
  init_package_roots(out.data_dir);
  return std::nullopt;
}

int run_headless_command(const CommandLine& cl, const std::string& program) {
  // A negative code means an unknown entry name; other codes pass through unchanged.
  int code = run_headless_entry(cl.main_entry, cl.user_args, std::cout);
  std::cout.flush();
  if (code < 0) {
    std::cerr << program << ": unknown entry program: " << cl.main_entry << "\n";
    return EXIT_USAGE;
  }
  return code;
}

}  // namespace velmor
