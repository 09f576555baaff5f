// SPDX-License-Identifier: ISC
#include "platform/audiounit/au/AudioUnitParameterInfo.h"

#include <cstring>

void AudioUnitParameterInfo::SetName(const cf::String& text) {
  cfNameString = text;
  flags |= kAudioUnitParameterFlag_HasCFNameString;
  size_t length = text.length();
  if (length >= kNameBytes) {
    length = kNameBytes - 1;
    // Back up over continuation bytes so that no character is cut in two.
    while (length > 0 && (static_cast<unsigned char>(text.str()[length]) & 0xC0) == 0x80) --length;
  }
  std::memcpy(name, text.c_str(), length);
  name[length] = '\0';
}
