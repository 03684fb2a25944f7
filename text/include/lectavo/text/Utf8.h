// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 and UTF-16. A sequence is well-formed as the Unicode standard's table of well-formed
// byte sequences has it: no overlong forms, no encoded surrogates, nothing beyond U+10FFFF.
namespace lectavo::text {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Sequence {
    char32_t code = 0;
    std::size_t length = 0;  // 0 when the bytes start no well-formed sequence
};

// The well-formed sequence at the start of bytes (not empty).
constexpr Utf8Sequence decodeUtf8Sequence(std::string_view bytes)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range; later ones are always 80..BF
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;   // no overlong forms
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing beyond U+10FFFF
    } else {
        return {};
    }
    if (bytes.size() < length)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < low || b > high)
            return {};
        low = 0x80;
        high = 0xBF;
        code = (code << 6) | (b & 0x3F);
    }
    return {code, length};
}

constexpr bool isWellFormedUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = decodeUtf8Sequence(bytes.substr(i)).length;
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

inline void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

inline void appendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

// Appends the UTF-16 form of bytes to out; each byte that starts no well-formed sequence is
// handed to invalid(out, byte), and decoding goes on with the next byte.
template <typename Invalid> void appendFromUtf8(std::u16string& out, std::string_view bytes, Invalid&& invalid)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            // Widened in place: appending the byte range would build a temporary string first.
            const std::size_t ascii = i;
            while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80)
                ++i;
            const std::size_t at = out.size();
            out.resize(at + (i - ascii));
            char16_t* to = out.data() + at;
            for (const char *from = bytes.data() + ascii, *end = bytes.data() + i; from != end; ++from)
                *to++ = static_cast<char16_t>(*from);
            continue;
        }
        const Utf8Sequence s = decodeUtf8Sequence(bytes.substr(i));
        if (s.length == 0) {
            invalid(out, static_cast<unsigned char>(bytes[i]));
            ++i;
            continue;
        }
        appendUtf16(out, s.code);
        i += s.length;
    }
}

// UTF-8 to UTF-16; each byte that starts no well-formed sequence becomes U+FFFD.
inline std::u16string fromUtf8(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    appendFromUtf8(out, bytes, [](std::u16string& o, unsigned char) { o += char16_t(kReplacementCharacter); });
    return out;
}

constexpr bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// UTF-16 to UTF-8; each unpaired surrogate is handed to unpaired(out, unit).
template <typename Unpaired> void appendToUtf8(std::string& out, std::u16string_view text, Unpaired&& unpaired)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c < 0x80) {
            // A run of ASCII is copied in one step.
            std::size_t end = i + 1;
            while (end < text.size() && text[end] < 0x80)
                ++end;
            const std::size_t at = out.size();
            out.resize(at + (end - i));
            char* to = out.data() + at;
            for (const char16_t *from = text.data() + i, *stop = text.data() + end; from != stop; ++from)
                *to++ = static_cast<char>(*from);
            i = end - 1;
            continue;
        }
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (isSurrogate(c)) {
            unpaired(out, static_cast<char16_t>(c));
            continue;
        }
        appendUtf8(out, c);
    }
}

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
inline std::string toUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    appendToUtf8(out, text, [](std::string& o, char16_t) { appendUtf8(o, kReplacementCharacter); });
    return out;
}

}  // namespace lectavo::text
