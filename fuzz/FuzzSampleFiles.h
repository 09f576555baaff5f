// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small valid sound files of every format and layout the loaders take, made by the test suite's
// fixture writers. The text targets keep them in their working directory, so that sound-file
// lines can name real files; the seed corpus holds them as reader inputs and names them in its
// program and state texts.
struct FuzzSampleFile {
  enum class Format { Wave, Aiff, Spcmi };

  std::string fileName;    // in the working directory
  std::string sampleName;  // as a program text names it: the file name, or "::" and a resource
  Format format;
  std::vector<uint8_t> bytes;
};

const std::vector<FuzzSampleFile>& fuzzSampleFiles();

// Writes every file into `folder`; false when one could not be written.
bool saveFuzzSampleFiles(const std::string& folder);
