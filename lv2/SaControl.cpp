// SPDX-License-Identifier: ISC
#include "lv2/SaControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "lv2/PortRanges.h"
#include "params/IntegerRule.h"

// Turns the sources of Sa into one tuning offset. The take methods store their input, then update
// recomputes the offset and reports whether it differs. A heard note in found_ overrides note and
// a4 until a port change, a note-on or a preset clears it; a new reference leaves it in place.
// withSaOffset adds the offset's part to a row's value.
bool SaControl::takePorts(float saNotePort, float a4Port) {
  // NaN compares unequal even to itself, so without the finite test it would count as a move on
  // each call.
  saNoteMoved = saNotePort != portNote && std::isfinite(saNotePort);
  a4Moved = a4Port != portA4 && std::isfinite(a4Port);
  if (saNoteMoved) portNote = saNotePort;
  if (a4Moved) portA4 = a4Port;
  if (saNoteMoved || a4Moved) found_.reset();
  return retakePorts(saNoteMoved, a4Moved);
}

bool SaControl::retakePorts(bool saNotePort, bool a4Port) {
  if (saNotePort) note = static_cast<int32_t>(std::lround(kSaNotePortRange.hold(portNote)));
  if (a4Port) a4 = kA4PortRange.hold(portA4);
  return (saNotePort || a4Port) && update();
}

bool SaControl::takeNote(int32_t midiNote) {
  note = sa_tuning::foldIntoSaRange(midiNote);
  found_.reset();
  return update();
}

bool SaControl::takePreset(int32_t saNote, float a4Hz) {
  note = saNote;
  a4 = a4Hz;
  found_.reset();
  return update();
}

bool SaControl::takeReference(int32_t referenceNote) {
  reference = referenceNote;
  return update();
}

bool SaControl::takeFound(double foundNote) {
  if (!std::isfinite(foundNote)) return false;
  found_ = foundNote;
  return update();
}

bool SaControl::update() {
  // A found note of 61.5 against reference 60 gives 1500 tenths of a cent.
  const sa_tuning::TuningParts now =
      found_ ? sa_tuning::partsOfTenths(std::llround((*found_ - reference) * 1000.0))
             : sa_tuning::tuningForSa(note, a4, reference);
  if (now == offset_) return false;
  offset_ = now;
  return true;
}

float withSaOffset(const ParameterTableRow& row, float value,
                   const sa_tuning::TuningParts& offset) {
  const int32_t part = sa_tuning::partOfRoute(offset, row.route);
  // Returning early keeps the fraction that integerRule could drop.
  if (part == 0) return value;
  // A host may hand a port any float; its whole part saturates at the 32-bit range already,
  // and so does the sum, in 64 bits.
  const int64_t sum = int64_t{integerRule(value)} + part;
  return static_cast<float>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max()));
}
