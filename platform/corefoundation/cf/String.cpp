#include "cf/String.h"

namespace cf {

std::optional<String> String::fromASCII(const char* text) {
  if (!text) return std::nullopt;
  std::string copy;
  for (const char* p = text; *p; ++p) {
    if (static_cast<unsigned char>(*p) > 0x7F) return std::nullopt;
    copy.push_back(*p);
  }
  return String(std::move(copy));
}

String String::lowercased() const {
  std::string lower = text_;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return String(std::move(lower));
}

}  // namespace cf
