#pragma once
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/json_util.h"

namespace velmor {

// Entry program "verify_worker": prints "VELMOR_READY", then answers every request "go" on
// standard input with one verdict line for the proof file named by its one argument, read anew
// each time (the peer may rewrite the file between requests). Any other request, or the end of
// input, ends it with 0; a wrong number of arguments ends it at once with 2, printing nothing.
class VerifyWorker {
 public:
  static constexpr size_t MAX_REQUEST_BYTES = 16;

  static int run(const std::vector<std::string>& user_args, std::istream& in, std::ostream& out);
  // One request: at most 16 bytes, ending at the first line break after its text, surrounding
  // white space removed; empty at the end of input.
  static std::string read_request(std::istream& in);
  // The verdict for a decoded proof file: endless boards as endless proofs, other objects as map
  // proofs, anything else {"ok": false}.
  static Json verdict_for(const Json& proof);
};

}  // namespace velmor
