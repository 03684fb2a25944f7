// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lectavo/text/Utf8.h"

namespace lectavo::text {

// UTF-8 to UTF-16 without loss: each byte 0x80..0xFF that is not part of a valid sequence
// becomes the lone surrogate U+DC80..U+DCFF, so toUtf8Escaped gives the same bytes back.
std::u16string fromUtf8Escaped(std::string_view bytes);

// UTF-16 to UTF-8 with each lone U+DC80..U+DCFF turned back into its byte; nullopt when the
// text holds any other unpaired surrogate, which stands for no byte.
std::optional<std::string> toUtf8Escaped(std::u16string_view text);

// True for the lone surrogates that carry a byte (U+DC80..U+DCFF).
constexpr bool isEscapedByte(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

}  // namespace lectavo::text
