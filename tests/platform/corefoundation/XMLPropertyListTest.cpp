// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"
#include "platform/corefoundation/cf/InfoPlist.h"
#include "platform/corefoundation/cf/XMLPreflight.h"
#include "platform/corefoundation/cf/XMLPropertyList.h"

namespace fs = std::filesystem;

namespace {

// The conversion's result is dereferenced without a check, so pass only valid UTF-8.
cf::String text(const char* s) { return *cf::String::fromUTF8(s); }
cf::Value integer(int64_t v) { return cf::Value(cf::Number::integer(v)); }
cf::Value real(double v) { return cf::Value(cf::Number::real(v)); }

// A value with every kind, several levels deep.
cf::Value everyKind() {
  // 256 = 85 × 3 + 1, so the base64 text of these bytes also has to end in padding.
  std::vector<uint8_t> allBytes;
  for (int b = 0; b < 256; ++b) allBytes.push_back(static_cast<uint8_t>(b));
  // Both ends of the 64-bit range, a fraction without an exact binary form (0.1) and the smallest
  // positive double (5e-324) show whether digits are lost. NAN is here too, so the round trip
  // relies on Value equality that takes two NANs as equal, unlike plain doubles.
  const cf::Array numbers({integer(0), integer(-5), integer(std::numeric_limits<int64_t>::min()),
                           integer(std::numeric_limits<int64_t>::max()), real(0.1),
                           real(-123.456), real(1e300), real(5e-324), real(NAN), real(INFINITY),
                           real(-INFINITY)});
  // Empty containers must come back as empty containers, not vanish or turn into something else.
  const cf::Dictionary inner({{text("empty array"), cf::Value(cf::Array())},
                              {text("empty dictionary"), cf::Value(cf::Dictionary())},
                              {text("yes"), cf::Value::fromBool(true)},
                              {text("no"), cf::Value::fromBool(false)}});
  // The name mixes markup characters and quotes with a two-byte UTF-8 character, and the last key
  // has one as well, so keys and texts both have to survive the encoding.
  return cf::Value(cf::Dictionary({
      {text("name"), cf::Value(text("Nichad-Pa T\xC3\xB3n <&> \"quoted\" 'single'"))},
      {text("empty"), cf::Value(text(""))},
      {text("numbers"), cf::Value(numbers)},
      {text("bytes"), cf::Value(cf::Data(allBytes))},
      {text("no bytes"), cf::Value(cf::Data())},
      {text("inner"), cf::Value(cf::Dictionary({{text("deeper"), cf::Value(inner)}}))},
      {text("cl\xC3\xA9"), integer(1)},
  }));
}

// Wraps the integer 1 in that many arrays: depth 0 is the bare number, depth 2 is [[1]]. The
// number itself is not counted as a level.
cf::Value nested(size_t depth) {
  cf::Value v = integer(1);
  for (size_t i = 0; i < depth; ++i) v = cf::Value(cf::Array({v}));
  return v;
}

std::string repeat(const std::string& s, size_t n) {
  std::string out;
  // Reserved up front because callers ask for as many as 140000 copies.
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// The body goes in unescaped, so that a test can put broken markup inside a sound wrapper.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body +
         "</plist>\n";
}

// Reads in binary mode, so that two results can be compared byte for byte. A file that cannot be
// opened gives an empty string.
std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(XMLPropertyList, EveryKindRoundTrips) {
  const cf::Value original = everyKind();
  const auto xml = cf::XMLPropertyList::write(original);
  ASSERT_TRUE(xml);
  const auto back = cf::XMLPropertyList::read(*xml);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, original) << *xml;
}

TEST(XMLPropertyList, TruncatedTextIsRefusedNeverHalfRead) {
  const cf::Value original = everyKind();
  const std::string xml = *cf::XMLPropertyList::write(original);
  // The root is a dictionary, so the last closing tag of that name is the root's own.
  const size_t closing = xml.rfind("</dict>");
  for (size_t n = 0; n < xml.size(); ++n) {
    const auto v = cf::XMLPropertyList::read(std::string_view(xml).substr(0, n));
    // Up to here the prefix ends before the root's closing tag begins, so it must be refused.
    // Beyond, the tag is there in part or whole: the reader may refuse or accept, but what it
    // accepts must be the complete value.
    if (n <= closing) {
      EXPECT_FALSE(v) << "read from " << n << " bytes";
    } else if (v) {
      EXPECT_EQ(*v, original) << n;  // only the tail after the root element is missing
    }
  }
}

TEST(XMLPropertyList, MalformedOrForeignTextIsRefused) {
  // 980,000 characters of openings: a reader that calls itself for each level could run out of
  // stack here.
  const std::string deepOpenings = repeat("<array>", 140000);  // no closing tags
  // The content alone is kMaxBytes long, so the tags around it take the text over the limit.
  const std::string tooLarge =
      plist("<string>" + std::string(cf::XMLPropertyList::kMaxBytes, 'x') + "</string>");
  const std::string cases[] = {
      "",
      "hello",
      "<plist></plist>",
      plist("<date>2004-07-24T00:00:00Z</date>"),             // a kind we do not keep
      plist("<string>T\xC3</string>"),                         // not UTF-8
      plist("<string>a&#0;b</string>"),                        // a zero character
      plist("<integer>abc</integer>"),
      plist("<integer>12.5</integer>"),
      plist("<integer>9223372036854775808</integer>"),         // beyond 64-bit signed
      plist("<integer/>"),
      plist("<real>abc</real>"),
      plist("<data>!!!</data>"),
      plist("<data>AA=A</data>"),
      plist("<array><string>x</string>"),                      // unclosed
      plist("<dict><string>x</string></dict>"),                // value without key
      plist("<unknown/>"),
      "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY e \"x\">]>" + plist("<string>&e;</string>"),
      plist(deepOpenings),
      tooLarge,
  };
  for (const std::string& xml : cases) {
    // The message is cut to 200 characters because some cases are far too long to print.
    EXPECT_FALSE(cf::XMLPropertyList::read(xml)) << xml.substr(0, 200);
  }
}

TEST(XMLPropertyList, NestingIsLimitedBothWays) {
  const size_t limit = cf::XMLPropertyList::kMaxDepth;
  const auto atLimit = cf::XMLPropertyList::write(nested(limit));
  ASSERT_TRUE(atLimit);
  // The optional result is compared with a value directly; an empty result equals no value, so a
  // refusal fails here as well.
  EXPECT_EQ(cf::XMLPropertyList::read(*atLimit), nested(limit));

  EXPECT_FALSE(cf::XMLPropertyList::write(nested(limit + 1)));
  // Built as text because the writer has just refused to produce this depth.
  const std::string deeper = plist(repeat("<array>", limit + 1) + "<true/>" +
                                   repeat("</array>", limit + 1));
  EXPECT_FALSE(cf::XMLPropertyList::read(deeper));
  // Empty elements and siblings do not nest.
  const std::string flat = plist("<array>" + repeat("<dict/><array/><array></array>", 200) +
                                 "</array>");
  // 601 elements, yet only two levels deep: the limit is on elements open at once, not on their
  // number.
  EXPECT_TRUE(cf::XMLPropertyList::read(flat));
}

// The bound must never fall below the depth any reader could see, whatever hides a closing tag
// from one reader but not from another; for plain lists it is the depth itself.
TEST(XMLPreflight, NestingBoundIsNeverBelowTheDepthAReaderMaySee) {
  // Take <array><!-- </array> --> five times. A scan that knows no comments closes each array at
  // once and never gets past depth 1, while an XML parser skips the comments and ends five deep.
  // The bound must cover the deeper view, so atLeast is 5; exact is false where a higher answer is
  // allowed.
  struct Case {
    std::string xml;
    size_t atLeast;
    bool exact;
  } cases[] = {
      {"<array><dict></dict><array></array></array>", 2, true},
      {"<array><dict/><array /><array></array ></array>", 2, true},
      {repeat("<array>", 5), 5, true},
      {repeat("<array><!-- </array> -->", 5), 5, false},
      {repeat("<array><![CDATA[</array>]]>", 5), 5, false},
      {repeat("<array><?pi </array> ?>", 5), 5, false},
      {repeat("<array a=\"</array>\">", 5), 5, false},
      {repeat("<array a='>'></array><array>", 5), 5, false},
      {repeat("<arrayx>", 5), 5, false},
      {repeat("<array></arrayx>", 5), 5, false},
      {repeat("<array></array", 5), 5, false},  // unterminated closing tags
  };
  for (const Case& c : cases) {
    const size_t bound = cf::XMLPreflight::nestingBound(c.xml);
    EXPECT_GE(bound, c.atLeast) << c.xml;
    if (c.exact) {
      EXPECT_EQ(bound, c.atLeast) << c.xml;
    }
  }
  // The quoted ] could be mistaken for the end of the internal subset. The answer for such a
  // declaration is the largest size_t, which exceeds every possible depth limit.
  EXPECT_EQ(cf::XMLPreflight::nestingBound("<!DOCTYPE plist [ <!ENTITY e \"]\"> ]><plist/>"),
            SIZE_MAX);
}

TEST(XMLPropertyList, AcceptsTheLooserFormsOfOtherWriters) {
  const auto v = cf::XMLPropertyList::read(
      "<?xml version=\"1.0\"?>\n<!-- written by hand -->\n<plist version=\"1.0\"><dict>"
      "<key>n</key><integer> +42 </integer><key>r</key><real>-1.5e3</real>"
      "<key>i</key><real>+infinity</real><key>d</key><data>\n  AAEC\n  </data>"
      "</dict></plist>");
  ASSERT_TRUE(v && v->dictionary());
  EXPECT_EQ(v->dictionary()->number("n")->int64Value(), 42);
  EXPECT_EQ(v->dictionary()->number("r")->doubleValue(), -1500.0);
  EXPECT_EQ(v->dictionary()->number("i")->doubleValue(), INFINITY);
  // AAEC stands for the six-bit groups 0, 0, 4 and 2, which join to the bytes 0, 1 and 2; the
  // white space around it is skipped.
  EXPECT_EQ(*v->dictionary()->data("d"), cf::Data(std::vector<uint8_t>{0, 1, 2}));

  // Editors that save UTF-8 often put a byte-order mark first; only there is it no content.
  const std::string bom = "\xEF\xBB\xBF";
  EXPECT_EQ(cf::XMLPropertyList::read(bom + plist("<integer>7</integer>")), integer(7));
  // The mark is also accepted directly before the root element, without an XML declaration between
  // them.
  EXPECT_EQ(cf::XMLPropertyList::read(bom + "<plist><string>a</string></plist>"),
            cf::Value(text("a")));
  EXPECT_FALSE(cf::XMLPropertyList::read(bom));
  EXPECT_FALSE(cf::XMLPropertyList::read(bom + bom + plist("<integer>7</integer>")));
  const fixtures::TempDir dir;
  // The stream is a temporary that closes at the end of this statement, so the bytes are in the
  // file before it is read back.
  std::ofstream(dir.file("marked.aupreset")) << bom << plist("<dict><key>k</key><true/></dict>");
  const auto marked = cf::XMLPropertyList::readFile(dir.file("marked.aupreset"));
  ASSERT_TRUE(marked && marked->dictionary());
  EXPECT_EQ(marked->dictionary()->size(), 1u);
}

TEST(XMLPropertyList, FilesAreReplacedWholeOrNotAtAll) {
  const fixtures::TempDir dir;
  const std::string path = dir.file("state.aupreset");
  ASSERT_TRUE(cf::XMLPropertyList::writeFile(path, everyKind()));
  EXPECT_EQ(cf::XMLPropertyList::readFile(path), everyKind());
  // Kept to show below that a failed write changes no byte.
  const std::string written = contentsOf(path);

  // A value that cannot be written leaves the old file as it was and no other file behind.
  EXPECT_FALSE(cf::XMLPropertyList::writeFile(path, nested(cf::XMLPropertyList::kMaxDepth + 1)));
  EXPECT_EQ(contentsOf(path), written);
  // The parent folder does not exist, and the write must fail rather than create it.
  EXPECT_FALSE(cf::XMLPropertyList::writeFile(dir.file("missing/state.aupreset"), everyKind()));
  size_t files = 0;
  // A temporary file left by a failed write, or a newly made "missing" folder, would show up here
  // as a second entry.
  for (const auto& entry : fs::directory_iterator(dir.path)) {
    EXPECT_EQ(entry.path().filename(), "state.aupreset");
    ++files;
  }
  EXPECT_EQ(files, 1u);

  EXPECT_FALSE(cf::XMLPropertyList::readFile(dir.file("none.aupreset")));
  std::ofstream(dir.file("big.plist")) << plist("<string>" +
      std::string(cf::XMLPropertyList::kMaxBytes, 'x') + "</string>");
  EXPECT_FALSE(cf::XMLPropertyList::readFile(dir.file("big.plist")));
}

TEST(XMLPropertyList, InformationFilesAreReadThroughTheSameGuards) {
  const fixtures::TempDir dir;
  const std::string path = dir.file("Info.plist");
  std::ofstream(path) << plist("<dict><key>BundleIdentifier</key><string>com.ovnr.x</string>"
                               "<key>deep</key>" + repeat("<array>", 100000) + "</dict>");
  // The identifier stands before the unclosed arrays, so a reader that stopped at the first match
  // would return it. The whole file has to be refused instead.
  EXPECT_FALSE(cf::InfoPlist::stringValue(path, "BundleIdentifier"));
  std::ofstream(path) << plist("<dict><key>BundleIdentifier</key><string>com.ovnr.x</string>"
                               "</dict>");
  // The same path now gives its value, so the earlier refusal must not be remembered for it.
  EXPECT_EQ(cf::InfoPlist::stringValue(path, "BundleIdentifier"), "com.ovnr.x");
}
