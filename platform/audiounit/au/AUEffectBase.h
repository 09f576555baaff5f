// SPDX-License-Identifier: ISC
#pragma once

#include <atomic>

#include "platform/audiounit/au/AUBase.h"

// The base of an effect: one input and one output element. Its Render pulls the input through
// the host's render callback, then passes it through while bypassed, or else hands input and
// output to ProcessBufferLists. A unit that processes in place gets its input pulled straight
// into the output buffers when both have the same channel count; otherwise the input has buffers
// of its own.
class AUEffectBase : public AUBase {
public:
  explicit AUEffectBase(ComponentInstance inInstance, bool inProcessesInPlace = true);

  // The base's checks (AUBase::Initialize); with no channel configurations given, input and
  // output must have the same channel count (kAudioUnitErr_FormatNotSupported otherwise).
  OSStatus Initialize() override;

  // Render thread. kAudioUnitErr_NoConnection when the host gave no render callback; the
  // callback's status when it fails.
  OSStatus Render(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                  uint32_t inNumberFrames) override;

  // Render thread: the effect's processing of one block, output buffers separate from the input
  // unless processing in place. The base passes the input through (CopyInputToOutput).
  virtual OSStatus ProcessBufferLists(AudioUnitRenderActionFlags& ioActionFlags,
                                      const AudioBufferList& inBuffer, AudioBufferList& outBuffer,
                                      uint32_t inFramesToProcess);

  bool ProcessesInPlace() const { return processesInPlace_; }
  bool IsBypassEffect() const { return bypass_.load(std::memory_order_relaxed); }
  void SetBypassEffect(bool inFlag) { bypass_.store(inFlag, std::memory_order_relaxed); }

  // The two-argument conveniences for the global element.
  using AUBase::GetParameter;
  using AUBase::SetParameter;
  AudioUnitParameterValue GetParameter(AudioUnitParameterID inID) {
    return Globals()->GetParameter(inID);
  }
  void SetParameter(AudioUnitParameterID inID, AudioUnitParameterValue inValue) {
    Globals()->SetParameter(inID, inValue);
  }

  // The bypass property (kAudioUnitProperty_BypassEffect); others go to AUBase.
  OSStatus GetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                           AudioUnitElement inElement, uint32_t& outDataSize,
                           bool& outWritable) override;
  OSStatus GetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                       AudioUnitElement inElement, void* outData) override;
  OSStatus SetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                       AudioUnitElement inElement, const void* inData,
                       uint32_t inDataSize) override;

protected:
  // Each output channel gets the input channel of the same number, or the input's last channel
  // where the input has fewer (a mono input reaches both sides of a stereo output); a buffer
  // that already is the output is left as it is.
  static void CopyInputToOutput(const AudioBufferList& inBuffer, AudioBufferList& outBuffer,
                                uint32_t inFrames);

private:
  bool processesInPlace_;
  std::atomic<bool> bypass_{false};  // set on the main thread, read on the render thread
};
