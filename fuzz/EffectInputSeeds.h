// SPDX-License-Identifier: ISC
#pragma once

#include <string>
#include <vector>

// The seeds of the effect_input target, each a byte choosing the effect and a sound file: the
// sample files, FLAC and Ogg Vorbis as libsndfile writes them, and the shapes that mislead a
// reader (a FLAC of unknown length with bytes after its last frame, an Ogg whose last page
// claims hours, float samples that are no numbers). Written through files in `scratch`, a folder
// of the caller's own.
std::vector<std::string> effectInputSeeds(const std::string& scratch);
