// SPDX-License-Identifier: ISC
#include "fuzz/Lv2StateInput.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <iterator>
#include <limits>

#include "fuzz/FuzzSampleFiles.h"
#include "engine/TampuraString.h"

namespace {

using Input = Lv2StateInput;

// Read and write both take these table sizes as a range, so a new URI changes what existing inputs
// decode to: an index byte of 7 picks entry 1 of six keys, but entry 0 of seven.
constexpr uint32_t kOtherKeys = std::size(kLv2OtherKeyUris);
constexpr uint32_t kOtherTypes = std::size(kLv2OtherTypeUris);
// The longest name a voice keeps. Padded names end about it, or about it less the working
// directory that mapPath puts before a relative name.
constexpr uint32_t kLongestName = TampuraString::kFileNameCapacity - 1;
constexpr uint32_t kPaddings = 64;

// Used as a range and as a divisor, so the sample list must not be empty.
uint32_t sampleFileCount() { return static_cast<uint32_t>(fuzzSampleFiles().size()); }

// The bytes FuzzedDataProvider reads: byte strings from the front, integers from the back (the
// last byte first, the most significant first).
class ProviderBytes {
public:
  // Inverts ConsumeIntegralInRange, so `value` must lie in min..max. The range alone decides how
  // many bytes are written: 0..1100 takes two, 0..12 one, and a range of a single value none.
  template <class T>
  void integral(T value, T min, T max) {
    const uint64_t range = static_cast<uint64_t>(max) - static_cast<uint64_t>(min);
    const uint64_t v = static_cast<uint64_t>(value) - static_cast<uint64_t>(min);
    // The sizeof test comes first so that a full 64-bit range never shifts by 64, which is
    // undefined.
    int count = 0;
    while (count < static_cast<int>(sizeof(T)) && (range >> (8 * count)) > 0) ++count;
    // 300 in 0..1100 pushes 0x01, then 0x2C. all() reverses them, so the provider, reading from
    // the end, meets 0x01 first.
    for (int i = count - 1; i >= 0; --i) back.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  template <class T>
  void integral(T value) {
    integral(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
  }
  // ConsumeBool takes a whole byte and keeps its lowest bit, hence the full uint8_t range here.
  void boolean(bool value) { integral<uint8_t>(value ? 1 : 0); }
  void bytes(const std::vector<uint8_t>& b) { front.insert(front.end(), b.begin(), b.end()); }

  std::string all() const {
    std::string out(front.begin(), front.end());
    out.append(back.rbegin(), back.rend());
    return out;
  }

private:
  std::vector<uint8_t> front, back;
};

// `last` must be the final enumerator, and the same one in both overloads. The provider reduces
// the byte modulo last + 1, so 5 with a last of 2 gives 2.
template <class E>
E choice(FuzzedDataProvider& p, E last) {
  return static_cast<E>(p.ConsumeIntegralInRange<uint8_t>(0, static_cast<uint8_t>(last)));
}
template <class E>
void choice(ProviderBytes& w, E value, E last) {
  w.integral<uint8_t>(static_cast<uint8_t>(value), 0, static_cast<uint8_t>(last));
}

// An index below `count`.
uint32_t below(FuzzedDataProvider& p, uint32_t count) {
  return p.ConsumeIntegralInRange<uint32_t>(0, count - 1);
}
void below(ProviderBytes& w, uint32_t value, uint32_t count) {
  w.integral<uint32_t>(value, 0, count - 1);
}

// Each read depends on the choices before it, so writeProperty must repeat the same order,
// conditions and ranges. Once the data runs out, integers come back as their minimum, which leaves
// the remaining choices at their first enumerator.
Input::Property readProperty(FuzzedDataProvider& p) {
  Input::Property q;
  q.key = choice(p, Input::Key::Random);
  q.keyValue = q.key == Input::Key::Slot       ? below(p, 5)
               : q.key == Input::Key::OtherUri ? below(p, kOtherKeys)
                                               : p.ConsumeIntegral<uint32_t>();
  q.type = choice(p, Input::Type::Random);
  if (q.type == Input::Type::OtherUri) q.typeValue = below(p, kOtherTypes);
  if (q.type == Input::Type::Random) q.typeValue = p.ConsumeIntegral<uint32_t>();
  q.flags = p.ConsumeIntegral<uint32_t>();
  q.source = choice(p, Input::Source::Directory);
  if (q.source == Input::Source::Bytes) {
    // The result is shorter than the length drawn when fewer bytes remain.
    q.bytes = p.ConsumeBytes<uint8_t>(p.ConsumeIntegralInRange<size_t>(0, Input::kMaxBytes));
  } else {
    if (q.source == Input::Source::SampleFile) {
      q.file = below(p, sampleFileCount());
    }
    q.relative = p.ConsumeBool();
  }
  q.shape = choice(p, Input::Shape::Padded);
  if (q.shape == Input::Shape::NulInside) {
    q.shapeValue = p.ConsumeIntegralInRange<uint32_t>(0, Input::kMaxBytes);
  } else if (q.shape == Input::Shape::Padded) {
    q.shapeValue = below(p, kPaddings);
  }
  return q;
}

void writeProperty(ProviderBytes& w, const Input::Property& q) {
  choice(w, q.key, Input::Key::Random);
  if (q.key == Input::Key::Slot) below(w, q.keyValue, 5);
  if (q.key == Input::Key::OtherUri) below(w, q.keyValue, kOtherKeys);
  if (q.key == Input::Key::Random) w.integral<uint32_t>(q.keyValue);
  choice(w, q.type, Input::Type::Random);
  if (q.type == Input::Type::OtherUri) below(w, q.typeValue, kOtherTypes);
  if (q.type == Input::Type::Random) w.integral<uint32_t>(q.typeValue);
  w.integral<uint32_t>(q.flags);
  choice(w, q.source, Input::Source::Directory);
  if (q.source == Input::Source::Bytes) {
    // The length goes to the back and the bytes to the front, so only the order within each end
    // matters. More than kMaxBytes would be read back as a different length.
    w.integral<size_t>(q.bytes.size(), 0, Input::kMaxBytes);
    w.bytes(q.bytes);
  } else {
    if (q.source == Input::Source::SampleFile) below(w, q.file, sampleFileCount());
    w.boolean(q.relative);
  }
  choice(w, q.shape, Input::Shape::Padded);
  if (q.shape == Input::Shape::NulInside) w.integral<uint32_t>(q.shapeValue, 0, Input::kMaxBytes);
  if (q.shape == Input::Shape::Padded) below(w, q.shapeValue, kPaddings);
}

}  // namespace

Lv2StateInput Lv2StateInput::read(const uint8_t* data, size_t size) {
  Lv2StateInput input;
  input.setup = data[0];
  FuzzedDataProvider p(data + 1, size - 1);
  const int count = p.ConsumeIntegralInRange<int>(0, kMaxProperties);
  // Stops early when the data is used up, so there may be fewer properties than `count`. One
  // already begun is still completed with minimum values.
  for (int i = 0; i < count && p.remaining_bytes() > 0; ++i) {
    input.properties.push_back(readProperty(p));
  }
  return input;
}

// Holds for at most kMaxProperties properties: the count is read modulo 13, so 13 would come back
// as none.
std::string Lv2StateInput::write() const {
  ProviderBytes w;
  w.integral<int>(static_cast<int>(properties.size()), 0, kMaxProperties);
  for (const Property& q : properties) writeProperty(w, q);
  return std::string(1, static_cast<char>(setup)) + w.all();
}

std::vector<uint8_t> lv2StateValue(const Lv2StateInput::Property& q, const std::string& workDir) {
  using Source = Lv2StateInput::Source;
  using Shape = Lv2StateInput::Shape;
  std::string text;
  const std::string root = q.relative ? std::string() : workDir + "/";
  switch (q.source) {
    case Source::Bytes: text.assign(q.bytes.begin(), q.bytes.end()); break;
    case Source::SampleFile: {
      // The modulo keeps an index set by hand, not drawn by read(), within the list.
      const FuzzSampleFile& f = fuzzSampleFiles()[q.file % sampleFileCount()];
      // Relative: as a program names it (a built-in sample by its "::" name).
      text = q.relative ? f.sampleName : root + f.fileName;
      break;
    }
    case Source::MissingFile: text = root + "missing.wav"; break;
    case Source::Directory: text = root + kLv2FuzzDirectoryName; break;
  }
  // With shapeValue 0..63 the padded length runs from kLongestName - 56 to kLongestName + 7, on
  // both sides of the limit.
  const size_t wanted = kLongestName + 8 - kPaddings + q.shapeValue;
  // At least two characters of room are needed: a relative name with room for one would get a lone
  // "/" and become absolute. Longer texts stay unpadded.
  if (q.shape == Shape::Padded && text.size() + 2 <= wanted) {
    // Separators that name the same file: "/" before an absolute name, "./" (and one "/" more
    // for an odd length) before a relative one.
    const size_t room = wanted - text.size();
    std::string padding;
    if (text.starts_with('/')) {
      padding.assign(room, '/');
    } else {
      // Room for 5 gives "././/", which keeps the name relative.
      for (size_t i = 0; i < room / 2; ++i) padding += "./";
      if (room % 2 != 0) padding += '/';
    }
    text = padding + text;
  }
  std::vector<uint8_t> value(text.begin(), text.end());
  if (q.shape == Shape::NulInside) {
    // A position past the end is clamped: "abc" with 1 becomes "a", NUL, "bc", and with 10 the NUL
    // follows the "c". The terminator is still added after it.
    value.insert(value.begin() + std::min<size_t>(q.shapeValue, value.size()), 0);
  }
  // An empty text left unterminated gives an empty vector.
  if (q.shape != Shape::Unterminated) value.push_back(0);
  return value;
}
