// SPDX-License-Identifier: ISC
#include "platform/audiounit/au/AUEffectBase.h"

#include <algorithm>

// Runs an effect with one input and one output: each render prepares the input's list, has the
// host fill it, then copies it across or hands it to ProcessBufferLists. The order matters, as the
// in-place redirection has to follow PrepareBuffer and precede PullInput. The bypass flag is the
// state shared between the property calls and the render thread.
AUEffectBase::AUEffectBase(ComponentInstance inInstance, bool inProcessesInPlace)
    : AUBase(inInstance, 1, 1), processesInPlace_(inProcessesInPlace) {}

OSStatus AUEffectBase::Initialize() {
  // A count of 0 means the unit lists no channel configurations, so the rule of equal channel
  // counts applies in their place.
  if (SupportedNumChannels(nullptr) == 0) {
    const AUIOElement* input = GetInput(0);
    const AUIOElement* output = GetOutput(0);
    if (!input || !output) return kAudioUnitErr_InvalidElement;
    if (input->NumberChannels() != output->NumberChannels()) {
      return kAudioUnitErr_FormatNotSupported;
    }
  }
  return AUBase::Initialize();
}

OSStatus AUEffectBase::Render(AudioUnitRenderActionFlags& ioActionFlags,
                              const AudioTimeStamp& inTimeStamp, uint32_t inNumberFrames) {
  AUIOElement* input = GetInput(0);
  AUIOElement* output = GetOutput(0);
  if (!input || !output) return kAudioUnitErr_InvalidElement;
  if (!input->HasRenderCallback()) return kAudioUnitErr_NoConnection;

  // This resets the data pointers on every call, which also undoes the redirection, or any
  // pointers the callback left, from the render before.
  AudioBufferList& in = input->PrepareBuffer(inNumberFrames);
  AudioBufferList& out = output->GetBufferList();
  if (processesInPlace_ && in.numberBuffers == out.numberBuffers) {
    // Only the pointers change; the byte sizes set by PrepareBuffer stay valid for this block.
    for (uint32_t c = 0; c < in.numberBuffers; ++c) in.buffers[c].data = out.buffers[c].data;
  }
  const OSStatus status = input->PullInput(inTimeStamp, 0, inNumberFrames);
  if (status != noErr) return status;

  // Tested after the pull, so the host's source keeps advancing while the effect is bypassed. The
  // flag guards no other data, which is why relaxed order is enough.
  if (bypass_.load(std::memory_order_relaxed)) {
    CopyInputToOutput(in, out, inNumberFrames);
    return noErr;
  }
  return ProcessBufferLists(ioActionFlags, in, out, inNumberFrames);
}

OSStatus AUEffectBase::ProcessBufferLists(AudioUnitRenderActionFlags&,
                                          const AudioBufferList& inBuffer,
                                          AudioBufferList& outBuffer,
                                          uint32_t inFramesToProcess) {
  CopyInputToOutput(inBuffer, outBuffer, inFramesToProcess);
  return noErr;
}

void AUEffectBase::CopyInputToOutput(const AudioBufferList& inBuffer, AudioBufferList& outBuffer,
                                     uint32_t inFrames) {
  // Without input buffers the output keeps what it held, and the subtraction below would wrap
  // around.
  if (inBuffer.numberBuffers == 0) return;
  for (uint32_t c = 0; c < outBuffer.numberBuffers; ++c) {
    // With 1 input and 2 output buffers, c = 1 gives min(1, 0) = 0, the mono channel again. With 2
    // inputs and 1 output, input channel 1 is not used.
    const float* from = inBuffer.channel(std::min(c, inBuffer.numberBuffers - 1));
    float* to = outBuffer.channel(c);
    // Equal pointers mean the audio was pulled in place. If the callback put its own pointer in
    // the list they differ, and the copy takes place.
    if (from && to && from != to) std::copy_n(from, inFrames, to);
  }
}

OSStatus AUEffectBase::GetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                       AudioUnitElement inElement, uint32_t& outDataSize,
                                       bool& outWritable) {
  if (inID != kAudioUnitProperty_BypassEffect) {
    return AUBase::GetPropertyInfo(inID, inScope, inElement, outDataSize, outWritable);
  }
  if (inScope != kAudioUnitScope_Global) return kAudioUnitErr_InvalidScope;
  outDataSize = sizeof(uint32_t);
  outWritable = true;
  return noErr;
}

OSStatus AUEffectBase::GetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                   AudioUnitElement inElement, void* outData) {
  if (inID != kAudioUnitProperty_BypassEffect) {
    return AUBase::GetProperty(inID, inScope, inElement, outData);
  }
  *static_cast<uint32_t*>(outData) = IsBypassEffect() ? 1 : 0;
  return noErr;
}

OSStatus AUEffectBase::SetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                   AudioUnitElement inElement, const void* inData,
                                   uint32_t inDataSize) {
  if (inID != kAudioUnitProperty_BypassEffect) {
    return AUBase::SetProperty(inID, inScope, inElement, inData, inDataSize);
  }
  // Any nonzero value turns bypass on, and reading it back gives 1.
  SetBypassEffect(*static_cast<const uint32_t*>(inData) != 0);
  return noErr;
}
