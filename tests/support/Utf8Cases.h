// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>
#include <string>
#include <vector>

// UTF-8 byte sequences, well-formed and not, with the text each decodes to: every byte that
// starts no well-formed sequence stands for one U+FFFD.
namespace lectavo::testing {

struct Utf8Case {
    std::string description;
    std::string bytes;
    bool wellFormed;
    std::u16string text;
};

inline void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.description; }

inline std::vector<Utf8Case> utf8Cases()
{
    const std::u16string r = u"\uFFFD";
    return {
        {"Empty", "", true, u""},
        {"Ascii", "Plan\r\x0B", true, u"Plan\r\x0B"},
        {"TwoByte", "\xC3\xA9", true, u"\u00E9"},
        {"ThreeByte", "\xE6\x97\xA5", true, u"\u65E5"},
        {"FourByte", "\xF0\xA0\xAE\x9F", true, u"\xD842\xDF9F"},
        {"LowestTwoByte", "\xC2\x80", true, u"\u0080"},
        {"LowestThreeByte", "\xE0\xA0\x80", true, u"\u0800"},
        {"LowestFourByte", "\xF0\x90\x80\x80", true, u"\xD800\xDC00"},
        {"LastBeforeSurrogates", "\xED\x9F\xBF", true, u"\uD7FF"},
        {"FirstAfterSurrogates", "\xEE\x80\x80", true, u"\uE000"},
        {"LastCodePoint", "\xF4\x8F\xBF\xBF", true, u"\xDBFF\xDFFF"},
        {"ReplacementCharacterItself", "\xEF\xBF\xBD", true, u"\uFFFD"},
        {"LoneContinuation",
         "a\x80"
         "b",
         false, u"a" + r + u"b"},
        {"LeadFF", "\xFF", false, r},
        {"OverlongTwoByte", "\xC0\xAF", false, r + r},
        {"OverlongTwoByteC1", "\xC1\xBF", false, r + r},
        {"OverlongThreeByte", "\xE0\x80\xAF", false, r + r + r},
        {"OverlongFourByte", "\xF0\x8F\xBF\xBF", false, r + r + r + r},
        {"EncodedSurrogate", "\xED\xA0\x80", false, r + r + r},
        {"BeyondUnicode", "\xF4\x90\x80\x80", false, r + r + r + r},
        {"LeadF5", "\xF5\x80\x80\x80", false, r + r + r + r},
        {"TruncatedAtEnd", "\xE6\x97", false, r + r},
        {"TruncatedBeforeAscii",
         "\xE6\x97"
         "A",
         false, r + r + u"A"},
        {"TruncatedFourByte", "\xF0\xA0\xAE", false, r + r + r},
        {"ValidAfterInvalid", "\xFE\xC3\xA9", false, r + u"\u00E9"},
    };
}

}  // namespace lectavo::testing
