// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <cstdio>

#include "samples/AUDIOReader.h"
#include "samples/AudioData.h"
#include "samples/SoundFileOpening.h"

// The byte source over a stdio file that both file readers share: the file is read one block of
// 65,536 bytes at a time into an array inside the object. Only a regular file is read (see
// openSoundFile).
template <class FormatReader>
class FileByteSource : public FormatReader {
public:
  static constexpr uint32_t kBlockSize = 65536;

  ~FileByteSource() override { closeFile(); }

  void resetBuffer() override {
    this->buffer = bytes;
    this->available = 0;
    this->position = 0;
  }

  uint32_t fillBuffer() override {
    const size_t got = file ? std::fread(bytes, 1, kBlockSize, file) : 0;
    this->position = 0;
    this->available = static_cast<uint32_t>(got);
    return this->available;
  }

  void skip(uint32_t n) override {
    if (n <= this->available) {
      this->position += n;
      this->available -= n;
      return;
    }
    const uint32_t beyond = n - this->available;
    this->available = 0;
    // A seek past the end is allowed; the next read then finds the end of the file.
    if (file) fseeko(file, static_cast<off_t>(beyond), SEEK_CUR);
  }

  bool openFile(const char* path, AudioData& out) override {
    closeFile();
    SoundFileResult opening;
    file = openSoundFileStream(path, fileSize, opening);
    if (!file) {
      this->result = std::move(opening);
      return false;
    }
    const bool ok = this->readHeader(out);
    closeFile();
    return ok;
  }

  void closeFile() override {
    if (file) std::fclose(file);
    file = nullptr;
  }

  uint64_t bytesLeft() override {
    if (!file) return this->available;
    const off_t at = ftello(file);
    const uint64_t unread = at >= 0 && static_cast<uint64_t>(at) < fileSize ? fileSize - at : 0;
    return this->available + unread;
  }

private:
  uint8_t bytes[kBlockSize + AUDIOReader::kReadSlack] = {};
  std::FILE* file = nullptr;
  uint64_t fileSize = 0;
};
