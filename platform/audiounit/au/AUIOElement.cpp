// SPDX-License-Identifier: ISC
#include "platform/audiounit/au/AUIOElement.h"

#include "platform/audiounit/au/AudioUnitStatus.h"

namespace {

// Keeps one element's audio memory and the buffer list for the current render. AllocateBuffers
// must follow a change of channel count, because the list is laid out from the current format over
// storage sized earlier. After that PrepareBuffer or SetBufferList points the list at memory, and
// PullInput has the host fill it.
uint32_t bytesOf(uint32_t frames) { return frames * static_cast<uint32_t>(sizeof(float)); }

}  // namespace

void AUIOElement::SetStreamFormat(const StreamFormat& format) {
  if (format.channelsPerFrame == 0 || format.channelsPerFrame > StreamFormat::kMaxChannels) {
    throw kAudioUnitErr_FormatNotSupported;
  }
  format_ = format;
}

void AUIOElement::AllocateBuffers(uint32_t maxFrames) {
  // One block holds the channels back to back: 512 frames and 2 channels make 1024 floats, channel
  // 1 starting at 512.
  storage_.assign(static_cast<size_t>(maxFrames) * NumberChannels(), 0.0f);
  bufferFrames_ = maxFrames;
  // The assignment may have moved the storage, so the list is pointed at it again, with sizes of
  // 0.
  PrepareBuffer(0);
}

AudioBufferList& AUIOElement::PrepareBuffer(uint32_t frames) {
  const uint32_t channels = NumberChannels();
  bufferList_.numberBuffers = channels;
  for (uint32_t c = 0; c < channels; ++c) {
    AudioBuffer& buffer = bufferList_.buffers[c];
    buffer.numberChannels = 1;
    buffer.dataByteSize = bytesOf(frames);
    // The step is the allocated length, not `frames`: with 1024 allocated, channel 1 starts at
    // 1024 even for a block of 256.
    buffer.data = storage_.empty() ? nullptr : storage_.data() + static_cast<size_t>(c) * bufferFrames_;
  }
  return bufferList_;
}

OSStatus AUIOElement::SetBufferList(AudioBufferList& ioData, uint32_t frames) {
  const uint32_t channels = NumberChannels();
  if (ioData.numberBuffers != channels || frames > bufferFrames_) return kAudio_ParamError;
  // Checks every buffer before the next loop writes to any, so a refused list stays unchanged.
  for (uint32_t c = 0; c < channels; ++c) {
    const AudioBuffer& buffer = ioData.buffers[c];
    if (buffer.data && buffer.dataByteSize < bytesOf(frames)) return kAudio_ParamError;
  }
  for (uint32_t c = 0; c < channels; ++c) {
    AudioBuffer& buffer = ioData.buffers[c];
    // Written into the host's own list, so the host finds the audio there after the render.
    if (!buffer.data) buffer.data = storage_.data() + static_cast<size_t>(c) * bufferFrames_;
    buffer.numberChannels = 1;
    buffer.dataByteSize = bytesOf(frames);
  }
  bufferList_ = ioData;
  return noErr;
}

OSStatus AUIOElement::PullInput(const AudioTimeStamp& timeStamp, uint32_t busNumber,
                                uint32_t frames) {
  if (!callback_.inputProc) return kAudioUnitErr_NoConnection;
  AudioUnitRenderActionFlags flags = 0;
  const OSStatus status = callback_.inputProc(callback_.inputProcRefCon, &flags, &timeStamp,
                                              busNumber, frames, &bufferList_);
  if (status != noErr) return status;
  // The callback may have altered the list, so it is checked again: 512 frames need 2048 bytes in
  // each buffer.
  if (bufferList_.numberBuffers != NumberChannels()) return kAudio_ParamError;
  for (uint32_t c = 0; c < bufferList_.numberBuffers; ++c) {
    const AudioBuffer& buffer = bufferList_.buffers[c];
    if (!buffer.data || buffer.dataByteSize < bytesOf(frames)) return kAudio_ParamError;
  }
  return noErr;
}
