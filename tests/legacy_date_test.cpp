// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>

#include "lectavo/convert/TextEncoding.h"
#include "legacy/DateFormat.h"
#include "legacy/LegacyReader.h"
#include "legacy/SummaryInformation.h"
#include "support/LegacyDeckBuilder.h"
#include "support/ScopedTimeZone.h"

namespace {

using namespace lectavo::testing::ppt;
using lectavo::engine::detail::readLegacy;
using lectavo::engine::detail::legacy::CivilTime;
using lectavo::engine::detail::legacy::formatDateTime;
using lectavo::engine::detail::legacy::lastSavedTime;
using lectavo::engine::detail::legacy::localTime;

// FILETIMEs of 2007-10-12 14:28:34 UTC (a Friday) and 2007-12-31 23:30:00 UTC.
constexpr std::uint64_t kOctober = 128366729140000000ull;
constexpr std::uint64_t kNewYearsEve = 128436174000000000ull;

using InTimeZone = lectavo::testing::ScopedTimeZone;

std::string utf8(const std::u16string& s) { return lectavo::text::toUtf8(s); }

struct FormCase {
    unsigned format;
    std::string afternoon;  // 2007-10-12 16:28:34, a Friday
    std::string morning;    // 2024-02-09 00:05:09, a Friday
};

class DateForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(DateForms, ShowUsEnglishForms)
{
    const CivilTime afternoon{2007, 10, 12, 16, 28, 34, 5};
    const CivilTime morning{2024, 2, 9, 0, 5, 9, 5};
    EXPECT_EQ(utf8(formatDateTime(afternoon, GetParam().format)), GetParam().afternoon);
    EXPECT_EQ(utf8(formatDateTime(morning, GetParam().format)), GetParam().morning);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DateForms,
    ::testing::Values(FormCase{0, "10/12/2007", "2/9/2024"},
                      FormCase{1, "Friday, October 12, 2007", "Friday, February 9, 2024"},
                      FormCase{2, "12 October 2007", "9 February 2024"},
                      FormCase{3, "October 12, 2007", "February 9, 2024"}, FormCase{4, "12-Oct-07", "9-Feb-24"},
                      FormCase{5, "October 07", "February 24"}, FormCase{6, "Oct-07", "Feb-24"},
                      FormCase{7, "10/12/2007 4:28 PM", "2/9/2024 12:05 AM"},
                      FormCase{8, "10/12/2007 4:28:34 PM", "2/9/2024 12:05:09 AM"}, FormCase{9, "16:28", "0:05"},
                      FormCase{10, "16:28:34", "0:05:09"}, FormCase{11, "4:28 PM", "12:05 AM"},
                      FormCase{12, "4:28:34 PM", "12:05:09 AM"}, FormCase{13, "10/12/2007", "2/9/2024"},
                      FormCase{255, "10/12/2007", "2/9/2024"}),
    [](const auto& info) { return "Format" + std::to_string(info.param.format); });

TEST(LocalTime, ShowsTheSavedMomentInTheLocalZone)
{
    {
        InTimeZone zone("UTC");
        EXPECT_EQ(utf8(formatDateTime(*localTime(kOctober), 8)), "10/12/2007 2:28:34 PM");
    }
    {
        InTimeZone zone("Europe/Berlin");  // summer time, two hours ahead
        EXPECT_EQ(utf8(formatDateTime(*localTime(kOctober), 1)), "Friday, October 12, 2007");
        EXPECT_EQ(utf8(formatDateTime(*localTime(kOctober), 10)), "16:28:34");
        EXPECT_EQ(utf8(formatDateTime(*localTime(kNewYearsEve), 7)), "1/1/2008 12:30 AM");  // the next year there
    }
    {
        InTimeZone zone("America/New_York");
        EXPECT_EQ(utf8(formatDateTime(*localTime(kNewYearsEve), 7)), "12/31/2007 6:30 PM");
    }
    InTimeZone zone("UTC");
    EXPECT_EQ(utf8(formatDateTime(*localTime(0), 0)), "1/1/1601");
    EXPECT_EQ(localTime(~std::uint64_t(0)), std::nullopt);  // the year 58,000-odd
}

TEST(SummaryInformation, GivesTheLastSavedTimeOrNone)
{
    EXPECT_EQ(lastSavedTime(summaryInformation(kOctober)), kOctober);
    EXPECT_EQ(lastSavedTime(summaryInformation(0)), std::nullopt);               // never saved
    EXPECT_EQ(lastSavedTime(summaryInformation(kOctober, 0x1F)), std::nullopt);  // a string, not a time
    EXPECT_EQ(lastSavedTime(""), std::nullopt);
    const std::string whole = summaryInformation(kOctober);
    for (std::size_t cut : {std::size_t(10), std::size_t(60), whole.size() - 1})
        EXPECT_EQ(lastSavedTime(whole.substr(0, cut)), std::nullopt) << cut;
    std::string otherSet = whole;
    otherSet[28] = 'x';  // another property set's format id
    EXPECT_EQ(lastSavedTime(otherSet), std::nullopt);
    std::string farOffset = whole;
    lectavo::testing::putU32(farOffset, 44, 0x7FFFFFFF);
    EXPECT_EQ(lastSavedTime(farOffset), std::nullopt);
}

std::string headersFooters(std::uint16_t format, std::uint16_t flags, std::u16string userDate)
{
    std::string atom;
    lectavo::testing::appendU16(atom, format);
    lectavo::testing::appendU16(atom, flags);
    return container(0x0FD9, record(0x0FDA, atom) + record(0x0FBA, utf16(userDate), 0), 3);
}

// Slides' date fields, each shape's text on a line.
std::string datesOf(const Deck& deck)
{
    std::string out;
    for (const auto& slide : readLegacy(deckFile(deck)).slides)
        for (const auto& shape : slide.shapes)
            out += utf8(shape.text) + "\n";
    return out;
}

Deck dateDeck(std::uint16_t footerFormat, std::uint16_t footerFlags)
{
    Deck deck;
    Slide slide;
    slide.shapes = {
        shape(kTextBox, kHaveSpt, textHeader() + textChars(u"Saved *") + dateTimeField(6, 1)),
        shape(kTextBox, kHaveSpt, textHeader() + textChars(u"* at *\r") + dateTimeField(0, 4) + dateTimeField(5, 12)),
        shape(kTextBox, kHaveSpt, textHeader() + textChars(u"*") + field(0x0FF8, 0)),
    };
    deck.slides = {slide};
    deck.documentExtra = headersFooters(footerFormat, footerFlags, u"fixed date");
    return deck;
}

TEST(LegacyDateFields, ShowTheLastSavedTimeInTheirFormat)
{
    InTimeZone zone("Europe/Berlin");
    Deck deck = dateDeck(3, 0x1);  // the footer date on, no user date: the saved date in form 3
    deck.lastSaved = kOctober;
    EXPECT_EQ(datesOf(deck), "Saved Friday, October 12, 2007\n12-Oct-07 at 4:28:34 PM\r\nOctober 12, 2007\n");

    deck = dateDeck(3, 0x1 | 0x4);  // a fixed user date wins over the saved time
    deck.lastSaved = kOctober;
    EXPECT_EQ(datesOf(deck), "Saved Friday, October 12, 2007\n12-Oct-07 at 4:28:34 PM\r\nfixed date\n");

    deck.lastSaved = 0;  // no summary information: the date fields show nothing, the fixed date still shows
    EXPECT_EQ(datesOf(deck), "Saved \n at \r\nfixed date\n");
}

}  // namespace
