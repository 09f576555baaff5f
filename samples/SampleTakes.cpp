// SPDX-License-Identifier: ISC
#include "samples/SampleTakes.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

namespace sample_takes {

namespace {

// The next line of `text` from `at` (without its newline); at moves past it.
std::string_view nextLine(std::string_view text, size_t& at) {
  const size_t end = std::min(text.find('\n', at), text.size());
  const std::string_view line = text.substr(at, end - at);
  at = end < text.size() ? end + 1 : end;
  return line;
}

// Integers separated by commas, all of the line: false on anything else.
template <size_t N>
bool parseIntegers(std::string_view s, int64_t (&out)[N]) {
  const char* p = s.data();
  const char* end = s.data() + s.size();
  for (size_t i = 0; i < N; ++i) {
    if (i > 0) {
      if (p == end || *p != ',') return false;
      ++p;
    }
    const auto [next, ec] = std::from_chars(p, end, out[i]);
    if (ec != std::errc()) return false;
    p = next;
  }
  return p == end;
}

}  // namespace

std::vector<SampleTake> parse(std::string_view text, int32_t frames, bool& broken) {
  broken = false;
  size_t at = 0;
  const std::string_view first = nextLine(text, at);
  if (!first.starts_with("takes=")) return {};
  int64_t count[1] = {};
  std::vector<SampleTake> takes;
  if (!parseIntegers(first.substr(6), count) || count[0] < 1 ||
      count[0] > static_cast<int64_t>(kMaxTakes)) {
    broken = true;
    return {};
  }
  for (int64_t i = 0; i < count[0]; ++i) {
    const std::string_view line = nextLine(text, at);
    int64_t v[3] = {};
    if (!line.starts_with("take=") || !parseIntegers(line.substr(5), v) ||
        std::abs(v[0]) > kMaxZoneCents || v[1] < 0 || v[2] < 1 || v[1] + v[2] > frames) {
      broken = true;
      return {};
    }
    const auto cents = static_cast<int32_t>(v[0]);
    takes.push_back({static_cast<int32_t>(v[1]), static_cast<int32_t>(v[2]), cents,
                     std::exp2(-cents / 1200.0)});
  }
  return takes;
}

bool read(const std::string& path, AudioData& data) {
  data.takes.clear();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) return false;
  std::string bytes(kMaxHeaderBytes, '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  // The header line names where the data starts: the table lies before it.
  size_t at = 0;
  const std::string_view header = nextLine(bytes, at);
  const size_t key = header.find(",dataStart=");
  if (key == std::string_view::npos) return true;
  int64_t dataStart = 0;
  const char* from = header.data() + key + 11;
  std::from_chars(from, header.data() + header.size(), dataStart);
  if (dataStart <= static_cast<int64_t>(at)) return true;
  const size_t end = std::min(bytes.size(), static_cast<size_t>(dataStart));
  // The filler after the table is zero bytes: the text ends at the first.
  std::string_view rest = std::string_view(bytes).substr(at, end - at);
  rest = rest.substr(0, rest.find('\0'));
  bool broken = false;
  data.takes = parse(rest, data.frames, broken);
  return !broken;
}

}  // namespace sample_takes
