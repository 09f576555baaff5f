// The program text parser on arbitrary bytes, applied to a real Miravel engine.
#include <cstddef>
#include <cstdint>

#include "EngineTextFuzz.h"
#include "Miravel.h"
#include "ProgramTextParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzEngineText<Miravel>(parseProgramText, data, size);
  return 0;
}
