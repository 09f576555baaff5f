// SPDX-License-Identifier: ISC
#include "lv2/FactoryPresets.h"

#include <memory>

#include "PluginVersion.h"
#include "lv2/SoundFileStateValues.h"
#include "engine/Kelvaro.h"
#include "engine/Miravel.h"
#include "params/SaTuning.h"

namespace {

// The engine's parameters for a program, with its sound-file lines kept aside instead of
// attached (so no sample is decoded).
class PresetRecorder : public VstParameterHandler {
public:
  // Keeps references only, so the engine and the preset must both outlive the recorder.
  PresetRecorder(VstParameterHandler& to, FactoryPreset& into) : engine(to), preset(into) {}

  int32_t getNumParameters() const override { return engine.getNumParameters(); }
  void setParameter(int32_t index, float value) override { engine.setParameter(index, value); }
  float getParameter(int32_t index) const override { return engine.getParameter(index); }
  const char* getParameterKey(int32_t index) const override {
    return engine.getParameterKey(index);
  }
  int32_t getParameterIndex(std::string_view key) const override {
    return engine.getParameterIndex(key);
  }
  int32_t getStringFileCount() const override { return engine.getStringFileCount(); }
  void setStringFileName(int32_t slot, const std::string& name) override {
    // The name goes to the preset and never reaches the engine. A slot the program does not name
    // stays nullopt, which differs from one set to an empty name; an out-of-range slot is ignored.
    if (slot >= 0 && slot < kSoundFileSlots) preset.files[static_cast<size_t>(slot)] = name;
  }
  std::string getStringFileName(int32_t slot) const override {
    if (slot < 0 || slot >= kSoundFileSlots) return {};
    // Answers from the recorded names, as the engine was never told of them; an unnamed slot reads
    // as empty.
    return preset.files[static_cast<size_t>(slot)].value_or("");
  }
  const char* getStringFileKey(int32_t slot) const override {
    return engine.getStringFileKey(slot);
  }
  int32_t getStringFileIndex(std::string_view key) const override {
    return engine.getStringFileIndex(key);
  }

private:
  VstParameterHandler& engine;
  FactoryPreset& preset;
};

template <class Engine>
std::vector<FactoryPreset> presetsOf(int32_t referenceNote) {
  const Engine programs(kPluginVersion);
  std::vector<FactoryPreset> presets;
  for (int32_t n = 0; n < programs.getProgramCount(); ++n) {
    const VstProgram& program = *programs.getProgram(n);
    FactoryPreset preset;
    preset.name = program.getName();
    // A new engine for each program, so that a parameter the program leaves out has the engine's
    // initial value and not the one the previous program set.
    Engine fresh(kPluginVersion);
    PresetRecorder recorder(fresh, preset);
    // Parameters pass through the recorder into the fresh engine, file names into the preset.
    program.apply(recorder);
    // Values are read back from the engine, so they are what it holds after any adjustment of its
    // own. Array entries beyond this family's parameter count stay 0.
    for (int32_t i = 0; i < fresh.getNumParameters(); ++i) {
      preset.values[static_cast<size_t>(i)] = fresh.getParameter(i);
    }
    // A program that yields no Sa note of its own takes the family's reference note.
    preset.saNote = sa_tuning::programSaNote(program).value_or(referenceNote);
    presets.push_back(std::move(preset));
  }
  return presets;
}

}  // namespace

// Each family's list is built on the first call for it, which creates engines and allocates; later
// calls only return the reference, valid until the process ends.
const std::vector<FactoryPreset>& factoryPresets(DroneFamily family) {
  if (family == DroneFamily::Tampura) {
    static const std::vector<FactoryPreset> tampura =
        presetsOf<Kelvaro>(sa_tuning::kTampuraReferenceNote);
    return tampura;
  }
  static const std::vector<FactoryPreset> shruti =
      presetsOf<Miravel>(sa_tuning::kShrutiReferenceNote);
  return shruti;
}
