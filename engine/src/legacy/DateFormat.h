// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The date-time fields of a binary presentation: a moment of the file's
// metadata shown in one of the fixed US English forms.
namespace lectavo::engine::detail::legacy {

struct CivilTime {
    int year = 1970, month = 1, day = 1;  // month 1..12
    int hour = 0, minute = 0, second = 0;
    int weekday = 4;  // 0 Sunday .. 6 Saturday
};

// A FILETIME (100 ns ticks since 1601-01-01 UTC) in the local time zone, the
// zone the file's dates and times are shown in everywhere; nullopt when the
// time cannot be shown (before 1601 or after 9999 in that zone).
std::optional<CivilTime> localTime(std::uint64_t fileTime);

// The time in the US English form of a date-time format id; any id beyond the
// 13 forms (0..12) as 0.
//   0 10/12/2007                   7 10/12/2007 4:28 PM
//   1 Friday, October 12, 2007     8 10/12/2007 4:28:34 PM
//   2 12 October 2007              9 16:28
//   3 October 12, 2007            10 16:28:34
//   4 12-Oct-07                   11 4:28 PM
//   5 October 07                  12 4:28:34 PM
//   6 Oct-07
std::u16string formatDateTime(const CivilTime& time, unsigned format);

}  // namespace lectavo::engine::detail::legacy
