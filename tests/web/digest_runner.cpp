// Prints the rules' digests of the golden fixtures and proofs, one per line. Built by the web
// preset and run under node; the native comparison test checks its output line for line.

#include <cstdio>
#include <exception>

#include "web/rules_digests.h"

int main() {
  try {
    for (const velmor::testing::Digest& digest : velmor::testing::RulesDigests::all()) {
      const std::string line = digest.line();
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputc('\n', stdout);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "digest_runner: %s\n", e.what());
    return 1;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
