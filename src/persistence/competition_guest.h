#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace velmor {

// The name of a player who plays without an account: "velmor_guest.cfg" in the user data
// folder, section "guest", key "name". Errors are silent.
class CompetitionGuest {
 public:
  static constexpr std::string_view FILE_NAME = "velmor_guest.cfg";
  static constexpr size_t MIN_NAME = 2;   // code points
  static constexpr size_t MAX_NAME = 24;  // code points

  // The stored name; "" when the file is missing, unreadable or lacks the key.
  static std::string read_name();
  // Stores the name with white space and control characters stripped from both ends, when it
  // then has 2 to 24 characters and no control character; true only if it was stored.
  static bool save_name(std::string_view value);

  // The name save_name would store, or "" when it would refuse it.
  static std::string accepted_name(std::string_view value);
};

}  // namespace velmor
