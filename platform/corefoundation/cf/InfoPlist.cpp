// SPDX-License-Identifier: ISC
#include "platform/corefoundation/cf/InfoPlist.h"

#include "platform/corefoundation/cf/XMLPropertyList.h"

namespace cf {

// Looks up one text in an information file, parsing the whole file afresh on each call. The
// assertion ties the limit announced in the header to the one `readFile` enforces.
static_assert(static_cast<size_t>(InfoPlist::kMaxBytes) == XMLPropertyList::kMaxBytes);

std::optional<std::string> InfoPlist::stringValue(const std::string& path, const char* key) {
  if (!key) return std::nullopt;
  const auto root = XMLPropertyList::readFile(path);
  const Dictionary* top = root ? root->dictionary() : nullptr;
  const String* text = top ? top->string(key) : nullptr;
  if (!text) return std::nullopt;
  // Returned as a copy, because `text` points into `root`, which ends with this call.
  return text->str();
}

}  // namespace cf
