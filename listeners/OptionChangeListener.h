// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// The interpolation quality (0 medium, 1 correct, 2 high) and the texts that name the build.
class OptionChangeListener {
public:
  virtual void setQuality(int32_t quality) = 0;
  virtual int32_t getQuality() const = 0;
  // Kept free for an option that nothing sets yet; does nothing unless overridden.
  virtual void setReservedOptionA(int32_t value);
  // "Version ?" unless overridden; the engines give their version number.
  virtual const char* getVersion() const;
  // The day this library was built, "Apr 14 2009", unless overridden.
  virtual const char* getBuildDate() const;
  // Kept free for an option that nothing sets yet; does nothing unless overridden.
  virtual void setReservedOptionB(int32_t value);
  virtual ~OptionChangeListener() = default;
};
