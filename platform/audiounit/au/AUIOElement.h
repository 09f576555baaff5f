// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audiounit/au/AUElement.h"
#include "platform/audiounit/au/AudioBufferList.h"
#include "platform/audiounit/au/AudioUnitTypes.h"
#include "platform/audiounit/au/StreamFormat.h"

// An input or output element: a parameter store with a stream format, the element's own audio
// buffers (one per channel, allocated when the unit is initialized) and the buffer list the
// current render call uses. An input element also keeps the host's render callback, through
// which its audio is pulled.
class AUIOElement : public AUElement {
public:
  AUIOElement() = default;

  const StreamFormat& GetStreamFormat() const { return format_; }
  // Main thread, while no render runs. Throws kAudioUnitErr_FormatNotSupported (as an OSStatus)
  // for a format without channels or with more than a buffer list holds.
  void SetStreamFormat(const StreamFormat& format);
  uint32_t NumberChannels() const { return format_.channelsPerFrame; }

  // Buffers of `maxFrames` zeroed floats for each channel of the format (main thread).
  void AllocateBuffers(uint32_t maxFrames);
  uint32_t BufferFrames() const { return bufferFrames_; }

  // Render thread, nothing allocated. The list set to the element's own buffers with `frames`
  // floats each; `frames` is at most the frames allocated.
  AudioBufferList& PrepareBuffer(uint32_t frames);
  // Takes the host's list for this render call: it must have one buffer per channel, each
  // either null (filled in with the element's own buffer) or holding at least `frames` floats;
  // otherwise kAudio_ParamError and nothing is taken. The sizes are set to `frames` floats.
  OSStatus SetBufferList(AudioBufferList& ioData, uint32_t frames);
  // The list of the current render call.
  AudioBufferList& GetBufferList() { return bufferList_; }
  const AudioBufferList& GetBufferList() const { return bufferList_; }

  void SetRenderCallback(const AURenderCallbackStruct& callback) { callback_ = callback; }
  bool HasRenderCallback() const { return callback_.inputProc != nullptr; }
  // Render thread: the host's callback fills the current list (PrepareBuffer's, or one pointed
  // at the output's buffers for processing in place) with `frames` frames of input. Its status when it fails; kAudio_ParamError when the list it leaves does not hold
  // one buffer of `frames` floats per channel; kAudioUnitErr_NoConnection without a callback.
  OSStatus PullInput(const AudioTimeStamp& timeStamp, uint32_t busNumber, uint32_t frames);

private:
  StreamFormat format_;
  std::vector<float> storage_;
  uint32_t bufferFrames_ = 0;
  AudioBufferList bufferList_;
  AURenderCallbackStruct callback_;
};
