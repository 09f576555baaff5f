// SPDX-License-Identifier: ISC
// The page has no decoding library: a user file our readers refuse is decoded by the browser
// instead (the page hands the worklet its frames as a WAVE file), so this decoder takes nothing.
#include "samples/SndfileDecoder.h"

#include "samples/AudioData.h"

bool SndfileDecoder::decode(const std::string&, AudioData&, SoundFileResult& result) {
  result = SoundFileResult::failed(SoundFileStatus::Unsupported, "not a file our readers take");
  return false;
}

const char* SndfileDecoder::supportedEncodings() { return "WAVE, AIFF, AIFC"; }
