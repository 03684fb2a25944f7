// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "lectavo/convert/FileName.h"
#include "lectavo/convert/TextEncoding.h"

using lectavo::text::fromUtf8;
using lectavo::text::toUtf8;

namespace {

struct EncodingCase {
    std::string description;
    std::u16string utf16;
    std::string utf8;
    bool roundTrips;
};

std::vector<EncodingCase> encodingCases()
{
    return {
        {"Ascii", u"Plan\r\x0B", "Plan\r\x0B", true},
        {"TwoByte", u"\u00E9\u0416", "\xC3\xA9\xD0\x96", true},
        {"ThreeByte", u"\u65E5\uFFFF", "\xE6\x97\xA5\xEF\xBF\xBF", true},
        {"SurrogatePair", u"\xD842\xDF9F", "\xF0\xA0\xAE\x9F", true},
        {"IsolatedHigh_D800", std::u16string(1, char16_t(0xD800)) + u"a",
         "\xEF\xBF\xBD"
         "a",
         false},
        {"IsolatedLow_DC00", std::u16string(1, char16_t(0xDC00)), "\xEF\xBF\xBD", false},
        {"Empty", u"", "", true},
    };
}

class EncodingTest : public ::testing::TestWithParam<EncodingCase> {};

}  // namespace

TEST_P(EncodingTest, ToUtf8)
{
    EXPECT_EQ(toUtf8(GetParam().utf16), GetParam().utf8);
    if (GetParam().roundTrips) {
        EXPECT_EQ(fromUtf8(GetParam().utf8), GetParam().utf16);
    }
}

INSTANTIATE_TEST_SUITE_P(Text, EncodingTest, ::testing::ValuesIn(encodingCases()),
                         [](const auto& info) { return info.param.description; });

TEST(Text, InvalidUtf8BecomesReplacement)
{
    EXPECT_EQ(fromUtf8("a\xFF"
                       "b"),
              u"a\uFFFDb");
    EXPECT_EQ(fromUtf8("\xE6\x97"), u"\uFFFD\uFFFD");
    EXPECT_EQ(fromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");            // overlong
    EXPECT_EQ(fromUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
}

namespace {

// A name given as bytes, its text, and how people read it.
struct NameBytesCase {
    std::string description;
    std::string bytes;
    std::u16string text;
    std::u16string readable;
};

void PrintTo(const NameBytesCase& c, std::ostream* os) { *os << c.description; }

std::u16string carried(std::initializer_list<unsigned> bytes)
{
    std::u16string text;
    for (unsigned b : bytes)
        text += static_cast<char16_t>(0xDC00 + b);
    return text;
}

std::vector<NameBytesCase> nameBytesCases()
{
    return {
        {"Utf8Unchanged", "Plan \xC3\xA9\xE6\x97\xA5\xF0\xA0\xAE\x9F.pptx", u"Plan \u00E9\u65E5\xD842\xDF9F.pptx",
         u"Plan \u00E9\u65E5\xD842\xDF9F.pptx"},
        {"LoneByte", "wanted\xFF.pptx", u"wanted" + carried({0xFF}) + u".pptx", u"wanted\\xFF.pptx"},
        {"ReplacementCharacterIsNotALoneByte", "wanted\xEF\xBF\xBD.pptx", u"wanted\uFFFD.pptx", u"wanted\uFFFD.pptx"},
        {"Latin1",
         "d\xE9"
         "cor",
         u"d" + carried({0xE9}) + u"cor", u"d\\xE9cor"},
        {"Truncated", "\xE6\x97", carried({0xE6, 0x97}), u"\\xE6\\x97"},
        {"Overlong", "\xC0\xAF", carried({0xC0, 0xAF}), u"\\xC0\\xAF"},
        {"EncodedSurrogate", "\xED\xA0\x80", carried({0xED, 0xA0, 0x80}), u"\\xED\\xA0\\x80"},
        {"BeyondUnicode", "\xF4\x90\x80\x80", carried({0xF4, 0x90, 0x80, 0x80}), u"\\xF4\\x90\\x80\\x80"},
        {"ValidAfterInvalid", "\xFE\xC3\xA9", carried({0xFE}) + u"\u00E9", u"\\xFE\u00E9"},
    };
}

class NameBytesTest : public ::testing::TestWithParam<NameBytesCase> {};

}  // namespace

TEST_P(NameBytesTest, TravelAsTextAndBack)
{
    const auto& c = GetParam();
    const std::u16string text = lectavo::convert::nameFromBytes(c.bytes);
    EXPECT_EQ(toUtf8(lectavo::convert::readableName(text)), toUtf8(c.readable));
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(lectavo::convert::nameToBytes(text), c.bytes);
    EXPECT_EQ(lectavo::convert::toFileSystemPath(text).native(), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Names, NameBytesTest, ::testing::ValuesIn(nameBytesCases()),
                         [](const auto& info) { return info.param.description; });

TEST(Names, TextsNoFileCanHaveAreRefused)
{
    using lectavo::convert::NameError;
    using lectavo::convert::nameToBytes;
    const std::u16string nul = std::u16string(u"a") + u'\0' + u"b";
    const std::u16string loneHigh = std::u16string(u"a") + char16_t(0xD800);
    const std::u16string loneLowThatCarriesNoByte = std::u16string(u"a") + char16_t(0xDC7F);
    EXPECT_THROW(nameToBytes(nul), NameError);
    EXPECT_THROW(nameToBytes(loneHigh), NameError);
    EXPECT_THROW(nameToBytes(loneLowThatCarriesNoByte), NameError);
    EXPECT_EQ(lectavo::convert::readableName(loneHigh), u"a\uFFFD");
    // A pair whose low half lies in the carried range is a character, not a byte.
    EXPECT_EQ(nameToBytes(u"\xD83D\xDC80"), "\xF0\x9F\x92\x80");
}
