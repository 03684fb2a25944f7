// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace lectavo::convert {

// An output file could not be written; what() is the reason, readable by people. Names in it
// are the file system's own (bytes here, UTF-8 on Windows).
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes bytes as the whole content of the file at path, replacing it when it exists.
// Missing folders are created with their parents. The bytes go to a temporary file with a
// short name of fixed length in the target's folder, which is then renamed over the target,
// so the target holds either its old or its new content and every legal name can be written.
// The file at `source`, when given, is never replaced: a target that is that same file,
// however either path is spelled, fails. Throws OutputError; no temporary file is left behind.
void writeWholeFile(std::u16string_view path, std::string_view bytes, std::u16string_view source = {});

}  // namespace lectavo::convert
