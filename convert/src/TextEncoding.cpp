// SPDX-License-Identifier: MIT
#include "lectavo/convert/TextEncoding.h"

namespace lectavo::text {

namespace {

// A byte 0x80..0xFF outside a valid sequence travels as U+DC00 plus the byte.
constexpr char16_t kEscapeBase = 0xDC00;

}  // namespace

std::u16string fromUtf8Escaped(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    // Only bytes 0x80..0xFF can fail to decode: ASCII always stands for itself.
    appendFromUtf8(out, bytes, [](std::u16string& o, unsigned char b) { o += static_cast<char16_t>(kEscapeBase + b); });
    return out;
}

std::optional<std::string> toUtf8Escaped(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    bool carriesNoByte = false;
    appendToUtf8(out, text, [&](std::string& o, char16_t unit) {
        if (isEscapedByte(unit))
            o += static_cast<char>(unit - kEscapeBase);
        else
            carriesNoByte = true;
    });
    if (carriesNoByte)
        return std::nullopt;
    return out;
}

}  // namespace lectavo::text
