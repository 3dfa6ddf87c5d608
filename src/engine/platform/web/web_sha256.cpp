// sha256_hex of engine/core for the web build, on the C library's SHA-256 (musl_sha256.c).
#include <cstdint>

#include "engine/core/secure_random.h"

extern "C" void velmor_sha256(const void* data, unsigned long size, uint8_t digest[32]);

namespace velmor {

std::string sha256_hex(std::string_view text) {
  uint8_t digest[32];
  velmor_sha256(text.data(), static_cast<unsigned long>(text.size()), digest);
  return to_hex(digest, sizeof digest);
}

}  // namespace velmor
