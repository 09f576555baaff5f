// SPDX-License-Identifier: ISC
// Writes the built-in samples into a resource folder as "<name>.spcmi" (with the other zones of a
// reed set as "<name>~<n>.spcmi"), and a spectrogram of each named one into a picture folder,
// reporting what it made and how long it took.
//
//   drones_generate_samples <resource folder> <spectrogram folder>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
  // One job a recording: each sample's own, and each other pitch zone of a reed set. They share
  // nothing, so they run on every core at once (the build makes them on a machine of two cores
  // too), each writing its own files; a job's bits are the same whichever thread makes it.
  struct Job {
    const BuiltInSample* sample;
    int zone;  // -1: the sample itself
  };
  std::vector<Job> jobs;
  for (const BuiltInSample& sample : BuiltInSamples::all()) {
    jobs.push_back({&sample, -1});
    const size_t zones = BuiltInSamples::zones(sample).size();
    for (size_t z = 0; z < zones; ++z) jobs.push_back({&sample, static_cast<int>(z)});
  }
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex printing;
  const auto work = [&] {
    for (size_t i; (i = next++) < jobs.size() && !failed;) {
      const BuiltInSample& sample = *jobs[i].sample;
      const auto begun = Clock::now();
      std::string name = sample.name, problem;
      StereoSample s;
      if (jobs[i].zone < 0) {
        std::string takeTable;
        s = BuiltInSamples::render(sample, &takeTable);
        // A tampura set (its many takes, with its take table in the header) and the reed sets
        // (many loops) in 16 bits: as floats they would not fit the bundle's budget.
        const bool sixteenBits = !takeTable.empty() || sample.kind == BuiltInSample::Kind::Reeds;
        const fs::path file = resources / (name + ".spcmi");
        const fs::path picture = pictures / (name + ".png");
        if (!writeSPCMI(file.string(), name, s, sixteenBits, takeTable)) {
          problem = "cannot write " + file.string();
        } else if (!writePicture(picture.string(), sample, s)) {
          problem = "cannot write " + picture.string();
        }
      } else {
        const auto z = static_cast<size_t>(jobs[i].zone);
        name = BuiltInSamples::zoneName(sample, z);
        s = BuiltInSamples::renderZone(sample, BuiltInSamples::zones(sample)[z]);
        const fs::path file = resources / (name + ".spcmi");
        if (!writeSPCMI(file.string(), name, s, true)) problem = "cannot write " + file.string();
      }
      const std::lock_guard<std::mutex> lock(printing);
      if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        failed = true;
        return;
      }
      std::printf("%-24s %8zu frames %5.1f s, made in %5.2f s\n", name.c_str(), s.frames(),
                  static_cast<double>(s.frames()) / s.rate,
                  std::chrono::duration<double>(Clock::now() - begun).count());
    }
  };
  std::vector<std::thread> threads(
      std::clamp<size_t>(std::thread::hardware_concurrency(), 1, jobs.size()));
  for (std::thread& t : threads) t = std::thread(work);
  for (std::thread& t : threads) t.join();
  if (failed) return 1;
  releaseSpectrogramResources();
  std::printf("built-in samples generated in %.2f s\n",
              std::chrono::duration<double>(Clock::now() - start).count());
  return 0;
}
