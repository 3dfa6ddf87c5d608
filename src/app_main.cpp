#include <cstdio>

#include "engine/core/build_info.h"

int main(int argc, char** argv) {
  std::printf("Velmor Drift %s\n", velmor::build_version().c_str());
  return 0;
}
