// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "lectavo/convert/PresentationExtensions.h"
#include "lectavo/convert/ReportRecord.h"

using lectavo::convert::ReportRecord;
using lectavo::convert::ReportStatus;

namespace {

struct JsonCase {
    std::string description;
    ReportRecord record;
    std::string line;
};

void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.description; }

std::vector<JsonCase> jsonCases()
{
    return {
        {"Converted",
         {"decks/a.pptx", "out/a.txt", ReportStatus::Converted, std::nullopt, 3, 7, 120, 1.25},
         R"({"path":"decks/a.pptx","output":"out/a.txt","status":"converted","reason":null,"slides":3,"frames":7,"bytes":120,"ms":1.250})"
         "\n"},
        {"FailedWithItsReason",
         {"b.ppt", "out/b.txt", ReportStatus::Failed, "the file is not a presentation", 0, 0, 0, 0.5},
         R"({"path":"b.ppt","output":"out/b.txt","status":"failed","reason":"the file is not a presentation","slides":0,"frames":0,"bytes":0,"ms":0.500})"
         "\n"},
        {"SkippedKeepsNoReason",
         {"c.pptx", "-", ReportStatus::Skipped, "left over", 0, 0, 0, 0},
         R"({"path":"c.pptx","output":"-","status":"skipped","reason":null,"slides":0,"frames":0,"bytes":0,"ms":0.000})"
         "\n"},
        {"QuotesBackslashesAndControlsEscaped",
         {"a \"q\"\\b\tc\n\x01\x7f.pptx", "o", ReportStatus::Failed, "line\r\nbreak", 0, 0, 0, 0},
         R"({"path":"a \"q\"\\b\tc\n\u0001\u007f.pptx","output":"o","status":"failed","reason":"line\r\nbreak","slides":0,"frames":0,"bytes":0,"ms":0.000})"
         "\n"},
        {"Utf8KeptBytesThatAreNotEscapedAsSurrogates",
         {"d\xc3\xa9j\xc3\xa0-\xff\xfe-\xe2\x82-\xed\xa0\x80-\xf0\x9f\x98\x80.pptx", "o", ReportStatus::Converted,
          std::nullopt, 1, 1, 2, 0},
         "{\"path\":\"d\xc3\xa9j\xc3\xa0-\\udcff\\udcfe-\\udce2\\udc82-\\udced\\udca0\\udc80-\xf0\x9f\x98\x80.pptx\","
         R"("output":"o","status":"converted","reason":null,"slides":1,"frames":1,"bytes":2,"ms":0.000})"
         "\n"},
    };
}

class ReportJsonTest : public ::testing::TestWithParam<JsonCase> {};

}  // namespace

TEST_P(ReportJsonTest, OneLine) { EXPECT_EQ(lectavo::convert::toJsonLine(GetParam().record), GetParam().line); }

INSTANTIATE_TEST_SUITE_P(Report, ReportJsonTest, ::testing::ValuesIn(jsonCases()),
                         [](const auto& info) { return info.param.description; });

TEST(PresentationExtensions, TheNineInAnyCaseAndNothingElse)
{
    using lectavo::convert::hasPresentationExtension;
    for (const char* name : {"talk.ppt", "TALK.PPT", "Talk.Pptx", "a.b.potm", "x.ppsx", ".pot", "\xff\xfe.pps"})
        EXPECT_TRUE(hasPresentationExtension(std::string(name))) << name;
    for (const char* name : {"talk.ppt.bak", "talk.pp", "talk", ".", "..", "talk.pptxx", "talk.PPT "})
        EXPECT_FALSE(hasPresentationExtension(std::string(name))) << name;
    EXPECT_TRUE(hasPresentationExtension(std::u16string(u"\u00e9t\u00e9.PPTM")));
    EXPECT_FALSE(hasPresentationExtension(std::u16string(u"talk.ppt\u0131")));
}
