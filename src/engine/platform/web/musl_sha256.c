/* SHA-256 for the web build, which has no OpenSSL: the public-domain FIPS 180-3 implementation
 * of emscripten's own C library (musl's crypt_sha256.c, shipped with the toolchain), with its
 * crypt() entry renamed so it never meets the C library's copy. */
#define __crypt_sha256 velmor_musl_crypt_sha256_unused
#include "crypt_sha256.c"

void velmor_sha256(const void* data, unsigned long size, uint8_t digest[32]) {
  struct sha256 state;
  sha256_init(&state);
  sha256_update(&state, data, size);
  sha256_sum(&state, digest);
}
