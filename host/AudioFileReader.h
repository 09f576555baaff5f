// SPDX-License-Identifier: ISC
#pragma once

#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dronehost {

// The effect's input: any regular sound file libsndfile reads, at a rate a render runs at (the
// render's when that is not 0), with one or two channels, delivered block by block as planar
// float buffers, each sample held as the sound files' samples are (a non-number to 0, within
// full scale). Opening a file that does not fit, or that is not a regular file, throws
// HostFailure naming it.
class AudioFileReader {
public:
  AudioFileReader(std::string path, int renderRate);
  ~AudioFileReader();
  AudioFileReader(const AudioFileReader&) = delete;
  AudioFileReader& operator=(const AudioFileReader&) = delete;

  int channels() const { return channels_; }
  int rate() const { return rate_; }
  const std::string& path() const { return path_; }

  // Decodes the file from its start, at most `limit` frames, then starts it again: the frames
  // it truly holds, up to `limit`. Its header may declare any length, or none (a FLAC written to
  // a pipe); decoding ends at the end of the data or at the first fault in it. Throws
  // HostFailure naming the file when it holds no frame.
  int64_t countFrames(int64_t limit);

  // Starts the file again from its beginning.
  void rewind();

  // Fills channels() planes with the next `frames` frames; past the end of the decoded data the
  // planes are filled with silence. Returns the frames taken from the file.
  size_t read(float* const planes[], size_t frames);

private:
  void open(int renderRate);
  void closeDecoder();
  // The frames of the next chunk, at most `frames`, decoded into interleaved_; 0 at the end.
  size_t decode(size_t frames);

  std::string path_;
  int fd_ = -1;
  SNDFILE* file_ = nullptr;
  int channels_ = 0;
  int rate_ = 0;
  bool ended_ = false;  // the decoder delivered its last frame
  std::vector<float> interleaved_;
};

}  // namespace dronehost
