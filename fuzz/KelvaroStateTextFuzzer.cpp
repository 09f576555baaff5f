// The sound-file text of the saved state on arbitrary bytes, restored into a real Kelvaro engine.
#include <cstddef>
#include <cstdint>

#include "EngineTextFuzz.h"
#include "Kelvaro.h"
#include "SoundFileStateText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzEngineText<Kelvaro>(readSoundFileStateText, data, size);
  return 0;
}
