// SPDX-License-Identifier: ISC
// A saved state restored into each of the four components through the class-info property, as a
// host restores a project: either arbitrary bytes read as an XML property list, or a dictionary
// built from the bytes (FuzzedClassInfo.h). A state the component takes must then render finite
// samples, and must save as a state that a fresh instance restores and saves unchanged.
//
// Input: one byte, whose low two bits choose the component and whose next bit the form (clear:
// XML text, set: built dictionary), then the text or the bytes the dictionary is built from.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzSampleFiles.h"
#include "fuzz/FuzzWorkDir.h"
#include "fuzz/FuzzedClassInfo.h"
#include "fuzz/InProcessUnit.h"
#include "platform/corefoundation/cf/XMLPropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool filesSaved = saveFuzzSampleFiles(FuzzWorkDir::get().path());
  if (!filesSaved) std::abort();
  if (size == 0) return 0;
  const int kind = data[0] & 3;
  const bool built = (data[0] & 4) != 0;

  InProcessUnit unit(kind);
  cf::Value state;
  if (built) {
    FuzzedDataProvider bytes(data + 1, size - 1);
    state = fuzzedClassInfo(bytes, unit.description());
  } else {
    auto read = cf::XMLPropertyList::read(
        std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    if (!read) return 0;
    state = std::move(*read);
  }
  if (unit.restore(state) != noErr) return 0;

  // Whole blocks, a short one (the voices prepare again) and whole ones after it.
  for (const uint32_t frames : {512u, 512u, 77u, 512u}) unit.renderChecked(frames);

  const cf::Value saved = unit.state();
  InProcessUnit again(kind);
  if (again.restore(saved) != noErr) {
    std::fprintf(stderr, "a component refused the state it saved\n");
    std::abort();
  }
  if (!(again.state() == saved)) {
    std::fprintf(stderr, "a saved state restored as a different state\n");
    std::abort();
  }
  return 0;
}
