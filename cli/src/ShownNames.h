// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "lectavo/convert/FileName.h"
#include "lectavo/convert/TextEncoding.h"

namespace lectavo::cli {

// A name text, or a message holding names, as a terminal shows it: a byte that is not UTF-8 as "\xFF".
inline std::string shown(std::u16string_view text) { return text::toUtf8(convert::readableName(text)); }
inline std::string shown(std::string_view bytes) { return shown(convert::nameFromBytes(bytes)); }

// The bytes of a name text, each carried byte given back.
inline std::string nameBytes(std::u16string_view text)
{
    auto bytes = text::toUtf8Escaped(text);
    return bytes ? *bytes : text::toUtf8(text);
}

}  // namespace lectavo::cli
