// SPDX-License-Identifier: MIT
#include "legacy/StoredText.h"

#include <algorithm>

#include "lectavo/engine/OpenError.h"
#include "legacy/ByteReader.h"
#include "legacy/RecordType.h"

namespace lectavo::engine::detail::legacy {

namespace {

bool byPosition(const Field& a, const Field& b) { return a.position < b.position; }

}  // namespace

std::u16string decodeChars(std::string_view body)
{
    std::u16string out(body.size() / 2, u'\0');
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = char16_t(static_cast<unsigned char>(body[2 * i]) | static_cast<unsigned char>(body[2 * i + 1]) << 8);
    return out;
}

std::u16string decodeBytes(std::string_view body)
{
    // each byte is the low half of a UTF-16 code unit whose high half is zero
    std::u16string out(body.size(), u'\0');
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<unsigned char>(body[i]);
    return out;
}

bool addTextRecord(const Record& rec, StoredText& into)
{
    Field::Kind kind;
    switch (rec.type) {
    case kTextCharsAtom: into.text = decodeChars(rec.body); return true;
    case kTextBytesAtom: into.text = decodeBytes(rec.body); return true;
    case kSlideNumberMCAtom: kind = Field::SlideNumber; break;
    case kHeaderMCAtom: kind = Field::Header; break;
    case kFooterMCAtom: kind = Field::Footer; break;
    case kGenericDateMCAtom: kind = Field::Date; break;
    case kDateTimeMCAtom:
    case kRtfDateTimeMCAtom: kind = Field::DateTime; break;
    default: return false;
    }
    ByteReader r(rec.body);
    const std::int32_t at = r.i32();
    if (!r.ok())
        return true;
    // a date-time atom names one of the fixed formats; an RTF one carries a format string, shown as the first
    const unsigned format = rec.type == kDateTimeMCAtom && r.remaining() > 0 ? r.u8() : 0;
    into.fields.push_back({kind, at, format});
    return true;
}

void orderFields(StoredText& text) { std::stable_sort(text.fields.begin(), text.fields.end(), byPosition); }

std::u16string shownText(const StoredText& stored, const FieldValues& values, std::size_t& budget)
{
    const std::u16string& text = stored.text;
    // every field looked at counts, so that a text shown many times cannot make the work grow beyond the budget
    if (stored.fields.size() > budget)
        throw OpenError(OpenFailure::TooLarge, "the slides' text is far larger than the file's");
    budget -= stored.fields.size();
    // the file keeps a '*' where a field stands; any other character is text of its own
    std::vector<Field> fields;
    for (const Field& f : stored.fields)
        if (f.position >= 0 && std::size_t(f.position) < text.size() && text[std::size_t(f.position)] == u'*')
            fields.push_back(f);
    if (!std::is_sorted(fields.begin(), fields.end(), byPosition))
        std::stable_sort(fields.begin(), fields.end(), byPosition);

    std::u16string out;
    auto append = [&](std::u16string_view part) {
        if (part.size() > budget - out.size())
            throw OpenError(OpenFailure::TooLarge, "the slides' text is far larger than the file's");
        out += part;
    };
    std::u16string number;
    for (char c : std::to_string(values.slideNumber))
        number += char16_t(c);
    std::size_t from = 0;
    for (const Field& f : fields) {
        const auto at = std::size_t(f.position);
        if (at < from)
            continue;  // a second field at the same position: its '*' is taken
        append(std::u16string_view(text).substr(from, at - from));
        switch (f.kind) {
        case Field::SlideNumber: append(number); break;
        case Field::Header: append(values.header); break;
        case Field::Footer: append(values.footer); break;
        case Field::Date:
            if (values.hasUserDate)
                append(values.userDate);
            else if (values.savedDate)
                append(values.savedDate(values.dateFormat));
            break;
        case Field::DateTime:
            if (values.savedDate)
                append(values.savedDate(f.format));
            break;
        }
        from = at + 1;
    }
    append(std::u16string_view(text).substr(from));
    budget -= out.size();
    return out;
}

void readHeadersFooters(std::string_view body, FieldValues& values, std::size_t* budget)
{
    constexpr std::uint16_t kHasUserDate = 0x4, kHasHeader = 0x10, kHasFooter = 0x20;
    std::uint16_t flags = 0;
    values.header.clear(), values.footer.clear(), values.userDate.clear();
    values.hasUserDate = false;
    values.dateFormat = 0;
    RecordList list(body, budget);
    Record rec;
    while (list.next(rec)) {
        if (rec.type == kHeadersFootersAtom) {
            ByteReader r(rec.body);
            const auto format = static_cast<std::int16_t>(r.u16());
            flags = r.u16();
            values.dateFormat = format >= 0 ? unsigned(format) : 0;
            values.hasUserDate = flags & kHasUserDate;
        } else if (rec.type == kCString && rec.instance == 0 && (flags & kHasUserDate)) {
            values.userDate = decodeChars(rec.body);
        } else if (rec.type == kCString && rec.instance == 1 && (flags & kHasHeader)) {
            values.header = decodeChars(rec.body);
        } else if (rec.type == kCString && rec.instance == 2 && (flags & kHasFooter)) {
            values.footer = decodeChars(rec.body);
        }
    }
}

}  // namespace lectavo::engine::detail::legacy
