// SPDX-License-Identifier: ISC
#pragma once

#include <string>

// A plug-in bundle of the fuzz target's own inside its working directory (FuzzWorkDir.h): the
// built bundle's information file and library, copied, and as its resources the sample files of
// FuzzSampleFiles.h, so that built-in "::" names load those small files instead of the real
// samples. Made on the first call; its folder. Aborts when it cannot be made.
const std::string& fuzzBundle();
