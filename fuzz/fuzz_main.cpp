// libFuzzer's entry point for one target; CMake names the target in FUZZ_TARGET.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FUZZ_TARGET(data, size);
}
