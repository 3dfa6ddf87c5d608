/*
 * Folds bytes, taken unsigned so plain char's signedness cannot change the result, then mixes the
 * bits.
 */
#include "engine/core/hash32.h"

namespace velmor {

uint32_t hash32(std::string_view text) {
  uint32_t h = 2166136261u;
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return h;
}

}  // namespace velmor
