#include "cf/InfoPlist.h"

#include <plist/plist.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace cf {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
struct PlistFree {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};

std::optional<std::vector<char>> readSmallFile(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  std::vector<char> bytes;
  char block[4096];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file.get())) > 0) {
    if (bytes.size() + got > static_cast<size_t>(InfoPlist::kMaxBytes)) return std::nullopt;
    bytes.insert(bytes.end(), block, block + got);
  }
  if (std::ferror(file.get())) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<std::string> InfoPlist::stringValue(const std::string& path, const char* key) {
  const auto bytes = readSmallFile(path);
  if (!bytes || bytes->empty()) return std::nullopt;
  plist_t root = nullptr;
  plist_from_xml(bytes->data(), static_cast<uint32_t>(bytes->size()), &root);
  const std::unique_ptr<void, PlistFree> owner(root);
  if (!root || plist_get_node_type(root) != PLIST_DICT) return std::nullopt;
  plist_t item = plist_dict_get_item(root, key);
  if (!item || plist_get_node_type(item) != PLIST_STRING) return std::nullopt;
  uint64_t length = 0;
  const char* text = plist_get_string_ptr(item, &length);
  if (!text) return std::nullopt;
  return std::string(text, static_cast<size_t>(length));
}

}  // namespace cf
