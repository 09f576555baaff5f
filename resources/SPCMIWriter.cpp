// SPDX-License-Identifier: ISC
#include "resources/SPCMIWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Serialises a stereo sample into one memory buffer and writes it to disk in a single call.
// Arguments and header are checked before the file is opened, because opening it truncates what
// was there. The buffer grows in file order: header line, extra lines, zero padding, then left and
// right values through the encoder picked for the sample width.
constexpr size_t kDataStart = 128;

void putFloat(std::vector<uint8_t>& bytes, double value) {
  // Shifting the bits out from the low end fixes the byte order whatever the host's own is.
  const auto bits = std::bit_cast<uint32_t>(static_cast<float>(value));
  for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(bits >> (8 * b)));
}

void putInt16(std::vector<uint8_t>& bytes, double value) {
  // The reader divides by 32767.
  const double scaled = std::clamp(std::round(value * 32767.0), -32768.0, 32767.0);
  // The clamp has to come before this cast, as converting an out-of-range double to an integer is
  // undefined. 1.0 becomes 32767, and 2.0 does too.
  const auto bits = static_cast<uint16_t>(static_cast<int16_t>(scaled));
  bytes.push_back(static_cast<uint8_t>(bits & 0xFF));
  bytes.push_back(static_cast<uint8_t>(bits >> 8));
}

}  // namespace

bool writeSPCMI(const std::string& path, const std::string& name, const StereoSample& sample,
                bool sixteenBits, const std::string& moreHeader) {
  if (sample.right.size() != sample.left.size()) return false;
  // Commas and newlines delimit the header's fields, so a name holding one would break the line
  // apart.
  if (name.empty() || name.size() > 30 || name.find_first_of(" \t\r\n,") != std::string::npos) {
    return false;
  }
  // The header line takes less than 128 bytes: the data starts at the first multiple of 128
  // past that room and the lines after it.
  const size_t dataStart =
      moreHeader.empty() ? kDataStart
                         : (1 + (kDataStart + moreHeader.size()) / kDataStart) * kDataStart;
  // For 10 extra bytes dataStart is (1 + 138 / 128) x 128 = 256; for 128 it is 384, so there is
  // room for at least one zero byte.
  char header[kDataStart] = {};
  const int length = std::snprintf(header, sizeof header,
                                   "ver=1,ch=2,bps=%d,sr=%.9g,frames=%zu,dataStart=%zu,name=%s\n",
                                   sixteenBits ? 2 : 4, sample.rate, sample.frames(), dataStart,
                                   name.c_str());
  // snprintf returns the length it wanted, so a value of 128 or more means the line was cut short.
  if (length < 0 || static_cast<size_t>(length) >= kDataStart) return false;
  std::vector<uint8_t> bytes(header, header + length);
  bytes.insert(bytes.end(), moreHeader.begin(), moreHeader.end());
  if (bytes.size() >= dataStart) return false;
  bytes.resize(dataStart, 0);
  bytes.reserve(dataStart + sample.frames() * (sixteenBits ? 4 : 8));
  const auto put = sixteenBits ? putInt16 : putFloat;
  for (size_t i = 0; i < sample.frames(); ++i) {
    put(bytes, sample.left[i]);
    put(bytes, sample.right[i]);
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose stands first so that it runs even after a short write; it can also report a failure in
  // flushing buffered data.
  return std::fclose(file) == 0 && written;
}
