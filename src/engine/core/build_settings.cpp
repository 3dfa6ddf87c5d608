/*
 * Exposes settings fixed at compile time as functions; a VELMOR_ macro the build leaves undefined
 * gets the default given here.
 */
#include "engine/core/build_settings.h"

#ifndef VELMOR_RELEASE_CHANNEL
#define VELMOR_RELEASE_CHANNEL "development"
#endif
#ifndef VELMOR_ANDROID_UPDATE_CODE
#define VELMOR_ANDROID_UPDATE_CODE 0
#endif
#ifndef VELMOR_BUILD_FEATURES
#define VELMOR_BUILD_FEATURES ""
#endif
#ifndef VELMOR_ONLINE_BASE_URL
#define VELMOR_ONLINE_BASE_URL ""
#endif
#ifndef VELMOR_LEGAL_PAGES
#define VELMOR_LEGAL_PAGES 0
#endif
#ifndef VELMOR_SITE_URL
#define VELMOR_SITE_URL "https://velmordrift.com"
#endif

namespace velmor::build_settings {

std::string release_channel() { return VELMOR_RELEASE_CHANNEL; }

int64_t android_update_code() { return static_cast<int64_t>(VELMOR_ANDROID_UPDATE_CODE); }

bool has_feature(std::string_view name) {
  // An empty name would otherwise match the gap between doubled separators, as in "a;;b".
  if (name.empty()) return false;
  std::string_view list = VELMOR_BUILD_FEATURES;
  size_t start = 0;
  // Compares whole entries, without trimming spaces. For "a;b,c" start goes 0, 2, 4, then 6, which
  // is past the size of 5 and ends the search.
  while (start <= list.size()) {
    size_t end = list.find_first_of(";,", start);
    if (end == std::string_view::npos) end = list.size();
    if (list.substr(start, end - start) == name) return true;
    start = end + 1;
  }
  return false;
}

bool is_android_build() {
#ifdef __ANDROID__
  return true;
#else
  return false;
#endif
}

std::string maker_site_url() {
  // Trailing slashes are cut, so a path that begins with one can be appended.
  std::string url = VELMOR_SITE_URL;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

std::string online_base_url() { return VELMOR_ONLINE_BASE_URL; }

bool legal_pages_enabled() { return VELMOR_LEGAL_PAGES != 0; }

}  // namespace velmor::build_settings
