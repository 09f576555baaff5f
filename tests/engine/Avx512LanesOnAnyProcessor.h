// SPDX-License-Identifier: ISC
#pragma once

#include "engine/KernelTable.h"

// The AVX-512 kernels' lanes over portable intrinsics, runnable on any processor; nullptr where
// this compiler cannot build them.
const KernelTable* avx512LanesOnAnyProcessor();
