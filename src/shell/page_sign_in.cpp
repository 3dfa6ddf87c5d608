/*
 * Turns the page's loosely typed sign-in answers into a bool or an optional string.
 */
#include "page_sign_in.h"

namespace velmor {

bool PageSignIn::open(const std::string& url) {
  Json result = _page.call_global("velmorOAuthOpen", Json::array({url}));
  // The truthiness of what the page answered.
  if (result.is_boolean()) return result.get<bool>();
  if (result.is_number()) return result.get<double>() != 0.0;
  if (result.is_string()) return !result.get<std::string>().empty();
  // Null ends as false; an empty object or array counts as true.
  return result.is_object() || result.is_array();
}

std::optional<std::string> PageSignIn::take(const std::string& provider) {
  Json result = _page.call_global("velmorOAuthTake", Json::array({provider}));
  // An empty string is still returned as a value.
  if (!result.is_string()) return std::nullopt;
  return result.get<std::string>();
}

}  // namespace velmor
