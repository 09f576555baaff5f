// SPDX-License-Identifier: ISC
// Writes the seed corpus of the sndfile_decoder target: small files of every encoding the second
// decoder takes, and the header lies it must refuse (a FLAC length beyond its bytes, one left
// unknown, an Ogg stream whose last granule lies). Run by the build of the target:
//   fuzz_sndfile_seeds <folder>   (makes <folder>/sndfile_decoder/)
#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/SndfileFixtures.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const fs::path folder = fs::absolute(argv[1]) / "sndfile_decoder";
  fs::remove_all(folder);
  fs::create_directories(folder);
  int count = 0;
  const auto seed = [&](const fixtures::ByteWriter& bytes) {
    return bytes.save((folder / ("seed-" + std::to_string(count++))).string());
  };
  const struct {
    int format;
    int channels;
    int frames;
  } encodings[] = {
      {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 1000},  {SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1, 500},
      {SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 3000},   {SF_FORMAT_OGG | SF_FORMAT_OPUS, 1, 2000},
      {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 100},     {SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 2, 100},
      {SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 200},    {SF_FORMAT_AIFF | SF_FORMAT_PCM_32, 2, 100},
      {SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 1, 100},
  };
  const fs::path scratch = folder / "scratch";
  for (const auto& e : encodings) {
    if (!fixtures::writeSound(scratch.string(), e.format, e.channels,
                              fixtures::buzz(e.frames, e.channels))) {
      std::fprintf(stderr, "cannot write a seed of format 0x%x\n", e.format);
      return 1;
    }
    const fixtures::ByteWriter bytes = fixtures::fileBytes(scratch.string());
    bool ok = seed(bytes);
    if ((e.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC) {
      ok = ok && seed(fixtures::withFlacLength(bytes, 0)) &&
           seed(fixtures::withFlacLength(bytes, 691200000));
    }
    if ((e.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG) {
      ok = ok && seed(fixtures::withLastGranule(bytes, 691200000));
    }
    if (!ok) {
      std::fprintf(stderr, "cannot write the seeds in %s\n", folder.c_str());
      return 1;
    }
  }
  fs::remove(scratch);
  return 0;
}
