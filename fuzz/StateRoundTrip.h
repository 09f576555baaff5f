// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PluginVersion.h"
#include "params/SoundFileStateText.h"

// A host saves the state of an engine that it restored and restores it again later: the second
// restore must give the same sound files, that is a fresh engine given the text the first one
// wrote writes the same text. Aborts with both texts' sizes when it does not.
template <class Engine>
void checkStateRoundTrip(const Engine& restored) {
  const std::string saved = writeSoundFileStateText(restored);
  Engine again(kPluginVersion);
  readSoundFileStateText(again, saved.data(), static_cast<std::ptrdiff_t>(saved.size()));
  const std::string resaved = writeSoundFileStateText(again);
  if (resaved == saved) return;
  std::fprintf(stderr, "state text of %zu bytes restored as one of %zu bytes\n", saved.size(),
               resaved.size());
  std::abort();
}
