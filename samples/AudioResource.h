// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "samples/AudioData.h"
#include "samples/SoundFileStatus.h"

class AUDIOReader;
class ResourceLocator;

// Resolves one sample name to a decoded record. A name that begins with "::" names a sample
// shipped with the plug-in, found through the front end's locator; any other name is a file
// path whose extension chooses the reader. A user file the built-in readers refuse for its
// encoding, or find to be of another kind than its name says, is decoded by the SndfileDecoder
// instead, and ".flac", ".ogg", ".oga" and ".opus" files go to it directly.
// Loader thread: loads read files; the shared readers serve one load at a time.
class AudioResource {
public:
  // `resources`: where the built-in samples are; without it a "::" name is not found.
  explicit AudioResource(std::string name, const ResourceLocator* resources = nullptr);
  virtual ~AudioResource();
  AudioResource(const AudioResource&) = delete;
  AudioResource& operator=(const AudioResource&) = delete;

  // Files decoded by every AudioResource of the process so far (whatever the outcome), so tests
  // can show a file is read once per load.
  static uint64_t decodeCount();

  std::string name;
  const ResourceLocator* resources;
  std::unique_ptr<AudioData> data;  // the caller takes it when ok
  bool ok = false;
  SoundFileResult result;  // why the load failed; status Loaded when ok

private:
  bool load();
  // A sample of the bundles: "<resourceName>.spcmi", ".aiff" or ".aif", with the zones of its
  // set ("<resourceName>~1.spcmi", "~2", ... up to the first missing one).
  bool loadBuiltIn(const std::string& resourceName);
  bool loadZones(const std::string& resourceName);
  // `fallback`: a file the reader refuses for its encoding goes to the SndfileDecoder.
  bool loadWith(AUDIOReader& reader, const std::string& path, bool fallback);
  bool loadSPCMI(const std::string& path);
  bool loadWithSndfile(const std::string& path);
  bool refuse(SoundFileStatus status, std::string reason);
};
