// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "lectavo/convert/TextEncoding.h"
#include "lectavo/engine/Document.h"

// What a reader answers, as text that a test compares whole, whichever format the deck was in.
namespace lectavo::testing {

inline void replaceAll(std::string& s, std::string_view from, std::string_view to)
{
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Slides, shapes and texts as lines: "slide 1", "  text \"...\"" (CR, VT, tab escaped) or "  shape".
inline std::string dump(const engine::Document& document)
{
    std::string out;
    for (std::size_t i = 0; i < document.slides.size(); ++i) {
        out += "slide " + std::to_string(i + 1) + "\n";
        for (const engine::Shape& shape : document.slides[i].shapes) {
            if (!shape.hasTextFrame) {
                out += "  shape\n";
                continue;
            }
            std::string text = lectavo::text::toUtf8(shape.text);
            replaceAll(text, "\r", "\\r");
            replaceAll(text, "\v", "\\v");
            replaceAll(text, "\t", "\\t");
            out += "  text \"" + text + "\"\n";
        }
    }
    return out;
}

}  // namespace lectavo::testing
