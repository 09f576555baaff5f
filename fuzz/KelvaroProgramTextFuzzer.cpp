// SPDX-License-Identifier: ISC
// The program text parser on arbitrary bytes, applied to a real Kelvaro engine.
#include <cstddef>
#include <cstdint>

#include "fuzz/EngineTextFuzz.h"
#include "engine/Kelvaro.h"
#include "params/ProgramTextParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzEngineText<Kelvaro>(parseProgramText, data, size);
  return 0;
}
