#include "domain/competition/headless_entries.h"

namespace velmor {

int run_headless_entry(std::string_view entry, const std::vector<std::string>& user_args,
                       std::ostream& out) {
  return -1;
}

}  // namespace velmor
