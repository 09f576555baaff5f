// SPDX-License-Identifier: ISC
#include "platform/corefoundation/cf/XMLPropertyList.h"

#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/corefoundation/cf/XMLPreflight.h"

namespace cf {

namespace {

// Converts between Value trees and XML through libplist, and loads and saves files on top of that.
// Reading checks the text, parses it into a library tree and walks that tree with `fromNode`;
// writing builds a tree with `toNode` and serialises it. A failure at any depth makes the whole
// conversion fail. Each tree has one owner at its root, which frees all nodes below it.
struct PlistFree {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistOwner = std::unique_ptr<void, PlistFree>;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Declared ahead because it and the two container helpers call each other.
std::optional<Value> fromNode(plist_t node, size_t depth);

std::optional<Value> arrayFromNode(plist_t node, size_t depth) {
  const uint32_t count = plist_array_get_size(node);
  std::vector<Value> values;
  values.reserve(count);  // at most one value per few bytes of the bounded text
  for (uint32_t i = 0; i < count; ++i) {
    // The item still belongs to the array node, so it is not freed here.
    auto v = fromNode(plist_array_get_item(node, i), depth + 1);
    if (!v) return std::nullopt;
    values.push_back(std::move(*v));
  }
  return Value(Array(std::move(values)));
}

std::optional<Value> dictionaryFromNode(plist_t node, size_t depth) {
  plist_dict_iter iter = nullptr;
  plist_dict_new_iter(node, &iter);
  if (!iter) return std::nullopt;
  const std::unique_ptr<void, decltype(&std::free)> iterOwner(iter, &std::free);
  std::vector<Dictionary::Entry> entries;
  for (;;) {
    char* rawKey = nullptr;
    plist_t item = nullptr;
    plist_dict_next_item(node, iter, &rawKey, &item);
    // Each step hands over a newly allocated key, which is freed at the end of the round, on the
    // early returns as well.
    const std::unique_ptr<char, decltype(&std::free)> keyOwner(rawKey, &std::free);
    // A null item marks the end of the dictionary, not an error.
    if (!item) break;
    if (!rawKey) return std::nullopt;
    auto key = String::fromUTF8(rawKey);
    auto v = fromNode(item, depth + 1);
    if (!key || !v) return std::nullopt;
    entries.emplace_back(std::move(*key), std::move(*v));
  }
  // The constructor settles repeated keys.
  return Value(Dictionary(std::move(entries)));
}

std::optional<Value> fromNode(plist_t node, size_t depth) {
  // The root is at depth 0, so a text inside 64 nested arrays is at depth 64 and accepted; one
  // inside 65 is refused. The null test also catches a failed parse, whose root stays null.
  if (!node || depth > XMLPropertyList::kMaxDepth) return std::nullopt;
  switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
      uint64_t length = 0;
      const char* text = plist_get_string_ptr(node, &length);
      if (!text) return std::nullopt;
      // The explicit length lets a zero character inside the text be seen and refused, where a
      // plain C string would end early.
      auto s = String::fromUTF8(std::string_view(text, static_cast<size_t>(length)));
      if (!s) return std::nullopt;
      return Value(std::move(*s));
    }
    case PLIST_UINT: {
      uint64_t bits = 0;
      plist_get_uint_val(node, &bits);
      return Value(Number::integer(static_cast<int64_t>(bits)));
    }
    case PLIST_REAL: {
      double real = 0.0;
      plist_get_real_val(node, &real);
      return Value(Number::real(real));
    }
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return Value::fromBool(b != 0);
    }
    case PLIST_DATA: {
      uint64_t length = 0;
      const char* bytes = plist_get_data_ptr(node, &length);
      // Null with length 0 is an empty block, not a failure.
      if (!bytes && length != 0) return std::nullopt;
      return Value(Data(bytes, static_cast<size_t>(length)));
    }
    case PLIST_ARRAY:
      return arrayFromNode(node, depth);
    case PLIST_DICT:
      return dictionaryFromNode(node, depth);
    default:
      return std::nullopt;
  }
}

// Null when `value` nests deeper than the limit.
plist_t toNode(const Value& value, size_t depth) {
  if (depth > XMLPropertyList::kMaxDepth) return nullptr;
  switch (value.kind()) {
    case Value::Kind::String:
      return plist_new_string(value.string()->c_str());
    case Value::Kind::Number: {
      const Number& number = *value.number();
      if (number.isInteger()) return plist_new_uint(static_cast<uint64_t>(number.int64Value()));
      return plist_new_real(number.doubleValue());
    }
    case Value::Kind::Boolean:
      return plist_new_bool(*value.boolean() ? 1 : 0);
    case Value::Kind::Data: {
      const Data& data = *value.data();
      return plist_new_data(reinterpret_cast<const char*>(data.bytes()), data.size());
    }
    case Value::Kind::Array: {
      PlistOwner array(plist_new_array());
      for (const Value& item : *value.array()) {
        plist_t child = toNode(item, depth + 1);
        // Leaving here frees the array with the children already attached, so a refused value
        // leaks nothing.
        if (!child) return nullptr;
        // The array takes ownership of the child, which is why `child` is a bare pointer and must
        // not be freed afterwards.
        plist_array_append_item(array.get(), child);
      }
      // Hands the finished node to the caller, which either attaches it to a parent or, in
      // `write`, owns it as the root.
      return array.release();
    }
    case Value::Kind::Dictionary: {
      PlistOwner dictionary(plist_new_dict());
      for (const Dictionary::Entry& entry : *value.dictionary()) {
        plist_t child = toNode(entry.second, depth + 1);
        if (!child) return nullptr;
        plist_dict_set_item(dictionary.get(), entry.first.c_str(), child);
      }
      return dictionary.release();
    }
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> XMLPropertyList::write(const Value& value) {
  const PlistOwner root(toNode(value, 0));
  if (!root) return std::nullopt;
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(root.get(), &xml, &length);
  if (!xml) return std::nullopt;
  // Copied by length before the library's buffer is given back.
  std::string text(xml, length);
  plist_to_xml_free(xml);
  return text;
}

std::optional<Value> XMLPropertyList::read(std::string_view xml) {
  // Many editors begin a UTF-8 text with a byte-order mark, which the XML library takes for
  // content before the declaration; it says nothing the declaration does not.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (xml.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    xml.remove_prefix(kByteOrderMark.size());
  }
  // Tested after the mark is removed, so a text of nothing but the mark is refused as empty. The
  // checks must precede the parse below, and the size limit also keeps the cast to 32 bits exact.
  if (xml.empty() || xml.size() > kMaxBytes || !XMLPreflight::passes(xml, kMaxDepth)) {
    return std::nullopt;
  }
  const std::string terminated(xml);  // the library is given a zero-terminated copy
  plist_t root = nullptr;
  plist_from_xml(terminated.c_str(), static_cast<uint32_t>(terminated.size()), &root);
  // Frees the tree on return; `fromNode` runs while it is still alive.
  const PlistOwner owner(root);
  return fromNode(root, 0);
}

std::optional<Value> XMLPropertyList::readFile(const std::string& path) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  std::string bytes;
  char block[4096];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file.get())) > 0) {
    // Checked before appending, so memory stays bounded even for a source that never ends. A
    // byte-order mark counts towards the limit here, though not in `read`.
    if (bytes.size() + got > kMaxBytes) return std::nullopt;
    bytes.append(block, got);
  }
  // `fread` gives 0 at the end and on an error alike; without this test a file cut short by an
  // error would be parsed as if whole.
  if (std::ferror(file.get())) return std::nullopt;
  return read(bytes);
}

bool XMLPropertyList::writeFile(const std::string& path, const Value& value) {
  const auto xml = write(value);
  if (!xml || path.empty()) return false;
  // In the same folder as `path`, so the rename stays within one file system and can replace the
  // target in one step.
  std::string temporary = path + ".XXXXXX";
  // Fills in the X characters in place, so `temporary` holds the real name from here on.
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  fchmod(fd, 0644);  // readable as any saved document, not only by its owner
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    // The descriptor passes to the stream only when `fdopen` succeeds, so here it is closed by
    // hand.
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  const bool written = std::fwrite(xml->data(), 1, xml->size(), file) == xml->size();
  // Closing flushes buffered bytes and can fail, on a full disk for instance, so its result
  // counts. It is a statement of its own so that the stream is closed even after a failed write.
  const bool closed = std::fclose(file) == 0;
  // The rename is tried only once both steps have succeeded; otherwise the new file is removed and
  // `path` is left untouched.
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace cf
