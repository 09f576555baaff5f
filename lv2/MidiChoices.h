// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// What MIDI chooses in an instrument: Sa by a note-on, a factory program by a program change
// within the bank that bank select (controllers 0 and 32) chose on the message's channel. The
// MIDI channel setting is 0 for every channel or 1-16 for one. Render thread.
class MidiMessages {
public:
  struct Choice {
    enum class Kind : uint8_t { None, Note, Program } kind = Kind::None;
    int32_t value = -1;  // the note number, or the program counted over all banks
  };

  Choice take(const uint8_t* message, uint32_t size, int32_t channelSetting);

private:
  uint8_t bankHigh[16] = {};
  uint8_t bankLow[16] = {};
};

// What MIDI chose, as the instance keeps it in its state: -1 for nothing chosen. `moved` holds
// the ports the user moved since the program was chosen (bit n: parameter n, then the Sa note
// and A4 ports), which rule over the program again when the state is restored.
struct MidiState {
  static constexpr int32_t kNone = -1;
  static constexpr int kSaNoteBit = 62;
  static constexpr int kA4Bit = 63;

  int32_t saNote = kNone;
  int32_t program = kNone;
  uint64_t moved = 0;

  static constexpr uint64_t bit(int n) { return uint64_t{1} << n; }
};
