// SPDX-License-Identifier: ISC
// The program text parser on arbitrary bytes, applied to a real Miravel engine.
#include <cstddef>
#include <cstdint>

#include "fuzz/EngineTextFuzz.h"
#include "engine/Miravel.h"
#include "params/ProgramTextParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzEngineText<Miravel>(parseProgramText, data, size);
  return 0;
}
