#pragma once
#include <sys/types.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/json_util.h"

namespace velmor::dev {

// The game's own verifier as a long-running worker process: the program's "verify_worker" entry
// (or the lean verifier program when the build has one), fed one proof file at a time. A worker
// that died or stopped answering is started again for the next proof.
class VerifierWorker {
 public:
  static constexpr int ANSWER_SECONDS = 10;

  // `program` and `arguments` start the worker; `proof_file` is where each proof is written.
  VerifierWorker(std::string program, std::vector<std::string> arguments,
                 std::filesystem::path proof_file);
  ~VerifierWorker();
  VerifierWorker(const VerifierWorker&) = delete;
  VerifierWorker& operator=(const VerifierWorker&) = delete;

  // The verdict for one proof: {"ok": true, ...} or {"ok": false, "error"}; the error is
  // "verifier_unavailable" when no worker could answer.
  Json verify(const Json& proof);

  // The worker command for this build: the lean verifier beside `bin_dir` when it exists, else
  // the game's headless "verify_worker" entry.
  static VerifierWorker for_build(const std::filesystem::path& bin_dir,
                                  const std::filesystem::path& proof_file);

  const std::string& program() const { return _program; }

 private:
  bool start();
  void stop();
  bool read_line(std::string& line);

  std::string _program;
  std::vector<std::string> _arguments;
  std::filesystem::path _proof_file;
  std::mutex _mutex;
  pid_t _pid = -1;
  int _to_worker = -1;
  int _from_worker = -1;
  std::string _pending;
};

}  // namespace velmor::dev
