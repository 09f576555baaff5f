// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "lv2/SoundFileStateValues.h"

// What the render thread hands the worker (a sound file to attach) and what the worker hands
// back (the name the slot holds afterwards). Plain bytes, as the worker copies them.
struct SoundFileMessage {
  enum Origin : uint32_t {
    UserChoice,  // a patch:Set: an unreadable file is refused and the slot keeps its file
    SavedState,  // a restored state: the name is kept even when the file is missing
    Report,      // worker to render thread: the slot's name now
  };

  uint32_t origin;
  uint32_t slot;
  uint32_t length;  // of name, without the terminator
  char name[kMaxSoundFileName + 1];

  // False for a name longer than kMaxSoundFileName.
  bool set(Origin o, uint32_t s, std::string_view text) {
    if (text.size() > kMaxSoundFileName) return false;
    origin = o;
    slot = s;
    length = static_cast<uint32_t>(text.size());
    std::memcpy(name, text.data(), text.size());
    name[text.size()] = '\0';
    return true;
  }

  // The bytes to send: the header and the name with its terminator.
  uint32_t wireSize() const {
    return static_cast<uint32_t>(offsetof(SoundFileMessage, name)) + length + 1;
  }

  // The message in `data`, checked against `size` and the slot count; nothing when malformed.
  static std::optional<SoundFileMessage> parse(const void* data, uint32_t size) {
    constexpr size_t header = offsetof(SoundFileMessage, name);
    if (data == nullptr || size < header + 1 || size > sizeof(SoundFileMessage)) {
      return std::nullopt;
    }
    SoundFileMessage m;
    std::memcpy(&m, data, size);
    if (m.slot >= kSoundFileSlots || m.length != size - header - 1 || m.name[m.length] != '\0') {
      return std::nullopt;
    }
    return m;
  }
};
