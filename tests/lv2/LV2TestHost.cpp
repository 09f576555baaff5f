// SPDX-License-Identifier: ISC
#include "tests/lv2/LV2TestHost.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace lv2test {

namespace {

// The context that lilv passes through its untyped data pointer to the two port callbacks below.
struct PortValues {
  Instance* instance;
  LV2_URID floatType;
};

// Called by lilv while a state is being saved, once for a port's symbol. The returned pointer
// leads straight into controls, which keeps its size after construction.
const void* portValue(const char* symbol, void* data, uint32_t* size, uint32_t* type) {
  auto* values = static_cast<PortValues*>(data);
  const uint32_t index = values->instance->portIndex(symbol);
  // An unknown symbol has the index UINT32_MAX and fails this same bounds test.
  if (index >= values->instance->controls.size()) return nullptr;
  *size = sizeof(float);
  *type = values->floatType;
  return &values->instance->controls[index];
}

// The counterpart of portValue when a state is restored. A value that is not a float is passed
// over without a word, and so is an unknown symbol, in setControl.
void setPortValue(const char* symbol, void* data, const void* value, uint32_t size,
                  uint32_t type) {
  auto* values = static_cast<PortValues*>(data);
  if (size != sizeof(float) || type != values->floatType) return;
  float v;
  // Copying the bytes makes no demand on the alignment of the untyped pointer.
  std::memcpy(&v, value, sizeof v);
  values->instance->setControl(symbol, v);
}

}  // namespace

Instance::Instance(const std::string& pluginUri, double rate, bool useWorker,
                   uint32_t nominalBlock)
    : nominal(static_cast<int32_t>(nominalBlock)) {
  World& w = World::get();
  plugin_ = w.plugin(pluginUri);
  // Thrown before anything is instantiated, so nothing is left to release; the destructor does not
  // run for an object whose constructor threw.
  if (plugin_ == nullptr) throw std::runtime_error("no plug-in " + pluginUri);
  LV2UridMap& u = w.urids;
  const LV2_URID intType = u.map(LV2_ATOM__Int);
  // The options hold pointers to the members nominal and maximum, not their values, and the
  // features below point to members in turn. The object must therefore stay where it is, which is
  // why it cannot be copied.
  options[0] = {LV2_OPTIONS_INSTANCE, 0, u.map(LV2_BUF_SIZE__nominalBlockLength),
                sizeof(int32_t), intType, &nominal};
  options[1] = {LV2_OPTIONS_INSTANCE, 0, u.map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t),
                intType, &maximum};
  // An entry with a zero key and a null value ends the option array.
  options[2] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
  mapF = {LV2_URID__map, &u.mapFeature};
  unmapF = {LV2_URID__unmap, &u.unmapFeature};
  optionsF = {LV2_OPTIONS__options, options};
  scheduleF = {LV2_WORKER__schedule, &scheduleFeature};
  features = {&mapF, &unmapF, &optionsF};
  // Leaving this entry out is the whole difference between a host with a worker and one without.
  if (useWorker) features.push_back(&scheduleF);
  features.push_back(nullptr);

  instance = lilv_plugin_instantiate(plugin_, rate, features.data());
  // A refusal leaves the object half built: ok() is false, controls is empty and no port is
  // connected, so run and render must not be called.
  if (instance == nullptr) return;
  worker = static_cast<const LV2_Worker_Interface*>(
      lilv_instance_get_extension_data(instance, LV2_WORKER__interface));

  const uint32_t ports = lilv_plugin_get_num_ports(plugin_);
  // Sized once, before the loop below hands out pointers to its elements; growing it later would
  // leave the plug-in with dangling ports.
  controls.assign(ports, 0.0f);
  std::vector<float> defaults(ports);
  // lilv writes NaN for a port that has no default, an audio port for instance, so the loop copies
  // the values of control ports only.
  lilv_plugin_get_port_ranges_float(plugin_, nullptr, nullptr, defaults.data());
  outLeft.assign(kMaxBlock, 0.0f);
  outRight.assign(kMaxBlock, 0.0f);
  inLeft.assign(kMaxBlock, 0.0f);
  inRight.assign(kMaxBlock, 0.0f);
  LilvNode* controlClass = lilv_new_uri(w.world, LV2_CORE__ControlPort);
  LilvNode* atomClass = lilv_new_uri(w.world, LV2_ATOM__AtomPort);
  LilvNode* inputClass = lilv_new_uri(w.world, LV2_CORE__InputPort);
  for (uint32_t i = 0; i < ports; ++i) {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin_, i);
    const std::string symbol = lilv_node_as_string(lilv_port_get_symbol(plugin_, port));
    const bool input = lilv_port_is_a(plugin_, port, inputClass);
    if (lilv_port_is_a(plugin_, port, controlClass)) {
      controls[i] = defaults[i];
      lilv_instance_connect_port(instance, i, &controls[i]);
    } else if (lilv_port_is_a(plugin_, port, atomClass)) {
      // The direction decides the buffer: the plug-in reads messages from one and writes its
      // notifications to the other.
      lilv_instance_connect_port(instance, i, input ? controlBuffer : notifyBuffer);
    } else if (symbol == "out_left") {
      lilv_instance_connect_port(instance, i, outLeft.data());
    } else if (symbol == "out_right") {
      lilv_instance_connect_port(instance, i, outRight.data());
    } else if (symbol == "in_left") {
      lilv_instance_connect_port(instance, i, inLeft.data());
    } else if (symbol == "in_right") {
      lilv_instance_connect_port(instance, i, inRight.data());
    }
  }
  lilv_node_free(controlClass);
  lilv_node_free(atomClass);
  lilv_node_free(inputClass);

  lv2_atom_forge_init(&forge, &u.mapFeature);
  lv2_atom_forge_set_buffer(&forge, controlBuffer, sizeof controlBuffer);
  // The sequence stays open, so each send method simply appends an event to it. Opening it here
  // lets messages be queued before the first run, and gives that run a valid empty sequence if
  // there are none.
  lv2_atom_forge_sequence_head(&forge, &controlFrame, 0);
  // Activation comes last, when every port known here has its buffer.
  lilv_instance_activate(instance);
}

Instance::~Instance() {
  if (instance == nullptr) return;
  lilv_instance_deactivate(instance);
  lilv_instance_free(instance);
}

// An unknown symbol gives UINT32_MAX, an index beyond any port, which the callers' bounds checks
// turn away.
uint32_t Instance::portIndex(const std::string& symbol) const {
  LilvNode* node = lilv_new_string(World::get().world, symbol.c_str());
  const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin_, node);
  lilv_node_free(node);
  return port != nullptr ? lilv_port_get_index(plugin_, port) : UINT32_MAX;
}

// An unknown symbol is ignored here, whereas control() throws std::out_of_range for it.
void Instance::setControl(const std::string& symbol, float value) {
  const uint32_t index = portIndex(symbol);
  if (index < controls.size()) controls[index] = value;
}

float Instance::control(const std::string& symbol) const { return controls.at(portIndex(symbol)); }

// Order matters here: prepare the output port, run, deliver the worker's answers, then empty the
// input sequence. The caller keeps frames within kMaxBlock, the length of the audio buffers.
void Instance::run(uint32_t frames) {
  auto* notify = reinterpret_cast<LV2_Atom*>(notifyBuffer);
  // The size tells the plug-in how much room follows the header, 16384 - 8 = 16376 bytes. It is
  // set for each run because the plug-in writes its own sequence over it.
  notify->size = kAtomCapacity - sizeof(LV2_Atom);
  notify->type = World::get().urids.map(LV2_ATOM__Chunk);
  lilv_instance_run(instance, frames);
  // Jobs done during the run have left their answers here in order. What they change takes effect
  // in the audio and the notifications of the next run at the earliest.
  while (!answers.empty()) {
    const std::vector<uint8_t> answer = std::move(answers.front());
    answers.pop_front();
    worker->work_response(lilv_instance_get_handle(instance),
                          static_cast<uint32_t>(answer.size()), answer.data());
  }
  // Without starting the sequence afresh, the messages just handled would be delivered again with
  // the next run.
  lv2_atom_forge_set_buffer(&forge, controlBuffer, sizeof controlBuffer);
  lv2_atom_forge_sequence_head(&forge, &controlFrame, 0);
}

void Instance::render(uint32_t frames, const std::vector<uint32_t>& blocks,
                      std::vector<float>& left, std::vector<float>& right,
                      const std::vector<float>* inputLeft, const std::vector<float>* inputRight) {
  size_t b = 0;
  for (uint32_t done = 0; done < frames;) {
    // The list is repeated as needed, and a block is cut to the frames that remain. With 1000
    // frames and {256, 100} the runs are 256, 100, 256, 100, 256 and 32. The list must not be
    // empty and needs a length above zero, or the loop would not end.
    const uint32_t n = std::min({blocks[b++ % blocks.size()], frames - done, kMaxBlock});
    for (uint32_t i = 0; i < n; ++i) {
      // A missing input writes zeros, so nothing from an earlier render stays in the buffer. A
      // given input must hold at least `frames` samples.
      inLeft[i] = inputLeft ? (*inputLeft)[done + i] : 0.0f;
      inRight[i] = inputRight ? (*inputRight)[done + i] : 0.0f;
    }
    run(n);
    left.insert(left.end(), outLeft.begin(), outLeft.begin() + n);
    right.insert(right.end(), outRight.begin(), outRight.begin() + n);
    done += n;
  }
}

void Instance::sendSoundFile(const std::string& slotKey, const std::string& value,
                             LV2_URID valueType) {
  const std::string parameter = "urn:ovnr:drones:param:" + slotKey;
  LV2_Atom_Forge_Frame object;
  lv2_atom_forge_frame_time(&forge, 0);
  lv2_atom_forge_object(&forge, &object, 0, map(LV2_PATCH__Set));
  lv2_atom_forge_key(&forge, map(LV2_PATCH__property));
  lv2_atom_forge_urid(&forge, map(parameter.c_str()));
  lv2_atom_forge_key(&forge, map(LV2_PATCH__value));
  // The length includes the terminating zero, so "::A" is sent as 4 bytes. The type is written as
  // given, even if it does not suit the text, which lets tests send mismatched values.
  lv2_atom_forge_atom(&forge, static_cast<uint32_t>(value.size() + 1), valueType);
  lv2_atom_forge_write(&forge, value.c_str(), static_cast<uint32_t>(value.size() + 1));
  // This closes the object only; the sequence around it stays open for further messages.
  lv2_atom_forge_pop(&forge, &object);
}

void Instance::sendIntegerSet(const char* uri, int32_t value) {
  LV2_Atom_Forge_Frame object;
  lv2_atom_forge_frame_time(&forge, 0);
  lv2_atom_forge_object(&forge, &object, 0, map(LV2_PATCH__Set));
  lv2_atom_forge_key(&forge, map(LV2_PATCH__property));
  lv2_atom_forge_urid(&forge, map(uri));
  lv2_atom_forge_key(&forge, map(LV2_PATCH__value));
  lv2_atom_forge_int(&forge, value);
  lv2_atom_forge_pop(&forge, &object);
}

// The request names no property, which asks for all of them; the answer is read with
// notifications() after the next run.
void Instance::sendGet() {
  LV2_Atom_Forge_Frame object;
  lv2_atom_forge_frame_time(&forge, 0);
  lv2_atom_forge_object(&forge, &object, 0, map(LV2_PATCH__Get));
  lv2_atom_forge_pop(&forge, &object);
}

void Instance::sendMidi(const std::vector<uint8_t>& message) {
  lv2_atom_forge_frame_time(&forge, 0);
  // The raw bytes follow the header without a terminating zero, unlike the text values above.
  lv2_atom_forge_atom(&forge, static_cast<uint32_t>(message.size()), map(LV2_MIDI__MidiEvent));
  lv2_atom_forge_write(&forge, message.data(), static_cast<uint32_t>(message.size()));
}

// Meaningful only after a run, which fills the buffer. If one property is announced twice in a
// run, the later value replaces the earlier one.
std::map<std::string, std::string> Instance::notifications() const {
  std::map<std::string, std::string> found;
  LV2UridMap& u = World::get().urids;
  const auto* sequence = reinterpret_cast<const LV2_Atom_Sequence*>(notifyBuffer);
  LV2_ATOM_SEQUENCE_FOREACH(sequence, event) {
    if (event->body.type != u.map(LV2_ATOM__Object)) continue;
    const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&event->body);
    if (object->body.otype != u.map(LV2_PATCH__Set)) continue;
    // lv2_atom_object_get leaves a pointer untouched when its key is absent, so both start as null
    // and are checked afterwards.
    const LV2_Atom* property = nullptr;
    const LV2_Atom* value = nullptr;
    lv2_atom_object_get(object, u.map(LV2_PATCH__property), &property,
                        u.map(LV2_PATCH__value), &value, 0);
    if (property == nullptr || value == nullptr) continue;
    const std::string key = u.unmap(reinterpret_cast<const LV2_Atom_URID*>(property)->body);
    if (value->type == u.map(LV2_ATOM__Path) || value->type == u.map(LV2_ATOM__String)) {
      found[key] = static_cast<const char*>(LV2_ATOM_BODY_CONST(value));
    } else if (value->type == u.map(LV2_ATOM__Int)) {
      found[key] = std::to_string(reinterpret_cast<const LV2_Atom_Int*>(value)->body);
    }
  }
  return found;
}

LilvState* Instance::saveState(const std::string& dir) {
  World& w = World::get();
  PortValues values{this, w.urids.map(LV2_ATOM__Float)};
  const std::string scratch = dir + "/scratch", copy = dir + "/copy", link = dir + "/link",
                    save = dir + "/save";
  // Folders that already exist are no error, so a project can be saved again in the same place.
  for (const std::string& folder : {scratch, copy, link, save}) {
    std::filesystem::create_directories(folder);
  }
  LilvState* state = lilv_state_new_from_instance(
      plugin_, instance, &w.urids.mapFeature, scratch.c_str(), copy.c_str(), link.c_str(),
      save.c_str(), portValue, &values, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr);
  if (state == nullptr) return nullptr;
  lilv_state_set_label(state, "test state");
  const int failed = lilv_state_save(w.world, &w.urids.mapFeature, &w.urids.unmapFeature, state,
                                     nullptr, save.c_str(), "state.ttl");
  lilv_state_free(state);
  if (failed) return nullptr;
  // The caller gets what the file says, not the state that was in memory, so a fault in writing or
  // reading shows up. The caller frees the result; null means that one of the steps failed.
  return lilv_state_new_from_file(w.world, &w.urids.mapFeature, nullptr,
                                  (save + "/state.ttl").c_str());
}

void Instance::restoreState(const LilvState* state) {
  PortValues values{this, World::get().urids.map(LV2_ATOM__Float)};
  // The features are passed again because the plug-in may need them while restoring, the worker in
  // particular.
  lilv_state_restore(state, instance, setPortValue, &values, 0, features.data());
}

void Instance::applyPreset(int number) {
  World& w = World::get();
  const std::string uri = std::string(lilv_node_as_uri(lilv_plugin_get_uri(plugin_))) +
                          ":preset:" + std::to_string(number);
  LilvNode* node = lilv_new_uri(w.world, uri.c_str());
  // A bundle's manifest may only point to the file that describes a preset, so its data has to be
  // loaded before a state can be made from it. For program 0 the name is the plug-in's URI
  // followed by ":preset:0".
  lilv_world_load_resource(w.world, node);
  LilvState* state = lilv_state_new_from_world(w.world, &w.urids.mapFeature, node);
  lilv_node_free(node);
  if (state == nullptr) throw std::runtime_error("no preset " + uri);
  restoreState(state);
  lilv_state_free(state);
}

// The plug-in calls this from within its run. The job is done on the spot, on the same thread, so
// the order of events is the same in every test run.
LV2_Worker_Status Instance::schedule(LV2_Worker_Schedule_Handle handle, uint32_t size,
                                     const void* data) {
  auto* self = static_cast<Instance*>(handle);
  self->workerUsed = true;
  return self->worker->work(lilv_instance_get_handle(self->instance), respond, self, size, data);
}

LV2_Worker_Status Instance::respond(LV2_Worker_Respond_Handle handle, uint32_t size,
                                    const void* data) {
  auto* self = static_cast<Instance*>(handle);
  const auto* bytes = static_cast<const uint8_t*>(data);
  // The bytes are copied because the plug-in's data need not outlive this call, while the answer
  // waits until the current run is over.
  self->answers.emplace_back(bytes, bytes + size);
  return LV2_WORKER_SUCCESS;
}

}  // namespace lv2test
