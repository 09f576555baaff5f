// SPDX-License-Identifier: ISC
// The bundle's plug-in library: one LV2 descriptor per plug-in kind, each dispatching to a
// DronePlugin over its engine. lv2_descriptor is the library's only exported symbol.
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/worker/worker.h>

#include <array>
#include <cstring>
#include <exception>

#include "lv2/DronePlugin.h"
#include "lv2/DronePluginKinds.h"
#include "engine/Kelvaro.h"
#include "engine/Miravel.h"

namespace {

// The handle is the pointer instantiate returned, and nothing checks the cast. It holds because
// descriptorOf fills every callback of a descriptor from the same Engine.
template <class Engine>
DronePlugin<Engine>* plugin(LV2_Handle instance) {
  return static_cast<DronePlugin<Engine>*>(instance);
}

template <class Engine>
LV2_Handle instantiate(const LV2_Descriptor* descriptor, double sampleRate,
                       const char* bundlePath, const LV2_Feature* const* features) {
  const std::optional<HostFeatures> host = HostFeatures::from(features);
  if (!host) return nullptr;
  // One Engine serves both the instrument and the effect, so only the descriptor's URI tells which
  // is wanted. The kind found lies in a static table, so the reference the instance keeps to it
  // stays valid for its whole life.
  const DronePluginKind* kind = findDronePluginKind(descriptor->URI);
  if (kind == nullptr) return nullptr;
  // The range is tested in negated form so that NaN, which fails both comparisons, is refused
  // along with 0 and infinity.
  if (!(sampleRate >= 1.0 && sampleRate <= 1.0e7)) {
    host->log.error("%s: the sample rate %g Hz cannot be used", kind->name, sampleRate);
    return nullptr;
  }
  // The host calls through a C interface, so an exception from the constructor is logged and
  // turned into null, which a host takes as a failed instantiation. A null bundlePath becomes an
  // empty string, since std::string cannot be built from null.
  try {
    return new DronePlugin<Engine>(*kind, sampleRate, *host, bundlePath ? bundlePath : "");
  } catch (const std::exception& e) {
    host->log.error("%s could not start: %s", kind->name, e.what());
    return nullptr;
  }
}

template <class Engine>
void connectPort(LV2_Handle instance, uint32_t port, void* data) {
  plugin<Engine>(instance)->connectPort(port, data);
}

template <class Engine>
void activate(LV2_Handle instance) {
  plugin<Engine>(instance)->activate();
}

template <class Engine>
void run(LV2_Handle instance, uint32_t frames) {
  plugin<Engine>(instance)->run(frames);
}

template <class Engine>
void deactivate(LV2_Handle instance) {
  plugin<Engine>(instance)->deactivate();
}

template <class Engine>
void cleanup(LV2_Handle instance) {
  // Ends the ownership that began with new in instantiate; the handle must not be used afterwards.
  delete plugin<Engine>(instance);
}

// The worker and the state calls allocate (names, properties): a failure is the call's error.
template <class Engine>
LV2_Worker_Status work(LV2_Handle instance, LV2_Worker_Respond_Function respond,
                       LV2_Worker_Respond_Handle handle, uint32_t size, const void* data) {
  try {
    return plugin<Engine>(instance)->work(respond, handle, size, data);
  } catch (...) {
    return LV2_WORKER_ERR_UNKNOWN;
  }
}

template <class Engine>
LV2_Worker_Status workResponse(LV2_Handle instance, uint32_t size, const void* data) {
  return plugin<Engine>(instance)->workResponse(size, data);
}

template <class Engine>
LV2_State_Status save(LV2_Handle instance, LV2_State_Store_Function store,
                      LV2_State_Handle handle, uint32_t, const LV2_Feature* const* features) {
  try {
    return plugin<Engine>(instance)->save(store, handle, features);
  } catch (...) {
    return LV2_STATE_ERR_UNKNOWN;
  }
}

template <class Engine>
LV2_State_Status restore(LV2_Handle instance, LV2_State_Retrieve_Function retrieve,
                         LV2_State_Handle handle, uint32_t, const LV2_Feature* const* features) {
  try {
    return plugin<Engine>(instance)->restore(retrieve, handle, features);
  } catch (...) {
    return LV2_STATE_ERR_UNKNOWN;
  }
}

template <class Engine>
const void* extensionData(const char* uri) {
  // Both tables are static because the host goes on using the returned pointer after this call.
  // The null member is end_run, which the worker extension lets a plug-in leave out.
  static const LV2_Worker_Interface worker{work<Engine>, workResponse<Engine>, nullptr};
  static const LV2_State_Interface state{save<Engine>, restore<Engine>};
  if (std::strcmp(uri, LV2_WORKER__interface) == 0) return &worker;
  if (std::strcmp(uri, LV2_STATE__interface) == 0) return &state;
  // Null tells the host that the extension is not supported.
  return nullptr;
}

template <class Engine>
constexpr LV2_Descriptor descriptorOf(const char* uri) {
  // The initializers are positional and must keep the field order of LV2_Descriptor.
  return {uri,          instantiate<Engine>, connectPort<Engine>, activate<Engine>,
          run<Engine>,  deactivate<Engine>,  cleanup<Engine>,     extensionData<Engine>};
}

const std::array<LV2_Descriptor, 4>& descriptors() {
  // Built once, on the first call. lv2_descriptor hands out pointers into this array, so its
  // elements must stay at their addresses.
  static const std::array<LV2_Descriptor, 4> all = [] {
    std::array<LV2_Descriptor, 4> table{};
    size_t i = 0;
    for (const DronePluginKind& kind : dronePluginKinds()) {
      // The family alone picks the engine, and the order of the kinds becomes the descriptor
      // index: 1 is the Kelvaro effect, 2 the Miravel instrument. The table's size must match the
      // number of kinds.
      table[i++] = kind.family == DroneFamily::Tampura ? descriptorOf<Kelvaro>(kind.uri)
                                                       : descriptorOf<Miravel>(kind.uri);
    }
    return table;
  }();
  return all;
}

}  // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  // Hosts count up from 0 until they get null, here at index 4.
  return index < descriptors().size() ? &descriptors()[index] : nullptr;
}
