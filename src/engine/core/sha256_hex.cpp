// Kept apart from the random bytes: it needs OpenSSL, which the web build of the rules lacks.
#include <openssl/evp.h>

#include <stdexcept>

#include "engine/core/secure_random.h"

namespace velmor {

std::string sha256_hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return to_hex(digest, length);
}

}  // namespace velmor
