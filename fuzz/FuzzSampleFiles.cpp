// SPDX-License-Identifier: ISC
#include "fuzz/FuzzSampleFiles.h"

#include <cmath>

#include "tests/support/SoundFixtures.h"
#include "tests/support/SpcmiFixtures.h"

namespace {

using fixtures::ByteWriter;
using Format = FuzzSampleFile::Format;

// A sine of `frames` frames per channel at the given bits, a different pitch per channel.
fixtures::Pcm sine(int channels, int bits, int frames) {
  fixtures::Pcm pcm{channels, bits, {}};
  const double peak = bits == 16 ? 20000.0 : 5000000.0;
  for (int f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) {
      pcm.samples.push_back(static_cast<int32_t>(peak * std::sin(0.03 * (c + 1) * f)));
    }
  }
  return pcm;
}

std::vector<float> sineFloats(int channels, int frames) {
  std::vector<float> values;
  for (int f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) values.push_back(static_cast<float>(0.5 * std::sin(0.02 * (c + 1) * f)));
  }
  return values;
}

ByteWriter spcmi(int channels, int bytesPerSample, int frames) {
  fixtures::SpcmiHeader header;
  header.channels = channels;
  header.bytesPerSample = bytesPerSample;
  header.frames = frames;
  const std::vector<uint8_t> samples =
      bytesPerSample == 4 ? fixtures::spcmiFloatSamples(sineFloats(channels, frames))
                          : fixtures::spcmiIntSamples(bytesPerSample,
                                                      sine(channels, bytesPerSample * 8, frames)
                                                          .samples);
  return fixtures::spcmiFile(header, samples);
}

// Extra chunks around the format (one of odd size, with its pad byte) and an extended format.
ByteWriter waveWithExtraChunks() {
  const fixtures::Pcm pcm = sine(1, 16, 400);
  ByteWriter extendedFormat;
  extendedFormat.append(fixtures::waveFmtBody(1, 16)).u16le(0);
  return fixtures::waveFile({fixtures::riffChunk("LIST", {'I', 'N', 'F', 'O', 'x'}),
                             fixtures::riffChunk("fmt ", extendedFormat.bytes),
                             fixtures::riffChunk("fact", {0, 0, 0, 0}),
                             fixtures::riffChunk("data", fixtures::pcmBytes(pcm, false))});
}

// Three channels whose data chunk declares more bytes than the file holds.
ByteWriter waveCutShort() {
  const fixtures::Pcm pcm = sine(3, 16, 200);
  std::vector<uint8_t> data = fixtures::riffChunk("data", fixtures::pcmBytes(pcm, false));
  data[4] = 0xFF;  // the size's low byte: beyond the end
  return fixtures::waveFile({fixtures::riffChunk("fmt ", fixtures::waveFmtBody(3, 16)), data});
}

// Stereo 24-bit with an SSND offset and a chunk before the common chunk.
ByteWriter aiffWithOffset() {
  const fixtures::Pcm pcm = sine(2, 24, 300);
  return fixtures::aiffFile(
      {fixtures::iffChunk("NAME", {'d', 'r', 'o', 'n', 'e'}),
       fixtures::iffChunk("COMM", fixtures::commBody(2, 300, 24, 48000)),
       fixtures::iffChunk("SSND", fixtures::ssndBody(fixtures::pcmBytes(pcm, true), 4))});
}

// AIFC, little-endian ("sowt") or uncompressed ("NONE").
ByteWriter aifc(int channels, int bits, int frames, const std::string& compression) {
  const fixtures::Pcm pcm = sine(channels, bits, frames);
  const bool little = compression == "sowt";
  return fixtures::aiffFile(
      {fixtures::iffChunk("FVER", {0xA2, 0x80, 0x51, 0x40}),
       fixtures::iffChunk("COMM",
                          fixtures::commBody(channels, static_cast<uint32_t>(frames), bits, 44100,
                                             compression, little ? "" : "not compressed")),
       fixtures::iffChunk("SSND", fixtures::ssndBody(fixtures::pcmBytes(pcm, !little)))},
      "AIFC");
}

std::vector<FuzzSampleFile> makeFiles() {
  auto user = [](const std::string& file, Format format, const ByteWriter& w) {
    return FuzzSampleFile{file, file, format, w.bytes};
  };
  // Built-in samples of the factory programs, one in the lower case that the loader also tries.
  auto builtIn = [](const std::string& resource, const std::string& file, Format format,
                    const ByteWriter& w) {
    return FuzzSampleFile{file, "::" + resource, format, w.bytes};
  };
  return {
      user("mono16.wav", Format::Wave, waveWithExtraChunks()),
      user("stereo24.wave", Format::Wave, fixtures::waveFile(sine(2, 24, 300), 48000)),
      user("three16.WAV", Format::Wave, waveCutShort()),
      // Longer than the file readers' 65,536-byte block, with samples that straddle its end.
      user("long24.wav", Format::Wave, fixtures::waveFile(sine(2, 24, 12000))),
      user("mono16.aif", Format::Aiff, fixtures::aiffFile(sine(1, 16, 400))),
      user("long24.aif", Format::Aiff, fixtures::aiffFile(sine(3, 24, 8000))),
      user("stereo24.aiff", Format::Aiff, aiffWithOffset()),
      user("sowt16.aifc", Format::Aiff, aifc(2, 16, 350, "sowt")),
      user("none24.aifc", Format::Aiff, aifc(1, 24, 250, "NONE")),
      user("stereo16.spcmi", Format::Spcmi, spcmi(2, 2, 400)),
      user("mono24.spcmi", Format::Spcmi, spcmi(1, 3, 300)),
      user("float.spcmi", Format::Spcmi, spcmi(2, 4, 250)),
      // More frames than the SPCMI reader caches at once.
      user("long16.spcmi", Format::Spcmi, spcmi(1, 2, 20000)),
      builtIn("Pancham-20040724-Sa", "Pancham-20040724-Sa.spcmi", Format::Spcmi, spcmi(2, 2, 500)),
      builtIn("Pancham-20040724-SaSoft", "pancham-20040724-sasoft.aif", Format::Aiff,
              fixtures::aiffFile(sine(2, 16, 500))),
      builtIn("Note-Acc-3-E-440", "Note-Acc-3-E-440.spcmi", Format::Spcmi, spcmi(2, 2, 600)),
      builtIn("Note-Acc-3-F-440", "Note-Acc-3-F-440.aiff", Format::Aiff,
              fixtures::aiffFile(sine(1, 24, 600))),
      builtIn("Note-Acc-3-G-440", "note-acc-3-g-440.spcmi", Format::Spcmi, spcmi(1, 4, 600)),
  };
}

}  // namespace

const std::vector<FuzzSampleFile>& fuzzSampleFiles() {
  static const std::vector<FuzzSampleFile> files = makeFiles();
  return files;
}

bool saveFuzzSampleFiles(const std::string& folder) {
  for (const FuzzSampleFile& f : fuzzSampleFiles()) {
    ByteWriter w;
    w.bytes = f.bytes;
    if (!w.save(folder + "/" + f.fileName)) return false;
  }
  return true;
}
