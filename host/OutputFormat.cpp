#include "host/OutputFormat.h"

#include <array>
#include <filesystem>

namespace dronehost {
namespace {

struct Extension {
  const char* text;
  Container container;
};

constexpr std::array kExtensions{
    Extension{".wav", Container::Wave},  Extension{".flac", Container::Flac},
    Extension{".aiff", Container::Aiff}, Extension{".aif", Container::Aiff},
    Extension{".ogg", Container::Ogg},
};

std::string lowercase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

std::string_view knownExtensions() { return ".wav, .flac, .aiff, .ogg"; }

std::optional<Container> containerFor(const std::string& path) {
  if (path == "-") return Container::Wave;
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
    case Container::Flac: return format != SampleFormat::Float32;
    case Container::Ogg: return false;
  }
  return false;
}

SampleFormat defaultFormat(Container container) {
  return container == Container::Flac ? SampleFormat::Pcm24 : SampleFormat::Float32;
}

}  // namespace dronehost
