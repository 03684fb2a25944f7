// SPDX-License-Identifier: MIT
#include "lectavo/convert/ReportRecord.h"

#include <cstdio>

namespace lectavo::convert {

namespace {

// The length of the well-formed UTF-8 sequence at the start of s, 0 when there is none.
std::size_t utf8SequenceLength(std::string_view s)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong forms
        if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (s.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

void appendEscaped(std::string& out, unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "\\u%04x", value);
    out += text;
}

void appendString(std::string& out, std::string_view s)
{
    out += '"';
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s[0]);
        const std::size_t length = utf8SequenceLength(s);
        if (length == 0) {
            appendEscaped(out, 0xDC00u + c);
            s.remove_prefix(1);
            continue;
        }
        if (length == 1) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F)
                    appendEscaped(out, c);
                else
                    out += static_cast<char>(c);
            }
        } else {
            out.append(s.data(), length);
        }
        s.remove_prefix(length);
    }
    out += '"';
}

}  // namespace

std::string_view statusName(ReportStatus status)
{
    switch (status) {
    case ReportStatus::Converted: return "converted";
    case ReportStatus::Failed: return "failed";
    case ReportStatus::Skipped: break;
    }
    return "skipped";
}

std::string toJsonLine(const ReportRecord& r)
{
    std::string line = "{\"path\":";
    appendString(line, r.path);
    line += ",\"output\":";
    appendString(line, r.output);
    line += ",\"status\":\"";
    line += statusName(r.status);
    line += "\",\"reason\":";
    if (r.status == ReportStatus::Failed && r.reason)
        appendString(line, *r.reason);
    else
        line += "null";
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, ",\"slides\":%ld,\"frames\":%lld,\"bytes\":%llu,\"ms\":%.3f}\n",
                  static_cast<long>(r.slides), static_cast<long long>(r.frames),
                  static_cast<unsigned long long>(r.bytes), r.ms < 0 ? 0.0 : r.ms);
    line += numbers;
    return line;
}

}  // namespace lectavo::convert
