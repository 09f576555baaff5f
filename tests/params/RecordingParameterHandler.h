// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "params/ParameterTable.h"
#include "params/VstParameterHandler.h"

// One call that reached the handler: a parameter value or a sound-file name.
struct HandlerCall {
  enum class Kind { Parameter, File };
  Kind kind;
  int32_t index;  // parameter index or sound-file slot
  float value;
  std::string name;

  bool operator==(const HandlerCall&) const = default;
};

inline HandlerCall parameterCall(int32_t index, float value) {
  return {HandlerCall::Kind::Parameter, index, value, {}};
}
inline HandlerCall fileCall(int32_t slot, std::string name) {
  return {HandlerCall::Kind::File, slot, 0.0f, std::move(name)};
}

inline std::ostream& operator<<(std::ostream& out, const HandlerCall& call) {
  if (call.kind == HandlerCall::Kind::Parameter) {
    return out << "setParameter(" << call.index << ", " << call.value << ")";
  }
  return out << "setStringFileName(" << call.index << ", \"" << call.name << "\")";
}

// Stands in for an engine: answers keys and slots from a real parameter table, keeps the values
// and names it is given, and records every set call in order.
class RecordingParameterHandler : public VstParameterHandler {
public:
  explicit RecordingParameterHandler(const ParameterTable& table)
      : table_(table),
        values_(static_cast<size_t>(table.parameterCount()), 0.0f),
        names_(static_cast<size_t>(table.stringFileCount())) {}

  std::vector<HandlerCall> calls;

  int32_t getNumParameters() const override { return table_.parameterCount(); }
  void setParameter(int32_t index, float value) override {
    calls.push_back(parameterCall(index, value));
    if (index >= 0 && index < getNumParameters()) values_[static_cast<size_t>(index)] = value;
  }
  float getParameter(int32_t index) const override {
    if (index < 0 || index >= getNumParameters()) return 0.0f;
    return values_[static_cast<size_t>(index)];
  }
  const char* getParameterKey(int32_t index) const override { return table_.parameterKey(index); }
  int32_t getParameterIndex(std::string_view key) const override {
    return table_.parameterIndex(key);
  }

  int32_t getStringFileCount() const override { return table_.stringFileCount(); }
  void setStringFileName(int32_t slot, const std::string& name) override {
    calls.push_back(fileCall(slot, name));
    if (slot >= 0 && slot < getStringFileCount()) names_[static_cast<size_t>(slot)] = name;
  }
  std::string getStringFileName(int32_t slot) const override {
    if (slot < 0 || slot >= getStringFileCount()) return "";
    return names_[static_cast<size_t>(slot)];
  }
  const char* getStringFileKey(int32_t slot) const override { return table_.stringFileKey(slot); }
  int32_t getStringFileIndex(std::string_view key) const override {
    return table_.stringFileIndex(key);
  }

private:
  const ParameterTable& table_;
  std::vector<float> values_;
  std::vector<std::string> names_;
};

// A program text from its lines: each line followed by one NUL byte.
inline std::string programText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text.push_back('\0');
  }
  return text;
}
