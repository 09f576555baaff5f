// SPDX-License-Identifier: ISC
#include "host/DroneSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string_view>
#include <vector>

#include "host/AudioFileReader.h"
#include "host/AudioFileWriter.h"
#include "host/BundleLoader.h"
#include "host/HostFailure.h"
#include "host/HostedComponent.h"
#include "host/InputFile.h"
#include "host/InterruptSignal.h"
#include "host/OutputFile.h"
#include "host/Progress.h"
#include "params/RoutedValues.h"
#include "params/SaTuning.h"
#include "params/Swara.h"
#include "params/ShrutiFactoryPrograms.h"
#include "params/ShrutiParameterTable.h"
#include "samples/PrintableName.h"
#include "params/TampuraFactoryPrograms.h"
#include "params/TampuraParameterTable.h"
#include "engine/SaFinder.h"
#include "platform/audiounit/au/AudioUnitProperties.h"
#include "platform/audiounit/au/AudioUnitStatus.h"
#include "platform/corefoundation/cf/XMLPropertyList.h"

namespace dronehost {
namespace {

// Strings (or voices) of every component.
constexpr int kStringCount = 5;

constexpr ComponentKind kAllKinds[] = {ComponentKind::Tampura, ComponentKind::TampuraEffect,
                                       ComponentKind::Shruti, ComponentKind::ShrutiEffect};

// The catalogue's name of each component.
const char* catalogueName(ComponentKind kind) {
  switch (kind) {
    case ComponentKind::Tampura: return "Kelvaro";
    case ComponentKind::TampuraEffect: return "Kelvaro Effect";
    case ComponentKind::Shruti: return "Miravel";
    case ComponentKind::ShrutiEffect: return "Miravel Effect";
  }
  return "";
}

// The parameter keys of program texts: the components publish names and ranges, the keys come
// from the tables that the program texts are written in.
const ParameterTable& keysOf(ComponentKind kind) {
  return isTampura(kind) ? tampuraParameterTable() : shrutiParameterTable();
}

std::string bundlePath(const HostOptions& options) {
  return options.bundle.empty() ? BundleLoader::besideExecutable() : options.bundle;
}

const ComponentCatalogue::Entry& catalogueEntry(const BundleLoader& bundle, ComponentKind kind) {
  const ComponentCatalogue::Entry* entry = bundle.catalogue().findByName(catalogueName(kind));
  if (!entry) {
    throw HostFailure(bundle.path() + ": has no component " + catalogueName(kind));
  }
  return *entry;
}

std::string lowercase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// An effect's input of silence.
OSStatus silentInput(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, uint32_t,
                     uint32_t frames, AudioBufferList* ioData) {
  if (!ioData) return kAudio_ParamError;
  for (uint32_t c = 0; c < ioData->numberBuffers; ++c) {
    if (float* plane = ioData->channel(c)) std::fill(plane, plane + frames, 0.0f);
  }
  return noErr;
}

void loadState(HostedComponent& component, const HostOptions& options) {
  const auto state = cf::XMLPropertyList::read(
      readRegularFile(options.stateFile, cf::XMLPropertyList::kMaxBytes));
  if (!state) throw HostFailure(options.stateFile + ": not a readable state file");
  if (component.restoreClassInfo(*state) != noErr) {
    throw HostFailure(options.stateFile + ": not a state of the " +
                      std::string(componentName(options.component)) + " component");
  }
}

// The number of the preset selected.
int32_t selectPreset(HostedComponent& component, const HostOptions& options) {
  const std::vector<HostedComponent::Preset> presets = component.factoryPresets();
  const PresetChoice& choice = *options.preset;
  for (const HostedComponent::Preset& preset : presets) {
    if (choice.number ? preset.number == *choice.number
                      : lowercase(preset.name) == lowercase(choice.name)) {
      component.selectFactoryPreset(preset.number);
      return preset.number;
    }
  }
  throw HostFailure("-p/--preset '" + choice.name + "': no such preset of the " +
                        std::string(componentName(options.component)) + " (see dronehost list)",
                    kExitUsage);
}

// A parameter by its key in the tables, exactly as written; else by its published name, in any
// case, when only one parameter has that name.
void applySetting(HostedComponent& component, const std::vector<HostedComponent::Parameter>& all,
                  ComponentKind kind, const ParameterSetting& setting) {
  const std::string what = "--set " + setting.key + "=" + number(setting.value);
  const ParameterTable& keys = keysOf(kind);
  const int32_t index = keys.parameterIndex(setting.key);
  const HostedComponent::Parameter* found = nullptr;
  for (const HostedComponent::Parameter& p : all) {
    const bool matches = index >= 0 ? p.id == static_cast<uint32_t>(index)
                                    : lowercase(p.info.cfNameString.str()) == lowercase(setting.key);
    if (!matches) continue;
    if (found) {
      throw HostFailure("--set '" + setting.key + "': the name of both " +
                            keys.parameterKey(static_cast<int32_t>(found->id)) + " and " +
                            keys.parameterKey(static_cast<int32_t>(p.id)) + "; give the key",
                        kExitUsage);
    }
    found = &p;
  }
  if (!found) {
    throw HostFailure("--set '" + setting.key + "': no such parameter of the " +
                          std::string(componentName(kind)) + " (see dronehost list)",
                      kExitUsage);
  }
  if (setting.value < found->info.minValue || setting.value > found->info.maxValue) {
    throw HostFailure(what + ": out of the range " + number(found->info.minValue) + " to " +
                          number(found->info.maxValue),
                      kExitUsage);
  }
  component.setParameter(found->id, setting.value);
}

// --sa and --a4, or the Sa --find-sa heard: the general tuning moves so that Sa, a string tuned
// 0 semitones from its sample, sounds at the note with A4 at the frequency (a heard Sa at its
// own pitch), on top of what the preset, the state and the settings gave. The samples' Sa is
// that of factory program `program` (none: a state), else the family's.
void applySa(HostedComponent& component, const HostOptions& options,
             std::optional<int32_t> program) {
  const bool tampura = isTampura(options.component);
  int32_t reference = tampura ? sa_tuning::kTampuraReferenceNote : sa_tuning::kShrutiReferenceNote;
  VstProgramManager programs;
  tampura ? addTampuraFactoryPrograms(programs) : addShrutiFactoryPrograms(programs);
  if (const VstProgram* chosen = program ? programs.getProgram(*program) : nullptr) {
    reference = sa_tuning::programSaNote(*chosen).value_or(reference);
  }
  const sa_tuning::TuningParts offset =
      options.foundSaNote
          ? sa_tuning::partsOfTenths(std::llround((*options.foundSaNote - reference) * 1000.0))
          : sa_tuning::tuningForSa(options.saNote.value_or(reference),
                                   options.a4.value_or(sa_tuning::kStandardA4), reference);
  for (const ParameterRoute route : {ParameterRoute::GeneralSemitones,
                                     ParameterRoute::GeneralCents, ParameterRoute::GeneralTenths}) {
    const int32_t part = sa_tuning::partOfRoute(offset, route);
    const ParameterTableRow* row = rowOfRoute(keysOf(options.component), route);
    if (row == nullptr || part == 0) continue;
    const auto id = static_cast<AudioUnitParameterID>(row->index);
    component.setParameter(id, component.parameter(id) + static_cast<float>(part));
  }
}

// The routes of a string's pitch parts, in the order of sa_tuning::TuningParts.
constexpr ParameterRoute kPitchRoutes[] = {ParameterRoute::Semitones, ParameterRoute::Cents,
                                           ParameterRoute::Tenths};

// --string N=SWARA: the string's semitones, cents and tenths become the note's, on top of
// nothing: the note is its own pitch above Sa.
void applySwaras(HostedComponent& component, const HostOptions& options) {
  const ParameterTable& keys = keysOf(options.component);
  for (const StringSwara& s : options.swaras) {
    const sa_tuning::TuningParts parts = swara::noteTuning(options.intonation, s.note);
    const int32_t values[] = {parts.semitones, parts.cents, parts.tenths};
    for (size_t part = 0; part < std::size(kPitchRoutes); ++part) {
      const int32_t id = keys.parameterIndex(kPitchRoutes[part], s.string - 1);
      if (id < 0) continue;
      component.setParameter(static_cast<AudioUnitParameterID>(id),
                             static_cast<float>(values[part]));
    }
  }
}

// Each string's switch, pitch in cents and the nearest note of the options' intonation.
void printStrings(const HostedComponent& component, ComponentKind kind, const HostOptions& options,
                  std::ostream& out) {
  const ParameterTable& keys = keysOf(kind);
  const std::string start = options.stateFile.empty()
                                ? "preset " + (options.preset ? options.preset->name : "0")
                                : options.stateFile;
  out << "  strings (" << start << ", " << swara::intonationName(options.intonation)
      << " intonation):\n";
  for (int32_t voice = 0; voice < kStringCount; ++voice) {
    auto value = [&](ParameterRoute route) {
      const int32_t id = keys.parameterIndex(route, voice);
      return id < 0 ? 0.0f : component.parameter(static_cast<AudioUnitParameterID>(id));
    };
    const sa_tuning::TuningParts parts{static_cast<int32_t>(value(kPitchRoutes[0])),
                                       static_cast<int32_t>(value(kPitchRoutes[1])),
                                       static_cast<int32_t>(value(kPitchRoutes[2]))};
    const double cents = swara::partsCents(parts);
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "%-4s %+8.1f cents  ",
                  value(ParameterRoute::Switch) > 0.5f ? "on" : "off", cents);
    out << "    " << voice + 1 << "  " << numbers << swara::describeCents(options.intonation, cents)
        << '\n';
  }
}

// The effect's input, pulled by the component on the render thread.
OSStatus pullInput(void* refCon, AudioUnitRenderActionFlags*, const AudioTimeStamp*, uint32_t,
                   uint32_t frames, AudioBufferList* ioData) {
  auto* reader = static_cast<AudioFileReader*>(refCon);
  if (!ioData || ioData->numberBuffers != static_cast<uint32_t>(reader->channels()))
    return kAudio_ParamError;
  float* planes[2] = {ioData->channel(0), ioData->channel(1)};
  reader->read(planes, frames);
  return noErr;
}

// Renders block after block into `sink` (bool(left, right, frames), false to stop) until
// `frames` frames are done (negative: until the sink stops).
template <class Sink>
void renderBlocks(HostedComponent& component, uint32_t block, int64_t frames, Progress& progress,
                  Sink&& sink) {
  std::vector<float> left(block), right(block);
  AudioBufferList list;
  list.numberBuffers = 2;
  list.buffers[0].data = left.data();
  list.buffers[1].data = right.data();
  int64_t done = 0;
  while (frames < 0 || done < frames) {
    const auto n =
        static_cast<uint32_t>(frames < 0 ? block : std::min<int64_t>(block, frames - done));
    for (AudioBuffer& b : list.buffers) b.dataByteSize = n * sizeof(float);
    const OSStatus status = component.render(n, static_cast<double>(done), list);
    if (status != noErr) {
      throw HostFailure(component.name() + ": render refused (status " + std::to_string(status) +
                        ")");
    }
    done += n;
    if (!sink(list.channel(0), list.channel(1), static_cast<size_t>(n))) return;
    progress.update(done);
  }
  progress.finish();
}

// Each file goes to the component through its own sound-file property, which loads it at once
// and answers why it was not taken.
void applyFiles(Session& session, const HostOptions& options) {
  HostedComponent& component = session.component;
  for (const StringFile& file : options.files) {
    // Built-in samples go by their resource names ("::name"); files by absolute paths, so a
    // saved state finds them from any folder.
    const std::string path = file.path.starts_with("::")
                                 ? file.path
                                 : std::filesystem::absolute(file.path).string();
    const std::string which =
        "--file " + (file.string ? std::to_string(*file.string) : std::string("all")) + "=" +
        printableName(file.path);
    if (file.string && *file.string > kStringCount) {
      throw HostFailure(which + ": the " + std::string(componentName(options.component)) +
                            " has " + std::to_string(kStringCount) + " strings",
                        kExitUsage);
    }
    DronesSoundFile request{};
    request.string = file.string ? static_cast<uint32_t>(*file.string - 1)
                                 : kDronesSoundFileAllStrings;
    if (path.size() >= sizeof request.path) throw HostFailure(which + ": the path is too long");
    path.copy(request.path, path.size());
    DronesSoundFile status{};
    if (component.setGlobalProperty(kDronesProperty_SoundFile, &request, sizeof request) !=
            noErr ||
        component.getGlobalProperty(kDronesProperty_SoundFile, 0, &status, sizeof status) !=
            noErr) {
      throw HostFailure(which + ": the " + component.name() +
                        " component offers no way to set a sound file");
    }
    status.reason[sizeof status.reason - 1] = '\0';
    if (status.status != 0) throw HostFailure(which + ": " + status.reason);
  }
}

// Says on one line when every switched-on string lacks a sound file, as the render will then be
// silent (an effect's input still passes through).
void warnIfSilent(const Session& session, const HostOptions& options) {
  const ParameterTable& keys = keysOf(options.component);
  const std::string prefix = keys.parameterIndex("PR_MV_S_1_ON") >= 0 ? "PR_MV_S_" : "PR_S_";
  std::string withoutFile;
  for (int slot = 1; slot <= kStringCount; ++slot) {
    const int32_t id = keys.parameterIndex(prefix + std::to_string(slot) + "_ON");
    if (id < 0 || session.component.parameter(static_cast<AudioUnitParameterID>(id)) < 0.5f)
      continue;
    char name[1024] = {};
    if (session.component.getGlobalProperty(kDronesProperty_SoundFileName,
                                            static_cast<AudioUnitElement>(slot - 1), name,
                                            sizeof name) == noErr &&
        name[0] != '\0') {
      return;
    }
    withoutFile += (withoutFile.empty() ? "" : ", ") + std::to_string(slot);
  }
  if (withoutFile.empty()) return;
  std::fprintf(stderr,
               "dronehost: warning: the switched-on strings (%s) have no sound file; the drone "
               "will be silent (give one with --file N=PATH)\n",
               withoutFile.c_str());
}

void seedRandom(HostedComponent& component, uint32_t seed) {
  if (component.setGlobalProperty(kDronesProperty_RandomSeed, &seed, sizeof seed) != noErr) {
    throw HostFailure("--seed " + std::to_string(seed) + ": the " + component.name() +
                      " component offers no way to seed its random generator");
  }
}

void setVariation(HostedComponent& component, float percent) {
  if (component.setGlobalProperty(kDronesProperty_PluckVariation, &percent, sizeof percent) !=
      noErr) {
    throw HostFailure("--variation: the " + component.name() +
                      " component has no pluck variation (only the tampura's plucks vary)");
  }
}

void printComponent(const BundleLoader& bundle, ComponentKind kind, const HostOptions& options,
                    std::ostream& out) {
  HostedComponent component(bundle, catalogueEntry(bundle, kind));
  out << componentName(kind) << " (" << component.name() << ", "
      << (component.isEffect() ? "effect" : "instrument") << ")\n  parameters:\n";
  for (const HostedComponent::Parameter& p : component.parameters()) {
    out << "    " << keysOf(kind).parameterKey(static_cast<int32_t>(p.id)) << "  \""
        << p.info.cfNameString.str() << "\"  " << number(p.info.minValue) << " to "
        << number(p.info.maxValue) << ", default " << number(p.info.defaultValue);
    if (p.info.unit == kAudioUnitParameterUnit_CustomUnit) out << ' ' << p.info.unitName.str();
    if (!p.valueStrings.empty()) {
      out << " (";
      for (size_t i = 0; i < p.valueStrings.size(); ++i)
        out << (i ? ", " : "") << i << " " << p.valueStrings[i];
      out << ')';
    }
    out << '\n';
  }
  out << "  presets:\n";
  for (const HostedComponent::Preset& preset : component.factoryPresets())
    out << "    " << preset.number << "  " << preset.name << '\n';
  // The strings of the preset or state asked for, as a session starts from them.
  HostOptions start = options;
  start.component = kind;
  component.configure(HostOptions::kDefaultRate, HostOptions::kDefaultBlock, 2);
  component.initialize();
  if (!start.stateFile.empty()) loadState(component, start);
  if (start.preset) {
    selectPreset(component, start);
  } else if (start.stateFile.empty()) {
    component.selectFactoryPreset(0);
  }
  printStrings(component, kind, start, out);
}

}  // namespace

Session::Session(const HostOptions& options, uint32_t inputChannels)
    : bundle(bundlePath(options)),
      entry(catalogueEntry(bundle, options.component)),
      component(bundle, entry) {
  component.configure(options.rate, static_cast<uint32_t>(options.block), inputChannels);
  component.initialize();
}

// In this order: the seed (before anything draws a random number), the state to start from,
// the preset (program 0 unless a state is given), the settings, the strings' swaras, Sa, the
// files.
void applyOptions(Session& session, const HostOptions& options) {
  HostedComponent& component = session.component;
  if (options.seed) seedRandom(component, *options.seed);
  if (options.variation) setVariation(component, *options.variation);
  if (!options.stateFile.empty()) loadState(component, options);
  std::optional<int32_t> program;
  if (options.preset) {
    program = selectPreset(component, options);
  } else if (options.stateFile.empty()) {
    component.selectFactoryPreset(0);
    program = 0;
  }
  if (!options.settings.empty()) {
    const auto all = component.parameters();
    for (const ParameterSetting& s : options.settings)
      applySetting(component, all, options.component, s);
  }
  applySwaras(component, options);
  if (options.saNote || options.a4 || options.foundSaNote) applySa(component, options, program);
  if (!options.files.empty()) applyFiles(session, options);
}

void connectInput(Session& session, AudioFileReader* reader) {
  if (reader) {
    session.component.setInputCallback({pullInput, reader});
  } else {
    session.component.setInputCallback({silentInput, nullptr});
  }
}

void listComponents(const HostOptions& options, std::ostream& out) {
  const BundleLoader bundle(bundlePath(options));
  for (const ComponentKind kind : kAllKinds) {
    if (options.componentGiven && kind != options.component) continue;
    printComponent(bundle, kind, options, out);
  }
}

void openInput(HostOptions& options, std::optional<AudioFileReader>& input) {
  if (!isEffect(options.component)) return;
  input.emplace(options.input, options.rateGiven ? options.rate : 0);
  options.rate = input->rate();
  input->countFrames(1);  // an input that holds nothing is refused
}

namespace {

// The frames a render produces: the duration asked, or the frames an effect's input decodes,
// counted up to the longest render, as its header may declare any length or none.
int64_t plannedFrames(const HostOptions& options, std::optional<AudioFileReader>& input) {
  if (input && !options.duration) {
    const auto longest = static_cast<int64_t>(HostOptions::kMaxDuration) * options.rate;
    const int64_t frames = input->countFrames(longest + 1);
    if (frames > longest) {
      throw HostFailure(input->path() + ": longer than " +
                        std::to_string(static_cast<int64_t>(HostOptions::kMaxDuration)) +
                        " s, the longest render; give -d/--duration");
    }
    return frames;
  }
  const int64_t frames = options.renderFrames();
  if (frames <= 0) {
    throw HostFailure("-d/--duration " + number(static_cast<float>(options.renderSeconds())) +
                          ": shorter than one frame at " + std::to_string(options.rate) + " Hz",
                      kExitUsage);
  }
  return frames;
}

// A failure that a signal caused (a write or an open it broke) is reported as the interrupt.
[[noreturn]] void interrupted(const InterruptSignal& interrupt, const std::string& output) {
  throw HostFailure("interrupted by " + signalName(interrupt.signal()) + "; " +
                        (output == OutputFile::kStandardOutput
                             ? std::string("the output stops short")
                             : output + " left as it was"),
                    exitCodeOfSignal(interrupt.signal()));
}

}  // namespace

namespace {


// --find-sa (control thread, before the render starts): the tonic of the input's first 15 s,
// its channels mixed, said on one line; the input then starts again from its beginning.
double hearSa(AudioFileReader& input, bool quiet) {
  const auto frames = static_cast<size_t>(sa_finder::kListenSeconds * input.rate());
  std::vector<float> left(frames), right(frames);
  float* planes[2] = {left.data(), right.data()};
  const size_t heard = input.read(planes, frames);
  input.rewind();
  left.resize(heard);
  if (input.channels() == 2)
    for (size_t i = 0; i < heard; ++i) left[i] = 0.5f * (left[i] + right[i]);
  const std::optional<sa_finder::Tonic> tonic = sa_finder::findSa(left, input.rate());
  if (!tonic) {
    throw HostFailure(input.path() +
                      ": no clear Sa in its first 15 s (no note held steadily enough); give --sa "
                      "NOTE instead");
  }
  if (!quiet) std::fprintf(stderr, "%s\n", sa_tuning::saText(tonic->note).c_str());
  return tonic->note;
}

// The options with what the input says: its rate, and Sa when --find-sa asks for it.
HostOptions withInput(HostOptions options, std::optional<AudioFileReader>& input) {
  openInput(options, input);
  if (options.findSa && input) options.foundSaNote = hearSa(*input, options.quiet);
  return options;
}

// A render set up as the options ask: the effect's input open (its rate the render's unless -r
// named one), the component configured with every option applied and the input connected.
struct PreparedRender {
  explicit PreparedRender(const HostOptions& given)
      : options(withInput(given, input)),
        frames(plannedFrames(options, input)),
        session(options, input ? static_cast<uint32_t>(input->channels()) : 2) {
    applyOptions(session, options);
    if (input) connectInput(session, &*input);
  }
  std::optional<AudioFileReader> input;  // before the options, which are made as it opens
  HostOptions options;
  int64_t frames;
  Session session;
};

}  // namespace

void renderToFile(const HostOptions& given) {
  const InterruptSignal interrupt;
  try {
    PreparedRender render(given);
    const HostOptions& options = render.options;
    if (!options.quiet) warnIfSilent(render.session, options);
    AudioFileWriter writer(options.output, options.rate, options.format, render.frames,
                           options.container);
    Progress progress(stderr, render.frames, options.quiet);
    renderBlocks(render.session.component, static_cast<uint32_t>(options.block), render.frames,
                 progress, [&](const float* l, const float* r, size_t n) {
                   if (interrupt.requested()) return false;
                   writer.write(l, r, n);
                   return true;
                 });
    if (interrupt.requested()) interrupted(interrupt, options.output);
    writer.commit();
  } catch (const HostFailure&) {
    if (interrupt.requested()) interrupted(interrupt, given.output);
    throw;
  }
}

void renderDrone(const HostOptions& given, const BlockSink& sink) {
  PreparedRender render(given);
  Progress progress(stderr, render.frames, render.options.quiet);
  renderBlocks(render.session.component, static_cast<uint32_t>(render.options.block),
               render.frames, progress, [&sink](const float* l, const float* r, size_t n) {
                 sink(l, r, n);
                 return true;
               });
}

std::unique_ptr<AudioOutput> openPlayback(HostOptions& options,
                                          const std::optional<AudioFileReader>& input) {
  std::unique_ptr<AudioOutput> output = openAudioOutput(options);
  if (input && output->sampleRate() != input->rate()) {
    throw HostFailure(input->path() + ": sample rate " + std::to_string(input->rate()) +
                      " Hz, but " + output->description() + " plays at " +
                      std::to_string(output->sampleRate()) + " Hz");
  }
  options.rate = output->sampleRate();
  return output;
}

void sayWherePlaying(const Session& session, const HostOptions& options,
                     const AudioOutput& output, const char* stop) {
  if (options.quiet) return;
  std::string line = "dronehost: playing " + session.component.name() + " on " +
                     output.description() + " at " + std::to_string(options.rate) + " Hz";
  if (options.duration) line += " for " + number(static_cast<float>(*options.duration)) + " s";
  std::fprintf(stderr, "%s; %s\n", line.c_str(), stop);
}

void playDrone(const HostOptions& given) {
  HostOptions options = given;
  std::optional<AudioFileReader> input;
  openInput(options, input);
  const std::unique_ptr<AudioOutput> output = openPlayback(options, input);
  Session session(options, input ? static_cast<uint32_t>(input->channels()) : 2);
  applyOptions(session, options);
  if (input) connectInput(session, &*input);
  const InterruptSignal interrupt;
  sayWherePlaying(session, options, *output, "Ctrl-C to stop");
  Progress noProgress(stderr, 0, true);
  const int64_t frames = options.duration ? options.renderFrames() : -1;
  bool interrupted = false;
  renderBlocks(session.component, static_cast<uint32_t>(options.block), frames, noProgress,
               [&](const float* l, const float* r, size_t n) {
                 interrupted = interrupt.requested() || !output->write(l, r, n);
                 return !interrupted;
               });
  if (interrupted) output->stop();
}

void writeStateFile(const std::string& path, const cf::Value& state) {
  const auto xml = cf::XMLPropertyList::write(state);
  if (!xml) throw HostFailure(path + ": cannot be written: the state nests too deep");
  writeOutputFile(path, *xml);
}

void saveState(const HostOptions& options) {
  Session session(options, 2);
  applyOptions(session, options);
  writeStateFile(options.output, session.component.classInfo());
}

}  // namespace dronehost
