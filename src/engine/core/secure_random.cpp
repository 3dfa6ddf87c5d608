/*
 * Supplies random bytes from the platform's cryptographic generator and writes bytes as lower-case
 * hex.
 */
#include "engine/core/secure_random.h"

#ifdef __EMSCRIPTEN__
#include <unistd.h>  // getentropy: the browser's or node's crypto generator
#else
#include <openssl/rand.h>
#endif

#include <stdexcept>

namespace velmor {

std::string to_hex(const uint8_t* data, size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    // High half first, so the byte 0x3F becomes "3f".
    out.push_back(digits[data[i] >> 4]);
    out.push_back(digits[data[i] & 15]);
  }
  return out;
}

std::vector<uint8_t> random_bytes(size_t count) {
  std::vector<uint8_t> out(count);
#ifdef __EMSCRIPTEN__
  // getentropy hands out at most 256 bytes a call.
  for (size_t done = 0; done < count; done += 256) {
    // The last part may be shorter: 600 bytes are fetched as 256, 256 and 88.
    const size_t part = count - done < 256 ? count - done : 256;
    if (getentropy(out.data() + done, part) != 0) {
      throw std::runtime_error("the system random generator failed");
    }
  }
#else
  // A zero count skips the generator and gives an empty vector. Failure throws, so no caller
  // receives the zero-filled buffer as random data.
  if (count && RAND_bytes(out.data(), static_cast<int>(count)) != 1) {
    throw std::runtime_error("the system random generator failed");
  }
#endif
  return out;
}

std::string random_hex(size_t count) {
  auto bytes = random_bytes(count);
  return to_hex(bytes.data(), bytes.size());
}

}  // namespace velmor
