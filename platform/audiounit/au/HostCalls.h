// SPDX-License-Identifier: ISC
#pragma once

#include "platform/audiounit/au/AudioBufferList.h"
#include "platform/audiounit/au/AudioUnitStatus.h"
#include "platform/audiounit/au/AudioUnitTypes.h"
#include "platform/audiounit/au/ComponentInstance.h"

// The calls a host makes on a component: each fills a ComponentParameters record and calls the
// instance's entry point with the instance's storage, as the host's component manager does.
// Components are opened by the entry point found under the symbol their catalogue names
// (ComponentCatalogue.h). A null instance gives badComponentInstance. Render runs on the
// host's render thread, the others on its main thread.

// Opens a component through `entry` for `description`: the entry's open call makes the
// component object and stores it. On failure *outInstance is null and the status is returned.
OSStatus OpenAComponent(ComponentEntryFunction entry, const ComponentDescription& description,
                        ComponentInstance* outInstance);
// The close call, which deletes the component object; the instance is freed in any case.
OSStatus CloseComponent(ComponentInstance instance);
// The component's version, or its failure status.
OSStatus GetComponentVersion(ComponentInstance instance);

OSStatus AudioUnitInitialize(ComponentInstance unit);
OSStatus AudioUnitUninitialize(ComponentInstance unit);
OSStatus AudioUnitGetPropertyInfo(ComponentInstance unit, AudioUnitPropertyID inID,
                                  AudioUnitScope inScope, AudioUnitElement inElement,
                                  uint32_t* outDataSize, bool* outWritable);
// outData null asks for the size only; *ioDataSize is the room at outData, then the size given.
OSStatus AudioUnitGetProperty(ComponentInstance unit, AudioUnitPropertyID inID,
                              AudioUnitScope inScope, AudioUnitElement inElement, void* outData,
                              uint32_t* ioDataSize);
OSStatus AudioUnitSetProperty(ComponentInstance unit, AudioUnitPropertyID inID,
                              AudioUnitScope inScope, AudioUnitElement inElement,
                              const void* inData, uint32_t inDataSize);
OSStatus AudioUnitGetParameter(ComponentInstance unit, AudioUnitParameterID inID,
                               AudioUnitScope inScope, AudioUnitElement inElement,
                               AudioUnitParameterValue* outValue);
OSStatus AudioUnitSetParameter(ComponentInstance unit, AudioUnitParameterID inID,
                               AudioUnitScope inScope, AudioUnitElement inElement,
                               AudioUnitParameterValue inValue, uint32_t inBufferOffsetInFrames);
// ioData: one buffer per output channel, each with room for inNumberFrames floats, or with null
// data to have the unit's own buffers filled in (valid until the next render call).
OSStatus AudioUnitRender(ComponentInstance unit, AudioUnitRenderActionFlags* ioActionFlags,
                         const AudioTimeStamp* inTimeStamp, uint32_t inOutputBusNumber,
                         uint32_t inNumberFrames, AudioBufferList* ioData);
OSStatus AudioUnitReset(ComponentInstance unit, AudioUnitScope inScope,
                        AudioUnitElement inElement);
