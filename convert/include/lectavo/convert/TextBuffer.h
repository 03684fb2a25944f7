// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "lectavo/convert/OutputEncoding.h"

namespace lectavo::convert {

// The text of one presentation as it will be written: encoded lines, each ending in CR LF.
class TextBuffer {
public:
    explicit TextBuffer(OutputEncoder encoder = encodeOutput) : m_encoder(encoder) {}

    void clear()
    {
        m_bytes.clear();
        m_lines = 0;
    }
    // Appends the encoded text and CR LF; CR and other characters inside the text stay as they are.
    void appendLine(std::u16string_view text);
    const std::string& bytes() const { return m_bytes; }
    // The number of lines appended since the last clear.
    long long lineCount() const { return m_lines; }
    // Writes the bytes as the whole file at path, never over the file at source (see
    // writeWholeFile); throws OutputError.
    void save(std::u16string_view path, std::u16string_view source = {}) const;

private:
    OutputEncoder m_encoder;
    std::string m_bytes;
    long long m_lines = 0;
};

}  // namespace lectavo::convert
