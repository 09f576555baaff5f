#pragma once

#include "FileByteSource.h"
#include "WAVEReader.h"

class WAVEReader_File final : public FileByteSource<WAVEReader> {};
