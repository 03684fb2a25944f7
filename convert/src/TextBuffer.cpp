// SPDX-License-Identifier: MIT
#include "lectavo/convert/TextBuffer.h"

#include "lectavo/convert/OutputFile.h"

namespace lectavo::convert {

void TextBuffer::appendLine(std::u16string_view text)
{
    m_bytes += m_encoder(text);
    m_bytes += "\r\n";
    ++m_lines;
}

void TextBuffer::save(std::u16string_view path, std::u16string_view source) const
{
    writeWholeFile(path, m_bytes, source);
}

}  // namespace lectavo::convert
