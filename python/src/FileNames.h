// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// File names between Python's bytes (os.fsencode) and the conversion core's UTF-16 texts.
namespace lectavo::python {

// UTF-8 bytes to UTF-16; a byte that is not part of valid UTF-8 becomes the lone surrogate
// U+DC00 + byte, as Python's "surrogateescape" does, so that no name turns into another.
std::u16string nameFromBytes(std::string_view bytes);

// The inverse of nameFromBytes: a lone surrogate U+DC80..U+DCFF becomes its byte again,
// everything else UTF-8 (any other lone surrogate as U+FFFD).
std::string nameToBytes(std::u16string_view name);

}  // namespace lectavo::python
