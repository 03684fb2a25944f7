// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "lectavo/convert/TextEncoding.h"
#include "lectavo/text/Ascii.h"
#include "lectavo/text/Utf8.h"
#include "support/Utf8Cases.h"

namespace {

using lectavo::testing::Utf8Case;
namespace text = lectavo::text;

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

}  // namespace

TEST_P(Utf8Test, DecodesWithOneReplacementPerByteOfAnIllFormedSequence)
{
    const Utf8Case& c = GetParam();
    EXPECT_EQ(text::isWellFormedUtf8(c.bytes), c.wellFormed);
    EXPECT_EQ(text::toUtf8(text::fromUtf8(c.bytes)), text::toUtf8(c.text));
    if (c.wellFormed)
        EXPECT_EQ(text::toUtf8(c.text), c.bytes);
}

// The lossless form carries the very bytes the replacing form replaces.
TEST_P(Utf8Test, EscapedFormKeepsEveryByte)
{
    const Utf8Case& c = GetParam();
    std::u16string escaped = text::fromUtf8Escaped(c.bytes);
    EXPECT_EQ(text::toUtf8Escaped(escaped), c.bytes);
    for (char16_t& unit : escaped)
        if (text::isEscapedByte(unit))
            unit = u'\uFFFD';
    EXPECT_EQ(text::toUtf8(escaped), text::toUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(Text, Utf8Test, ::testing::ValuesIn(lectavo::testing::utf8Cases()),
                         [](const auto& info) { return info.param.description; });

TEST(Ascii, CaseIsFoldedForLettersOnly)
{
    EXPECT_TRUE(text::equalsIgnoringAsciiCase("PowerPoint.Application", "POWERPOINT.application"));
    EXPECT_FALSE(text::equalsIgnoringAsciiCase("utf-8", "utf-8 "));
    EXPECT_FALSE(text::equalsIgnoringAsciiCase("[", "{")) << "'[' is 'Z' + 1, not a letter";
    EXPECT_FALSE(text::equalsIgnoringAsciiCase("\xC3\x89", "\xC3\xA9")) << "no folding beyond ASCII";
    EXPECT_EQ(text::lowerAscii(std::string_view("Slide1.XML@Z")), "slide1.xml@z");
}
