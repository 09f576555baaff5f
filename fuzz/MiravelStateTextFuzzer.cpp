// The sound-file text of the saved state on arbitrary bytes, restored into a real Miravel engine.
#include <cstddef>
#include <cstdint>

#include "EngineTextFuzz.h"
#include "Miravel.h"
#include "SoundFileStateText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzEngineText<Miravel>(readSoundFileStateText, data, size);
  return 0;
}
