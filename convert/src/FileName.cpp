// SPDX-License-Identifier: MIT
#include "lectavo/convert/FileName.h"

#include <optional>

#include "lectavo/convert/TextEncoding.h"

namespace lectavo::convert {

namespace {

void refuseNul(std::u16string_view name)
{
    if (name.find(u'\0') != std::u16string_view::npos)
        throw NameError("a file name cannot hold a NUL character");
}

bool isSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

std::u16string nameFromBytes(std::string_view bytes) { return text::fromUtf8Escaped(bytes); }

std::string nameToBytes(std::u16string_view name)
{
    refuseNul(name);
    std::optional<std::string> bytes = text::toUtf8Escaped(name);
    if (!bytes)
        throw NameError("the name holds a character that no file name can hold (an unpaired surrogate)");
    return std::move(*bytes);
}

std::filesystem::path toFileSystemPath(std::u16string_view name)
{
#ifdef _WIN32
    refuseNul(name);
    return std::filesystem::path(std::wstring(name.begin(), name.end()));
#else
    return std::filesystem::path(nameToBytes(name));
#endif
}

std::u16string readableName(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out += c;
            out += text[++i];
            continue;
        }
        if (!isSurrogate(c)) {
            out += c;
            continue;
        }
#ifndef _WIN32
        // Windows names are UTF-16 already: a lone surrogate there carries no byte.
        if (text::isEscapedByte(c)) {
            static constexpr char16_t kHex[] = u"0123456789ABCDEF";
            const unsigned byte = c - 0xDC00;
            out += u"\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
            continue;
        }
#endif
        out += char16_t(0xFFFD);
    }
    return out;
}

}  // namespace lectavo::convert
