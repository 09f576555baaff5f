// SPDX-License-Identifier: ISC
#include "samples/SharedReaders.h"

#include "samples/AIFFReader_File.h"
#include "samples/WAVEReader_File.h"

namespace {
// Namespace-scope objects, so both exist as soon as the library is loaded.
WAVEReader_File gWaveReader;
AIFFReader_File gAiffReader;
}  // namespace

WAVEReader_File& sharedWaveReader() { return gWaveReader; }
AIFFReader_File& sharedAiffReader() { return gAiffReader; }
