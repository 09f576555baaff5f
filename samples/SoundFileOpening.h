// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "samples/SoundFileStatus.h"

// Opening a sound file for a load (loader thread). The file is opened without blocking, so a
// FIFO or a device named as a sound file cannot stall the load, and checked to be a regular file
// before a byte is read; only then is it switched back to blocking reads.
struct OpenedSoundFile {
  int descriptor = -1;  // owned by the caller; -1 when the open failed
  uint64_t size = 0;    // bytes, from the file's status
  SoundFileResult result;  // why the open failed
};

OpenedSoundFile openSoundFile(const char* path);

// The same as a stdio stream in mode "rb"; null with `failure` set when the open failed.
std::FILE* openSoundFileStream(const char* path, uint64_t& size, SoundFileResult& failure);
