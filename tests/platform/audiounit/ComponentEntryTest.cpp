// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "tests/platform/audiounit/UnitHost.h"
#include "platform/audiounit/au/ComponentEntryPoint.h"

using namespace testunits;

namespace {

enum class Throw { BadAlloc, Status, ShortError, Other };
// The first two stages happen while the component is being opened, the third in a later call on an
// open unit. The exception therefore has to be caught on two different paths.
enum class When { Constructing, PostConstructing, Initializing };

template <Throw what>
[[noreturn]] void raise() {
  switch (what) {
    case Throw::BadAlloc:
      throw std::bad_alloc();
    case Throw::Status:
      throw kAudioUnitErr_FailedInitialization;
    case Throw::ShortError:
      // A catch clause matches by type and does no integer conversion, so a 16-bit value is not
      // caught by a handler for a 32-bit status.
      throw static_cast<int16_t>(-50);
    case Throw::Other:
      throw std::runtime_error("other");
  }
  // Reached if no case matched; the function is declared never to return, and running off its end
  // would be undefined behaviour.
  throw 0;
}

// A unit that throws at the stage `when`; the element counts make the half-built object own
// memory that a leak check would find.
template <Throw what, When when>
class ThrowingUnit : public AUBase {
public:
  explicit ThrowingUnit(ComponentInstance instance) : AUBase(instance, 1, 1) {
    // The base is complete when the body throws, so its destructor runs and has to release the
    // elements, but the destructor of this class does not run.
    if (when == When::Constructing) raise<what>();
  }
  void PostConstructor() override {
    Globals()->UseIndexedParameters(100);
    AUBase::PostConstructor();
    // Construction is over by now, so the language unwinds nothing by itself: whoever holds the
    // object has to destroy it before reporting the error.
    if (when == When::PostConstructing) raise<what>();
  }
  OSStatus Initialize() override {
    if (when == When::Initializing) raise<what>();
    return noErr;
  }
};

// Gives each pair of exception and stage a plain function, which can be passed wherever a
// component's entry point is expected.
template <Throw what, When when>
OSStatus throwingEntry(ComponentParameters* params, ComponentBase* storage) {
  return ComponentEntryPoint<ThrowingUnit<what, when>>::Dispatch(params, storage);
}

}  // namespace

TEST(ComponentEntry, CloseDeletesTheUnit) {
  // The counter is shared by all instruments the tests create, so the change is measured and not
  // the absolute number.
  const int before = TestInstrument::destroyed;
  ComponentInstance unit = nullptr;
  ASSERT_EQ(OpenAComponent(TestInstrumentEntry, kInstrumentDescription, &unit), noErr);
  ASSERT_NE(unit, nullptr);
  EXPECT_NE(GetComponentInstanceStorage(unit), nullptr);
  EXPECT_EQ(TestInstrument::destroyed, before);
  EXPECT_EQ(CloseComponent(unit), noErr);
  EXPECT_EQ(TestInstrument::destroyed, before + 1);
}

TEST(ComponentEntry, WhatOpenThrowsBecomesItsResult) {
  struct Case {
    const char* what;
    ComponentEntryFunction entry;
    OSStatus expected;
  } cases[] = {
      {"out of memory", throwingEntry<Throw::BadAlloc, When::Constructing>, memFullErr},
      {"a status", throwingEntry<Throw::Status, When::Constructing>,
       kAudioUnitErr_FailedInitialization},
      {"a 16-bit error", throwingEntry<Throw::ShortError, When::Constructing>, -50},
      {"anything else", throwingEntry<Throw::Other, When::Constructing>, -1},
      {"a status after construction", throwingEntry<Throw::Status, When::PostConstructing>,
       kAudioUnitErr_FailedInitialization},
      {"anything else after construction", throwingEntry<Throw::Other, When::PostConstructing>, -1},
  };
  // A real record to point at: starting from a non-null pointer makes it visible that a failed
  // open resets it.
  ComponentInstanceRecord stale;
  for (const Case& c : cases) {
    ComponentInstance unit = &stale;  // cleared by the failed open
    EXPECT_EQ(OpenAComponent(c.entry, kInstrumentDescription, &unit), c.expected) << c.what;
    EXPECT_EQ(unit, nullptr) << c.what;
  }
}

TEST(ComponentEntry, WhatADispatchedCallThrowsBecomesItsResult) {
  HostedUnit host(throwingEntry<Throw::Status, When::Initializing>, kInstrumentDescription);
  ASSERT_EQ(host.openStatus, noErr);
  EXPECT_EQ(AudioUnitInitialize(host.unit), kAudioUnitErr_FailedInitialization);
  HostBuffers out(2, 16);
  // A failed initialization must not leave the unit counted as initialized, so rendering is still
  // refused.
  EXPECT_EQ(render(host, out.list, 16), kAudioUnitErr_Uninitialized);

  HostedUnit other(throwingEntry<Throw::BadAlloc, When::Initializing>, kInstrumentDescription);
  EXPECT_EQ(AudioUnitInitialize(other.unit), memFullErr);
}

TEST(ComponentEntry, CallsWithoutAUnitOrWithAnUnknownSelectorAreRefused) {
  float value = 0.0f;
  AudioBufferList list;
  // With no unit there is no entry point to dispatch to, so the calls themselves have to answer
  // with an error before they touch the instance.
  EXPECT_EQ(AudioUnitInitialize(nullptr), badComponentInstance);
  EXPECT_EQ(AudioUnitGetParameter(nullptr, 0, kAudioUnitScope_Global, 0, &value),
            badComponentInstance);
  EXPECT_EQ(AudioUnitRender(nullptr, nullptr, nullptr, 0, 16, &list), badComponentInstance);
  EXPECT_EQ(CloseComponent(nullptr), badComponentInstance);
  ComponentInstance unit = nullptr;
  EXPECT_EQ(OpenAComponent(nullptr, kInstrumentDescription, &unit), badComponentInstance);

  HostedUnit host(TestInstrumentEntry, kInstrumentDescription);
  ComponentParameters params;
  params.what = 99;
  // Calling the entry directly gets past the wrappers. The storage is valid here, so the unknown
  // selector is the reason for the refusal; below, the selector is known and the storage is
  // missing.
  EXPECT_EQ(TestInstrumentEntry(&params, GetComponentInstanceStorage(host.unit)),
            badComponentSelector);
  params.what = kAudioUnitInitializeSelect;
  EXPECT_EQ(TestInstrumentEntry(&params, nullptr), badComponentInstance);
  EXPECT_EQ(AudioUnitRender(host.unit, nullptr, nullptr, 0, 16, nullptr), kAudio_ParamError);
}
