// SPDX-License-Identifier: ISC
#include "platform/corefoundation/cf/String.h"

namespace cf {

// Makes text objects from raw characters, checking every byte before the private constructor is
// reached. ASCII input is tested byte by byte, UTF-8 input sequence by sequence.
std::optional<String> String::fromASCII(const char* text) {
  if (!text) return std::nullopt;
  std::string copy;
  for (const char* p = text; *p; ++p) {
    if (static_cast<unsigned char>(*p) > 0x7F) return std::nullopt;
    copy.push_back(*p);
  }
  return String(std::move(copy));
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `rest`, or 0.
size_t utf8SequenceLength(std::string_view rest) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(rest[i]); };
  // `rest` must not be empty; the loop in `fromUTF8` guarantees that.
  const unsigned char lead = byte(0);
  if (lead >= 0x01 && lead <= 0x7F) return 1;
  size_t length = 0;
  unsigned char low = 0x80;  // bounds of the second byte, which exclude overlong forms,
  unsigned char high = 0xBF;  // surrogates and code points above U+10FFFF
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // Covers a zero byte, a stray continuation byte (0x80..0xBF), and leads that can only begin
    // overlong or too large forms.
    return 0;
  }
  // The size test must come first, as it keeps `byte(1)` inside the text. For E2 82 AC the length
  // is 3, 82 is within 80..BF, and the loop below accepts AC.
  if (rest.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

std::optional<String> String::fromUTF8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const size_t length = utf8SequenceLength(text.substr(at));
    if (length == 0) return std::nullopt;
    at += length;
  }
  return String(std::string(text));
}

String String::lowercased() const {
  std::string lower = text_;
  for (char& c : lower) {
    // Bytes of multi-byte sequences lie outside A..Z, so the text stays well-formed.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return String(std::move(lower));
}

}  // namespace cf
