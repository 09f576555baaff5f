#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace cf {

// An immutable text object. Made only from ASCII, so every character is one byte and case
// mapping needs no tables.
class String {
public:
  // Nothing for a null pointer or a text holding a byte outside 1..127.
  static std::optional<String> fromASCII(const char* text);

  // The same text with A..Z turned to a..z.
  String lowercased() const;

  const char* c_str() const { return text_.c_str(); }
  const std::string& str() const { return text_; }
  size_t length() const { return text_.size(); }
  bool empty() const { return text_.empty(); }

  bool operator==(const String&) const = default;

private:
  explicit String(std::string text) : text_(std::move(text)) {}

  std::string text_;
};

}  // namespace cf
