#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velmor {

// Settings fixed when the game is built (CMake cache values, see the top CMakeLists.txt). The
// rules and the stores read them without the platform layer, so they live beside the core.
namespace build_settings {

// "development" unless the build says otherwise; only "production" builds look for updates.
std::string release_channel();
// The installed Android build's version code; 0 when the build sets none.
int64_t android_update_code();
// Custom feature tags of the build (VELMOR_BUILD_FEATURES, separated by ';' or ','), e.g. "online".
bool has_feature(std::string_view name);
bool is_android_build();
// The maker's web site, scheme and host with no trailing slash ("https://host").
std::string maker_site_url();
// The game server's base address the build was made for ("" when the build names none); the
// server client checks it before use and VELMOR_API_URL overrides it.
std::string online_base_url();
// The options offer the terms and privacy pages (off unless the build turns them on).
bool legal_pages_enabled();

}  // namespace build_settings
}  // namespace velmor
