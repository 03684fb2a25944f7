// SPDX-License-Identifier: MIT
#include "FileNames.h"

#include "lectavo/convert/TextEncoding.h"

namespace lectavo::python {

namespace {

// The length of the valid UTF-8 sequence at the start of bytes, or 0 when there is none.
std::size_t validSequence(std::string_view bytes)
{
    const auto b = static_cast<unsigned char>(bytes[0]);
    if (b < 0x80)
        return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;  // no overlong forms
        if (b == 0xED)
            high = 0x9F;  // no encoded surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        if (b == 0xF4)
            high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

}  // namespace

std::u16string nameFromBytes(std::string_view bytes)
{
    std::u16string name;
    name.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = validSequence(bytes.substr(i));
        if (length == 0) {
            name += static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i]));
            ++i;
            continue;
        }
        name += text::fromUtf8(bytes.substr(i, length));
        i += length;
    }
    return name;
}

std::string nameToBytes(std::u16string_view name)
{
    std::string bytes;
    bytes.reserve(name.size());
    std::size_t start = 0;  // the text not yet encoded
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        const bool escaped = c >= 0xDC80 && c <= 0xDCFF && (i == 0 || name[i - 1] < 0xD800 || name[i - 1] > 0xDBFF);
        if (!escaped)
            continue;
        bytes += text::toUtf8(name.substr(start, i - start));
        bytes += static_cast<char>(c - 0xDC00);
        start = i + 1;
    }
    bytes += text::toUtf8(name.substr(start));
    return bytes;
}

}  // namespace lectavo::python
