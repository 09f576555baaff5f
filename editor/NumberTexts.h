// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <string>

// The texts the editor writes beside its controls; the same in every language.

// "%d": the speed and the pitch texts.
std::string decimalText(int32_t value);

// A gap in milliseconds as seconds with one decimal: 400 "0.4", 1000 "1.0", 20000 "20.0".
std::string secondsText(int32_t milliseconds);

// A level (1.0 = unity gain) in dB, 6 dB per doubling, as its first three characters with the
// fraction truncated: 2.0 "6.0", 0.5 "-6.", 0.1 "-19"; "-oo" for silence.
std::string levelText(float level);
