// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// The pitch of each string (indexes 0 to 4) and the general tuning, each in semitones, cents and
// tenths of a cent.
class NotePitchListener {
public:
  virtual void setSemitones(int32_t stringIndex, int32_t value) = 0;
  virtual void setCents(int32_t stringIndex, int32_t value) = 0;
  virtual void setTenths(int32_t stringIndex, int32_t value) = 0;
  virtual int32_t getSemitones(int32_t stringIndex) const = 0;
  virtual int32_t getCents(int32_t stringIndex) const = 0;
  virtual int32_t getTenths(int32_t stringIndex) const = 0;
  virtual void setGeneralSemitones(int32_t value) = 0;
  virtual void setGeneralCents(int32_t value) = 0;
  virtual void setGeneralTenths(int32_t value) = 0;
  virtual int32_t getGeneralSemitones() const = 0;
  virtual int32_t getGeneralCents() const = 0;
  virtual int32_t getGeneralTenths() const = 0;
  virtual ~NotePitchListener() = default;
};
