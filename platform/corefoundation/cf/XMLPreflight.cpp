// SPDX-License-Identifier: ISC
#include "platform/corefoundation/cf/XMLPreflight.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace cf {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The text without a leading '+' that stands before a digit or letter (as in "+infinity").
std::string_view withoutPlus(std::string_view text) {
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
    text.remove_prefix(1);
  }
  return text;
}

bool isInteger(std::string_view text) {
  text = withoutPlus(trimmed(text));
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

bool isReal(std::string_view text) {
  text = withoutPlus(trimmed(text));
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Out of range is a number still (the library makes it infinite or 0).
  return !text.empty() && (error == std::errc() || error == std::errc::result_out_of_range) &&
         end == text.data() + text.size();
}

bool isBase64(std::string_view text) {
  bool padding = false;
  for (const char c : text) {
    if (isSpace(c)) continue;
    const bool digit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                       (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (c == '=') {
      padding = true;
    } else if (!digit || padding) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool XMLPreflight::passes(std::string_view xml, size_t maxDepth) {
  return nestingBound(xml) <= maxDepth && scalarsWellFormed(xml);
}

// Every "<array" or "<dict" counts as an opening, except a clean empty element ("<dict/>"),
// while a closing tag counts only where it stands as a clean tag of its own.
size_t XMLPreflight::nestingBound(std::string_view xml) {
  const size_t n = xml.size();
  size_t depth = 0;
  size_t deepest = 0;
  const auto open = [&] {
    ++depth;
    if (depth > deepest) deepest = depth;
  };
  const auto startsAt = [&](size_t at, std::string_view what) {
    return xml.compare(at, what.size(), what) == 0;
  };
  const auto countOpeningsIn = [&](size_t from, size_t to) {
    for (size_t at = from; at < to; ++at) {
      if (xml[at] == '<' && (startsAt(at, "<array") || startsAt(at, "<dict"))) open();
    }
  };
  // The '>' that ends the tag begun before `from`, outside quotes; n when there is none.
  const auto tagEnd = [&](size_t from) {
    char quote = 0;
    for (size_t at = from; at < n; ++at) {
      const char c = xml[at];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        return at;
      }
    }
    return n;
  };
  const auto isCleanClose = [&](size_t at, size_t end) {
    for (std::string_view name : {std::string_view("</array"), std::string_view("</dict")}) {
      if (!startsAt(at, name)) continue;
      size_t rest = at + name.size();
      while (rest < end && (xml[rest] == ' ' || xml[rest] == '\t' || xml[rest] == '\r' ||
                            xml[rest] == '\n')) {
        ++rest;
      }
      if (rest == end && end < n) return true;
    }
    return false;
  };

  size_t at = 0;
  while ((at = xml.find('<', at)) != std::string_view::npos) {
    size_t end = 0;
    if (startsAt(at, "<!--") || startsAt(at, "<![CDATA[")) {
      const std::string_view terminator = startsAt(at, "<!--") ? "-->" : "]]>";
      const size_t found = xml.find(terminator, at + 4);
      end = found == std::string_view::npos ? n : found + terminator.size() - 1;
      countOpeningsIn(at + 1, end);
    } else if (startsAt(at, "<!") || startsAt(at, "<?")) {
      end = tagEnd(at + 2);
      // A document type with an internal subset has no place in a property list.
      if (xml[at + 1] == '!' && xml.substr(at, end - at).find('[') != std::string_view::npos) {
        return SIZE_MAX;
      }
      countOpeningsIn(at + 1, end);
    } else if (startsAt(at, "</")) {
      end = tagEnd(at + 2);
      if (isCleanClose(at, end) && depth > 0) --depth;
      countOpeningsIn(at + 1, end);
    } else {
      end = tagEnd(at + 1);
      const bool empty = end < n && xml[end - 1] == '/';
      if ((startsAt(at, "<array") || startsAt(at, "<dict")) && !empty) open();
      countOpeningsIn(at + 1, end);
    }
    if (end >= n) break;
    at = end + 1;
  }
  return deepest;
}

bool XMLPreflight::scalarsWellFormed(std::string_view xml) {
  struct Kind {
    std::string_view opening;
    bool (*wellFormed)(std::string_view);
  };
  static constexpr Kind kKinds[] = {{"<integer", isInteger}, {"<real", isReal}, {"<data", isBase64}};
  for (const Kind& kind : kKinds) {
    for (size_t at = xml.find(kind.opening); at != std::string_view::npos;
         at = xml.find(kind.opening, at + 1)) {
      size_t from = at + kind.opening.size();
      if (from < xml.size() && !isSpace(xml[from]) && xml[from] != '>' && xml[from] != '/') {
        continue;  // a longer name ("<database>")
      }
      while (from < xml.size() && isSpace(xml[from])) ++from;
      // An empty element or attributes have no number or data in them.
      if (from >= xml.size() || xml[from] != '>') return false;
      ++from;
      const size_t to = xml.find('<', from);
      if (to == std::string_view::npos || !kind.wellFormed(xml.substr(from, to - from))) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace cf
