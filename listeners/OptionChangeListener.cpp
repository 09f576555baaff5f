// SPDX-License-Identifier: ISC
#include "listeners/OptionChangeListener.h"

void OptionChangeListener::setReservedOptionA(int32_t) {}

const char* OptionChangeListener::getVersion() const { return "Version ?"; }

// Defined here, once, so that every user of the default sees the same date.
const char* OptionChangeListener::getBuildDate() const { return __DATE__; }

void OptionChangeListener::setReservedOptionB(int32_t) {}
