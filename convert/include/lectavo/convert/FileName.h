// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lectavo::convert {

// A name text that no file-system name can stand for; what() says why, readable by people.
class NameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// File names as texts. A name is the operating system's own: bytes here, UTF-16 on Windows.
// As a text it is UTF-16 in both; here each byte that is not part of valid UTF-8 travels
// as the lone surrogate U+DC80..U+DCFF, so that no name is ever changed into another.

// The text of a name the operating system gave as bytes (a command-line argument, a directory
// entry, an environment value).
std::u16string nameFromBytes(std::string_view bytes);

// The bytes of a name text for the operating system's calls. Throws NameError for a NUL
// character and for an unpaired surrogate that carries no byte.
std::string nameToBytes(std::u16string_view name);

// The file-system path of a name text: its bytes here, the text itself on Windows.
// Throws NameError as nameToBytes does.
std::filesystem::path toFileSystemPath(std::u16string_view name);

// A name text, or a message that holds one, as people read it: each carried byte is shown
// as "\xFF" (two upper-case hex digits), any other unpaired surrogate as U+FFFD.
std::u16string readableName(std::u16string_view text);

}  // namespace lectavo::convert
