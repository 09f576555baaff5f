// SPDX-License-Identifier: ISC
#include "host/OutputFormat.h"

#include <array>
#include <filesystem>
#include <limits>

#include "host/WaveHeader.h"

namespace dronehost {
namespace {

struct Extension {
  const char* text;
  Container container;
};

// Entries are compared with a lowercased extension, dot included, so they must be lowercase
// themselves.
constexpr std::array kExtensions{
    Extension{".wav", Container::Wave},  Extension{".flac", Container::Flac},
    Extension{".aiff", Container::Aiff}, Extension{".aif", Container::Aiff},
    Extension{".ogg", Container::Ogg},
};

// A 32-bit count of bytes, less room for the header chunks.
constexpr int64_t kBytesIn32Bits = 0xFFFFFFFFLL - (1 << 20);
constexpr int64_t kFramesIn36Bits = (int64_t{1} << 36) - 1;

// Changes ASCII letters only, whatever the locale; other bytes pass through.
std::string lowercase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

std::string_view knownExtensions() { return ".wav, .flac, .aiff, .ogg"; }

std::optional<Container> containerFor(const std::string& path) {
  if (path == "-") return Container::Wave;
  // Only the last extension counts: "take.v2.FLAC" gives ".flac". A name such as ".wav" is all
  // stem to std::filesystem, so it has no extension and becomes WAVE.
  const std::string extension = lowercase(std::filesystem::path(path).extension().string());
  if (extension.empty()) return Container::Wave;
  for (const Extension& e : kExtensions)
    if (extension == e.text) return e.container;
  return std::nullopt;
}

std::string_view containerName(Container container) {
  switch (container) {
    case Container::Wave: return "WAVE";
    case Container::Flac: return "FLAC";
    case Container::Aiff: return "AIFF";
    case Container::Ogg: return "Ogg Vorbis";
  }
  return "";
}

bool hasSampleFormat(Container container) { return container != Container::Ogg; }

bool holdsFormat(Container container, SampleFormat format) {
  switch (container) {
    case Container::Wave:
    case Container::Aiff: return true;
    // FLAC stores integer samples only, which is why defaultFormat() gives it Pcm24 instead of
    // Float32.
    case Container::Flac: return format != SampleFormat::Float32;
    case Container::Ogg: return false;
  }
  return false;
}

// Ogg also lands on Float32 here although holdsFormat() refuses it; hasSampleFormat() tells
// whether the answer means anything.
SampleFormat defaultFormat(Container container) {
  return container == Container::Flac ? SampleFormat::Pcm24 : SampleFormat::Float32;
}

int64_t maxFrames(Container container, SampleFormat format) {
  switch (container) {
    // The division rounds down, so a partial frame never counts: at 4 bytes a frame, 4,293,918,719
    // bytes hold 1,073,479,679 frames.
    case Container::Aiff: return kBytesIn32Bits / waveFrameBytes(format);
    case Container::Flac: return kFramesIn36Bits;
    case Container::Wave:
    case Container::Ogg: break;
  }
  return std::numeric_limits<int64_t>::max();
}

std::string tooLongFor(Container container) {
  const std::string article = container == Container::Aiff ? "an " : "a ";
  // The suggestion must hold more than the refused container: FLAC's frame limit is above AIFF's,
  // while a FLAC that is too long needs Ogg, which maxFrames() leaves unbounded.
  const char* instead = container == Container::Aiff ? ".flac" : ".ogg";
  return "longer than " + article + std::string(containerName(container)) +
         " file can hold; a .wav (written as RF64 past 4 GiB) or " + instead +
         " output holds it";
}

}  // namespace dronehost
