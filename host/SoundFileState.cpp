/*
 * Splits the sound-file text of a component's state into a count line and an ordered list of key
 * and file pairs, and joins them again on demand. The constructor parses once and throws when the
 * text is missing or malformed; reading and changing a file then touch the pairs alone. The value
 * passed in is kept, because state() puts the rebuilt text back among its other entries.
 */
#include "SoundFileState.h"

#include <string_view>

#include "HostFailure.h"
#include "cf/Data.h"
#include "cf/Dictionary.h"

namespace dronehost {
namespace {

constexpr std::string_view kCountKey = "STRING_COUNT=";

[[noreturn]] void malformed() {
  throw HostFailure("the component's state carries no sound-file text");
}

}  // namespace

SoundFileState::SoundFileState(cf::Value classInfo) : classInfo_(std::move(classInfo)) {
  const cf::Dictionary* dictionary = classInfo_.dictionary();
  const cf::Data* data = dictionary ? dictionary->data(kKey) : nullptr;
  if (!data || data->empty()) malformed();
  const std::string_view text(reinterpret_cast<const char*>(data->bytes()), data->size());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\0', start);
    // The last line may lack its NUL: it then runs to the end of the text, and start lands past
    // the end, which stops the loop.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (countLine_.empty()) {
      if (line.substr(0, kCountKey.size()) != kCountKey) malformed();
      countLine_ = std::string(line);
      continue;
    }
    // Only the first '=' splits, so a path may contain more of them: "k=a=b" gives key "k" and
    // file "a=b".
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) malformed();
    slots_.emplace_back(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
  }
  if (countLine_.empty()) malformed();
}

std::string SoundFileState::file(int string) const {
  if (string < 1 || string > slotCount()) return {};
  return slots_[static_cast<size_t>(string - 1)].second;
}

void SoundFileState::setFile(int string, std::string path) {
  if (string < 1 || string > slotCount()) return;
  slots_[static_cast<size_t>(string - 1)].second = std::move(path);
}

cf::Value SoundFileState::state() const {
  std::string text = countLine_;
  text.push_back('\0');
  for (const auto& [key, file] : slots_) {
    text.append(key).append("=").append(file);
    text.push_back('\0');
  }
  const auto key = cf::String::fromASCII(kKey);
  return cf::Value(
      classInfo_.dictionary()->with(*key, cf::Value(cf::Data(text.data(), text.size()))));
}

}  // namespace dronehost
