// SPDX-License-Identifier: ISC
// dronehost's .aupreset loading on arbitrary bytes, through the code dronehost runs: `render
// --state` (the state file restored into the chosen component, then a short drone, every sample
// of which must be a finite number), and `state --state` (the state saved again), whose file,
// loaded and saved once more, must come out byte for byte the same. The bundle is the fuzz
// target's own copy (FuzzBundle.h), with small sample files as its built-in samples.
//
// Input: one byte, whose low two bits choose the component, then the .aupreset file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "host/DroneSession.h"
#include "fuzz/FuzzBundle.h"
#include "fuzz/FuzzSampleFiles.h"
#include "fuzz/FuzzWorkDir.h"
#include "host/HostFailure.h"
#include "host/HostOptions.h"
#include "tests/support/SoundFixtures.h"

namespace {

using dronehost::ComponentKind;
using dronehost::HostOptions;

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The effects' input: a short quiet stereo WAVE file.
std::string effectInput() {
  fixtures::Pcm pcm{2, 16, {}};
  for (int i = 0; i < 2 * 4800; ++i) pcm.samples.push_back((i % 200) * 10);
  const std::string path = FuzzWorkDir::get().path() + "/effect-input.wav";
  if (!fixtures::waveFile(pcm, 48000).save(path)) std::abort();
  return path;
}

HostOptions options(ComponentKind kind, const std::string& stateFile) {
  static const std::string bundle = fuzzBundle();
  static const std::string input = effectInput();
  HostOptions o;
  o.component = kind;
  o.componentGiven = true;
  o.bundle = bundle;
  o.stateFile = stateFile;
  o.input = input;
  o.duration = 0.05;
  o.quiet = true;
  return o;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "aupreset: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The bundle's library is loaded before fuzzing starts, so its coverage counts from the first
  // input.
  if (!saveFuzzSampleFiles(FuzzWorkDir::get().path())) std::abort();
  try {
    HostOptions o = options(ComponentKind::Tampura, "");
    o.output = FuzzWorkDir::get().path() + "/initial.aupreset";
    dronehost::saveState(o);
  } catch (const dronehost::HostFailure& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto kind = static_cast<ComponentKind>(data[0] & 3);
  const std::string& dir = FuzzWorkDir::get().path();
  const std::string state = FuzzWorkDir::get().write("input.aupreset", data + 1, size - 1);
  if (state.empty()) return 0;

  HostOptions render = options(kind, state);
  try {
    dronehost::renderDrone(render, [](const float* left, const float* right, size_t frames) {
      for (size_t i = 0; i < frames; ++i) {
        if (!std::isfinite(left[i]) || !std::isfinite(right[i])) fail("sample not finite");
      }
    });
  } catch (const dronehost::HostFailure&) {
    return 0;  // refused: dronehost reports it and stops
  }

  HostOptions save = options(kind, state);
  save.command = dronehost::Command::State;
  save.output = dir + "/saved.aupreset";
  HostOptions resave = options(kind, save.output);
  resave.command = dronehost::Command::State;
  resave.output = dir + "/resaved.aupreset";
  try {
    dronehost::saveState(save);
    dronehost::saveState(resave);
  } catch (const dronehost::HostFailure& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    fail("a state that rendered could not be saved, or its saved file not loaded");
  }
  if (fileBytes(save.output) != fileBytes(resave.output)) {
    fail("a saved state file, loaded and saved again, changed");
  }
  return 0;
}
