// SPDX-License-Identifier: ISC
#pragma once

#include "samples/AIFFReader.h"
#include "samples/FileByteSource.h"

// Joins AIFFReader's parsing and decoding to FileByteSource, adding nothing itself.
class AIFFReader_File final : public FileByteSource<AIFFReader> {};
