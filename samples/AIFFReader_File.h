#pragma once

#include "AIFFReader.h"
#include "FileByteSource.h"

class AIFFReader_File final : public FileByteSource<AIFFReader> {};
