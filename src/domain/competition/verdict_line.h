#pragma once
#include <string>
#include <string_view>

#include "engine/core/json_util.h"

namespace velmor {

// The one line a verifier program prints per proof: the marker, a blank and the verdict as
// compact JSON on the same line, numbers written as integers.
class VerdictLine {
 public:
  static constexpr std::string_view MARKER = "VELMOR_VERIFIED ";
  static constexpr std::string_view READY = "VELMOR_READY";

  // The whole line, line break included.
  static std::string encode(const Json& verdict);
  // True when the verdict's "ok" is the boolean true.
  static bool ok(const Json& verdict);
};

}  // namespace velmor
