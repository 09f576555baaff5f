// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <string>

// The texts of the musician's strip below the panel, in the editor's languages
// (editor/EditorLanguage.h), as Mac Roman bytes, the character set the kit draws.
struct StripTexts {
  const char* saNote;
  const char* a4;
  const char* quality;
  const char* tempoSync;
  const char* variation;
  const char* preset;
  const char* ownSettings;  // the ports match no factory program
  const char* qualities[3];  // Medium, Correct, High
  const char* off;
  const char* on;
};

const StripTexts& stripTexts(int32_t language);

// A MIDI note by name: "C3", "C#3" in English; "Do2", "Do#2" in French, whose octaves are counted
// from the one below (middle C, 60, is Do3 there).
std::string saNoteText(int32_t note, int32_t language);
