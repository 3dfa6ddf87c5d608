#pragma once
#include <cstdint>
#include <string_view>

namespace velmor {

// The game's 32-bit string hash: FNV-1a over the UTF-8 bytes, then the MurmurHash3 finaliser.
// Level layouts and endless stretches are derived from it, so its output must never change.
uint32_t hash32(std::string_view text);

}  // namespace velmor
