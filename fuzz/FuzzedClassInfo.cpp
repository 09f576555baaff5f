// SPDX-License-Identifier: ISC
#include "fuzz/FuzzedClassInfo.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fuzz/FuzzSampleFiles.h"
#include "platform/audiounit/au/AudioUnitProperties.h"
#include "platform/audiounit/au/ClassInfo.h"

namespace {

// Turns fuzz bytes into a state value to restore into a component. fuzzedClassInfo assembles the
// entries, using code for the identity numbers, parameterBlock for the binary parameters,
// soundFileText for the key lines and anyValue wherever an arbitrary kind is wanted. They all draw
// from one FuzzedDataProvider, so the order of the draws decides what an input means, and moving
// one changes how existing inputs are read. anyValue and anyDictionary call each other, and their
// nesting argument bounds that recursion.
constexpr int kMaxNesting = 4;

// Bytes that are not valid UTF-8 give a default string instead of failing, so several bad keys can
// end up as the same key.
cf::String text(const std::string& s) {
  return cf::String::fromUTF8(s).value_or(cf::String());
}

cf::Value integer(int64_t value) { return cf::Value(cf::Number::integer(value)); }

float fuzzedFloat(FuzzedDataProvider& bytes) {
  static constexpr float kSpecial[] = {0.0f,
                                       -0.0f,
                                       1.0f,
                                       0.5f,
                                       -1.0f,
                                       100.0f,
                                       1e30f,
                                       -1e30f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
  if (bytes.ConsumeBool()) return bytes.PickValueInArray(kSpecial);
  // Any 32-bit pattern is taken as it is: 0x3F800000 gives 1.0, and other patterns give NaNs or
  // denormals that the table lacks.
  return std::bit_cast<float>(bytes.ConsumeIntegral<uint32_t>());
}

void putWord(std::vector<uint8_t>& out, uint32_t word) {
  // Highest byte first whatever the machine's order: 0x01020304 appends 01 02 03 04. The shift
  // must be signed, since the loop ends when it drops to -8.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(word >> shift));
}

// Groups of scope, element, count and pairs; the count sometimes says more or fewer pairs than
// follow, and a few stray bytes may end the block.
cf::Data parameterBlock(FuzzedDataProvider& bytes) {
  std::vector<uint8_t> block;
  const int groups = bytes.ConsumeIntegralInRange(0, 3);
  for (int g = 0; g < groups; ++g) {
    const bool global = bytes.ConsumeProbability<float>() < 0.8f;
    putWord(block, global ? kAudioUnitScope_Global : bytes.ConsumeIntegral<uint32_t>());
    putWord(block, bytes.ConsumeBool() ? 0 : bytes.ConsumeIntegralInRange<uint32_t>(0, 3));
    const uint32_t pairs = bytes.ConsumeIntegralInRange<uint32_t>(0, 48);
    const bool countRight = bytes.ConsumeProbability<float>() < 0.9f;
    // Only the written count is altered, while `pairs` still drives the loop below. A group takes
    // 12 + 8 x pairs bytes, so 48 pairs make 396 whatever its count claims.
    putWord(block, countRight ? pairs : bytes.ConsumeIntegral<uint32_t>());
    for (uint32_t p = 0; p < pairs; ++p) {
      putWord(block, bytes.ConsumeBool() ? bytes.ConsumeIntegralInRange<uint32_t>(0, 45)
                                         : bytes.ConsumeIntegral<uint32_t>());
      putWord(block, std::bit_cast<uint32_t>(fuzzedFloat(bytes)));
    }
  }
  if (bytes.ConsumeProbability<float>() < 0.1f) {
    // At most 11 bytes, one short of the 12-byte group header, so the tail is never a complete
    // header.
    for (int extra = bytes.ConsumeIntegralInRange(1, 11); extra > 0; --extra) {
      block.push_back(bytes.ConsumeIntegral<uint8_t>());
    }
  }
  return cf::Data(std::move(block));
}

// Lines of "key=value" and NUL, mostly sound-file keys naming the fuzz sample files.
cf::Data soundFileText(FuzzedDataProvider& bytes) {
  static constexpr const char* kKeys[] = {"STRING_COUNT",     "STRING_FILE_1",    "STRING_FILE_3",
                                          "STRING_FILE_5",    "MV_STRING_FILE_1", "MV_STRING_FILE_2",
                                          "MV_STRING_FILE_5", "FLOAT_COUNT",      "STRING_FILE_6"};
  if (bytes.ConsumeProbability<float>() < 0.2f) {
    const std::string raw = bytes.ConsumeRandomLengthString(512);
    return cf::Data(raw.data(), raw.size());
  }
  const std::vector<FuzzSampleFile>& files = fuzzSampleFiles();
  std::string lines;
  for (int n = bytes.ConsumeIntegralInRange(0, 8); n > 0; --n) {
    lines += bytes.PickValueInArray(kKeys);
    lines += '=';
    // Cases 2 and 3 share the default, so about half the lines name a sample file. The list must
    // not be empty, or size() - 1 would wrap.
    switch (bytes.ConsumeIntegralInRange(0, 3)) {
      case 0: lines += std::to_string(bytes.ConsumeIntegralInRange(-2, 7)); break;
      case 1: lines += bytes.ConsumeRandomLengthString(40); break;
      default:
        lines += files[bytes.ConsumeIntegralInRange<size_t>(0, files.size() - 1)].sampleName;
    }
    // Without its NUL a line runs into the next one, as in "STRING_COUNT=3STRING_FILE_1=...".
    if (bytes.ConsumeProbability<float>() < 0.95f) lines += '\0';
  }
  // The size is passed along because the text contains NULs and would be cut at the first one if
  // read as a C string.
  return cf::Data(lines.data(), lines.size());
}

cf::Value anyValue(FuzzedDataProvider& bytes, int nesting);

cf::Value anyDictionary(FuzzedDataProvider& bytes, int nesting) {
  std::vector<cf::Dictionary::Entry> entries;
  for (int n = bytes.ConsumeIntegralInRange(0, 4); n > 0; --n) {
    entries.emplace_back(text(bytes.ConsumeRandomLengthString(12)), anyValue(bytes, nesting + 1));
  }
  return cf::Value(cf::Dictionary(std::move(entries)));
}

cf::Value anyValue(FuzzedDataProvider& bytes, int nesting) {
  // Below the limit kinds 0 to 6 are drawn; at it only 0 to 4, which leaves out arrays and
  // dictionaries. Starting from 0, containers can occur at levels 0 to 3 and level 4 holds plain
  // values, at most 4 x 4 x 4 x 4 = 256 of them.
  const int kinds = nesting < kMaxNesting ? 7 : 5;
  switch (bytes.ConsumeIntegralInRange(0, kinds - 1)) {
    case 0: return cf::Value(text(bytes.ConsumeRandomLengthString(64)));
    case 1: return integer(bytes.ConsumeIntegral<int64_t>());
    case 2: return cf::Value(cf::Number::real(static_cast<double>(fuzzedFloat(bytes))));
    case 3: return cf::Value::fromBool(bytes.ConsumeBool());
    case 4: {
      const std::vector<uint8_t> raw = bytes.ConsumeBytes<uint8_t>(
          bytes.ConsumeIntegralInRange<size_t>(0, 256));
      return cf::Value(cf::Data(raw));
    }
    case 5: {
      std::vector<cf::Value> values;
      for (int n = bytes.ConsumeIntegralInRange(0, 4); n > 0; --n) {
        values.push_back(anyValue(bytes, nesting + 1));
      }
      return cf::Value(cf::Array(std::move(values)));
    }
    default: return anyDictionary(bytes, nesting);
  }
}

// An identity code: mostly the right one, else a near miss, a real, or any value.
cf::Value code(FuzzedDataProvider& bytes, int64_t right) {
  // One draw is tested against rising limits, so the last three branches get about 5% each. The
  // near miss may add 0 and so still be right.
  const float p = bytes.ConsumeProbability<float>();
  if (p < 0.85f) return integer(right);
  if (p < 0.9f) return integer(right + bytes.ConsumeIntegralInRange(-1, 1));
  if (p < 0.95f) return cf::Value(cf::Number::real(static_cast<double>(right)));
  return anyValue(bytes, 1);
}

}  // namespace

cf::Value fuzzedClassInfo(FuzzedDataProvider& bytes, const ComponentDescription& target) {
  // Once the bytes run out each draw gives its lowest value, so empty input takes this branch and
  // gets anyValue's case 0, a string.
  if (bytes.ConsumeProbability<float>() < 0.03f) return anyValue(bytes, 0);  // not a dictionary
  std::vector<cf::Dictionary::Entry> entries;
  const auto add = [&entries](const char* key, cf::Value value) {
    entries.emplace_back(text(key), std::move(value));
  };
  // Each key present with a high chance, so that most states get past the identity check.
  const auto present = [&bytes] { return bytes.ConsumeProbability<float>() < 0.95f; };
  // With evenly spread bytes a code is present and drawn right with chance 0.95 x 0.85, so all
  // four are in about 43% of the dictionaries. Arbitrary values start at nesting 1, because this
  // dictionary is already level 0.
  if (present()) add(ClassInfo::kTypeKey, code(bytes, target.componentType));
  if (present()) add(ClassInfo::kSubtypeKey, code(bytes, target.componentSubType));
  if (present()) add(ClassInfo::kManufacturerKey, code(bytes, target.componentManufacturer));
  if (present()) add(ClassInfo::kVersionKey, code(bytes, ClassInfo::kFormatVersion));
  if (present()) {
    add(ClassInfo::kNameKey, bytes.ConsumeBool() ? cf::Value(text(bytes.ConsumeRandomLengthString(80)))
                                                 : anyValue(bytes, 1));
  }
  if (present()) {
    add(ClassInfo::kDataKey,
        bytes.ConsumeProbability<float>() < 0.9f ? cf::Value(parameterBlock(bytes)) : anyValue(bytes, 1));
  }
  if (present()) {
    add("vstdata", bytes.ConsumeProbability<float>() < 0.9f ? cf::Value(soundFileText(bytes))
                                                            : anyValue(bytes, 1));
  }
  for (int n = bytes.ConsumeIntegralInRange(0, 2); n > 0; --n) {
    entries.emplace_back(text(bytes.ConsumeRandomLengthString(16)), anyValue(bytes, 1));
  }
  // Keys in any order: a later duplicate replaces an earlier one.
  if (bytes.ConsumeBool() && entries.size() > 1) {
    std::swap(entries.front(), entries[bytes.ConsumeIntegralInRange<size_t>(0, entries.size() - 1)]);
  }
  return cf::Value(cf::Dictionary(std::move(entries)));
}
