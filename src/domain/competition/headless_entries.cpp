#include "domain/competition/headless_entries.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <utility>

#include "domain/competition/verify_endless.h"
#include "domain/competition/verify_map.h"
#include "domain/competition/verify_worker.h"
#include "engine/core/log.h"

namespace velmor {
namespace {

// While an entry runs, the developer log keeps quiet, but for the first error: a fault of the
// program itself (its packaged catalogue missing, say) may still be told, in one line.
class QuietLog {
 public:
  QuietLog()
      : _previous(log::set_sink([this](log::Level level, const std::string& message) {
          if (level != log::Level::Error || _told) return;
          _told = true;
          std::fprintf(stderr, "[velmor error] %s\n", message.c_str());
        })) {}
  ~QuietLog() { log::set_sink(std::move(_previous)); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

 private:
  bool _told = false;
  log::Sink _previous;
};

}  // namespace

int run_headless_entry(std::string_view entry, const std::vector<std::string>& user_args,
                       std::ostream& out) {
  return run_headless_entry(entry, user_args, std::cin, out);
}

int run_headless_entry(std::string_view entry, const std::vector<std::string>& user_args,
                       std::istream& in, std::ostream& out) {
  // What an uploaded proof contains must never decide what the verifier writes to stderr: a
  // peer that does not read that pipe would stall the program once it is full.
  QuietLog quiet;
  // A reader that goes away must not kill the verifier with SIGPIPE: its writes then fail and
  // it ends with its usual exit code.
  std::signal(SIGPIPE, SIG_IGN);
  if (entry == "verify_map") return VerifyMap::run(user_args, out);
  if (entry == "verify_endless") return VerifyEndless::run(user_args, out);
  if (entry == "verify_worker") return VerifyWorker::run(user_args, in, out);
  return -1;
}

}  // namespace velmor
