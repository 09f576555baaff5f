// SPDX-License-Identifier: ISC
#include "engine/KernelTable.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "engine/InstructionSetKernels.h"

namespace {

bool processorRuns(InstructionSet set) {
#if defined(__x86_64__) && defined(__GNUC__)
  switch (set) {
    case InstructionSet::Portable: return true;
    case InstructionSet::Avx2:
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case InstructionSet::Avx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
             __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  }
  return false;
#else
  return set == InstructionSet::Portable;
#endif
}

const KernelTable* builtTable(InstructionSet set) {
  switch (set) {
    case InstructionSet::Portable: return &portableKernels;
    case InstructionSet::Avx2: return avx2Kernels();
    case InstructionSet::Avx512: return avx512Kernels();
  }
  return nullptr;
}

// The widest set, each quality from the set that renders it fastest: the linear kernel's few
// taps gain nothing from AVX-512's wider lanes and lose to its slower start, so "Medium" plays
// with the AVX2 kernels wherever both run (the bits are the same).
const KernelTable& widest() {
  const KernelTable* avx512 = kernelTable(InstructionSet::Avx512);
  const KernelTable* avx2 = kernelTable(InstructionSet::Avx2);
  if (avx512 != nullptr && avx2 != nullptr) {
    static const KernelTable fastest = [&] {
      KernelTable t = *avx512;
      const auto medium = static_cast<size_t>(InterpolationQuality::Medium);
      for (int stereo = 0; stereo < 2; ++stereo)
        t.kernels[medium][stereo] = avx2->kernels[medium][stereo];
      return t;
    }();
    return fastest;
  }
  if (avx512 != nullptr) return *avx512;
  if (avx2 != nullptr) return *avx2;
  return portableKernels;
}

// The widest set, or the narrower one that DRONES_KERNELS names ("portable", "avx2", "avx512"),
// so that whole test suites and benchmarks can run on each set this processor has. A name that
// is unknown or not available here is ignored.
const KernelTable& chosenAtLoad() {
  if (const char* name = std::getenv("DRONES_KERNELS")) {
    const struct {
      const char* name;
      InstructionSet set;
    } names[] = {{"portable", InstructionSet::Portable},
                 {"avx2", InstructionSet::Avx2},
                 {"avx512", InstructionSet::Avx512}};
    for (const auto& n : names)
      if (std::strcmp(name, n.name) == 0)
        if (const KernelTable* t = kernelTable(n.set)) return *t;
  }
  return widest();
}

std::atomic<const KernelTable*> gActive{&portableKernels};
const KernelTable* gDetected = &portableKernels;

// Chosen while the library loads, before any render thread runs.
[[maybe_unused]] const bool gChosen = [] {
  gDetected = &widest();
  gActive.store(&chosenAtLoad(), std::memory_order_relaxed);
  return true;
}();

}  // namespace

const KernelTable* kernelTable(InstructionSet set) {
  return processorRuns(set) ? builtTable(set) : nullptr;
}

const KernelTable& activeKernels() { return *gActive.load(std::memory_order_relaxed); }

bool useKernels(InstructionSet set) {
  const KernelTable* t = kernelTable(set);
  if (t == nullptr) return false;
  gActive.store(t, std::memory_order_relaxed);
  return true;
}

void useChosenKernels() { gActive.store(&chosenAtLoad(), std::memory_order_relaxed); }

InstructionSet detectedInstructionSet() { return gDetected->set; }
