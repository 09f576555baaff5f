// SPDX-License-Identifier: ISC
#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/LV2UridMap.h"

// A small LV2 host over lilv for the tests: the bundle loaded into a world of its own, URID
// map and unmap, block-length options and a worker that runs each job at once on the calling
// thread and delivers its answers after the next run, as a host's worker thread would.
namespace lv2test {

// The bundle as the build lays it out, loaded once per process.
class World {
public:
  static World& get() {
    static World world;
    return world;
  }
  LilvWorld* world = nullptr;
  const LilvPlugin* plugin(const std::string& uri) const {
    LilvNode* node = lilv_new_uri(world, uri.c_str());
    const LilvPlugin* p = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), node);
    lilv_node_free(node);
    return p;
  }
  LV2UridMap urids;

private:
  World() {
    world = lilv_world_new();
    const std::string uri = std::string("file://") + DRONES_LV2_BUNDLE + "/";
    LilvNode* bundle = lilv_new_uri(world, uri.c_str());
    lilv_world_load_bundle(world, bundle);
    lilv_node_free(bundle);
  }
};

// One instantiated plug-in with its port buffers.
class Instance {
public:
  static constexpr uint32_t kMaxBlock = 4096;
  static constexpr uint32_t kAtomCapacity = 16384;

  // useWorker false: the host offers no worker.
  explicit Instance(const std::string& pluginUri, double rate = 48000.0, bool useWorker = true,
                    uint32_t nominalBlock = 256);
  ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  bool ok() const { return instance != nullptr; }
  LilvInstance* get() const { return instance; }
  const LilvPlugin* plugin() const { return plugin_; }
  LV2_URID map(const char* uri) { return World::get().urids.map(uri); }

  // Control port by symbol.
  void setControl(const std::string& symbol, float value);
  float control(const std::string& symbol) const;
  uint32_t portIndex(const std::string& symbol) const;

  // Runs `frames` frames (at most kMaxBlock), then hands the worker's answers back.
  void run(uint32_t frames);
  // Runs `frames` frames in blocks of the given lengths, taken in turn, and appends the output.
  void render(uint32_t frames, const std::vector<uint32_t>& blocks, std::vector<float>& left,
              std::vector<float>& right, const std::vector<float>* inputLeft = nullptr,
              const std::vector<float>* inputRight = nullptr);

  // A patch:Set of a sound-file parameter, given as an atom of type `valueType`, sent with the
  // next run.
  void sendSoundFile(const std::string& slotKey, const std::string& value, LV2_URID valueType);
  void sendGet();
  // patch:Set of the property `uri` to an atom:Int, as the plug-in's window sends one.
  void sendIntegerSet(const char* uri, int32_t value);
  // A MIDI message, sent with the next run.
  void sendMidi(const std::vector<uint8_t>& message);
  // The patch:Set notifications of the last run: parameter URI to value (a path or a string, or
  // an integer in decimal).
  std::map<std::string, std::string> notifications() const;

  // The plug-in's state with the host's files in `dir` (scratch, copy, link and save folders),
  // saved as a preset file there and read back.
  LilvState* saveState(const std::string& dir);
  void restoreState(const LilvState* state);
  void applyPreset(int number);

  std::vector<float> outLeft, outRight, inLeft, inRight;
  std::vector<float> controls;
  bool workerUsed = false;

private:
  static LV2_Worker_Status schedule(LV2_Worker_Schedule_Handle handle, uint32_t size,
                                    const void* data);
  static LV2_Worker_Status respond(LV2_Worker_Respond_Handle handle, uint32_t size,
                                   const void* data);

  const LilvPlugin* plugin_ = nullptr;
  LilvInstance* instance = nullptr;
  const LV2_Worker_Interface* worker = nullptr;
  std::deque<std::vector<uint8_t>> answers;
  alignas(8) uint8_t controlBuffer[kAtomCapacity];
  alignas(8) uint8_t notifyBuffer[kAtomCapacity];
  LV2_Atom_Forge forge;
  LV2_Atom_Forge_Frame controlFrame;
  int32_t nominal = 0, maximum = static_cast<int32_t>(kMaxBlock);
  LV2_Options_Option options[3];
  LV2_Worker_Schedule scheduleFeature{this, schedule};
  LV2_Feature mapF, unmapF, optionsF, scheduleF;
  std::vector<const LV2_Feature*> features;
};

}  // namespace lv2test
