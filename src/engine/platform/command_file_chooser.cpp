/*
 * Shows a file dialog by running zenity or kdialog as a child process and reading the chosen path
 * from a pipe. start() finds the program, builds its arguments and spawns it; poll() is then
 * called until it reports something other than WAITING. The child's id and the pipe's read end are
 * held together: poll() releases both when the child has ended, and cancel() does so early. A new
 * start() or the destructor cancels a dialog that is still open.
 */
#include "engine/platform/command_file_chooser.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace velmor {
namespace {

std::string home_folder() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) : std::string("/");
}

// Either an X11 or a Wayland display will do; a variable that is set but empty counts as unset.
bool has_display() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

// Splits "patterns;description", with patterns parted by commas or spaces. "*.png, *.jpg ; Images"
// gives {"*.png", "*.jpg"} and "Images"; the empty piece between the comma and the space is
// dropped. Without a semicolon the description is empty.
std::pair<std::vector<std::string>, std::string> split_file_filter(const std::string& filter) {
  size_t semi = filter.find(';');
  std::string patterns = filter.substr(0, semi);
  std::string description = semi == std::string::npos ? "" : filter.substr(semi + 1);
  auto trim = [](std::string s) {
    size_t a = s.find_first_not_of(' ');
    size_t b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
  };
  std::vector<std::string> list;
  size_t at = 0;
  // `at` may equal the size after a trailing separator; substr then yields an empty piece instead
  // of throwing.
  while (at <= patterns.size()) {
    size_t end = patterns.find_first_of(", ", at);
    std::string one = trim(patterns.substr(at, end == std::string::npos ? end : end - at));
    if (!one.empty()) list.push_back(one);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return {list, trim(description)};
}

CommandFileChooser::CommandFileChooser(Program program) : _program(program) {}

CommandFileChooser::~CommandFileChooser() { cancel(); }

std::string CommandFileChooser::name() const {
  return _program == Program::ZENITY ? "zenity" : "kdialog";
}

std::string CommandFileChooser::find_on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  size_t at = 0;
  while (at <= folders.size()) {
    size_t end = folders.find(':', at);
    std::string folder = folders.substr(at, end == std::string::npos ? end : end - at);
    // Only absolute folders: a relative PATH entry would depend on the working folder.
    if (!folder.empty() && folder[0] == '/') {
      std::string candidate = folder + "/" + program;
      // X_OK asks whether this user may execute the file, so an entry without that permission is
      // passed over and the search goes on.
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return {};
}

bool CommandFileChooser::available() { return has_display() && !find_on_path(name()).empty(); }

std::vector<std::string> CommandFileChooser::arguments(const FileDialogRequest& request,
                                                       const std::string& start_dir) const {
  const bool save = request.mode == FileDialogRequest::Mode::SAVE_FILE;
  std::vector<std::string> args{name()};
  if (_program == Program::ZENITY) {
    args.push_back("--file-selection");
    args.push_back("--title=" + request.title);
    if (save) {
      args.push_back("--save");
      args.push_back("--confirm-overwrite");
    }
    std::string start = start_dir.empty() ? home_folder() : start_dir;
    // When opening, the path ends in "/" with no name after it, so zenity takes it as the folder
    // to show.
    args.push_back("--filename=" + start + "/" + (save ? request.proposed_name : std::string()));
    for (const std::string& filter : request.filters) {
      auto [patterns, description] = split_file_filter(filter);
      std::string joined;
      for (const std::string& p : patterns) joined += (joined.empty() ? "" : " ") + p;
      // Zenity expects "name | patterns", as in "Images | *.png *.jpg". Without a description the
      // patterns serve as the name too.
      args.push_back("--file-filter=" + (description.empty() ? joined : description) + " | " +
                     joined);
    }
    return args;
  }
  args.push_back("--title");
  args.push_back(request.title);
  args.push_back(save ? "--getsavefilename" : "--getopenfilename");
  std::string start = start_dir.empty() ? home_folder() : start_dir;
  // kdialog takes the start path and the filters by position, so the path must be pushed before
  // the filters.
  args.push_back(save ? start + "/" + request.proposed_name : start);
  std::string filters;
  for (const std::string& filter : request.filters) {
    auto [patterns, description] = split_file_filter(filter);
    std::string joined;
    for (const std::string& p : patterns) joined += (joined.empty() ? "" : " ") + p;
    // kdialog wants all filters in one argument, one per line, with the patterns first: "*.png
    // *.jpg|Images".
    filters +=
        (filters.empty() ? "" : "\n") + joined + (description.empty() ? "" : "|" + description);
  }
  if (!filters.empty()) args.push_back(filters);
  return args;
}

bool CommandFileChooser::start(const FileDialogRequest& request) {
  cancel();
  std::string program = find_on_path(name());
  if (program.empty() || !has_display()) return false;
  // Both pipe ends are close-on-exec, so the child keeps only the copy that dup2 places on its
  // standard output. The parent closes its own write end after spawning; otherwise its reads would
  // never see the end of the output.
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = arguments(request, "");
  std::vector<char*> argv;
  // argv points into the strings of `args`, so `args` must stay alive and unchanged until
  // posix_spawn returns.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  // posix_spawn returns the error number itself instead of setting errno. The child inherits the
  // environment, through which it finds the display.
  int failed = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  if (failed != 0) {
    ::close(pipe_fds[0]);
    return false;
  }
  ::fcntl(pipe_fds[0], F_SETFL, ::fcntl(pipe_fds[0], F_GETFL) | O_NONBLOCK);
  _child = child;
  _out = pipe_fds[0];
  _answer.clear();
  return true;
}

FileChooserRoad::Poll CommandFileChooser::poll() {
  if (_child < 0) return {State::FAILED, {}};
  char buffer[4096];
  for (;;) {
    ssize_t got = ::read(_out, buffer, sizeof buffer);
    if (got > 0) {
      // Past 64 KiB the output is still read but dropped, so memory stays bounded and the child
      // does not block on a full pipe.
      if (_answer.size() < 64 * 1024) _answer.append(buffer, static_cast<size_t>(got));
      continue;
    }
    break;
  }
  int status = 0;
  pid_t done = ::waitpid(_child, &status, WNOHANG);
  if (done == 0) return {State::WAITING, {}};
  // waitpid has reaped the child or failed, so its id is forgotten; a later cancel() must not
  // signal a process that has since been given the same number.
  _child = -1;
  ::close(_out);
  _out = -1;
  if (done < 0 || !WIFEXITED(status)) return {State::FAILED, {}};
  // Both programs exit with 1 when the user dismisses the dialog, which is kept apart from a
  // failure.
  if (WEXITSTATUS(status) == 1) return {State::CANCELLED, {}};
  if (WEXITSTATUS(status) != 0) return {State::FAILED, {}};
  // Only the first line counts, and it must be an absolute path; an empty answer is a failure even
  // after exit code 0.
  std::string path = _answer.substr(0, _answer.find('\n'));
  if (path.empty() || path[0] != '/') return {State::FAILED, {}};
  return {State::CHOSEN, path};
}

// Ends the child with SIGTERM and waits for it, so that it does not linger as a zombie. With no
// dialog running it changes nothing.
void CommandFileChooser::cancel() {
  if (_child > 0) {
    ::kill(_child, SIGTERM);
    int status = 0;
    ::waitpid(_child, &status, 0);
  }
  _child = -1;
  if (_out >= 0) ::close(_out);
  _out = -1;
}

}  // namespace velmor
