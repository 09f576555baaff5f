#pragma once

#include <memory>
#include <string>

#include "AudioData.h"

class AUDIOReader;

// Resolves one sample name to a decoded record. A name that begins with "::" names a sample
// shipped in the plug-in bundle; any other name is a file path whose extension chooses the
// reader. Main thread only: loads read files and must not overlap.
class AudioResource {
public:
  explicit AudioResource(std::string name);
  virtual ~AudioResource();
  AudioResource(const AudioResource&) = delete;
  AudioResource& operator=(const AudioResource&) = delete;

  std::string name;
  std::unique_ptr<AudioData> data;  // the caller takes it when ok
  bool ok = false;

private:
  bool load();
  // A sample of the bundles: "<resourceName>.spcmi", ".aiff" or ".aif".
  bool loadBuiltIn(const std::string& resourceName);
  bool loadWith(AUDIOReader& reader, const std::string& path);
  bool loadSPCMI(const std::string& path);
};
