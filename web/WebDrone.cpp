// SPDX-License-Identifier: ISC
#include "web/WebDrone.h"

#include <algorithm>
#include <type_traits>

#include "engine/Kelvaro.h"
#include "engine/Miravel.h"
#include "engine/RenderPath.h"
#include "params/SaTuning.h"
#include "params/VstProgram.h"
#include "samples/FolderResourceLocator.h"

namespace {

// The version the plug-ins give their engines ("1.3.0").
constexpr int32_t kEngineVersion = 66304;

// Where the worklet writes the built-in samples it was handed (the browser's memory file
// system): "::name" is found as /samples/name.spcmi.
constexpr const char* kSampleFolder = "/samples";

// Adapts one engine type to the WebDrone interface. Control calls go almost straight to the
// engine, while audio passes from the engine through the render path into a block of fixed size,
// which render() cuts into the lengths the caller asks for. Until prepare() has run there is no
// block, and render() gives silence.
template <class Engine>
class EngineDrone final : public WebDrone {
public:
  EngineDrone() : locator({kSampleFolder}) { engine.setResourceLocator(&locator); }

  void prepare(double sampleRate) override {
    // As the plug-ins do at initialisation: the block size first, then the rate.
    path.initialize(engine, kBlockFrames);
    engine.changeSampleRate(sampleRate);
    // Left fills the first half and right the second. Allocating here keeps render() free of
    // allocation.
    block.reset(new float[2 * kBlockFrames]());
    // Marks the block as used up, so the next render() starts with a newly rendered one and no
    // frames from before the restart are heard.
    next = kBlockFrames;
  }

  int32_t programCount() const override { return engine.getProgramCount(); }
  const char* programName(int32_t number) const override {
    const VstProgram* p = engine.getProgram(number);
    return p != nullptr ? p->getName() : "";
  }
  std::string programText(int32_t number) const override {
    const VstProgram* p = engine.getProgram(number);
    if (p == nullptr) return {};
    std::string text(p->getText(), static_cast<size_t>(p->getSize()));
    // Zero bytes separate the lines in the stored program. Callers get this text as a C string,
    // which would otherwise end after the first line.
    for (char& c : text) {
      if (c == '\0') c = '\n';
    }
    return text;
  }
  void applyProgram(int32_t number) override { engine.applyProgram(number); }

  int32_t parameterCount() const override { return engine.getNumParameters(); }
  const char* parameterKey(int32_t index) const override {
    return engine.getParameterKey(index);
  }
  float parameter(int32_t index) const override { return engine.getParameter(index); }
  void setParameter(int32_t index, float value) override { engine.setParameter(index, value); }

  int32_t fileSlotCount() const override { return engine.getStringFileCount(); }
  const char* fileSlotKey(int32_t slot) const override { return engine.getStringFileKey(slot); }
  std::string fileName(int32_t slot) const override { return engine.getStringFileName(slot); }

  SoundFileResult requestFile(int32_t slot, const std::string& name) override {
    if (slot >= 0) return engine.requestFile(slot, name);
    SoundFileResult result;
    // Stops at the first refusal and returns its result. If voice 2 refuses, voices 0 and 1 have
    // already had their request and are not put back.
    for (int32_t voice = 0; voice < Engine::kVoiceCount; ++voice) {
      result = engine.requestFile(voice, name);
      if (!result.ok()) break;
    }
    return result;
  }

  void saOffset(int32_t program, int32_t saNote, float a4Hz, int32_t parts[3]) const override {
    const bool tampura = std::is_same_v<Engine, Kelvaro>;
    int32_t reference =
        tampura ? sa_tuning::kTampuraReferenceNote : sa_tuning::kShrutiReferenceNote;
    // The engine's default note stands when the number is outside the list or the program gives no
    // Sa note.
    if (const VstProgram* chosen = engine.getProgram(program)) {
      reference = sa_tuning::programSaNote(*chosen).value_or(reference);
    }
    const sa_tuning::TuningParts offset = sa_tuning::tuningForSa(saNote, a4Hz, reference);
    parts[0] = offset.semitones;
    parts[1] = offset.cents;
    parts[2] = offset.tenths;
  }

  void render(uint32_t frames) override {
    // The output buffers hold kMaxQuantum frames; a larger request is cut, not continued.
    frames = std::min(frames, kMaxQuantum);
    if (!block) {
      std::fill(outLeft.get(), outLeft.get() + frames, 0.0f);
      std::fill(outRight.get(), outRight.get() + frames, 0.0f);
      return;
    }
    float* blockLeft = block.get();
    float* blockRight = block.get() + kBlockFrames;
    uint32_t done = 0;
    // Leftover frames carry over between calls. With 300 frames a call, the first leaves 212 of
    // 512; the second takes those, renders a new block and takes 88 from it.
    while (done < frames) {
      if (next == kBlockFrames) {
        path.renderInstrument(engine, blockLeft, blockRight, kBlockFrames);
        next = 0;
      }
      const uint32_t n = std::min(frames - done, kBlockFrames - next);
      std::copy(blockLeft + next, blockLeft + next + n, outLeft.get() + done);
      std::copy(blockRight + next, blockRight + next + n, outRight.get() + done);
      next += n;
      done += n;
    }
  }

private:
  // Must stay declared before the engine, which is given its address: members are destroyed in
  // reverse order, so the locator outlives the engine.
  FolderResourceLocator locator;
  Engine engine{kEngineVersion};
  RenderPath path;
  std::unique_ptr<float[]> block;  // one engine block, left then right
  uint32_t next = kBlockFrames;    // the first frame of the block not handed out yet
};

}  // namespace

std::unique_ptr<WebDrone> WebDrone::create(int32_t family) {
  if (family == 0) return std::make_unique<EngineDrone<Kelvaro>>();
  if (family == 1) return std::make_unique<EngineDrone<Miravel>>();
  return nullptr;
}
