/*
 * Forks the test process and lets parent and child step each other one byte at a time over two
 * pipes. Both pipes exist before the fork; afterwards each side keeps one end of each, so
 * _to_child and _from_child are read ends on one side and write ends on the other. The methods
 * that collect the child share _reaped and _status, so it is waited for once and its status stays
 * available.
 */
#include "support/forked_child.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace velmor::testing {
namespace {

constexpr auto PATIENCE = std::chrono::seconds(20);

}  // namespace

ForkedChild::ForkedChild(const std::function<int(ForkedChild& self)>& body) {
  int down[2];
  int up[2];
  if (pipe(down) != 0) return;
  if (pipe(up) != 0) {
    close(down[0]);
    close(down[1]);
    return;
  }
  _pid = fork();
  if (_pid == 0) {
    // Each side drops the ends it does not use. A read reports the end of a pipe only when its
    // last write end is closed, so a kept copy would hide the other's exit.
    close(down[1]);
    close(up[0]);
    _to_child = down[0];
    _from_child = up[1];
    int code = body(*this);
    _exit(code);
  }
  close(down[0]);
  close(up[1]);
  _to_child = down[1];
  _from_child = up[0];
}

ForkedChild::~ForkedChild() {
  if (_pid > 0 && !_reaped) kill_now();
  if (_to_child >= 0) close(_to_child);
  if (_from_child >= 0) close(_from_child);
}

char ForkedChild::heard() {
  pollfd p{_from_child, POLLIN, 0};
  int waited = poll(&p, 1, static_cast<int>(std::chrono::milliseconds(PATIENCE).count()));
  char byte = 0;
  if (waited <= 0 || read(_from_child, &byte, 1) != 1) return 0;
  return byte;
}

void ForkedChild::say(char byte) {
  if (write(_to_child, &byte, 1) != 1) return;
}

int ForkedChild::wait() {
  if (!_reaped) {
    if (waitpid(_pid, &_status, 0) != _pid) return -1;
    _reaped = true;
  }
  return WIFEXITED(_status) ? WEXITSTATUS(_status) : -1;
}

void ForkedChild::kill_now() {
  // After reaping, the pid may belong to another process, and kill() with the -1 of a failed fork
  // would signal far more than one child.
  if (_pid <= 0 || _reaped) return;
  ::kill(_pid, SIGKILL);
  if (waitpid(_pid, &_status, 0) == _pid) _reaped = true;
}

bool ForkedChild::waits_for_a_lock() {
  // A waiter shows in /proc/locks as "N: -> FLOCK  ADVISORY  WRITE PID ...".
  const std::string pid = std::to_string(_pid);
  auto deadline = std::chrono::steady_clock::now() + PATIENCE;
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
      if (line.find("->") == std::string::npos) continue;
      std::istringstream fields(line.substr(line.find("->") + 2));
      std::string kind, mode, access, owner;
      fields >> kind >> mode >> access >> owner;
      if (owner == pid) return true;
    }
    // WNOHANG notices a child that ended without blocking the loop.
    if (waitpid(_pid, &_status, WNOHANG) == _pid) {
      _reaped = true;
      return false;
    }
    usleep(1000);  // between two looks at the kernel's list
  }
  return false;
}

void ForkedChild::tell(char byte) {
  if (write(_from_child, &byte, 1) != 1) return;
}

char ForkedChild::hear() {
  char byte = 0;
  if (read(_to_child, &byte, 1) != 1) return 0;
  return byte;
}

}  // namespace velmor::testing
