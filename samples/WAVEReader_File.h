// SPDX-License-Identifier: ISC
#pragma once

#include "samples/FileByteSource.h"
#include "samples/WAVEReader.h"

// Joins the WAVE parser to FileByteSource and adds no members.
class WAVEReader_File final : public FileByteSource<WAVEReader> {};
