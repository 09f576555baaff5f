// SPDX-License-Identifier: ISC
#include "lv2/MidiChoices.h"

#include <lv2/midi/midi.h>

// Turns one MIDI message into a note or program choice. Bank select yields no choice: it only
// stores bytes per channel, which a later program change on that channel reads.
MidiMessages::Choice MidiMessages::take(const uint8_t* message, uint32_t size,
                                        int32_t channelSetting) {
  if (message == nullptr || size == 0) return {};
  const uint8_t status = message[0] & 0xF0;
  const uint8_t channel = message[0] & 0x0F;
  if (status < 0x80 || status == 0xF0) return {};  // running status or a system message
  if (channelSetting >= 1 && channelSetting <= 16 && channel != channelSetting - 1) return {};
  // A note-on with velocity 0 is MIDI's note-off and must not move Sa.
  if (status == LV2_MIDI_MSG_NOTE_ON && size >= 3 && (message[2] & 0x7F) != 0) {
    return {Choice::Kind::Note, message[1] & 0x7F};
  }
  if (status == LV2_MIDI_MSG_CONTROLLER && size >= 3) {
    if (message[1] == LV2_MIDI_CTL_MSB_BANK) bankHigh[channel] = message[2] & 0x7F;
    if (message[1] == LV2_MIDI_CTL_LSB_BANK) bankLow[channel] = message[2] & 0x7F;
    return {};
  }
  if (status == LV2_MIDI_MSG_PGM_CHANGE && size >= 2) {
    // Bank bytes 1 and 2 give bank 130; with program 5 the value is 16645.
    const int32_t bank = bankHigh[channel] * 128 + bankLow[channel];
    return {Choice::Kind::Program, bank * 128 + (message[1] & 0x7F)};
  }
  return {};
}
