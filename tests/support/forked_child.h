#pragma once
// A second process for tests of what two game processes do to one user folder: a fork of the
// test process that runs one function, with a pipe each way to step the two in a fixed order
// (never a sleep). The child ends with _exit, so nothing of the test runner runs twice.

#include <sys/types.h>

#include <chrono>
#include <functional>

namespace velmor::testing {

class ForkedChild {
 public:
  // Runs body in the child; its result is the child's exit code.
  explicit ForkedChild(const std::function<int(ForkedChild& self)>& body);
  ~ForkedChild();  // a child still running is killed and reaped
  ForkedChild(const ForkedChild&) = delete;
  ForkedChild& operator=(const ForkedChild&) = delete;

  pid_t pid() const { return _pid; }
  bool started() const { return _pid > 0; }

  // Parent side. The next byte the child told, or 0 when it ended first or 20 s passed.
  char heard();
  void say(char byte);
  // Its exit code once it ended; -1 when a signal ended it.
  int wait();
  void kill_now();  // SIGKILL, then reaped
  // True once the kernel lists the child waiting for a file lock (a flock another process
  // holds), false when it ended first or 20 s passed.
  bool waits_for_a_lock();

  // Child side.
  void tell(char byte);
  char hear();

 private:
  pid_t _pid = -1;
  int _to_child = -1;    // parent writes, child reads
  int _from_child = -1;  // child writes, parent reads
  bool _reaped = false;
  int _status = 0;
};

}  // namespace velmor::testing
