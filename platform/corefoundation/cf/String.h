// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cf {

// An immutable text object, held as UTF-8. Sample names and keys are made from ASCII, so every
// character is one byte and case mapping needs no tables; texts of property lists (preset names,
// say) may be any UTF-8.
class String {
public:
  // The empty text.
  String() = default;

  // Nothing for a null pointer or a text holding a byte outside 1..127.
  static std::optional<String> fromASCII(const char* text);

  // Nothing for bytes that are not well-formed UTF-8 (overlong forms, surrogates and code points
  // above U+10FFFF included) or that hold a zero byte.
  static std::optional<String> fromUTF8(std::string_view text);

  // The same text with A..Z turned to a..z; other characters stay as they are.
  String lowercased() const;

  const char* c_str() const { return text_.c_str(); }
  const std::string& str() const { return text_; }
  size_t length() const { return text_.size(); }  // in bytes
  bool empty() const { return text_.empty(); }

  bool operator==(const String&) const = default;

private:
  explicit String(std::string text) : text_(std::move(text)) {}

  std::string text_;
};

}  // namespace cf
