// Fuzz target: the input is a map proof file, given to the verify_map entry program.

#include "verifier_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmor::fuzz::check_standalone("verify_map", data, size);
  return 0;
}
