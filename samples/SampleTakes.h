// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "samples/AudioData.h"

// The take table of a built-in set: text lines right after an SPCMI file's header line, before
// its data start,
//   takes=<count>
//   take=<zone cents>,<first frame>,<frames>      (count lines)
// Loader thread.
namespace sample_takes {

inline constexpr size_t kMaxTakes = 64;
inline constexpr int32_t kMaxZoneCents = 4800;
inline constexpr size_t kMaxHeaderBytes = 65536;  // where a table may lie

// The takes the text (what follows the header line) lists, each checked to lie inside `frames`
// and its zone within +-kMaxZoneCents; nothing when the text holds no "takes=" line first; an
// empty vector with `broken` set when the table does not parse or does not fit.
std::vector<SampleTake> parse(std::string_view text, int32_t frames, bool& broken);

// The table of the SPCMI file at `path`, read from the bytes before its data start: true with
// `data.takes` filled (or left empty when the file has none); false when the table is broken
// or the file cannot be read again.
bool read(const std::string& path, AudioData& data);

}  // namespace sample_takes
