// SPDX-License-Identifier: ISC
// Build step: writes the bundle's information file, with the bundle identifier and the catalogue
// of its components, as the host's component catalogue reads it.
//
//   drones_write_info_plist <path of Info.plist> <bundle identifier>

#include <cstdio>
#include <vector>

#include "plugin/BundleComponents.h"
#include "platform/audiounit/au/ComponentCatalogue.h"
#include "platform/corefoundation/cf/Bundle.h"
#include "platform/corefoundation/cf/Dictionary.h"
#include "platform/corefoundation/cf/String.h"
#include "platform/corefoundation/cf/Value.h"
#include "platform/corefoundation/cf/XMLPropertyList.h"

// Turns the component table into catalogue entries, adds them to a dictionary holding the bundle
// identifier and writes the result as an XML property list. Bad arguments and a failed write print
// to stderr and return 1, which lets a build stop; 0 means the file was written.
int main(int argc, char** argv) {
  // The program name counts too, so two arguments give 3.
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s INFO_PLIST BUNDLE_IDENTIFIER\n", argv[0]);
    return 1;
  }
  const auto identifier = cf::String::fromASCII(argv[2]);
  if (!identifier) {
    std::fprintf(stderr, "%s: the bundle identifier must be ASCII\n", argv[2]);
    return 1;
  }
  std::vector<ComponentCatalogue::Entry> entries;
  for (const bundle_components::Component& component : bundle_components::kComponents) {
    ComponentCatalogue::Entry entry;
    // Dereferenced directly, so the names in the table must be ASCII.
    entry.name = *cf::String::fromASCII(component.name);
    entry.description = ComponentDescription{component.type, component.subtype,
                                             bundle_components::kManufacturer, 0, 0};
    entry.version = bundle_components::kVersion;
    entry.entryPoint = component.entryPoint;
    entries.push_back(std::move(entry));
  }
  const cf::Dictionary info({{*cf::String::fromASCII(cf::Bundle::kIdentifierKey),
                              cf::Value(*identifier)}});
  // The entries are moved into the catalogue and must not be used afterwards; the const info keeps
  // only the identifier.
  const cf::Dictionary withCatalogue = ComponentCatalogue(std::move(entries)).addedTo(info);
  if (!cf::XMLPropertyList::writeFile(argv[1], cf::Value(withCatalogue))) {
    std::fprintf(stderr, "%s: cannot write the information file\n", argv[1]);
    return 1;
  }
  return 0;
}
