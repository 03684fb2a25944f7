// SPDX-License-Identifier: MIT
#include "legacy/DateFormat.h"

#include <ctime>
#include <string_view>

namespace lectavo::engine::detail::legacy {

namespace {

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// FILETIME ticks per second, and the seconds from 1601 to 1970.
constexpr std::uint64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kSecondsBefore1970 = 11644473600;

std::string twoDigits(int n)
{
    std::string out(2, '0');
    out[0] = char('0' + n / 10 % 10);
    out[1] = char('0' + n % 10);
    return out;
}

// Appends the parts of a form; numbers as plain decimals.
class Form {
public:
    Form& operator<<(std::string_view part)
    {
        m_text.append(part);
        return *this;
    }
    Form& operator<<(int n) { return *this << std::string_view(std::to_string(n)); }
    std::string text() const { return m_text; }

private:
    std::string m_text;
};

std::string form(const CivilTime& t, unsigned format)
{
    const std::string_view month = kMonths[t.month - 1];
    const std::string_view mon = month.substr(0, 3);
    const std::string_view day = kDays[t.weekday];
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    const std::string_view amPm = t.hour < 12 ? " AM" : " PM";
    const std::string minutes = twoDigits(t.minute), seconds = twoDigits(t.second), year2 = twoDigits(t.year % 100);
    Form f;
    switch (format) {
    case 1: f << day << ", " << month << " " << t.day << ", " << t.year; break;
    case 2: f << t.day << " " << month << " " << t.year; break;
    case 3: f << month << " " << t.day << ", " << t.year; break;
    case 4: f << t.day << "-" << mon << "-" << year2; break;
    case 5: f << month << " " << year2; break;
    case 6: f << mon << "-" << year2; break;
    case 7: f << t.month << "/" << t.day << "/" << t.year << " " << hour12 << ":" << minutes << amPm; break;
    case 8:
        f << t.month << "/" << t.day << "/" << t.year << " " << hour12 << ":" << minutes << ":" << seconds << amPm;
        break;
    case 9: f << t.hour << ":" << minutes; break;
    case 10: f << t.hour << ":" << minutes << ":" << seconds; break;
    case 11: f << hour12 << ":" << minutes << amPm; break;
    case 12: f << hour12 << ":" << minutes << ":" << seconds << amPm; break;
    default: f << t.month << "/" << t.day << "/" << t.year; break;
    }
    return f.text();
}

}  // namespace

std::optional<CivilTime> localTime(std::uint64_t fileTime)
{
    const std::time_t seconds = static_cast<std::time_t>(static_cast<std::int64_t>(fileTime / kTicksPerSecond) -
                                                         kSecondsBefore1970);
    std::tm tm{};
#ifdef _WIN32
    if (localtime_s(&tm, &seconds) != 0)
        return std::nullopt;
#else
    if (!localtime_r(&seconds, &tm))
        return std::nullopt;
#endif
    CivilTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.weekday = tm.tm_wday;
    if (t.year < 1601 || t.year > 9999 || t.month < 1 || t.month > 12 || t.weekday < 0 || t.weekday > 6)
        return std::nullopt;
    return t;
}

std::u16string formatDateTime(const CivilTime& time, unsigned format)
{
    const std::string text = form(time, format);
    return std::u16string(text.begin(), text.end());
}

}  // namespace lectavo::engine::detail::legacy
