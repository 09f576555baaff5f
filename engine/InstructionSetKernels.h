// SPDX-License-Identifier: ISC
#pragma once

#include "engine/KernelTable.h"

// Each instruction set's kernels, defined in a file of its own. The wide ones are nullptr when
// the build cannot make them (not GCC for x86-64); KernelTable checks the processor.
extern const KernelTable portableKernels;
const KernelTable* avx2Kernels();
const KernelTable* avx512Kernels();
