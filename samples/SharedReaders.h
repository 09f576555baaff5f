// SPDX-License-Identifier: ISC
#pragma once

class WAVEReader_File;
class AIFFReader_File;

// The one WAVE and the one AIFF file reader of the process, made when the library is loaded.
// Every load of its format goes through it, one at a time (AudioResource takes turns).
WAVEReader_File& sharedWaveReader();
AIFFReader_File& sharedAiffReader();
