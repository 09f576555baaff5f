// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include "PluginVersion.h"
#include "platform/audiounit/au/ComponentCatalogue.h"
#include "platform/corefoundation/cf/XMLPropertyList.h"

namespace {

// Takes UTF-8, since one case below needs a character outside ASCII. The result is dereferenced
// unchecked, so the literals must be valid.
cf::String text(const char* s) { return *cf::String::fromUTF8(s); }

// An instrument and its view, which share a manufacturer and differ in type and subtype. Their
// order matters: the helpers below change the first entry, which is the instrument.
ComponentCatalogue twoComponents() {
  return ComponentCatalogue({
      {text("Kelvaro"),
       {kAudioUnitType_MusicDevice, fourCharCode("kvau"), fourCharCode("Ovnr"), 0, 0},
       kPluginVersion,
       "KelvaroAUEntry"},
      {text("Kelvaro View"),
       {kAudioUnitCarbonViewComponentType, fourCharCode("kvvi"), fourCharCode("Ovnr"), 0, 0},
       kPluginVersion,
       "KelvaroAUViewEntry"},
  });
}

// Gives out a reference, so the dictionary passed in has to stay alive for as long as the entry is
// used.
const cf::Dictionary& firstEntry(const cf::Dictionary& info) {
  return *info.array(ComponentCatalogue::kInfoPlistKey)->at(0)->dictionary();
}

// Builds a new dictionary around a copied list and leaves the given one untouched. The second
// entry stays valid, so a refusal comes from the replaced one.
cf::Dictionary withFirstEntry(const cf::Dictionary& info, const cf::Value& entry) {
  const cf::Array& list = *info.array(ComponentCatalogue::kInfoPlistKey);
  std::vector<cf::Value> values(list.begin(), list.end());
  values[0] = entry;
  return info.with(text(ComponentCatalogue::kInfoPlistKey), cf::Value(cf::Array(values)));
}

}  // namespace

TEST(ComponentCatalogue, TravelsInTheInformationFile) {
  // The catalogue is added beside what the information file already holds; the identifier set here
  // is looked up again after reading.
  const cf::Dictionary info =
      twoComponents().addedTo(cf::Dictionary({{text("BundleIdentifier"),
                                               cf::Value(text("com.ovnr.drones"))}}));
  const auto xml = cf::XMLPropertyList::write(cf::Value(info));
  ASSERT_TRUE(xml);
  // A four-character code is written as text, so the type stands in the file as aumu and not as a
  // number.
  EXPECT_NE(xml->find("<string>aumu</string>"), std::string::npos);
  const auto read = cf::XMLPropertyList::read(*xml);
  ASSERT_TRUE(read && read->dictionary());
  EXPECT_EQ(read->dictionary()->string("BundleIdentifier")->str(), "com.ovnr.drones");

  const auto catalogue = ComponentCatalogue::fromInfoPlist(*read->dictionary());
  ASSERT_TRUE(catalogue);
  ASSERT_EQ(catalogue->entries().size(), 2u);
  // The lookup goes by the codes of the description, and finding the second entry shows that the
  // search goes past the first.
  const auto* view = catalogue->find(
      {kAudioUnitCarbonViewComponentType, fourCharCode("kvvi"), fourCharCode("Ovnr"), 0, 0});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->entryPoint, "KelvaroAUViewEntry");
  EXPECT_EQ(view->version, static_cast<uint32_t>(kPluginVersion));
  EXPECT_EQ(catalogue->findByName("Kelvaro")->description.componentSubType, fourCharCode("kvau"));
  EXPECT_EQ(catalogue->findByName("Miravel"), nullptr);
  // Subtype and manufacturer are those of the instrument, but the type is not, so a partial match
  // has to count as none.
  EXPECT_EQ(catalogue->find({kAudioUnitType_Effect, fourCharCode("kvau"), fourCharCode("Ovnr")}),
            nullptr);
}

TEST(ComponentCatalogue, AnyMalformedEntryRefusesTheCatalogue) {
  const cf::Dictionary info = twoComponents().addedTo(cf::Dictionary());
  const cf::Dictionary& entry = firstEntry(info);
  const auto set = [&](const char* key, cf::Value v) {
    return withFirstEntry(info, cf::Value(entry.with(text(key), std::move(v))));
  };
  const auto textValue = [](const char* s) { return cf::Value(text(s)); };
  const auto number = [](int64_t v) { return cf::Value(cf::Number::integer(v)); };
  // The entry without a name is made by copying the other pairs, while the remaining cases replace
  // a value or the whole entry.
  std::vector<cf::Dictionary::Entry> nameless;
  for (const auto& e : entry) {
    if (e.first.str() != ComponentCatalogue::kNameKey) nameless.push_back(e);
  }
  struct Case {
    const char* what;
    cf::Dictionary info;
  } cases[] = {
      {"a three-character type", set(ComponentCatalogue::kTypeKey, textValue("aum"))},
      {"a five-character subtype", set(ComponentCatalogue::kSubtypeKey, textValue("kvaux"))},
      {"a control character", set(ComponentCatalogue::kManufacturerKey, textValue("Ov\tr"))},
      {"a non-ASCII code", set(ComponentCatalogue::kSubtypeKey, textValue("k\xC3\xA9v"))},
      {"a code as a number", set(ComponentCatalogue::kTypeKey, number(fourCharCode("aumu")))},
      {"a negative version", set(ComponentCatalogue::kVersionKey, number(-1))},
      {"a version past 32 bits", set(ComponentCatalogue::kVersionKey, number(int64_t{1} << 32))},
      {"a real version", set(ComponentCatalogue::kVersionKey, cf::Value(cf::Number::real(1.5)))},
      {"an entry point with a leading digit", set(ComponentCatalogue::kEntryPointKey, textValue("1Entry"))},
      {"an entry point with a dash", set(ComponentCatalogue::kEntryPointKey, textValue("Kelvaro-Entry"))},
      {"an empty entry point", set(ComponentCatalogue::kEntryPointKey, textValue(""))},
      {"no name", withFirstEntry(info, cf::Value(cf::Dictionary(nameless)))},
      {"an entry that is not a dictionary", withFirstEntry(info, textValue("Kelvaro"))},
      {"no catalogue", cf::Dictionary()},
      {"a catalogue that is not an array",
       cf::Dictionary({{text(ComponentCatalogue::kInfoPlistKey), cf::Value(cf::Dictionary())}})},
  };
  // The unaltered catalogue must be accepted first; otherwise the refusals below would prove
  // nothing about the changes made.
  ASSERT_TRUE(ComponentCatalogue::fromInfoPlist(info));
  for (const Case& c : cases) {
    // One bad entry refuses the whole list, although the view's entry is still in order; the good
    // part is not returned on its own.
    EXPECT_FALSE(ComponentCatalogue::fromInfoPlist(c.info)) << c.what;
  }
}
