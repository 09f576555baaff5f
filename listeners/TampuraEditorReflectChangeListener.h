// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// Changes that start in the engine (host automation, programs, restored state), sent to the
// editor after the engine has applied them. A notification carries no value: the editor reads
// it back through its getters. The quality is not reflected.
class TampuraEditorReflectChangeListener {
public:
  virtual void faderChanged(int32_t stringIndex) = 0;
  virtual void generalLevelChanged() = 0;
  virtual void onOffChanged(int32_t stringIndex) = 0;
  // Kept free for a notification that no engine sends yet.
  virtual void reservedChanged() = 0;
  virtual void noteLengthChanged(int32_t stringIndex) = 0;
  virtual void pitchChanged(int32_t stringIndex) = 0;
  virtual void generalPitchChanged() = 0;
  virtual void speedChanged() = 0;
  virtual void fuzzChanged() = 0;
  virtual ~TampuraEditorReflectChangeListener() = default;
};
