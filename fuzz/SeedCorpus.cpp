// SPDX-License-Identifier: ISC
// Writes the seed corpus of every fuzz target: the sample files as reader inputs; for each
// engine its factory program texts, full program texts naming every sample file, and the
// sound-file state texts the engine itself writes; and for each component the saved states it
// writes itself, fresh, after factory presets and with the sample files in its slots, as
// .aupreset files and as restore_state inputs. Run by the build of the fuzz targets:
//   fuzz_seed_corpus <folder>   (makes <folder>/<target>/ for each target)
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/EffectInputSeeds.h"
#include "fuzz/FuzzSampleFiles.h"
#include "fuzz/FuzzWorkDir.h"
#include "fuzz/InProcessUnit.h"
#include "engine/Kelvaro.h"
#include "fuzz/Lv2StateInput.h"
#include "engine/Miravel.h"
#include "PluginVersion.h"
#include "params/SoundFileStateText.h"
#include "params/VstProgram.h"
#include "platform/corefoundation/cf/XMLPropertyList.h"

namespace fs = std::filesystem;

namespace {

class SeedFolder {
public:
  // Starts the target's folder afresh.
  SeedFolder(const fs::path& root, const std::string& target) : folder(root / target) {
    fs::remove_all(folder);
    fs::create_directories(folder);
  }

  void add(const void* bytes, size_t size) {
    const fs::path file = folder / ("seed-" + std::to_string(count++));
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr || (size > 0 && std::fwrite(bytes, 1, size, f) != size) ||
        std::fclose(f) != 0) {
      throw fs::filesystem_error("cannot write the seed", file, std::error_code());
    }
  }
  void add(const std::string& text) { add(text.data(), text.size()); }
  void add(const VstProgram& program) {
    add(program.getText(), static_cast<size_t>(program.getSize()));
  }

private:
  fs::path folder;
  int count = 0;
};

std::vector<std::string> sampleNames() {
  std::vector<std::string> names;
  for (const FuzzSampleFile& f : fuzzSampleFiles()) names.push_back(f.sampleName);
  return names;
}

// Every parameter of the engine as it stands after factory program `number`, then the five
// sound-file slots naming sample files from `firstFile` on (wrapping), as a program text.
template <class Engine>
VstProgram fullProgram(int32_t number, size_t firstFile) {
  Engine engine(kPluginVersion);
  engine.applyProgram(number);
  std::vector<std::string> lines{"FLOAT_COUNT=" + std::to_string(engine.getNumParameters())};
  for (int32_t i = 0; i < engine.getNumParameters(); ++i) {
    char value[32];
    std::snprintf(value, sizeof value, "%.9g", static_cast<double>(engine.getParameter(i)));
    lines.push_back(std::string(engine.getParameterKey(i)) + "=" + value);
  }
  const std::vector<std::string> names = sampleNames();
  lines.push_back("STRING_COUNT=" + std::to_string(engine.getStringFileCount()));
  for (int32_t slot = 0; slot < engine.getStringFileCount(); ++slot) {
    lines.push_back(std::string(engine.getStringFileKey(slot)) + "=" +
                    names[(firstFile + static_cast<size_t>(slot)) % names.size()]);
  }
  return VstProgram("seed", lines);
}

// The state text an engine writes once its slots hold sample files from `firstFile` on.
template <class Engine>
std::string stateText(size_t firstFile) {
  Engine engine(kPluginVersion);
  const std::vector<std::string> names = sampleNames();
  for (int32_t slot = 0; slot < engine.getStringFileCount(); ++slot) {
    engine.setStringFileName(slot, names[(firstFile + static_cast<size_t>(slot)) % names.size()]);
  }
  return writeSoundFileStateText(engine);
}

template <class Engine>
void writeEngineSeeds(const fs::path& root, const std::string& engineName) {
  SeedFolder programs(root, engineName + "_program_text");
  SeedFolder states(root, engineName + "_state_text");
  const Engine engine(kPluginVersion);
  for (int32_t n = 0; n < engine.getProgramCount(); ++n) programs.add(*engine.getProgram(n));
  states.add(writeSoundFileStateText(engine));  // every slot empty
  const size_t fileCount = fuzzSampleFiles().size();
  for (size_t first = 0; first < fileCount; first += 5) {
    const auto number = static_cast<int32_t>(first / 5) % engine.getProgramCount();
    programs.add(fullProgram<Engine>(number, first));
    states.add(stateText<Engine>(first));
  }
}

// Both state targets take a first byte that chooses the component (low two bits) and, for
// restore_state, the form of the rest (bit 2 clear: XML text, set: bytes to build a dictionary).
void writeStateSeeds(const fs::path& root) {
  SeedFolder restore(root, "restore_state"), aupreset(root, "aupreset");
  const auto add = [&](int kind, const cf::Value& state) {
    const std::optional<std::string> xml = cf::XMLPropertyList::write(state);
    if (!xml) throw std::runtime_error("a saved state has no XML form");
    const std::string seed = std::string(1, static_cast<char>(kind)) + *xml;
    restore.add(seed);
    aupreset.add(seed);
  };
  for (int kind = 0; kind < InProcessUnit::kKinds; ++kind) {
    InProcessUnit unit(kind);
    add(kind, unit.state());
    const int32_t presets = inprocess::kKinds[kind].presets;
    for (int32_t preset : {int32_t{0}, int32_t{1}, presets - 1}) {
      if (unit.selectPreset(preset) != noErr) throw std::runtime_error("a preset was refused");
      add(kind, unit.state());
    }
    const std::vector<std::string> names = sampleNames();
    std::string files[5];
    for (size_t slot = 0; slot < 5; ++slot) {
      files[slot] = names[(static_cast<size_t>(kind) * 5 + slot) % names.size()];
    }
    add(kind, unit.stateWithFiles(files));
    // Bytes for the built dictionaries: none (every choice its first), and a fixed pattern.
    restore.add(std::string(1, static_cast<char>(kind | 4)));
    std::string pattern(1, static_cast<char>(kind | 4));
    for (int i = 0; i < 600; ++i) pattern += static_cast<char>((i * 37 + kind) & 0xFF);
    restore.add(pattern);
  }
}

// lv2_state: for each plug-in, with the host's worker, mapPath and log, the five slots naming
// sample files (relative, built-in by name and absolute), then the same slots with the shapes a
// state may take: no terminator, a NUL inside, a name at the longest, a missing file, a
// directory, another key and another type.
void writeLv2StateSeeds(const fs::path& root) {
  using Input = Lv2StateInput;
  SeedFolder seeds(root, "lv2_state");
  const auto file = [](uint32_t slot, uint32_t index, bool relative) {
    Input::Property p;
    p.keyValue = slot;
    p.type = relative && fuzzSampleFiles()[index].sampleName.starts_with("::") ? Input::Type::String
                                                                               : Input::Type::Path;
    p.source = Input::Source::SampleFile;
    p.file = index;
    p.relative = relative;
    return p;
  };
  const auto count = static_cast<uint32_t>(fuzzSampleFiles().size());
  for (uint8_t kind = 0; kind < 4; ++kind) {
    Input files{static_cast<uint8_t>(kind | Input::kWorker | Input::kMapPath | Input::kFreePath |
                                     Input::kHostLog),
                {}};
    for (uint32_t slot = 0; slot < 5; ++slot) {
      files.properties.push_back(file(slot, (kind * 5u + slot) % count, slot % 2 == 0));
    }
    seeds.add(files.write());

    Input shapes{kind, {}};
    for (const Input::Shape shape : {Input::Shape::Unterminated, Input::Shape::NulInside,
                                     Input::Shape::Padded}) {
      Input::Property p = file(static_cast<uint32_t>(shapes.properties.size()), kind, true);
      p.shape = shape;
      p.shapeValue = 3;
      shapes.properties.push_back(p);
    }
    Input::Property missing = file(3, 0, false), directory = file(4, 0, true),
                    other = file(0, 1, true);
    missing.source = Input::Source::MissingFile;
    directory.source = Input::Source::Directory;
    other.key = Input::Key::OtherUri;
    other.type = Input::Type::OtherUri;
    shapes.properties.insert(shapes.properties.end(), {missing, directory, other});
    seeds.add(shapes.write());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  try {
    // Before the working directory changes.
    const fs::path root = fs::absolute(argv[1]);
    // The engines load the named files while the seeds are made, as the targets will.
    if (!saveFuzzSampleFiles(FuzzWorkDir::get().path())) return 1;

    SeedFolder wave(root, "wave_reader"), aiff(root, "aiff_reader"), spcmi(root, "spcmi_reader");
    for (const FuzzSampleFile& f : fuzzSampleFiles()) {
      SeedFolder& folder = f.format == FuzzSampleFile::Format::Wave   ? wave
                           : f.format == FuzzSampleFile::Format::Aiff ? aiff
                                                                      : spcmi;
      folder.add(f.bytes.data(), f.bytes.size());
    }
    writeEngineSeeds<Kelvaro>(root, "kelvaro");
    writeEngineSeeds<Miravel>(root, "miravel");
    writeStateSeeds(root);
    writeLv2StateSeeds(root);
    SeedFolder effectInput(root, "effect_input");
    for (const std::string& seed : effectInputSeeds(FuzzWorkDir::get().path()))
      effectInput.add(seed);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
