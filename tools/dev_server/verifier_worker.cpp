/*
 * Runs the verifier as a child process and talks to it over two pipes, one line at a time. verify
 * saves the proof to a file, starts the worker if none is running, sends "go" and waits for one
 * verdict line. The child then stays up for the next proof. A missing or unexpected answer ends in
 * stop, which resets the pid so that the next attempt starts afresh.
 */
#include "verifier_worker.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "engine/core/files.h"

extern char** environ;

namespace velmor::dev {

namespace {

constexpr std::string_view READY = "VELMOR_READY";
constexpr std::string_view VERIFIED = "VELMOR_VERIFIED ";

Json unavailable() { return {{"ok", false}, {"error", "verifier_unavailable"}}; }

}  // namespace

VerifierWorker::VerifierWorker(std::string program, std::vector<std::string> arguments,
                               std::filesystem::path proof_file)
    : _program(std::move(program)),
      _arguments(std::move(arguments)),
      _proof_file(std::move(proof_file)) {}

VerifierWorker::~VerifierWorker() { stop(); }

// The proof path goes in twice, as an argument for the worker and as the file verify writes, and
// the two must be the same.
VerifierWorker VerifierWorker::for_build(const std::filesystem::path& bin_dir,
                                         const std::filesystem::path& proof_file) {
  std::filesystem::path lean = bin_dir / "velmor-verify";
  std::error_code ec;
  if (std::filesystem::is_regular_file(lean, ec)) {
    return VerifierWorker(lean.string(), {"verify_worker", "--", proof_file.string()}, proof_file);
  }
  return VerifierWorker((bin_dir / "velmor").string(),
                        {"--headless", "--main", "verify_worker", "--", proof_file.string()},
                        proof_file);
}

bool VerifierWorker::start() {
  int in[2], out[2];
  // Close-on-exec keeps the pipe ends out of the child, except for the copies that dup2 makes as
  // its standard input and output. A worker holding in[1] itself would never see its input end.
  if (pipe2(in, O_CLOEXEC) != 0) return false;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::vector<char*> argv;
  argv.push_back(_program.data());
  for (std::string& a : _arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The command is ours, never built from a request; no shell comes between.
  int failed = posix_spawn(&_pid, _program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop the child's ends: with out[1] still open here, a dead worker would never
  // show as end of file in read_line.
  close(in[0]);
  close(out[1]);
  if (failed != 0) {
    close(in[1]);
    close(out[0]);
    _pid = -1;
    return false;
  }
  _to_worker = in[1];
  _from_worker = out[0];
  _pending.clear();
  std::string line;
  if (!read_line(line) || line != READY) {
    stop();
    return false;
  }
  return true;
}

void VerifierWorker::stop() {
  if (_to_worker >= 0) close(_to_worker);
  if (_from_worker >= 0) close(_from_worker);
  _to_worker = _from_worker = -1;
  // The check matters because kill with -1 signals every process this user may reach; waitpid then
  // reaps the child so that no zombie remains.
  if (_pid > 0) {
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
  }
  _pid = -1;
}

bool VerifierWorker::read_line(std::string& line) {
  // One deadline covers the whole line, so a worker that sends it in small pieces gets no extra
  // time.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(ANSWER_SECONDS);
  while (true) {
    size_t end = _pending.find('\n');
    if (end != std::string::npos) {
      line = _pending.substr(0, end);
      _pending.erase(0, end + 1);
      return true;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) return false;
    pollfd wait{_from_worker, POLLIN, 0};
    if (poll(&wait, 1, static_cast<int>(left)) <= 0) return false;
    char buffer[4096];
    ssize_t got = read(_from_worker, buffer, sizeof buffer);
    if (got <= 0) return false;
    _pending.append(buffer, static_cast<size_t>(got));
    if (_pending.size() > (1u << 20)) return false;
  }
}

Json VerifierWorker::verify(const Json& proof) {
  // One worker and one proof file serve every caller, so proofs go one by one, and the lock is
  // held while waiting.
  std::lock_guard<std::mutex> lock(_mutex);
  if (!files::atomic_write_text(_proof_file, json::write_compact(proof))) return unavailable();
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (_pid <= 0 && !start()) return unavailable();
    static constexpr char GO[] = "go\n";
    std::string line;
    if (write(_to_worker, GO, sizeof GO - 1) == static_cast<ssize_t>(sizeof GO - 1) &&
        read_line(line) && line.rfind(VERIFIED, 0) == 0) {
      std::optional<Json> verdict = json::parse(line.substr(VERIFIED.size()));
      if (verdict && verdict->is_object()) return *verdict;
      return unavailable();
    }
    // A worker that died or hung is started again once.
    stop();
  }
  return unavailable();
}

}  // namespace velmor::dev
