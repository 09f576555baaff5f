// SPDX-License-Identifier: ISC
// An arbitrary LV2 state restored into each of the four LV2 plug-ins, as a host restores a
// project or a preset: properties of any key, type, flags and value (texts with and without
// their terminator, with a NUL inside, about the longest name taken, names of the sample files,
// of missing files and of a directory), with and without the host's worker, state:mapPath and
// log (Lv2StateInput.h). The plug-in must then render finite samples, tell its user interface
// the names its slots hold, and save a state that a fresh instance restores and saves unchanged.
#include <lv2/atom/util.h>
#include <lv2/patch/patch.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lv2/DronePlugin.h"
#include "lv2/DronePluginKinds.h"
#include "lv2/DronesUris.h"
#include "fuzz/FuzzSampleFiles.h"
#include "fuzz/FuzzWorkDir.h"
#include "engine/Kelvaro.h"
#include "fuzz/Lv2FuzzHost.h"
#include "fuzz/Lv2StateInput.h"
#include "engine/Miravel.h"

namespace {

constexpr double kSampleRate = 48000.0;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// One property as the host's state holds it: the value in an allocation of exactly its size,
// so that a read past its end is caught.
struct HeldProperty {
  LV2_URID key, type;
  uint32_t flags;
  size_t size;
  std::unique_ptr<uint8_t[]> value;

  HeldProperty(LV2_URID k, LV2_URID t, uint32_t f, const void* data, size_t n)
      : key(k), type(t), flags(f), size(n), value(new uint8_t[n]) {
    if (n > 0) std::memcpy(value.get(), data, n);
  }
  bool operator==(const HeldProperty& o) const {
    return key == o.key && type == o.type && size == o.size &&
           std::memcmp(value.get(), o.value.get(), size) == 0;
  }
};

using HeldState = std::vector<HeldProperty>;

// The host's retrieve: the first property of the key, as a host's map keeps one per key.
const void* retrieve(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type,
                     uint32_t* flags) {
  for (const HeldProperty& p : *static_cast<const HeldState*>(handle)) {
    if (p.key != key) continue;
    *size = p.size;
    *type = p.type;
    *flags = p.flags;
    return p.value.get();
  }
  return nullptr;
}

LV2_State_Status store(LV2_State_Handle handle, uint32_t key, const void* value, size_t size,
                       uint32_t type, uint32_t flags) {
  static_cast<HeldState*>(handle)->emplace_back(key, type, flags, value, size);
  return LV2_STATE_SUCCESS;
}

// For the report of a state that did not survive its round trip.
void print(const char* what, const HeldState& state) {
  std::fprintf(stderr, "%s:\n", what);
  for (const HeldProperty& p : state) {
    std::fprintf(stderr, "  key %u type %u size %zu \"%.*s\"\n", p.key, p.type, p.size,
                 static_cast<int>(p.size), reinterpret_cast<const char*>(p.value.get()));
  }
}

HeldState heldState(const Lv2StateInput& input, Lv2FuzzHost& host, const DronePluginKind& kind,
                    const std::string& workDir) {
  using Input = Lv2StateInput;
  const char* slotPrefix = kind.family == DroneFamily::Tampura ? "STRING_FILE_" : "MV_STRING_FILE_";
  HeldState state;
  for (const Input::Property& p : input.properties) {
    LV2_URID key = p.keyValue;
    if (p.key == Input::Key::Slot) {
      const std::string slotKey = slotPrefix + std::to_string(p.keyValue + 1);
      key = host.map(drones_uris::soundFileParameter(slotKey).c_str());
    } else if (p.key == Input::Key::OtherUri) {
      key = host.map(kLv2OtherKeyUris[p.keyValue]);
    }
    LV2_URID type = p.typeValue;
    if (p.type == Input::Type::Path) type = host.map(LV2_ATOM__Path);
    if (p.type == Input::Type::String) type = host.map(LV2_ATOM__String);
    if (p.type == Input::Type::OtherUri) type = host.map(kLv2OtherTypeUris[p.typeValue]);
    const std::vector<uint8_t> value = lv2StateValue(p, workDir);
    state.emplace_back(key, type, p.flags, value.data(), value.size());
  }
  return state;
}

// Every parameter as factory program 0 of the family sets it: the slots sound.
template <class Engine>
const std::vector<float>& soundingParameters() {
  static const std::vector<float> values = [] {
    Engine engine(DronePlugin<Engine>::kVersion);
    engine.applyProgram(0);
    std::vector<float> v;
    for (int32_t i = 0; i < engine.getNumParameters(); ++i) v.push_back(engine.getParameter(i));
    return v;
  }();
  return values;
}

// One instance of the plug-in with its ports, driven as a host drives it.
template <class Engine>
class Lv2FuzzInstance {
public:
  Lv2FuzzInstance(const DronePluginKind& kind, Lv2FuzzHost& h)
      : host(h), layout(DronePortLayout::of(kind)) {
    const std::optional<HostFeatures> features = HostFeatures::from(host.features());
    if (!features) fail("the plug-in refused the host's features");
    plugin = std::make_unique<DronePlugin<Engine>>(kind, kSampleRate, *features);
    host.setWorker([this](LV2_Worker_Respond_Function respond, LV2_Worker_Respond_Handle handle,
                          uint32_t size, const void* data) {
      return plugin->work(respond, handle, size, data);
    });
    parameters = soundingParameters<Engine>();
    for (uint32_t i = 0; i < layout.parameterCount; ++i) plugin->connectPort(i, &parameters[i]);
    control.atom = {sizeof(LV2_Atom_Sequence_Body), host.map(LV2_ATOM__Sequence)};
    control.body = {0, 0};
    plugin->connectPort(layout.control(), &control);
    plugin->connectPort(layout.notify(), notifyBuffer);
    plugin->activate();
  }

  // The host's restore, as the plug-in's entry makes it (a throw is the call's error), and the
  // worker's answers; false when the plug-in refused the state.
  bool restore(const HeldState& state) {
    LV2_State_Status status;
    try {
      status = plugin->restore(retrieve, const_cast<HeldState*>(&state), host.features());
    } catch (...) {
      status = LV2_STATE_ERR_UNKNOWN;
    }
    deliverResponses();
    return status == LV2_STATE_SUCCESS;
  }

  HeldState save() {
    HeldState state;
    LV2_State_Status status;
    try {
      status = plugin->save(store, &state, host.features());
    } catch (...) {
      status = LV2_STATE_ERR_UNKNOWN;
    }
    if (status != LV2_STATE_SUCCESS) fail("the plug-in could not save its state");
    return state;
  }

  // Runs `frames` frames into buffers of exactly that length; aborts on a sample that is not a
  // finite number and on a notification that names another file than the slot holds.
  void run(uint32_t frames) {
    std::vector<std::unique_ptr<float[]>> audio;
    for (uint32_t port = layout.outLeft(); port < layout.portCount(); ++port) {
      audio.emplace_back(new float[frames]);
      for (uint32_t i = 0; i < frames; ++i) {
        audio.back()[i] = 0.25f * std::sin(0.01f * static_cast<float>(i));
      }
      plugin->connectPort(port, audio.back().get());
    }
    auto* notify = reinterpret_cast<LV2_Atom*>(notifyBuffer);
    notify->size = sizeof notifyBuffer - sizeof(LV2_Atom);
    notify->type = host.map(LV2_ATOM__Chunk);
    plugin->run(frames);
    deliverResponses();
    for (size_t channel = 0; channel < 2; ++channel) {
      for (uint32_t i = 0; i < frames; ++i) {
        if (!std::isfinite(audio[channel][i])) fail("the plug-in rendered a non-finite sample");
      }
    }
    checkNotifications();
  }

private:
  void deliverResponses() {
    host.deliverResponses(
        [this](uint32_t size, const void* data) { return plugin->workResponse(size, data); });
  }

  void checkNotifications() {
    const auto* sequence = reinterpret_cast<const LV2_Atom_Sequence*>(notifyBuffer);
    if (sequence->atom.size > sizeof notifyBuffer - sizeof(LV2_Atom)) {
      fail("the notifications overran their buffer");
    }
    const LV2_URID patchSet = host.map(LV2_PATCH__Set);
    const LV2_URID property = host.map(LV2_PATCH__property);
    const LV2_URID value = host.map(LV2_PATCH__value);
    LV2_ATOM_SEQUENCE_FOREACH(sequence, event) {
      const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&event->body);
      if (object->body.otype != patchSet) continue;
      const LV2_Atom* key = nullptr;
      const LV2_Atom* name = nullptr;
      lv2_atom_object_get(object, property, &key, value, &name, 0);
      if (key == nullptr || name == nullptr) fail("a notification without its slot or name");
      const LV2_URID slotKey = reinterpret_cast<const LV2_Atom_URID*>(key)->body;
      for (int32_t slot = 0; slot < kSoundFileSlots; ++slot) {
        if (slotKey != slotUrid(slot)) continue;
        const auto* text = static_cast<const char*>(LV2_ATOM_BODY_CONST(name));
        if (name->size == 0 || text[name->size - 1] != '\0' ||
            plugin->engine.getStringFileName(slot) != text) {
          fail("the user interface was told another name than the slot holds");
        }
      }
    }
  }

  LV2_URID slotUrid(int32_t slot) {
    return host.map(drones_uris::soundFileParameter(plugin->engine.getStringFileKey(slot)).c_str());
  }

  Lv2FuzzHost& host;
  DronePortLayout layout;
  std::unique_ptr<DronePlugin<Engine>> plugin;
  std::vector<float> parameters;
  LV2_Atom_Sequence control;
  alignas(8) uint8_t notifyBuffer[8192];
};

template <class Engine>
void fuzzOne(const DronePluginKind& kind, const Lv2StateInput& input, const std::string& workDir) {
  Lv2FuzzHost host(input.setup, workDir);
  const HeldState state = heldState(input, host, kind, workDir);
  HeldState saved;
  {
    Lv2FuzzInstance<Engine> first(kind, host);
    if (!first.restore(state)) return;
    // Whole engine blocks, a short one and whole ones after it.
    for (const uint32_t frames : {512u, 512u, 77u, 512u}) first.run(frames);
    saved = first.save();
  }
  Lv2FuzzInstance<Engine> again(kind, host);
  if (!again.restore(saved)) fail("a plug-in refused the state it saved");
  again.run(64);
  const HeldState savedAgain = again.save();
  if (!(savedAgain == saved)) {
    print("saved", saved);
    print("saved again", savedAgain);
    fail("a saved state restored as a different state");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string workDir = [] {
    const std::string dir = FuzzWorkDir::get().path();
    std::error_code error;
    std::filesystem::create_directory(dir + "/" + kLv2FuzzDirectoryName, error);
    if (error || !saveFuzzSampleFiles(dir)) fail("cannot prepare the working directory");
    return dir;
  }();
  if (size == 0) return 0;
  const Lv2StateInput input = Lv2StateInput::read(data, size);
  const DronePluginKind& kind = dronePluginKinds()[input.setup & Lv2StateInput::kKindMask];
  if (kind.family == DroneFamily::Tampura) {
    fuzzOne<Kelvaro>(kind, input, workDir);
  } else {
    fuzzOne<Miravel>(kind, input, workDir);
  }
  return 0;
}
