// Writes the built-in samples into a resource folder as "<name>.spcmi" (with the other zones of a
// reed set as "<name>~<n>.spcmi"), and a spectrogram of each named one into a picture folder,
// reporting what it made and how long it took.
//
//   drones_generate_samples <resource folder> <spectrogram folder>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "resources/BuiltInSamples.h"
#include "resources/SPCMIWriter.h"
#include "resources/SpectrogramWriter.h"

namespace {

std::vector<double> mid(const StereoSample& s) {
  std::vector<double> m(s.frames());
  for (size_t i = 0; i < m.size(); ++i) m[i] = 0.5 * (s.left[i] + s.right[i]);
  return m;
}

bool writePicture(const std::string& path, const BuiltInSample& sample, const StereoSample& s) {
  SpectrogramView view;
  std::vector<double> signal = mid(s);
  if (sample.kind == BuiltInSample::Kind::Tampura) {
    view.title = sample.name + ": mid of both channels, first 6 s";
    view.seconds = 6.0;
    view.maxHz = 12000.0;
  } else {
    // The loop twice over, so its seam lies in the middle (dashed).
    view.title = sample.name + ": the loop played twice, seam dashed";
    const size_t loop = signal.size();
    signal.insert(signal.end(), signal.begin(), signal.begin() + static_cast<long>(loop));
    view.markers = {static_cast<double>(loop) / s.rate};
    view.maxHz = 12000.0;
  }
  return writeSpectrogramPng(path, signal, s.rate, view);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <resource folder> <spectrogram folder>\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path resources(argv[1]), pictures(argv[2]);
  std::error_code ec;
  fs::create_directories(resources, ec);
  fs::create_directories(pictures, ec);
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (const BuiltInSample& sample : BuiltInSamples::all()) {
    const auto begun = Clock::now();
    std::string takeTable;
    const StereoSample s = BuiltInSamples::render(sample, &takeTable);
    const fs::path file = resources / (sample.name + ".spcmi");
    const fs::path picture = pictures / (sample.name + ".png");
    // A tampura set (its many takes, with its take table in the header) and the reed sets (many
    // loops) in 16 bits: as floats they would not fit the bundle's budget.
    const bool sixteenBits = !takeTable.empty() || sample.kind == BuiltInSample::Kind::Reeds;
    if (!writeSPCMI(file.string(), sample.name, s, sixteenBits, takeTable)) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      return 1;
    }
    const std::vector<BuiltInSamples::Zone> zones = BuiltInSamples::zones(sample);
    for (size_t z = 0; z < zones.size(); ++z) {
      const std::string name = BuiltInSamples::zoneName(sample, z);
      const fs::path zoneFile = resources / (name + ".spcmi");
      const StereoSample zone = BuiltInSamples::renderZone(sample, zones[z]);
      if (!writeSPCMI(zoneFile.string(), name, zone, true)) {
        std::fprintf(stderr, "cannot write %s\n", zoneFile.c_str());
        return 1;
      }
    }
    if (!writePicture(picture.string(), sample, s)) {
      std::fprintf(stderr, "cannot write %s\n", picture.c_str());
      return 1;
    }
    std::printf("%-24s %8zu frames %5.1f s, %zu more zones, made in %5.2f s\n",
                sample.name.c_str(), s.frames(), static_cast<double>(s.frames()) / s.rate,
                zones.size(),
                std::chrono::duration<double>(Clock::now() - begun).count());
  }
  releaseSpectrogramResources();
  std::printf("built-in samples generated in %.2f s\n",
              std::chrono::duration<double>(Clock::now() - start).count());
  return 0;
}
