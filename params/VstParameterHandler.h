// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The numbered parameters and the sound-file slots of an engine, addressed by index or by the
// text key that programs and saved state use. Implemented by both engines; programs, saved state
// and the host adapter reach an engine through it on the control thread. Indices, keys and slots
// outside the engine's tables are ignored by the setters; the getters answer 0.0, "UNKNOWN", ""
// or -1.
class VstParameterHandler {
public:
  virtual int32_t getNumParameters() const = 0;
  virtual void setParameter(int32_t index, float value) = 0;
  virtual float getParameter(int32_t index) const = 0;
  virtual const char* getParameterKey(int32_t index) const = 0;
  // Exact, case-sensitive match of the whole key.
  virtual int32_t getParameterIndex(std::string_view key) const = 0;

  virtual int32_t getStringFileCount() const = 0;
  // Attaches the named sound file to string slot + 1 (slots 0 to 4).
  virtual void setStringFileName(int32_t slot, const std::string& name) = 0;
  virtual std::string getStringFileName(int32_t slot) const = 0;
  virtual const char* getStringFileKey(int32_t slot) const = 0;
  virtual int32_t getStringFileIndex(std::string_view key) const = 0;

  virtual ~VstParameterHandler() = default;
};
