#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/json_util.h"

namespace velmor {

// What every request through the game server's client yields.
//   ok     true only for a reply of status 200 to 299 whose body is a JSON object;
//   data   that object (an empty object for the results the client makes itself);
//   error  the reply's "error" ("unknown" when it has none, also on success), or one of the
//          client's own words: "not_configured", "offline", "cancelled".
struct RequestResult {
  static constexpr std::string_view NOT_CONFIGURED = "not_configured";
  static constexpr std::string_view OFFLINE = "offline";
  static constexpr std::string_view CANCELLED = "cancelled";
  static constexpr std::string_view UNKNOWN = "unknown";

  bool ok = false;
  Json data = Json::object();
  std::string error;

  // A result the client makes without a reply.
  static RequestResult own(std::string_view word) {
    RequestResult result;
    result.error = std::string(word);
    return result;
  }
};

}  // namespace velmor
