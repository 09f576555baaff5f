#pragma once

#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dronehost {

// The effect's input: any regular sound file libsndfile reads, at the render's rate (any rate when
// that is 0), with one or two channels, delivered block by block as planar float buffers.
// Opening a file that does not fit, or that is not a regular file, throws HostFailure naming it.
class AudioFileReader {
public:
  AudioFileReader(std::string path, int renderRate);
  ~AudioFileReader();
  AudioFileReader(const AudioFileReader&) = delete;
  AudioFileReader& operator=(const AudioFileReader&) = delete;

  int channels() const { return channels_; }
  int rate() const { return rate_; }
  int64_t frames() const { return frames_; }  // as the file declares it
  const std::string& path() const { return path_; }

  // Fills channels() planes with the next `frames` frames; past the end of the file the planes
  // are filled with silence. Returns the frames taken from the file.
  size_t read(float* const planes[], size_t frames);

private:
  std::string path_;
  int fd_ = -1;
  SNDFILE* file_ = nullptr;
  int channels_ = 0;
  int rate_ = 0;
  int64_t frames_ = 0;
  std::vector<float> interleaved_;
};

}  // namespace dronehost
