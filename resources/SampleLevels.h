// SPDX-License-Identifier: ISC
#pragma once

#include "resources/StereoSample.h"

// Scales a sample so that its largest magnitude over both channels sits at peakDb (dB of full
// scale), and sets to zero every value too small to be a normal 32-bit float, so the written
// file holds no denormal.
void normalisePeak(StereoSample& sample, double peakDb);

// The same, to an RMS level over both channels of rmsDb, unless that would put the peak above
// peakDb: then to peakDb.
void normaliseRms(StereoSample& sample, double rmsDb, double peakDb);
