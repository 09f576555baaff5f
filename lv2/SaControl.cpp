#include "lv2/SaControl.h"

#include <cmath>

bool SaControl::takePorts(float saNotePort, float a4Port) {
  bool changed = false;
  if (saNotePort != portNote && std::isfinite(saNotePort)) {
    portNote = saNotePort;
    const float inRange = std::fmin(std::fmax(saNotePort, -1000.0f), 1000.0f);
    note = sa_tuning::foldIntoSaRange(static_cast<int32_t>(std::lround(inRange)));
    changed = true;
  }
  if (a4Port != portA4 && std::isfinite(a4Port)) {
    portA4 = a4Port;
    a4 = a4Port;
    changed = true;
  }
  return changed && update();
}

bool SaControl::takeNote(int32_t midiNote) {
  note = sa_tuning::foldIntoSaRange(midiNote);
  return update();
}

bool SaControl::takePreset(int32_t saNote, float a4Hz) {
  note = saNote;
  a4 = a4Hz;
  return update();
}

bool SaControl::takeReference(int32_t referenceNote) {
  reference = referenceNote;
  return update();
}

bool SaControl::update() {
  const sa_tuning::TuningParts now = sa_tuning::tuningForSa(note, a4, reference);
  if (now == offset_) return false;
  offset_ = now;
  return true;
}
