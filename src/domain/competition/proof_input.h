#pragma once
// The verifier's small shared reader: the proof file named on the command line, and the
// whole-number rule every number of a proof record is checked by.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_util.h"

namespace velmor {

class ProofInput {
 public:
  static constexpr size_t MAX_BYTES = 1048576;
  static constexpr size_t MAX_WITH_MAP_BYTES = 1048576 + 131072 + 4096;
  // Proof records are shallow; a deeper document is refused rather than parsed.
  static constexpr int MAX_DEPTH = 64;

  // The decoded JSON value of the one file named in arguments, or null when there is not exactly
  // one argument, the file cannot be read, is longer than max_bytes or is not one JSON value.
  static Json read_file(const std::vector<std::string>& arguments, size_t max_bytes = MAX_BYTES);
  // The decoded value of a proof file's text, or null unless the text is at most max_bytes long
  // and holds exactly one JSON value with nothing but white space around it (a byte-order mark
  // included: the server's own reader may not skip it, and both must see the same proof) and
  // no key twice in any one object (for the same reason).
  static Json decode(std::string_view text, size_t max_bytes = MAX_BYTES);
  // An integer within the bounds, or a finite real within them without a fractional part.
  static bool integer_between(const Json& value, int64_t minimum, int64_t maximum);
  // The value of a number that passed integer_between.
  static int64_t whole(const Json& value);
};

}  // namespace velmor
