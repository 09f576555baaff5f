#include "SharedReaders.h"

#include "AIFFReader_File.h"
#include "WAVEReader_File.h"

namespace {
// Namespace-scope objects, so both exist as soon as the library is loaded.
WAVEReader_File gWaveReader;
AIFFReader_File gAiffReader;
}  // namespace

WAVEReader_File& sharedWaveReader() { return gWaveReader; }
AIFFReader_File& sharedAiffReader() { return gAiffReader; }
