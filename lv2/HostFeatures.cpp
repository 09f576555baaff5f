// SPDX-License-Identifier: ISC
#include "lv2/HostFeatures.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>

#include <algorithm>
#include <cstring>

#include "lv2/PrivateUridMap.h"

// The feature array ends with a null pointer, and a null array counts as empty. A feature whose
// data is null cannot be told from an absent one.
const void* findFeature(const LV2_Feature* const* features, const char* uri) {
  if (features == nullptr) return nullptr;
  for (const LV2_Feature* const* f = features; *f != nullptr; ++f) {
    if ((*f)->URI != nullptr && std::strcmp((*f)->URI, uri) == 0) return (*f)->data;
  }
  return nullptr;
}

namespace {

// An integer option's value, 0 when the host gave another type or a value below 1.
uint32_t positiveInt(const LV2_Options_Option& option, LV2_URID intType) {
  // The size is checked before the copy below, which reads exactly four bytes; memcpy makes no
  // demand on the alignment of the host's pointer.
  if (option.type != intType || option.size != sizeof(int32_t) || option.value == nullptr) {
    return 0;
  }
  int32_t value;
  std::memcpy(&value, option.value, sizeof value);
  // Zero stands for "not given", so a value of -1 or 0 leaves the choice to engineBlock's
  // fallbacks.
  return value > 0 ? static_cast<uint32_t>(value) : 0;
}

}  // namespace

std::optional<HostFeatures> HostFeatures::from(const LV2_Feature* const* features) {
  HostFeatures host;
  host.map = static_cast<LV2_URID_Map*>(
      const_cast<void*>(findFeature(features, LV2_URID__map)));
  host.unmap = static_cast<LV2_URID_Unmap*>(
      const_cast<void*>(findFeature(features, LV2_URID__unmap)));
  // A host without a map still runs the plug-ins on their ports alone.
  if (host.map == nullptr) host.map = &privateUridMap();
  auto* log = static_cast<LV2_Log_Log*>(const_cast<void*>(findFeature(features, LV2_LOG__log)));
  host.log = LV2Logger(log, host.map);
  host.schedule = static_cast<LV2_Worker_Schedule*>(
      const_cast<void*>(findFeature(features, LV2_WORKER__schedule)));

  const auto* options =
      static_cast<const LV2_Options_Option*>(findFeature(features, LV2_OPTIONS__options));
  const LV2_URID intType = host.map->map(host.map->handle, LV2_ATOM__Int);
  const LV2_URID nominal = host.map->map(host.map->handle, LV2_BUF_SIZE__nominalBlockLength);
  const LV2_URID maximum = host.map->map(host.map->handle, LV2_BUF_SIZE__maxBlockLength);
  // An entry with key 0 ends the options, and without the feature the loop does not run. If a key
  // comes twice, the later entry decides, even when it is unusable and gives 0.
  for (const LV2_Options_Option* o = options; o != nullptr && o->key != 0; ++o) {
    if (o->key == nominal) host.nominalBlockLength = positiveInt(*o, intType);
    if (o->key == maximum) host.maxBlockLength = positiveInt(*o, intType);
  }
  return host;
}

uint32_t HostFeatures::engineBlock() const {
  // The nominal length wins over the maximum: nominal 256 with maximum 1024 asks for 256, nominal
  // 0 with maximum 1024 asks for 1024.
  const uint32_t wanted = nominalBlockLength != 0 ? nominalBlockLength
                          : maxBlockLength != 0   ? maxBlockLength
                                                  : kDefaultBlock;
  // Whatever the host said, the result stays within kMinBlock and kMaxBlock, so it can be used as
  // a block length directly.
  return std::clamp(wanted, kMinBlock, kMaxBlock);
}
