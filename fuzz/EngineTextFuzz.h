// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fuzz/FuzzSampleFiles.h"
#include "fuzz/FuzzWorkDir.h"
#include "PluginVersion.h"
#include "engine/RenderPath.h"
#include "params/VstParameterHandler.h"

// The reader of a text that the host hands to an engine: a program text or the sound-file text
// of the saved state.
using EngineTextReader = void (*)(VstParameterHandler&, const char*, std::ptrdiff_t);

// One fuzzed text, applied to a fresh engine (Kelvaro or Miravel) the way a host applies it: the
// engine first plays its first factory program, so the text changes an engine that has sound
// files in use; then a few render blocks play whatever the text set. Sound files the text names
// are looked up in the target's working directory, which holds the sample files of
// FuzzSampleFiles.h under their names. `check`, when given, then inspects the engine.
template <class Engine>
void fuzzEngineText(EngineTextReader read, const uint8_t* data, size_t size,
                    void (*check)(const Engine&) = nullptr) {
  static const bool filesSaved = saveFuzzSampleFiles(FuzzWorkDir::get().path());
  if (!filesSaved) std::abort();

  // A block of exactly the text's size, so that AddressSanitizer sees any read past its end.
  const std::unique_ptr<char[]> text(new char[size]);
  if (size > 0) std::memcpy(text.get(), data, size);

  constexpr uint32_t kBlock = 128;
  Engine engine(kPluginVersion);
  engine.changeSampleRate(44100.0);
  RenderPath path;
  path.initialize(engine, kBlock);
  engine.applyProgram(0);
  read(engine, text.get(), static_cast<std::ptrdiff_t>(size));

  // The last block differs in size, so the voices are prepared again with their files in place.
  float left[kBlock], right[kBlock];
  for (const uint32_t frames : {kBlock, kBlock, kBlock, 77u}) {
    path.renderInstrument(engine, left, right, frames);
  }
  if (check != nullptr) check(engine);
}
