#include "domain/competition/headless_entries.h"

#include <iostream>

#include "domain/competition/verify_endless.h"
#include "domain/competition/verify_map.h"
#include "domain/competition/verify_worker.h"

namespace velmor {

int run_headless_entry(std::string_view entry, const std::vector<std::string>& user_args,
                       std::ostream& out) {
  return run_headless_entry(entry, user_args, std::cin, out);
}

int run_headless_entry(std::string_view entry, const std::vector<std::string>& user_args,
                       std::istream& in, std::ostream& out) {
  if (entry == "verify_map") return VerifyMap::run(user_args, out);
  if (entry == "verify_endless") return VerifyEndless::run(user_args, out);
  if (entry == "verify_worker") return VerifyWorker::run(user_args, in, out);
  return -1;
}

}  // namespace velmor
