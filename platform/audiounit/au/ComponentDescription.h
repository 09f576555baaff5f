// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audiounit/au/AudioUnitTypes.h"

inline constexpr OSType kAudioUnitType_MusicDevice = fourCharCode("aumu");  // instrument
inline constexpr OSType kAudioUnitType_Effect = fourCharCode("aufx");
inline constexpr OSType kAudioUnitCarbonViewComponentType = fourCharCode("auvw");  // view

// What identifies a component: its type, subtype and manufacturer codes. Flags are 0 for ours.
struct ComponentDescription {
  OSType componentType = 0;
  OSType componentSubType = 0;
  OSType componentManufacturer = 0;
  uint32_t componentFlags = 0;
  uint32_t componentFlagsMask = 0;

  bool operator==(const ComponentDescription&) const = default;
};

// The four characters of a code, as a catalogue writes them.
inline std::string fourCharCodeText(OSType code) {
  std::string text(4, ' ');
  for (int i = 0; i < 4; ++i) text[i] = static_cast<char>((code >> (24 - 8 * i)) & 0xFF);
  return text;
}

// The code of four printable ASCII characters; nothing for any other text.
inline std::optional<OSType> fourCharCodeFromText(std::string_view text) {
  if (text.size() != 4) return std::nullopt;
  OSType code = 0;
  for (const char c : text) {
    if (c < 0x20 || c > 0x7E) return std::nullopt;
    code = (code << 8) | static_cast<unsigned char>(c);
  }
  return code;
}
