// SPDX-License-Identifier: ISC
#pragma once

#include "plugin/DroneUnit.h"
#include "platform/audiounit/au/AUBase.h"

// An instrument component of an engine family: no input, a stereo output rendered from the
// engine. The plug-in part's own writes take the host's way (stored, then set in the engine), so
// the engine hears a value once more: harmless, and it repeats the editor's notification.
template <class AbstractAU>
class DroneInstrument : public DroneUnit<AUBase, AbstractAU> {
public:
  uint32_t SupportedNumChannels(const AUChannelInfo** outInfo) override {
    static constexpr AUChannelInfo kStereoOut{0, 2};
    if (outInfo != nullptr) *outInfo = &kStereoOut;
    return 1;
  }

  using DroneUnit<AUBase, AbstractAU>::SetParameter;

  // The plug-in part's write: the host's write to the global element.
  void SetParameter(AudioUnitParameterID inID, AudioUnitParameterValue inValue) override {
    this->SetParameter(inID, kAudioUnitScope_Global, 0, inValue, 0);
  }

  // The value in the host's store of the global element.
  AudioUnitParameterValue GetParameter(AudioUnitParameterID inID) {
    return this->Globals()->GetParameter(inID);
  }
  using AUBase::GetParameter;

  // Render thread: the drone straight into the output element's two channels.
  OSStatus Render(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp&,
                  uint32_t inNumberFrames) override {
    // No throwing lookup here: the render thread must not allocate an exception.
    AUIOElement* element = this->GetOutput(0);
    if (element == nullptr) return kAudioUnitErr_InvalidElement;
    const AudioBufferList& output = element->GetBufferList();
    float* left = output.channel(0);
    float* right = output.channel(1);
    if (left == nullptr || right == nullptr) return kAudioUnitErr_FormatNotSupported;
    if (this->renderPath.renderInstrument(this->engine, left, right, inNumberFrames)) {
      ioActionFlags |= kAudioUnitRenderAction_OutputIsSilence;
    }
    return noErr;
  }

protected:
  DroneInstrument(ComponentInstance inInstance, OSType inViewSubType)
      : DroneUnit<AUBase, AbstractAU>(inInstance, inViewSubType, uint32_t{0}, uint32_t{1}) {}
};
