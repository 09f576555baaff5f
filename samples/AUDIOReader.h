// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <string>

#include "samples/SoundFileStatus.h"

struct AudioData;

// A pull parser over a buffered byte source. A format reader (WAVE, AIFF) parses the header chunk
// by chunk and decodes the samples, asking the byte source (a file, read 65,536 bytes at a time)
// for bytes. One load runs start to finish on the thread that asked for it; a reader serves one
// load at a time.
class AUDIOReader {
public:
  // Spare bytes after a byte source's block, so that decoding may load whole words.
  static constexpr uint32_t kReadSlack = 4;

  // Byte source.
  virtual void resetBuffer() = 0;
  virtual uint32_t fillBuffer() = 0;  // returns the bytes now available
  virtual void skip(uint32_t n) = 0;
  virtual ~AUDIOReader() = default;

  // Format reader: parses the header, fills `out` and decodes all sample data into it.
  virtual bool readHeader(AudioData& out) = 0;
  // Byte source: opens `path`, runs readHeader and closes the file again in every case.
  virtual bool openFile(const char* path, AudioData& out) = 0;
  // Format reader: decodes up to `count` interleaved samples (not frames) into the planes of
  // channel 0 and channel 1; `count` is lowered by each sample decoded.
  virtual bool readSamples(uint32_t& count, float* first, float* second) = 0;
  virtual void closeFile() = 0;

  // Byte source: bytes of the stream not yet consumed. The format readers bound the frames they
  // allocate by it, so a header cannot make them reserve memory the file cannot fill.
  virtual uint64_t bytesLeft() = 0;

  // Why the last load failed (status Loaded after a success), set by the byte source and the
  // format reader alike.
  const SoundFileResult& lastResult() const { return result; }

protected:
  AUDIOReader() = default;
  AUDIOReader(const AUDIOReader&) = delete;
  AUDIOReader& operator=(const AUDIOReader&) = delete;

  // Copies n bytes (1..10) out of the block, refilling it at most once; false when the stream
  // ends first.
  bool readBytes(uint8_t* dst, uint32_t n);
  bool readId(char (&id)[4]) { return readBytes(reinterpret_cast<uint8_t*>(id), 4); }
  bool readU16LE(uint16_t& v);
  bool readU32LE(uint32_t& v);
  bool readU16BE(uint16_t& v);
  bool readU32BE(uint32_t& v);

  // The sample loop both formats share: 16- or 24-bit integers of the given byte order, channel
  // 0 to `first`, channel 1 to `second`, further channels dropped. Stops with true when count
  // reaches 0, fewer than one sample of data bytes remain, or the stream ends; false only for a
  // sample size other than 16 or 24 bits.
  bool decodeInterleaved(uint32_t& count, float* first, float* second, bool bigEndian);

  // What both formats do once their header is parsed and the reading state set: refuses a rate,
  // a channel count or a length the record cannot play (no frames), sizes the record for the
  // frames, decodes them with readSamples and marks the record loaded. Whatever the
  // stream did not deliver (the planes of a third and further channel, the frames of a read that
  // broke off) is silent.
  bool decodeRecord(AudioData& out, int16_t channelCount, uint64_t frames);

  // Records the first reason a load gives for failing; returns false.
  bool refuse(SoundFileStatus status, std::string reason) {
    if (result.ok()) result = SoundFileResult::failed(status, std::move(reason));
    return false;
  }
  // The same for a file that is not of the reader's kind at all.
  bool refuseOtherKind(std::string reason) {
    refuse(SoundFileStatus::Malformed, std::move(reason));
    result.otherKind = true;
    return false;
  }
  void resetResult() { result = SoundFileResult{}; }

  SoundFileResult result;

  const uint8_t* buffer = nullptr;
  uint32_t available = 0;
  uint32_t position = 0;
  uint16_t bitsPerSample = 0;
  uint16_t channels = 0;
  uint32_t remainingBytes = 0;

private:
  template <int Bytes, bool BigEndian>
  bool decodeAll(uint32_t& count, float* first, float* second);
};
