// SPDX-License-Identifier: ISC
#pragma once

#include "samples/AudioData.h"

#include <cstddef>

// What every successful load of a file of `fileSize` bytes must leave in its record, checked
// after each fuzzed load so that a reader which answers true with an inconsistent record is a
// finding too: the counts agree, no more samples are allocated than the file holds (each takes
// at least two bytes of it), the planes lie where the record says, and every sample, read
// through the whole array (which AddressSanitizer bounds), is a finite number. Aborts with a
// message on the first violation.
void checkLoadedRecord(const AudioData& record, size_t fileSize);
