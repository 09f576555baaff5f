// SPDX-License-Identifier: ISC
#pragma once

#include "plugin/DroneUnit.h"
#include "platform/audiounit/au/AUEffectBase.h"

// An effect component of an engine family: any number of input channels, a stereo output that
// carries the input with the drone added. Input and output buffers are separate. The plug-in
// part's own writes (presets, the view, which has set the engine already) only go to the store.
template <class AbstractAU>
class DroneEffect : public DroneUnit<AUEffectBase, AbstractAU> {
public:
  uint32_t SupportedNumChannels(const AUChannelInfo** outInfo) override {
    static constexpr AUChannelInfo kAnyInStereoOut{-1, 2};
    if (outInfo != nullptr) *outInfo = &kAnyInStereoOut;
    return 1;
  }

  using DroneUnit<AUEffectBase, AbstractAU>::SetParameter;

  // The plug-in part's write: the global element's store only.
  void SetParameter(AudioUnitParameterID inID, AudioUnitParameterValue inValue) override {
    this->Globals()->SetParameter(inID, inValue);
  }

  // Render thread: input plus drone into the output's two channels.
  OSStatus ProcessBufferLists(AudioUnitRenderActionFlags&, const AudioBufferList& inBuffer,
                              AudioBufferList& outBuffer, uint32_t inFramesToProcess) override {
    const float* inputs[2] = {inBuffer.channel(0), inBuffer.channel(1)};
    this->renderPath.renderEffect(this->engine, inputs, inBuffer.numberBuffers,
                                  outBuffer.channel(0), outBuffer.channel(1),
                                  outBuffer.numberBuffers, inFramesToProcess);
    return noErr;
  }

protected:
  DroneEffect(ComponentInstance inInstance, OSType inViewSubType)
      : DroneUnit<AUEffectBase, AbstractAU>(inInstance, inViewSubType, false) {}
};
