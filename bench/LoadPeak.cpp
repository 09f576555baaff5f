// SPDX-License-Identifier: ISC
// The peak memory of loading a sound file against the decoded samples the load truly holds,
// for honest files and for headers that lie about their length. Each load runs in a child
// process of its own, so the peak resident size it adds is that load's alone. Prints a table:
//   build/bench/load_peak
#include <sndfile.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "samples/AudioResource.h"
#include "tests/support/SndfileFixtures.h"
#include "tests/support/SoundFixtures.h"

namespace fs = std::filesystem;

namespace {

// Compares how far a load raises the process's peak memory with the size of the samples it keeps.
// The parent builds each file in a scratch folder, then measure() forks, loads the file in the
// child and prints one table row from there. Writing and patching the files stay in the parent,
// outside the measured growth. The scratch folder must outlive the last row, since each child
// opens its file by path.
constexpr int kRate = 48000;
constexpr int kTenSeconds = 10 * kRate;

// On Linux ru_maxrss is in kilobytes and is a high-water mark: it never falls when memory is
// freed, so only a difference of two readings tells what a load added.
long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Loads `path` in a child and prints its line; the child's peak is measured from its own start.
void measure(const std::string& label, const std::string& path) {
  // Text still buffered at the fork would be copied into the child and printed twice.
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    // The child starts with the parent's memory, the tone vectors among it; subtracting this
    // reading leaves them out.
    const long before = peakKilobytes();
    const AudioResource resource(path);
    const long grown = peakKilobytes() - before;
    const double held =
        resource.ok ? static_cast<double>(resource.data->sampleCount) * sizeof(float) / 1024 : 0;
    // A refused file holds nothing, so the dash stays and nothing is divided by zero. With 3750
    // KiB held and 4500 KiB grown the column reads 1.20.
    char ratio[16] = "-";
    if (held > 0) std::snprintf(ratio, sizeof ratio, "%.2f", static_cast<double>(grown) / held);
    std::printf("%-26s %10ju %10.0f %10ld %8s  %s\n", label.c_str(),
                static_cast<uintmax_t>(fs::file_size(path)), held, grown, ratio,
                resource.ok ? "loaded" : resource.result.reason.c_str());
    // _exit does not flush stdio, so without this the row would be lost.
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  // Waiting here keeps the rows in order and the loads from overlapping.
  waitpid(child, &status, 0);
}

std::string written(const fs::path& dir, const char* name, int format, int channels,
                    const std::vector<float>& samples) {
  const std::string path = (dir / name).string();
  if (!fixtures::writeSound(path, format, channels, samples, kRate)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(2);
  }
  return path;
}

std::string saved(const fs::path& dir, const char* name, const fixtures::ByteWriter& bytes) {
  const std::string path = (dir / name).string();
  if (!bytes.save(path)) std::exit(2);
  return path;
}

}  // namespace

int main() {
  std::string pattern = (fs::temp_directory_path() / "load-peak-XXXXXX").string();
  // mkdtemp fills in the pattern's X characters in place, so the path is taken from it only
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) return 2;
  const fs::path dir = pattern;

  const std::vector<float> stereo = fixtures::tone(kTenSeconds, 2);
  const std::vector<float> buzz = fixtures::buzz(20000, 2);
  const std::string flac = written(dir, "ten.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2, stereo);
  const std::string tiny = written(dir, "tiny.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2,
                                   fixtures::tone(10, 2));
  const std::string ogg = written(dir, "short.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, buzz);
  const std::string opus = written(dir, "short.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 2, buzz);

  std::printf("%-26s %10s %10s %10s %8s  %s\n", "file", "bytes", "held KiB", "peak KiB", "ratio",
              "outcome");
  measure("10 s stereo 16-bit WAVE",
          written(dir, "ten.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, stereo));
  measure("10 s stereo float WAVE",
          written(dir, "ten-float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, stereo));
  measure("10 s stereo FLAC", flac);
  // A total of 0 in a FLAC header stands for an unknown length.
  measure("same, length unknown",
          saved(dir, "unknown.flac", fixtures::withFlacLength(fixtures::fileBytes(flac), 0)));
  measure("10 s stereo Ogg Vorbis",
          written(dir, "ten.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, stereo));
  measure("10 s stereo Opus", written(dir, "ten.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 2, stereo));
  measure("FLAC declaring 1 h",
          saved(dir, "far.flac", fixtures::withFlacLength(fixtures::fileBytes(tiny), 691200000)));
  // The stream holds 10 frames; 100000 stereo float frames would take about 781 KiB.
  measure("FLAC declaring 100000",
          saved(dir, "long.flac", fixtures::withFlacLength(fixtures::fileBytes(tiny), 100000)));
  measure("Ogg Vorbis, far granule",
          saved(dir, "far.ogg", fixtures::withLastGranule(fixtures::fileBytes(ogg), 691200000)));
  measure("Opus, far granule",
          saved(dir, "far.opus", fixtures::withLastGranule(fixtures::fileBytes(opus), 691200000)));
  fs::remove_all(dir);
  return 0;
}
