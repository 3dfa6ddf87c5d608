// Fuzz target: the input is an endless proof file, given to the verify_endless entry program.

#include "verifier_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmor::fuzz::check_standalone("verify_endless", data, size);
  return 0;
}
