// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <optional>

#include "params/ParameterTableRow.h"
#include "params/SaTuning.h"

// The Sa of one instance: the Sa note and A4 ports, a MIDI note-on that moves Sa until the Sa
// note port changes again, and the note the instance's samples sound Sa at untuned. Together
// they give the offset the plug-in adds to the general tuning ports. Render thread.
class SaControl {
public:
  // The ports start at their defaults: Sa at the reference note, A4 at 440 Hz.
  SaControl(int32_t saNote, int32_t referenceNote)
      : portNote(static_cast<float>(saNote)), note(saNote), reference(referenceNote) {}

  // Each `take` answers whether the offset changed.
  // The ports' values, held to their ranges; only a change of a port counts.
  bool takePorts(float saNotePort, float a4Port);
  // Which ports the last takePorts found changed.
  bool saNotePortMoved() const { return saNoteMoved; }
  bool a4PortMoved() const { return a4Moved; }
  // The named ports' last values again, over what a note or a preset set.
  bool retakePorts(bool saNotePort, bool a4Port);
  // A MIDI note-on: Sa moves to the note, folded by octaves into the Sa range.
  bool takeNote(int32_t midiNote);
  // A preset or program change: Sa and A4 as the preset says.
  bool takePreset(int32_t saNote, float a4Hz);
  // The note Sa sounds at in the samples the strings now have.
  bool takeReference(int32_t referenceNote);
  // The Sa Find Sa heard (a fractional MIDI note, at its own pitch whatever the A4), until a
  // port, a note-on or a preset moves Sa again.
  bool takeFound(double foundNote);
  std::optional<double> found() const { return found_; }

  const sa_tuning::TuningParts& offset() const { return offset_; }
  int32_t saNote() const { return note; }

private:
  bool update();

  float portNote;  // the ports' values last seen
  bool saNoteMoved = false;
  bool a4Moved = false;
  float portA4 = sa_tuning::kStandardA4;
  int32_t note;
  float a4 = sa_tuning::kStandardA4;
  int32_t reference;
  std::optional<double> found_;
  sa_tuning::TuningParts offset_;
};

// A general tuning row's value with the offset's part added, saturating at the 32-bit range;
// any other row's value as it is. Render thread.
float withSaOffset(const ParameterTableRow& row, float value,
                   const sa_tuning::TuningParts& offset);
