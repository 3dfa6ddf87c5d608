#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace velmor {

// Entry program "verify_endless": one endless proof file, one verdict line; exit 0 when it
// verified, else 1. Every defect of the arguments or the file is a verdict, never a crash.
class VerifyEndless {
 public:
  static int run(const std::vector<std::string>& user_args, std::ostream& out);
};

}  // namespace velmor
