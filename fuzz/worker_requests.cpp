// Fuzz target: the worker over a stream of requests. The input's first byte says how many of the
// bytes after it are the request stream on standard input; the rest is the proof file.

#include <algorithm>

#include "verifier_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velmor::fuzz;
  if (size == 0) return 0;
  const size_t request_bytes = std::min<size_t>(data[0], size - 1);
  const std::string_view requests(reinterpret_cast<const char*>(data) + 1, request_bytes);
  const std::string_view proof(reinterpret_cast<const char*>(data) + 1 + request_bytes,
                               size - 1 - request_bytes);
  const Answer answer = run_entry("verify_worker", proof, requests);
  const std::string_view ready = "VELMOR_READY\n";
  if (answer.code != 0 || answer.out.substr(0, ready.size()) != ready) {
    broken("a worker that did not start", answer.out);
  }
  // Every answer after that is one verdict line; the proof is the same for each.
  std::string_view rest = std::string_view(answer.out).substr(ready.size());
  std::string first;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    if (end == std::string_view::npos) broken("an unfinished line", answer.out);
    const std::string_view verdict_line = rest.substr(0, end + 1);
    verdict_of(verdict_line, /*code_required=*/false, answer.out);
    if (first.empty()) first = verdict_line;
    if (verdict_line != first) broken("two verdicts for one proof", answer.out);
    rest.remove_prefix(end + 1);
  }
  return 0;
}
