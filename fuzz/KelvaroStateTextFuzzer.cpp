// SPDX-License-Identifier: ISC
// The sound-file text of the saved state on arbitrary bytes, restored into a real Kelvaro engine;
// what the engine then saves must restore to the same sound files.
#include <cstddef>
#include <cstdint>

#include "fuzz/EngineTextFuzz.h"
#include "engine/Kelvaro.h"
#include "params/SoundFileStateText.h"
#include "fuzz/StateRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzEngineText<Kelvaro>(readSoundFileStateText, data, size, checkStateRoundTrip<Kelvaro>);
  return 0;
}
