// SPDX-License-Identifier: ISC
#pragma once

#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/state/state.h>
#include <lv2/worker/worker.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lv2/BypassFade.h"
#include "lv2/DronePluginKinds.h"
#include "lv2/EngineBlockRenderer.h"
#include "lv2/FactoryPresets.h"
#include "samples/FolderResourceLocator.h"
#include "engine/SoundFileSlots.h"
#include "lv2/HostFeatures.h"
#include "lv2/MidiChoices.h"
#include "PluginVersion.h"
#include "lv2/SaControl.h"
#include "lv2/SaListener.h"
#include "lv2/SwaraPorts.h"
#include "lv2/TempoSync.h"
#include "lv2/SoundFileMessages.h"
#include "lv2/SoundFileStateValues.h"

// The URIDs one instance uses, mapped at instantiation.
struct DroneUrids {
  explicit DroneUrids(LV2_URID_Map& map);
  LV2_URID atomObject, atomBlank, atomPath, atomString, atomURID, atomSequence;
  LV2_URID patchSet, patchGet, patchProperty, patchValue;
  LV2_URID midiEvent;
  LV2_URID atomFloat, atomDouble, atomInt, atomLong;
  LV2_URID timePosition, timeBeatsPerMinute, timeSpeed, timeBeat, timeBar, timeBarBeat,
      timeBeatsPerBar;
  std::array<LV2_URID, kSoundFileSlots> soundFiles{};  // the slots' parameters
  LV2_URID midiSaNote, midiProgram, midiMovedPorts;
  LV2_URID foundSa;
};

// One LV2 instance of a drone generator over its engine (Kelvaro or Miravel): the control ports,
// each held to the range it declares, set the engine's parameters (levels in decibels, the
// general tuning plus the offset of the Sa note and A4 ports), the render path fills the
// outputs (the effect adds the drone to its stereo input), sound files arrive as patch:Set
// messages and load on the host's worker, MIDI note-ons move Sa and program changes select
// factory presets (on the MIDI channel the instrument listens to, in bank 0), and the state
// carries the sound files and what MIDI chose, which the notify port reports too.
// A new instance starts on factory program 0 with its samples, as the ports' defaults say.
//
// Threads: run and workResponse on the render thread; work on the worker thread; save, restore,
// activate and construction on the host's other threads, never during run unless the host says
// so (save). A sound file is loaded on the worker (work), installed in the voice on the render
// thread (workResponse), where the control ports set the voices too, and the record it replaced
// freed on the worker again (a free job that run schedules). Loads of one instance take turns
// (loads); save reads the slots' names only (nameLock), never waiting for a decode.
template <class Engine>
class DronePlugin {
public:
  static constexpr int32_t kVersion = kPluginVersion;


  // bundlePath: the bundle folder the host names, whose Contents/Resources hold the built-in
  // samples.
  DronePlugin(const DronePluginKind& kind, double sampleRate, const HostFeatures& host,
              const std::string& bundlePath = {});

  void connectPort(uint32_t port, void* data);
  void activate();
  void deactivate() { active = false; }
  void run(uint32_t frames);

  LV2_Worker_Status work(LV2_Worker_Respond_Function respond, LV2_Worker_Respond_Handle handle,
                         uint32_t size, const void* data);
  LV2_Worker_Status workResponse(uint32_t size, const void* data);

  LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle,
                        const LV2_Feature* const* features);
  LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle,
                           const LV2_Feature* const* features);

  Engine engine{kVersion};

  using Voice = std::remove_reference_t<decltype(std::declval<Engine&>().voices[0])>;
  using Load = typename SoundFileSlots<Voice>::Load;

  // What the worker hands the render thread to install: the load's attachment, the number of
  // the load (for the free that follows) and the name the slot holds then. Plain bytes, as the
  // worker copies them; the pointers stay within this instance.
  struct InstallMessage {
    uint32_t origin;  // kInstall
    uint32_t slot;
    uint64_t number;
    uint32_t recordsToFree;  // retired records waiting for their installs
    typename Voice::Attachment attachment;
    SoundFileMessage report;
  };
  static constexpr uint32_t kInstall = 100;
  static constexpr uint32_t kFree = 101;  // a free job: just the origin
  static constexpr uint32_t kFindSa = 102;  // a Find Sa job: just the origin
  // The worker's answer to a Find Sa job: the note, and what the notify port says of it.
  struct FoundSaMessage {
    uint32_t origin;  // kFoundSa
    uint32_t found;   // 1 when there was a clear Sa
    double note;
    char text[32];
  };
  static constexpr uint32_t kFoundSa = 103;

private:
  FolderResourceLocator resources;
  static constexpr uint32_t kAllSlots = (1u << kSoundFileSlots) - 1;

  // userMoves: a changed port is the user's, which ends a MIDI Sa and rules over a MIDI program
  // when the state is restored; every: all ports are applied, changed or not.
  void applyParameterPorts(bool userMoves = true, bool every = false);
  void portMoved(int bit);
  // The MIDI choices of a restored state, over the ports the host restored with it.
  void applyRestoredMidi();
  void publishMidi();
  // Sets parameter `index` to `value` (engine units) as the instance holds it: the general
  // tuning with the Sa offset added.
  void setParameter(uint32_t index, float value);
  void applySaOffset();
  // The swara and intonation ports; a change re-sets the pitch of the strings it concerns.
  void applySwaraPorts();
  // A string's pitch row's value: the swara's part when its swara port names one.
  float withSwara(const ParameterTableRow& row, float value) const;
  void takeMidi(const uint8_t* message, uint32_t size);
  // False for a number beyond the factory presets. withFiles false: the sound files stay.
  bool selectPreset(uint32_t number, bool withFiles = true);
  // The note Sa sounds at in the samples the slots hold now.
  int32_t referenceNote() const;
  // The tampura's tempo sync (nothing for the shruti box): a time:Position `frames` into the
  // run; the gaps and speed the engine gets; the cycle placed on the host's beat.
  void takePosition(const LV2_Atom_Object& position, int64_t frames);
  void updateSync();
  void applySyncedTiming();
  void placeCycle();
  std::optional<double> numberOf(const LV2_Atom* atom) const;
  void readMessages();
  void takeSet(const LV2_Atom_Object& set);
  void writeNotifications();

  // Worker (or, for an instance that does not run, the restoring thread): loads `name` for the
  // slot. A user's choice that cannot be read is refused (nothing loads, the slot keeps its
  // file). The replaced record is kept until its install is done.
  std::optional<Load> load(uint32_t slot, const std::string& name, bool userChoice);
  // Not the render thread, when no render runs: load and install at once.
  std::string attach(uint32_t slot, const std::string& name, bool userChoice);
  // Worker: frees the records whose replacements are installed.
  void freeInstalled();
  std::string slotName(uint32_t slot) const;
  void report(uint32_t slot, const std::string& name);

  const DronePluginKind& kind;
  DronePortLayout layout;
  HostFeatures host;
  DroneUrids urids;
  EngineBlockRenderer renderer;
  bool active = false;

  const ParameterTable& table;
  std::array<const float*, kLargestParameterCount> parameterPorts{};
  std::array<float, kLargestParameterCount> appliedPorts{};  // port units, as last seen
  std::array<float, kLargestParameterCount> values{};  // engine units, before the Sa offset
  const float* saNotePort = nullptr;
  const float* a4Port = nullptr;
  SaControl sa;
  const float* tempoSyncPort = nullptr;
  const float* enabledPort = nullptr;      // null: enabled
  const float* midiChannelPort = nullptr;  // null: every channel
  BypassFade bypass;
  MidiMessages midiIn;
  MidiState midi;  // the render thread's
  bool midiUnreported = true;  // to be told on the notify port
  // What save stores: the render thread's choices, or a restore's, which the next run applies
  // once midiRestored says so.
  std::atomic<bool> midiRestored{false};
  std::atomic<int32_t> savedSaNote{MidiState::kNone};
  std::atomic<int32_t> savedProgram{MidiState::kNone};
  std::atomic<uint64_t> savedMoves{0};
  // The strings' swara ports and the intonation port, as last seen (a swara of 0: the string's
  // own pitch ports).
  std::array<const float*, DronePortLayout::kSwaraPorts> swaraPorts{};
  const float* intonationPort = nullptr;
  std::array<float, DronePortLayout::kSwaraPorts> appliedSwaras{};
  float appliedIntonation = 0.0f;
  // Find Sa (effects): the trigger port, what it heard, the answer still to be told on the
  // notify port, and what save stores (or a restore brings, for the next run to apply).
  const float* findSaPort = nullptr;
  std::optional<SaListener> listener;
  void listenForSa(uint32_t frames);
  void takeFoundSa(const FoundSaMessage& answer);
  bool foundUnreported = false;
  char foundText[32] = {};
  std::atomic<double> savedFound{NAN};
  std::atomic<bool> foundRestored{false};
  FoundSaMessage restoredFound{};
  const float* pluckVariationPort = nullptr;  // percent
  bool syncSwitch = false;  // the port, as last seen
  bool syncActive = false;  // switched on and the host told a tempo
  TempoSync tempo;
  std::array<int32_t, kSoundFileSlots> syncedBeats{};  // each string's gap in beats
  double rate;
  const LV2_Atom_Sequence* control = nullptr;
  LV2_Atom_Sequence* notify = nullptr;
  float* outputs[2] = {};
  const float* inputs[2] = {};

  LV2_Atom_Forge forge;
  // The names the render thread last heard of, and the slots still to be told to the UI.
  SoundFileMessage reported[kSoundFileSlots];
  uint32_t unreportedSlots = kAllSlots;
  bool namesChanged = false;  // the Sa's reference note is to be found again
  SoundFileMessage outgoing;  // the render thread's message to the worker

  std::mutex loads;  // one load of this instance at a time (worker, restore, construction)
  uint64_t loadCount = 0;  // under loads
  // Records replaced by load number, freed by the worker once that load is installed.
  std::vector<std::pair<uint64_t, std::unique_ptr<AudioData>>> retired;  // under loads
  std::atomic<uint64_t> installedLoads{0};  // render thread stores, worker reads
  bool freePending = false;  // render thread: a free job is to be scheduled
  mutable std::mutex nameLock;  // held only to copy a name
  std::array<std::string, kSoundFileSlots> slotNames;  // under nameLock: what save writes
};
