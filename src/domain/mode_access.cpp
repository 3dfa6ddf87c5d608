/*
 * Picks one status for a mode by testing its rule in a fixed order, where the first match wins.
 */
#include "domain/mode_access.h"

namespace velmor {

ModeAccess::Status ModeAccess::status(std::string_view mode, const Json& rules, bool has_account,
                                      bool is_developer) {
  if (!ModeCatalog::is_mode(mode)) return Status::HIDDEN;
  const Json& rule = json::get_object(rules, mode);
  // Comes before suspension, so a private, suspended mode stays hidden from everyone but
  // developers.
  if (json::get_bool(rule, "private") && !is_developer) return Status::HIDDEN;
  if (json::get_bool(rule, "suspended")) return Status::SUSPENDED;
  if (json::get_bool(rule, "requires_account") && !has_account) return Status::ACCOUNT_REQUIRED;
  return Status::AVAILABLE;
}

}  // namespace velmor
