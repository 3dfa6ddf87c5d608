#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// SHA-256 of the bytes of text (UTF-8), as 64 lower-case hex digits. Not in the web build.
std::string sha256_hex(std::string_view text);

// Cryptographically strong random bytes from the system generator (tokens, nonces, verifiers).
std::vector<uint8_t> random_bytes(size_t count);
// count random bytes as 2*count lower-case hex digits.
std::string random_hex(size_t count);

std::string to_hex(const uint8_t* data, size_t size);

}  // namespace velmor
