// SPDX-License-Identifier: ISC
#include "platform/audiounit/au/ClassInfo.h"

#include <bit>

#include "platform/audiounit/au/AudioUnitProperties.h"

namespace {

// Turns an element's parameters into a flat block of big-endian words and back. Encoding writes
// one header and then a pair per parameter; decoding walks header after header, checks each
// against the bytes left, and gives either all the wanted values or nothing.
void putWord(std::vector<uint8_t>& out, uint32_t word) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(word >> shift));
}

uint32_t wordAt(const uint8_t* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
         uint32_t{bytes[3]};
}

}  // namespace

cf::Data ClassInfo::EncodeGlobalParameters(const AUElement& element) {
  const std::vector<AudioUnitParameterID> ids = element.GetParameterList();
  std::vector<uint8_t> block;
  block.reserve(12 + 8 * ids.size());
  putWord(block, kAudioUnitScope_Global);
  putWord(block, 0);
  putWord(block, static_cast<uint32_t>(ids.size()));
  for (const AudioUnitParameterID id : ids) {
    putWord(block, id);
    // The float's bits are written unchanged, so 1.0 becomes 3F 80 00 00 and reads back exactly.
    putWord(block, std::bit_cast<uint32_t>(element.GetParameter(id)));
  }
  return cf::Data(std::move(block));
}

std::optional<ClassInfo::ParameterValues> ClassInfo::DecodeGlobalParameters(
    const cf::Data& block) {
  const uint8_t* bytes = block.bytes();
  size_t left = block.size();
  ParameterValues values;
  while (left > 0) {
    if (left < 12) return std::nullopt;
    const uint32_t scope = wordAt(bytes);
    const uint32_t element = wordAt(bytes + 4);
    const uint32_t count = wordAt(bytes + 8);
    bytes += 12;
    left -= 12;
    // Dividing the bytes left, instead of multiplying count by 8, cannot overflow: with 20 bytes
    // left at most 2 pairs pass, so the reads below stay inside the block.
    if (count > left / 8) return std::nullopt;
    const bool wanted = scope == kAudioUnitScope_Global && element == 0;
    for (uint32_t i = 0; i < count; ++i, bytes += 8, left -= 8) {
      if (wanted) values.emplace_back(wordAt(bytes), std::bit_cast<float>(wordAt(bytes + 4)));
    }
  }
  return values;
}
