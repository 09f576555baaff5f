// SPDX-License-Identifier: ISC
#include "lv2/DronePlugin.h"

#include <lv2/atom/util.h>
#include <lv2/patch/patch.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <cstdio>
#include <cstring>
#include <vector>

#include <lv2/midi/midi.h>
#include <lv2/time/time.h>

#include "samples/AudioResource.h"
#include "lv2/BundleFolder.h"
#include "lv2/DronesUris.h"
#include "lv2/PortRanges.h"
#include "lv2/StateFileCopies.h"
#include "engine/Kelvaro.h"
#include "params/LevelDecibels.h"
#include "engine/Miravel.h"
#include "params/RoutedValues.h"
#include "samples/PrintableName.h"

namespace {

LV2_URID mapUri(LV2_URID_Map& map, const char* uri) { return map.map(map.handle, uri); }

bool isStringPitch(ParameterRoute route) {
  return route == ParameterRoute::Semitones || route == ParameterRoute::Cents ||
         route == ParameterRoute::Tenths;
}

// Compares bytes, not values, so that a port holding NaN equals itself and is not applied anew at
// every run, as it would be with ==. In return 0.0 and -0.0 count as different, which merely costs
// one more setting.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Room a patch:Set of one sound file needs in the notification sequence.
uint32_t setMessageSize(uint32_t nameLength) { return 128 + nameLength; }

// Parameter indices double as bit numbers in MidiState's moved mask. A parameter count above
// kSaNoteBit would let the move of a parameter port be taken for a move of the Sa note port.
static_assert(kLargestParameterCount <= MidiState::kSaNoteBit,
              "a bit for every parameter port below the Sa note's and A4's");

// The host's path features of one save or restore call; either may be absent.
struct StatePathFeatures {
  const LV2_State_Map_Path* mapPath;
  const LV2_State_Free_Path* freePath;
};
StatePathFeatures statePathFeatures(const LV2_Feature* const* features) {
  return {static_cast<const LV2_State_Map_Path*>(findFeature(features, LV2_STATE__mapPath)),
          static_cast<const LV2_State_Free_Path*>(findFeature(features, LV2_STATE__freePath))};
}

}  // namespace

// Maps each URI once, at construction, so that the code called from run() compares plain integers
// and has no need to call the host's map.
DroneUrids::DroneUrids(LV2_URID_Map& map)
    : atomObject(mapUri(map, LV2_ATOM__Object)),
      atomBlank(mapUri(map, LV2_ATOM__Blank)),
      atomPath(mapUri(map, LV2_ATOM__Path)),
      atomString(mapUri(map, LV2_ATOM__String)),
      atomURID(mapUri(map, LV2_ATOM__URID)),
      atomSequence(mapUri(map, LV2_ATOM__Sequence)),
      patchSet(mapUri(map, LV2_PATCH__Set)),
      patchGet(mapUri(map, LV2_PATCH__Get)),
      patchProperty(mapUri(map, LV2_PATCH__property)),
      patchValue(mapUri(map, LV2_PATCH__value)),
      midiEvent(mapUri(map, LV2_MIDI__MidiEvent)),
      atomFloat(mapUri(map, LV2_ATOM__Float)),
      atomDouble(mapUri(map, LV2_ATOM__Double)),
      atomInt(mapUri(map, LV2_ATOM__Int)),
      atomLong(mapUri(map, LV2_ATOM__Long)),
      timePosition(mapUri(map, LV2_TIME__Position)),
      timeBeatsPerMinute(mapUri(map, LV2_TIME__beatsPerMinute)),
      timeSpeed(mapUri(map, LV2_TIME__speed)),
      timeBeat(mapUri(map, LV2_TIME__beat)),
      timeBar(mapUri(map, LV2_TIME__bar)),
      timeBarBeat(mapUri(map, LV2_TIME__barBeat)),
      timeBeatsPerBar(mapUri(map, LV2_TIME__beatsPerBar)),
      midiSaNote(mapUri(map, drones_uris::kMidiSaNote)),
      midiProgram(mapUri(map, drones_uris::kMidiProgram)),
      midiMovedPorts(mapUri(map, drones_uris::kMidiMovedPorts)),
      foundSa(mapUri(map, drones_uris::kFoundSa)) {}

// Brings the engine to factory program 0 before the host connects a port, and fills the copies the
// other methods compare against: values, appliedPorts, slotNames and reported. With an empty
// bundle path the resource locator gets no folder to search.
template <class Engine>
DronePlugin<Engine>::DronePlugin(const DronePluginKind& k, double sampleRate,
                                 const HostFeatures& features, const std::string& bundlePath)
    : resources(bundlePath.empty() ? std::vector<std::string>{}
                                   : std::vector<std::string>{bundleResourcesOf(bundlePath)}),
      kind(k),
      layout(DronePortLayout::of(k)),
      host(features),
      urids(*features.map),
      table(parameterTableOf(k.family)),
      sa(factoryPresets(k.family).front().saNote, factoryPresets(k.family).front().saNote),
      rate(sampleRate) {
  // The locator has to be in place before applyProgram(0) below, which loads the program's
  // samples.
  engine.setResourceLocator(&resources);
  // The listener exists in the effect kinds alone, so each method that uses it tests it first.
  if (kind.effect) listener.emplace(sampleRate);
  lv2_atom_forge_init(&forge, host.map);
  // As the Audio Unit does at initialisation: block size first, then the rate.
  renderer.prepare(engine, host.engineBlock());
  engine.changeSampleRate(sampleRate);
  bypass.prepare(sampleRate);
  // A new instance sounds at once: factory program 0 with its samples, which the ports' defaults
  // are too.
  {
    // The same lock is held by work() and attach(), so that one load at a time touches the
    // engine's slots.
    const std::lock_guard lock(loads);
    engine.applyProgram(0);
  }
  for (uint32_t slot = 0; slot < kSoundFileSlots; ++slot) {
    slotNames[slot] = engine.getStringFileName(static_cast<int32_t>(slot));
  }
  // values keeps what the engine was given, and appliedPorts the same setting in the unit of the
  // port, which is decibels for some rows. A port that holds exactly this value at the first run
  // is therefore left alone.
  for (const ParameterTableRow& row : table.rows()) {
    const auto i = static_cast<size_t>(row.index);
    values[i] = engine.getParameter(row.index);
    appliedPorts[i] = decibelValueOfParameter(row, values[i]);
  }
  for (int32_t slot = 0; slot < kSoundFileSlots; ++slot) {
    // The property's URI is built from the engine's own key for the slot, and its URID is stored
    // at the slot's index. takeSet() relies on this to turn a URID back into a slot number.
    const std::string uri = drones_uris::soundFileParameter(engine.getStringFileKey(slot));
    urids.soundFiles[static_cast<size_t>(slot)] = mapUri(*host.map, uri.c_str());
    reported[slot].set(SoundFileMessage::Report, static_cast<uint32_t>(slot),
                       engine.getStringFileName(slot));
  }
}

// Stores the pointer only; the values are read during run(). Parameter ports come first and are
// numbered by parameter index, which lets applyParameterPorts() index parameterPorts with
// row.index. Ports that some kinds lack are compared only after the layout says that this kind has
// them.
template <class Engine>
void DronePlugin<Engine>::connectPort(uint32_t port, void* data) {
  if (port < layout.parameterCount) {
    parameterPorts[port] = static_cast<const float*>(data);
  } else if (port == layout.control()) {
    control = static_cast<const LV2_Atom_Sequence*>(data);
  } else if (port == layout.saNote()) {
    saNotePort = static_cast<const float*>(data);
  } else if (port == layout.a4()) {
    a4Port = static_cast<const float*>(data);
  } else if (layout.tampura && port == layout.tempoSync()) {
    tempoSyncPort = static_cast<const float*>(data);
  } else if (port == layout.enabled()) {
    enabledPort = static_cast<const float*>(data);
  } else if (!layout.effect && port == layout.midiChannel()) {
    midiChannelPort = static_cast<const float*>(data);
  } else if (port >= layout.swara(0) && port < layout.swara(DronePortLayout::kSwaraPorts)) {
    swaraPorts[port - layout.swara(0)] = static_cast<const float*>(data);
  } else if (port == layout.intonation()) {
    intonationPort = static_cast<const float*>(data);
  } else if (layout.effect && port == layout.findSa()) {
    findSaPort = static_cast<const float*>(data);
  } else if (layout.tampura && port == layout.pluckVariation()) {
    pluckVariationPort = static_cast<const float*>(data);
  } else if (port == layout.notify()) {
    notify = static_cast<LV2_Atom_Sequence*>(data);
  } else if (port == layout.outLeft() || port == layout.outRight()) {
    // The index is the distance from the left port, so the right port must directly follow the
    // left one in the layout; the inputs below rely on the same.
    outputs[port - layout.outLeft()] = static_cast<float*>(data);
  } else if (layout.effect && (port == layout.inLeft() || port == layout.inRight())) {
    inputs[port - layout.inLeft()] = static_cast<const float*>(data);
  }
}

// From here on restore() may hand its loads to the host's worker. All sound file names and the
// MIDI state are marked to be sent again, so that a user interface learns them at the first run.
template <class Engine>
void DronePlugin<Engine>::activate() {
  active = true;
  renderer.reset();
  unreportedSlots = kAllSlots;
  midiUnreported = true;
}

// The order of the steps matters. A restored MIDI state goes in before this run's events, so that
// new events win over it. Events go in before the ports, so that a port moved in the same run as a
// program change counts as moved after it. Tempo and cycle are settled before rendering, and the
// tempo advances last, because the beat it keeps is the one at the start of the run.
template <class Engine>
void DronePlugin<Engine>::run(uint32_t frames) {
  if (freePending && host.schedule != nullptr) {
    // The records the last installs replaced go back to the worker to be freed.
    const uint32_t job = kFree;
    // If the host refuses the job, freePending stays set and the next run asks again; until then
    // the replaced records merely stay in memory.
    if (host.schedule->schedule_work(host.schedule->handle, sizeof job, &job) ==
        LV2_WORKER_SUCCESS) {
      freePending = false;
    }
  }
  if (midiRestored.exchange(false)) applyRestoredMidi();
  readMessages();
  applyParameterPorts();
  // The acquire pairs with the release in restore(), so restoredFound is complete when it is read
  // here. It is applied after the ports, whose restored values are already in by then.
  if (foundRestored.exchange(false, std::memory_order_acquire)) takeFoundSa(restoredFound);
  // NaN stands for "no Sa found"; save() tests for it and then stores no such property.
  savedFound.store(sa.found().value_or(NAN), std::memory_order_relaxed);
  placeCycle();
  // The negated comparison makes an unconnected port and a NaN both count as enabled, so that a
  // faulty value does not mute the drone.
  bypass.setEnabled(enabledPort == nullptr || !(*enabledPort < 0.5f));
  float* left = outputs[0];
  float* right = outputs[1];
  if (left != nullptr && right != nullptr) {
    if (!layout.effect) {
      renderer.render(engine, left, right, frames, false, bypass);
    } else if (inputs[0] != nullptr && inputs[1] != nullptr) {
      // Has to come before the render call: when the host shares input and output buffers, the
      // inputs would afterwards hold the drone too, and the listener would hear it instead of the
      // player alone.
      listenForSa(frames);
      // The stereo input passes unscaled, the drone is added (in place when the host shares
      // the buffers).
      if (inputs[0] != left) std::memmove(left, inputs[0], frames * sizeof(float));
      if (inputs[1] != right) std::memmove(right, inputs[1], frames * sizeof(float));
      renderer.render(engine, left, right, frames, true, bypass);
    }
  }
  writeNotifications();
  tempo.advance(frames, rate);
}

// Applies the ports whose bits differ from what was last applied, or all connected ones with
// `every`. A port that stands still therefore does not override a value that a program has set
// since. userMoves tells moves of the user from values a host restores: without it nothing is
// marked as moved, and a Sa note chosen by MIDI stays.
template <class Engine>
void DronePlugin<Engine>::applyParameterPorts(bool userMoves, bool every) {
  for (const ParameterTableRow& row : table.rows()) {
    const auto i = static_cast<size_t>(row.index);
    const float* port = parameterPorts[i];
    if (port == nullptr || (!every && sameBits(*port, appliedPorts[i]))) continue;
    // The raw port value is remembered, not the held one below. Otherwise a port outside its range
    // would differ from the remembered value at each run and be set again each time.
    appliedPorts[i] = *port;
    setParameter(static_cast<uint32_t>(i),
                 parameterValueOfDecibelValue(row, portRangeOf(row).hold(*port)));
    if (userMoves) portMoved(row.index);
  }
  // The reference note depends on which built-in samples are loaded, so it is worked out again
  // once a slot's name has changed.
  if (namesChanged) {
    namesChanged = false;
    if (sa.takeReference(referenceNote())) applySaOffset();
  }
  // An unconnected port and a NaN both mean off. updateSync() is called on a change of the switch
  // only; changes of tempo reach it through takePosition().
  const bool sync = tempoSyncPort != nullptr && *tempoSyncPort > 0.5f;
  if (sync != syncSwitch) {
    syncSwitch = sync;
    updateSync();
  }
  // Compiled only for an engine that has setPluckVariation. The port is in percent, so 50 becomes
  // 0.5.
  if constexpr (requires { engine.setPluckVariation(1.0f); }) {
    if (pluckVariationPort != nullptr) engine.setPluckVariation(*pluckVariationPort / 100.0f);
  }
  // NaN passes on that the port is not connected, since any number could be a real setting.
  const float note = saNotePort != nullptr ? *saNotePort : NAN;
  const float a4 = a4Port != nullptr ? *a4Port : NAN;
  if (sa.takePorts(note, a4)) applySaOffset();
  applySwaraPorts();
  if (!userMoves) return;
  if (sa.a4PortMoved()) portMoved(MidiState::kA4Bit);
  if (sa.saNotePortMoved()) {
    portMoved(MidiState::kSaNoteBit);
    // A moved Sa note port ends the rule of the note that MIDI chose. The test avoids publishing,
    // and thereby notifying the user interface, when no such note was set.
    if (midi.saNote != MidiState::kNone) {
      midi.saNote = MidiState::kNone;  // the port rules again
      publishMidi();
    }
  }
}

// Collects input until the listener has enough, then leaves the analysis to the worker, whose
// answer comes back through workResponse().
template <class Engine>
void DronePlugin<Engine>::listenForSa(uint32_t frames) {
  const float trigger = findSaPort != nullptr ? *findSaPort : 0.0f;
  if (!listener || !listener->take(trigger, inputs[0], inputs[1], frames)) return;
  const uint32_t job = kFindSa;
  if (host.schedule == nullptr ||
      host.schedule->schedule_work(host.schedule->handle, sizeof job, &job) !=
          LV2_WORKER_SUCCESS) {
    host.log.warning("the host has no worker: Find Sa cannot listen");
    // No answer will come for a job that was not accepted, so the listener is released here
    // instead of in workResponse().
    listener->finished();
  }
}

// Moves are recorded only while a program is in force, because only then does a restore need to
// know which ports stand above the program's values. A bit already set returns early, so a port
// under automation does not publish at each run.
template <class Engine>
void DronePlugin<Engine>::portMoved(int bit) {
  if (midi.program == MidiState::kNone || (midi.moved & MidiState::bit(bit)) != 0) return;
  midi.moved |= MidiState::bit(bit);
  publishMidi();
}

// Copies the render thread's MIDI state into the values that save() reads, and marks it for the
// user interface. Call it after each change of midi, or a saved state and the display fall behind.
template <class Engine>
void DronePlugin<Engine>::publishMidi() {
  savedSaNote.store(midi.saNote);
  savedProgram.store(midi.program);
  savedMoves.store(midi.moved);
  midiUnreported = true;
}

// Rebuilds the state in layers: first all ports, then the program, then the ports moved after that
// program, last the Sa note from MIDI. Each layer overrides the one before, so changing the order
// would change what a saved session sounds like.
template <class Engine>
void DronePlugin<Engine>::applyRestoredMidi() {
  const MidiState restored{savedSaNote.load(), savedProgram.load(), savedMoves.load()};
  // The ports as the host restored them first, all of them: whatever MIDI had set is gone.
  applyParameterPorts(false, true);
  if (sa.retakePorts(true, true)) applySaOffset();
  // Cleared first, so that a program number that selectPreset() refuses leaves the ports ruling
  // and no program in the published state.
  midi = MidiState{};
  // The program is selected without its files, because restore() brings the sound files from the
  // state, and the user may have changed them after the program.
  if (restored.program != MidiState::kNone &&
      selectPreset(static_cast<uint32_t>(restored.program), false)) {
    // The program's values, but the ports the user had moved after it as they were.
    for (const ParameterTableRow& row : table.rows()) {
      const auto i = static_cast<size_t>(row.index);
      if ((restored.moved & MidiState::bit(row.index)) == 0 || parameterPorts[i] == nullptr) {
        continue;
      }
      // appliedPorts holds the restored port values, since the call above has just gone through
      // all connected ports.
      setParameter(static_cast<uint32_t>(i),
                   parameterValueOfDecibelValue(row, portRangeOf(row).hold(appliedPorts[i])));
    }
    if (sa.retakePorts((restored.moved & MidiState::bit(MidiState::kSaNoteBit)) != 0,
                       (restored.moved & MidiState::bit(MidiState::kA4Bit)) != 0)) {
      applySaOffset();
    }
    midi.program = restored.program;
    midi.moved = restored.moved;
  }
  if (restored.saNote != MidiState::kNone) {
    if (sa.takeNote(restored.saNote)) applySaOffset();
    midi.saNote = sa.saNote();
  }
  publishMidi();
}

// Serves both a fresh answer from the worker and one from a restored state. When nothing was found
// the Sa stays as it is, but the text still goes to the user interface.
template <class Engine>
void DronePlugin<Engine>::takeFoundSa(const FoundSaMessage& answer) {
  if (answer.found != 0 && sa.takeFound(answer.note)) applySaOffset();
  std::memcpy(foundText, answer.text, sizeof foundText);
  // The text came as raw bytes of a message; the forced end keeps strlen in writeNotifications()
  // within the array.
  foundText[sizeof foundText - 1] = '\0';
  foundUnreported = true;
}

// Sends the pitch rows of a voice again when its swara port moves, and those of all voices when
// the intonation moves, since the intonation decides the tuning of every chosen swara. When a port
// goes back to no swara, withSwara() returns the row's own value, so the pitch set by hand comes
// back.
template <class Engine>
void DronePlugin<Engine>::applySwaraPorts() {
  const bool retune = intonationPort != nullptr && !sameBits(*intonationPort, appliedIntonation);
  if (retune) appliedIntonation = *intonationPort;
  for (uint32_t voice = 0; voice < DronePortLayout::kSwaraPorts; ++voice) {
    const float* port = swaraPorts[voice];
    const bool moved = port != nullptr && !sameBits(*port, appliedSwaras[voice]);
    if (moved) appliedSwaras[voice] = *port;
    if (!moved && !retune) continue;
    for (const ParameterTableRow& row : table.rows()) {
      if (row.voice == static_cast<int32_t>(voice) && isStringPitch(row.route)) {
        engine.setParameter(row.index, withSwara(row, values[static_cast<size_t>(row.index)]));
      }
    }
  }
}

// Replaces the value of a string's pitch row by the part of the swara's tuning that belongs to it:
// semitones, cents or tenths. Other rows, voices without a swara port and ports that name no note
// give the value back unchanged.
template <class Engine>
float DronePlugin<Engine>::withSwara(const ParameterTableRow& row, float value) const {
  if (!isStringPitch(row.route) || row.voice < 0 ||
      row.voice >= static_cast<int32_t>(DronePortLayout::kSwaraPorts))
    return value;
  const swara::Intonation intonation = intonationOfPort(appliedIntonation);
  const std::optional<swara::Note> note =
      noteOfSwaraPort(appliedSwaras[static_cast<size_t>(row.voice)], intonation);
  if (!note) return value;
  const sa_tuning::TuningParts parts = swara::noteTuning(intonation, *note);
  switch (row.route) {
    case ParameterRoute::Semitones: return static_cast<float>(parts.semitones);
    case ParameterRoute::Cents: return static_cast<float>(parts.cents);
    // The test at the top has let only the three string pitch routes through, so the default can
    // only be the tenths.
    default: return static_cast<float>(parts.tenths);
  }
}

namespace {

bool isGeneralTuning(ParameterRoute route) {
  return route == ParameterRoute::GeneralSemitones || route == ParameterRoute::GeneralCents ||
         route == ParameterRoute::GeneralTenths;
}

}  // namespace

// The path of port and program values to the engine. values[] keeps the plain value, while the
// engine gets it with Sa offset and swara worked in, so that either can change later without the
// shifts adding up.
template <class Engine>
void DronePlugin<Engine>::setParameter(uint32_t index, float value) {
  values[index] = value;
  const ParameterTableRow& row = *table.row(static_cast<int32_t>(index));
  // Under tempo sync the engine's gaps and speed follow from the beat. The new value is already
  // stored above and goes into the recalculation instead of straight to the engine.
  if (syncActive && (row.route == ParameterRoute::Gap || row.route == ParameterRoute::Speed)) {
    applySyncedTiming();
    return;
  }
  engine.setParameter(row.index, withSwara(row, withSaOffset(row, value, sa.offset())));
}

// Accepts the four numeric atom types, since hosts differ in which they use for a position. The
// size is checked before the body is read; a missing atom, a short one or another type gives no
// number.
template <class Engine>
std::optional<double> DronePlugin<Engine>::numberOf(const LV2_Atom* atom) const {
  if (atom == nullptr) return std::nullopt;
  const void* body = LV2_ATOM_BODY_CONST(atom);
  if (atom->type == urids.atomFloat && atom->size >= sizeof(float)) {
    return *static_cast<const float*>(body);
  }
  if (atom->type == urids.atomDouble && atom->size >= sizeof(double)) {
    return *static_cast<const double*>(body);
  }
  if (atom->type == urids.atomInt && atom->size >= sizeof(int32_t)) {
    return *static_cast<const int32_t*>(body);
  }
  if (atom->type == urids.atomLong && atom->size >= sizeof(int64_t)) {
    return static_cast<double>(*static_cast<const int64_t*>(body));
  }
  return std::nullopt;
}

// Takes what the host tells of its transport; `frames` is the event's offset within this run.
// Kinds without the tampura layout ignore it, as they have no gaps to sync.
template <class Engine>
void DronePlugin<Engine>::takePosition(const LV2_Atom_Object& position, int64_t frames) {
  if (!layout.tampura) return;
  const LV2_Atom *bpm = nullptr, *speed = nullptr, *beat = nullptr, *bar = nullptr,
                 *barBeat = nullptr, *beatsPerBar = nullptr;
  lv2_atom_object_get(&position, urids.timeBeatsPerMinute, &bpm, urids.timeSpeed, &speed,
                      urids.timeBeat, &beat, urids.timeBar, &bar, urids.timeBarBeat, &barBeat,
                      urids.timeBeatsPerBar, &beatsPerBar, 0);
  TempoSync::Position at{numberOf(bpm), numberOf(speed), numberOf(beat)};
  // Without an absolute beat it is derived from the bar: bar 2 with 4 beats per bar and bar beat
  // 1.5 gives beat 9.5. All three values are needed.
  if (!at.beat && numberOf(bar) && numberOf(barBeat) && numberOf(beatsPerBar)) {
    at.beat = *numberOf(bar) * *numberOf(beatsPerBar) + *numberOf(barBeat);
  }
  // The beat at the start of the run, where the plug-in keeps it.
  const double tempoNow = at.beatsPerMinute.value_or(0.0);
  // Turns the beat at the event into the beat at frame 0, since tempo.advance() later adds the
  // whole run. At 120 beats per minute and 48000 Hz, an event at frame 24000 lies 24000 * 120 /
  // (60 * 48000) = 1 beat after the start, so 1 is taken off. A missing speed counts as 1.
  if (at.beat && tempoNow > 0.0 && frames > 0) {
    *at.beat -= at.speed.value_or(1.0) * static_cast<double>(frames) * tempoNow / (60.0 * rate);
  }
  if (tempo.take(at)) updateSync();
}

// Decides whether sync is in force, which takes the tampura layout, the switch and a known tempo.
// While it stays in force, each call works the gaps out again, so a change of tempo takes effect.
template <class Engine>
void DronePlugin<Engine>::updateSync() {
  const bool wanted = layout.tampura && syncSwitch && tempo.hasTempo();
  if (wanted) {
    syncActive = true;
    applySyncedTiming();
  } else if (syncActive) {
    // Back to the ports' gaps and speed.
    syncActive = false;
    // values[] was kept up to date while sync ruled, so ports moved in the meantime take effect
    // now.
    for (const ParameterTableRow& row : table.rows()) {
      if (row.route == ParameterRoute::Gap || row.route == ParameterRoute::Speed) {
        engine.setParameter(row.index, values[static_cast<size_t>(row.index)]);
      }
    }
  }
}

// Rounds each string's gap to whole beats and gives the engine their length in milliseconds: 2
// beats of 428.57 ms become 857. The beats are kept in syncedBeats, from which placeCycle() knows
// how many beats a cycle lasts.
template <class Engine>
void DronePlugin<Engine>::applySyncedTiming() {
  const ParameterTableRow* speedRow = rowOfRoute(table, ParameterRoute::Speed);
  if (speedRow == nullptr) return;
  const int32_t speed =
      routedInteger(speedRow->conversion, values[static_cast<size_t>(speedRow->index)]);
  const double beatMs = tempo.beatMilliseconds();
  for (const ParameterTableRow& row : table.rows()) {
    if (row.route != ParameterRoute::Gap) continue;
    const int32_t gap = routedInteger(row.conversion, values[static_cast<size_t>(row.index)]);
    const int32_t beats = TempoSync::beatsOfGap(gap, speed, beatMs);
    syncedBeats[static_cast<size_t>(row.voice)] = beats;
    engine.setParameter(row.index, static_cast<float>(std::lround(beats * beatMs)));
  }
  // The speed has already gone into the choice of beats. Leaving the port's speed in the engine
  // would scale the synced gaps a second time, so it is set to 100.
  engine.setParameter(speedRow->index, 100.0f);
}

// Keeps the tampura's cycle on the host's beat by setting the scheduler's position before
// rendering. It acts only while sync is in force and the transport rolls, and compiles to nothing
// for other engines.
template <class Engine>
void DronePlugin<Engine>::placeCycle() {
  if constexpr (std::is_same_v<Engine, Kelvaro>) {
    const bool jump = tempo.takeJump();
    if (!syncActive || !tempo.rolling()) return;
    TSP& scheduler = engine.scheduler;
    int32_t cycleBeats = 0;
    for (int32_t v = 0; v < TSP::kStringCount; ++v) {
      // Only strings that are on take up beats in the cycle. With all strings off the sum is 0,
      // and the return below leaves the position alone.
      if (scheduler.on[v].get()) cycleBeats += syncedBeats[static_cast<size_t>(v)];
    }
    const int32_t cycle = scheduler.cycleLength.get();
    if (cycleBeats == 0 || cycle <= 0) return;
    // The beat is taken where the next engine block begins, not at the start of the run, because a
    // position set now first counts for that block.
    const double beat = tempo.beatAhead(renderer.framesToNextBlock(), rate);
    const int32_t target = TempoSync::cyclePosition(beat, cycleBeats, cycle);
    const int32_t now = scheduler.position.get();
    if (!jump) {
      // Within a block the cycle runs on by itself; beyond, it is put back on the beat, but
      // never across a string's start point, which would repeat or skip a pluck.
      const int32_t block = scheduler.blockSize.get();
      // Finds the shorter way around the cycle. With a cycle of 1000, now 950 and target 30, the
      // difference of -920 is below -500 and becomes 80: the target lies 80 ahead, not 920 behind.
      int32_t ahead = (target - now) % cycle;
      if (ahead > cycle / 2) ahead -= cycle;
      if (ahead < -cycle / 2) ahead += cycle;
      if (std::abs(ahead) <= block) return;
      // The stretch checked begins at the earlier of the two positions and reaches one block past
      // the later one. Continuing the example with a block of 64, it runs from 950 over 144: a
      // string starting at 0 is 50 past 950 and stops the move, one starting at 200 is 250 past
      // and does not.
      const int32_t from = ahead > 0 ? now : target;
      const int32_t span = std::abs(ahead) + block;
      for (int32_t v = 0; v < TSP::kStringCount; ++v) {
        if (!scheduler.on[v].get()) continue;
        const int32_t past = ((scheduler.starts[v].get() - from) % cycle + cycle) % cycle;
        if (past <= span) return;
      }
    }
    // Reached after a jump of the transport without the checks above, since a pluck repeated or
    // skipped does not matter when the music itself has jumped.
    scheduler.position.set(target);
  }
}

// Sends the general tuning rows again from their plain values with the present offset. Call it
// whenever the offset has changed; starting from values[] keeps earlier offsets from piling up.
template <class Engine>
void DronePlugin<Engine>::applySaOffset() {
  for (const ParameterTableRow& row : table.rows()) {
    if (!isGeneralTuning(row.route)) continue;
    engine.setParameter(row.index, withSaOffset(row, values[static_cast<size_t>(row.index)],
                                                sa.offset()));
  }
}

// Takes the note of the first slot, in slot order, that holds a known built-in sample. Later slots
// do not count, and if no slot has such a sample the family's fixed note serves.
template <class Engine>
int32_t DronePlugin<Engine>::referenceNote() const {
  for (const SoundFileMessage& name : reported) {
    const auto note = sa_tuning::builtInSampleNote(std::string_view(name.name, name.length));
    if (note) return *note;
  }
  return kind.family == DroneFamily::Tampura ? sa_tuning::kTampuraReferenceNote
                                             : sa_tuning::kShrutiReferenceNote;
}

// A connected, finite channel port is held to its range and rounded; otherwise channel 0 is passed
// on.
template <class Engine>
void DronePlugin<Engine>::takeMidi(const uint8_t* message, uint32_t size) {
  const int32_t channel =
      midiChannelPort != nullptr && std::isfinite(*midiChannelPort)
          ? static_cast<int32_t>(std::lround(kMidiChannelPortRange.hold(*midiChannelPort)))
          : 0;
  const MidiMessages::Choice choice = midiIn.take(message, size, channel);
  using Kind = MidiMessages::Choice::Kind;
  if (choice.kind == Kind::Note) {
    if (sa.takeNote(choice.value)) applySaOffset();
    // The note is read back after it was taken, so that the value saved and shown is the one in
    // force and not the raw key number.
    midi.saNote = sa.saNote();
    publishMidi();
  } else if (choice.kind == Kind::Program && selectPreset(static_cast<uint32_t>(choice.value))) {
    midi = MidiState{MidiState::kNone, choice.value, 0};  // the program's Sa, no port moved
    publishMidi();
  }
}

// Sets all parameters at once and leaves the files to the worker. The ports keep their old
// positions and appliedPorts is not touched, so the program's values hold until a port really
// moves.
template <class Engine>
bool DronePlugin<Engine>::selectPreset(uint32_t number, bool withFiles) {
  const std::vector<FactoryPreset>& presets = factoryPresets(kind.family);
  if (number >= presets.size()) return false;
  const FactoryPreset& preset = presets[number];
  // Must come before the loop, because setParameter() adds the Sa offset to the general tuning
  // rows and would otherwise use that of the previous program.
  sa.takePreset(preset.saNote, sa_tuning::kStandardA4);
  for (const ParameterTableRow& row : table.rows()) {
    setParameter(static_cast<uint32_t>(row.index), preset.values[static_cast<size_t>(row.index)]);
  }
  for (uint32_t slot = 0; withFiles && slot < kSoundFileSlots; ++slot) {
    const std::optional<std::string>& file = preset.files[slot];
    // A slot for which the program names no file keeps its sound.
    if (!file) continue;
    if (host.schedule == nullptr) {
      if (host.log.hostLog()) {
        host.log.warning("the host has no worker: program %u leaves the sound files as they are",
                         number);
      }
      return true;
    }
    // Sent as a saved state, not as a user's choice: if the file cannot be read, load() still
    // gives the slot the new name and leaves the voice silent, rather than keeping the sound of
    // the previous program.
    if (outgoing.set(SoundFileMessage::SavedState, slot, *file)) {
      host.schedule->schedule_work(host.schedule->handle, outgoing.wireSize(), &outgoing);
    }
  }
  return true;
}

// Goes through the events in the order in which they lie in the sequence, so that of two program
// changes in one run the later one stands. Types it does not know are skipped.
template <class Engine>
void DronePlugin<Engine>::readMessages() {
  if (control == nullptr) return;
  LV2_ATOM_SEQUENCE_FOREACH(control, event) {
    const LV2_Atom& atom = event->body;
    if (atom.type == urids.midiEvent) {
      takeMidi(static_cast<const uint8_t*>(LV2_ATOM_BODY_CONST(&atom)), atom.size);
      continue;
    }
    // Object and the older Blank type have the same layout, so both are read alike.
    if (atom.type != urids.atomObject && atom.type != urids.atomBlank) continue;
    if (atom.size < sizeof(LV2_Atom_Object_Body)) continue;  // too short to name its type
    const auto& object = reinterpret_cast<const LV2_Atom_Object&>(atom);
    // A patch:Get is answered with everything, whatever property it asks for; the answer goes out
    // at the end of this run as far as it fits.
    if (object.body.otype == urids.patchGet) {
      unreportedSlots = kAllSlots;
      midiUnreported = true;
    } else if (object.body.otype == urids.timePosition) {
      takePosition(object, event->time.frames);
    } else if (object.body.otype == urids.patchSet) {
      takeSet(object);
    }
  }
}

// Handles what the user interface sets: a release of MIDI's Sa note, or a sound file for one slot.
// The file is not changed here but by way of work() and workResponse(), so the reported name
// changes only once the worker has answered.
template <class Engine>
void DronePlugin<Engine>::takeSet(const LV2_Atom_Object& set) {
  const LV2_Atom* property = nullptr;
  const LV2_Atom* value = nullptr;
  lv2_atom_object_get(&set, urids.patchProperty, &property, urids.patchValue, &value, 0);
  if (property == nullptr || property->type != urids.atomURID ||
      property->size < sizeof(LV2_URID)) {
    return;
  }
  const LV2_URID key = reinterpret_cast<const LV2_Atom_URID*>(property)->body;
  if (key == urids.midiSaNote) {
    // The window's Sa moved while MIDI's ruled: to a note the port may hold already, so the port
    // alone would not say it. -1 is the one value taken: Sa goes back to the port.
    if (value != nullptr && value->type == urids.atomInt && value->size >= sizeof(int32_t) &&
        reinterpret_cast<const LV2_Atom_Int*>(value)->body == MidiState::kNone &&
        midi.saNote != MidiState::kNone) {
      midi.saNote = MidiState::kNone;
      if (sa.retakePorts(/*saNotePort=*/true, /*a4Port=*/false)) applySaOffset();
      // Marked by hand, because the port itself may not move, and a restore would otherwise put
      // the program's Sa back over the user's choice.
      portMoved(MidiState::kSaNoteBit);
      publishMidi();
    }
    return;
  }
  const auto found = std::find(urids.soundFiles.begin(), urids.soundFiles.end(), key);
  if (found == urids.soundFiles.end()) return;
  const auto slot = static_cast<uint32_t>(found - urids.soundFiles.begin());

  const std::optional<std::string_view> name =
      value != nullptr && value->type == urids.atomPath
          ? textOfAtom(LV2_ATOM_BODY_CONST(value), value->size)
          : std::nullopt;
  if (!name) {
    if (host.log.hostLog()) {
      host.log.warning("a sound file for string %u that is not a path was ignored", slot + 1);
    }
    return;
  }
  if (host.schedule == nullptr) {
    // Loading here would read files on the render thread.
    if (host.log.hostLog()) {
      host.log.warning("the host has no worker: the sound file of string %u was not changed",
                       slot + 1);
    }
    unreportedSlots |= 1u << slot;
    return;
  }
  if (!outgoing.set(SoundFileMessage::UserChoice, slot, *name)) return;
  if (host.schedule->schedule_work(host.schedule->handle, outgoing.wireSize(), &outgoing) !=
      LV2_WORKER_SUCCESS) {
    unreportedSlots |= 1u << slot;  // the UI goes back to the name the slot keeps
  }
}

// Sends what is still marked as unreported, as far as the host's buffer has room. A mark is
// cleared only after its message is written, so nothing is lost when the port is unconnected or
// the buffer too small.
template <class Engine>
void DronePlugin<Engine>::writeNotifications() {
  if (notify == nullptr) return;
  // For an output sequence the host puts the room available into atom.size before the run. It must
  // be read before the forge writes the sequence head over it.
  const uint32_t capacity = notify->atom.size;
  lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t*>(notify), capacity);
  LV2_Atom_Forge_Frame sequence;
  if (lv2_atom_forge_sequence_head(&forge, &sequence, 0) == 0) return;
  // One patch:Set of `key`, its value forged by value().
  const auto set = [this](LV2_URID key, const auto& value) {
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_frame_time(&forge, 0);
    lv2_atom_forge_object(&forge, &object, 0, urids.patchSet);
    lv2_atom_forge_key(&forge, urids.patchProperty);
    lv2_atom_forge_urid(&forge, key);
    lv2_atom_forge_key(&forge, urids.patchValue);
    value();
    lv2_atom_forge_pop(&forge, &object);
  };
  for (uint32_t slot = 0; slot < kSoundFileSlots; ++slot) {
    if ((unreportedSlots & (1u << slot)) == 0) continue;
    const SoundFileMessage& name = reported[slot];
    // Only whole messages: what does not fit now goes out at the next run.
    if (forge.size - forge.offset < setMessageSize(name.length)) break;
    set(urids.soundFiles[slot], [&] { lv2_atom_forge_path(&forge, name.name, name.length); });
    unreportedSlots &= ~(1u << slot);
  }
  // Note and program go out together or not at all, as one mark stands for both; that takes room
  // for two messages, 2 * 128 = 256 bytes.
  if (midiUnreported && forge.size - forge.offset >= 2 * setMessageSize(0)) {
    set(urids.midiSaNote, [&] { lv2_atom_forge_int(&forge, midi.saNote); });
    set(urids.midiProgram, [&] { lv2_atom_forge_int(&forge, midi.program); });
    midiUnreported = false;
  }
  const auto textLength = static_cast<uint32_t>(std::strlen(foundText));
  if (foundUnreported && forge.size - forge.offset >= setMessageSize(textLength)) {
    set(urids.foundSa, [&] { lv2_atom_forge_string(&forge, foundText, textLength); });
    foundUnreported = false;
  }
  lv2_atom_forge_pop(&forge, &sequence);
}

// Reads and prepares a sound file without giving it to the voice; the caller installs the result.
// Call it with the loads lock held. No result means the slot keeps what it has. A user's choice
// must be readable to replace a sound, while a name from a state or program is taken even if its
// file is missing. An empty name skips the probe and is loaded as it is.
template <class Engine>
std::optional<typename DronePlugin<Engine>::Load> DronePlugin<Engine>::load(
    uint32_t slot, const std::string& name, bool userChoice) {
  const char* voice = kind.family == DroneFamily::Tampura ? "string" : "voice";
  if (userChoice && !name.empty()) {
    // Decoded into the cache here; the load below then reads nothing again.
    const SoundFileResult probe = engine.slots.probe(name);
    if (!probe.ok()) {
      host.log.warning("%s; %s %u keeps its sound file",
                       soundFileFailureLine(name, probe.reason).c_str(), voice, slot + 1);
      return std::nullopt;
    }
  }
  Load loaded = engine.slots.load(static_cast<int32_t>(slot), name);
  if (loaded.slot < 0) {
    host.log.warning("%s", soundFileFailureLine(name, loaded.result.reason).c_str());
    return std::nullopt;
  }
  if (!name.empty() && !loaded.result.ok()) {
    // A saved state's or a program's file: the slot keeps the name, to be saved again, and
    // its voice has nothing to play.
    host.log.warning("%s; %s %u stays silent",
                     soundFileFailureLine(name, loaded.result.reason).c_str(), voice, slot + 1);
  }
  {
    // A lock of its own, held just for the copy, so that save() can read the names without waiting
    // for a long load. It is taken inside the loads lock, and that order must be kept.
    const std::lock_guard lock(nameLock);
    slotNames[slot] = name;
  }
  return loaded;
}

// Loads and installs in one go, for restore() when no worker takes the job. The replaced record is
// freed when `loaded` goes out of scope, which is after the install. Returns the name the slot has
// afterwards, which is the old one if the load gave no result.
template <class Engine>
std::string DronePlugin<Engine>::attach(uint32_t slot, const std::string& name,
                                        bool userChoice) {
  const std::lock_guard lock(loads);
  if (std::optional<Load> loaded = load(slot, name, userChoice)) engine.slots.install(*loaded);
  return slotName(slot);
}

template <class Engine>
std::string DronePlugin<Engine>::slotName(uint32_t slot) const {
  const std::lock_guard lock(nameLock);
  return slotNames[slot];
}

// An entry numbered n holds the record that load n replaced, which the voice may still read until
// n is installed. With 2 installed, entries 1 and 2 go and 3 stays. Runs on the worker, under the
// loads lock.
template <class Engine>
void DronePlugin<Engine>::freeInstalled() {
  const uint64_t installed = installedLoads.load(std::memory_order_acquire);
  std::erase_if(retired, [installed](const auto& r) { return r.first <= installed; });
}

template <class Engine>
void DronePlugin<Engine>::report(uint32_t slot, const std::string& name) {
  if (!reported[slot].set(SoundFileMessage::Report, slot, name)) return;
  unreportedSlots |= 1u << slot;
  namesChanged = true;
}

// Runs outside the render thread and takes three kinds of job: freeing replaced records, searching
// for Sa, and loading a sound file. The first two are told by their leading number and by having
// nothing after it; the rest must parse as a SoundFileMessage.
template <class Engine>
LV2_Worker_Status DronePlugin<Engine>::work(LV2_Worker_Respond_Function respond,
                                            LV2_Worker_Respond_Handle handle, uint32_t size,
                                            const void* data) {
  const std::lock_guard lock(loads);
  uint32_t origin = 0;
  if (data != nullptr && size >= sizeof origin) std::memcpy(&origin, data, sizeof origin);
  if (origin == kFree && size == sizeof origin) {
    freeInstalled();
    return LV2_WORKER_SUCCESS;
  }
  if (origin == kFindSa && size == sizeof origin && listener) {
    const std::optional<sa_finder::Tonic> tonic = listener->analyse();
    FoundSaMessage answer{};
    answer.origin = kFoundSa;
    // The text set first is the answer when the analysis finds no tonic; `found` then stays 0.
    std::snprintf(answer.text, sizeof answer.text, "no clear Sa");
    if (tonic) {
      answer.found = 1;
      answer.note = tonic->note;
      std::snprintf(answer.text, sizeof answer.text, "%s", sa_tuning::saText(tonic->note).c_str());
    }
    return respond(handle, sizeof answer, &answer);
  }
  const std::optional<SoundFileMessage> job = SoundFileMessage::parse(data, size);
  if (!job || job->origin == SoundFileMessage::Report) return LV2_WORKER_ERR_UNKNOWN;
  // Each load also clears what earlier installs have released, so the list does not grow while
  // files are changed in quick succession.
  freeInstalled();
  const std::string name(job->name, job->length);
  std::optional<Load> loaded =
      load(job->slot, name, job->origin == SoundFileMessage::UserChoice);
  InstallMessage answer{};
  answer.origin = kInstall;
  answer.slot = job->slot;
  if (loaded) {
    // A number other than 0 tells workResponse() that there is something to install. Without a
    // load it stays 0 and the answer carries only the name.
    answer.number = ++loadCount;
    answer.attachment = loaded->attachment;
    // The answer is copied as plain bytes and cannot own the old record, so the record waits here
    // until the number comes back as installed.
    if (loaded->released) retired.emplace_back(answer.number, std::move(loaded->released));
  }
  answer.recordsToFree = static_cast<uint32_t>(retired.size());
  // Without a load the install only reports the name the slot keeps.
  if (!answer.report.set(SoundFileMessage::Report, job->slot, slotName(job->slot))) {
    return LV2_WORKER_ERR_UNKNOWN;
  }
  return respond(handle, sizeof answer, &answer);
}

// Called by the host in the render context with the worker's answers. It copies the message out
// before reading it, as the data need not be aligned, and refuses what has the wrong size, origin
// or slot.
template <class Engine>
LV2_Worker_Status DronePlugin<Engine>::workResponse(uint32_t size, const void* data) {
  if (data != nullptr && size == sizeof(FoundSaMessage) && listener) {
    FoundSaMessage found;
    std::memcpy(&found, data, sizeof found);
    if (found.origin == kFoundSa) {
      // Ends the listener's hold on its recording, now that the worker is done with it, so that a
      // new search can begin.
      listener->finished();
      takeFoundSa(found);
      return LV2_WORKER_SUCCESS;
    }
  }
  if (data == nullptr || size != sizeof(InstallMessage)) return LV2_WORKER_ERR_UNKNOWN;
  InstallMessage answer;
  std::memcpy(&answer, data, sizeof answer);
  if (answer.origin != kInstall || answer.slot >= kSoundFileSlots) return LV2_WORKER_ERR_UNKNOWN;
  if (answer.number != 0) {
    // The voice takes the record here, between blocks, where the control ports set it too.
    Load install;
    install.slot = static_cast<int32_t>(answer.slot);
    install.attachment = answer.attachment;
    engine.slots.install(install);
    // Stored after the install, with release, so that the worker, reading with acquire, frees the
    // old record only once the voice has let go of it.
    installedLoads.store(answer.number, std::memory_order_release);
    freePending = freePending || answer.recordsToFree != 0;
  }
  reported[answer.slot] = answer.report;
  unreportedSlots |= 1u << answer.slot;
  namesChanged = true;
  return LV2_WORKER_SUCCESS;
}

// Reads only the copies meant for other threads, namely slotNames under its lock and the saved
// values, and not the render thread's own midi and reported. The first property the host refuses
// ends the saving with that status.
template <class Engine>
LV2_State_Status DronePlugin<Engine>::save(LV2_State_Store_Function store,
                                           LV2_State_Handle handle,
                                           const LV2_Feature* const* features) {
  const auto [mapPath, freePath] = statePathFeatures(features);
  StateFileCopies copies(
      static_cast<const LV2_State_Make_Path*>(findFeature(features, LV2_STATE__makePath)),
      freePath, host.log);
  const StateValueTypes types{urids.atomPath, urids.atomString};
  for (int32_t slot = 0; slot < kSoundFileSlots; ++slot) {
    const SavedSoundFile saved = soundFileForState(
        copies.keep(slotName(static_cast<uint32_t>(slot))), types, mapPath, freePath);
    const LV2_State_Status status =
        store(handle, urids.soundFiles[static_cast<size_t>(slot)], saved.text.c_str(),
              saved.text.size() + 1, saved.type, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
    if (status != LV2_STATE_SUCCESS) return status;
  }
  const int32_t saNote = savedSaNote.load();
  const int32_t program = savedProgram.load();
  // LV2's Long atom is signed, so the mask is stored by its bits as int64_t; restore() copies the
  // same bits back.
  const auto moves = static_cast<int64_t>(savedMoves.load());
  const uint32_t flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
  for (const auto& [key, value] :
       {std::pair{urids.midiSaNote, &saNote}, std::pair{urids.midiProgram, &program}}) {
    const LV2_State_Status status = store(handle, key, value, sizeof *value, urids.atomInt, flags);
    if (status != LV2_STATE_SUCCESS) return status;
  }
  const LV2_State_Status status =
      store(handle, urids.midiMovedPorts, &moves, sizeof moves, urids.atomLong, flags);
  if (status != LV2_STATE_SUCCESS) return status;
  const double found = savedFound.load(std::memory_order_relaxed);
  if (std::isfinite(found)) {
    return store(handle, urids.foundSa, &found, sizeof found, urids.atomDouble, flags);
  }
  return LV2_STATE_SUCCESS;
}

// Checks and unpacks the state, then leaves it for others to apply: MIDI state and found Sa wait
// for the next run, while sound files go to the worker or are loaded here. Properties that are
// absent or of the wrong type or size are passed over without failing the restore.
template <class Engine>
LV2_State_Status DronePlugin<Engine>::restore(LV2_State_Retrieve_Function retrieve,
                                              LV2_State_Handle handle,
                                              const LV2_Feature* const* features) {
  const auto [mapPath, freePath] = statePathFeatures(features);
  auto* schedule = static_cast<LV2_Worker_Schedule*>(
      const_cast<void*>(findFeature(features, LV2_WORKER__schedule)));

  std::vector<StateProperty> properties;
  for (LV2_URID key : urids.soundFiles) {
    size_t size = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
    const void* value = retrieve(handle, key, &size, &type, &flags);
    if (value != nullptr) properties.push_back({key, type, value, size});
  }
  size_t foundSize = 0;
  uint32_t foundType = 0, foundFlags = 0;
  const void* found = retrieve(handle, urids.foundSa, &foundSize, &foundType, &foundFlags);
  if (layout.effect && found != nullptr && foundType == urids.atomDouble &&
      foundSize == sizeof(double)) {
    double note = 0.0;
    std::memcpy(&note, found, sizeof note);
    // Accepts notes that round to 36 through 59. Anything else, including infinities and NaN, is
    // ignored.
    if (std::isfinite(note) && note >= 35.5 && note < 59.5) {
      restoredFound = {kFoundSa, 1, note, {}};
      std::snprintf(restoredFound.text, sizeof restoredFound.text, "%s",
                    sa_tuning::saText(note).c_str());
      // Set after restoredFound is filled, with release, so that the run that sees the flag also
      // sees the whole message.
      foundRestored.store(true, std::memory_order_release);
    }
  }
  const SoundFileNames names =
      soundFilesFromState(properties, urids.soundFiles, {urids.atomPath, urids.atomString},
                          mapPath, freePath, host.log);
  // What MIDI chose; a state without it (a preset) leaves the ports ruling. Applied at the next
  // run, over the port values the host restores after this call.
  MidiState restored;
  // Gives a value only if both type and size are as expected, so that the copies below cannot read
  // past its end.
  const auto retrieved = [&](LV2_URID key, LV2_URID type, size_t size) -> const void* {
    size_t got = 0;
    uint32_t gotType = 0;
    uint32_t flags = 0;
    const void* value = retrieve(handle, key, &got, &gotType, &flags);
    return value != nullptr && gotType == type && got == size ? value : nullptr;
  };
  if (const void* v = retrieved(urids.midiSaNote, urids.atomInt, sizeof(int32_t))) {
    int32_t note;
    std::memcpy(&note, v, sizeof note);
    // A note outside MIDI's 0 to 127 is dropped; one inside is folded into the Sa range, in case
    // the state holds a note beyond it.
    if (note >= 0 && note <= 127) restored.saNote = sa_tuning::foldIntoSaRange(note);
  }
  if (const void* v = retrieved(urids.midiProgram, urids.atomInt, sizeof(int32_t))) {
    int32_t program;
    std::memcpy(&program, v, sizeof program);
    // The number is checked against the present list, so a state that names a program not in it
    // leaves the ports ruling.
    if (program >= 0 && static_cast<size_t>(program) < factoryPresets(kind.family).size()) {
      restored.program = program;
    }
  }
  if (const void* v = retrieved(urids.midiMovedPorts, urids.atomLong, sizeof(int64_t))) {
    // The mask means something only relative to a program; without one it stays at its initial
    // value.
    if (restored.program != MidiState::kNone) std::memcpy(&restored.moved, v, sizeof(int64_t));
  }
  savedSaNote.store(restored.saNote);
  savedProgram.store(restored.program);
  savedMoves.store(restored.moved);
  // Set after the three values above, because applyRestoredMidi() reads them as soon as it sees
  // the flag.
  midiRestored.store(true);
  for (uint32_t slot = 0; slot < kSoundFileSlots; ++slot) {
    const std::optional<std::string>& name = names[slot];
    // Slots for which the state gave no name keep their sound.
    if (!name) continue;
    SoundFileMessage job;
    // A running instance loads on the worker the host gave for this restore; otherwise here.
    if (active && schedule != nullptr && job.set(SoundFileMessage::SavedState, slot, *name) &&
        schedule->schedule_work(schedule->handle, job.wireSize(), &job) == LV2_WORKER_SUCCESS) {
      continue;
    }
    report(slot, attach(slot, *name, false));
  }
  return LV2_STATE_SUCCESS;
}

// The members are defined in this source file, so each engine the plug-in is built with needs its
// instantiation here; a further engine without one would fail at linking.
template class DronePlugin<Kelvaro>;
template class DronePlugin<Miravel>;
