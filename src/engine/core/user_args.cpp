/*
 * Keeps one process-wide argument list that setting replaces whole, reading hands out by reference
 * and lookup searches for an exact, case-sensitive match.
 */
#include "engine/core/user_args.h"

#include <algorithm>

namespace velmor {

namespace {
std::vector<std::string>& stored_args() {
  static std::vector<std::string> args;
  return args;
}
}  // namespace

void set_user_args(std::vector<std::string> args) { stored_args() = std::move(args); }

const std::vector<std::string>& user_args() { return stored_args(); }

bool has_user_arg(std::string_view arg) {
  const auto& args = stored_args();
  return std::find(args.begin(), args.end(), arg) != args.end();
}

}  // namespace velmor
