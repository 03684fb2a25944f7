// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace lectavo::engine::detail {

// What the OOXML reader accepts before it refuses a package. Together the
// defaults keep a conversion within about 512 MB however hostile the file:
// one part's bytes, the tree parsed from them and the presentation built so far.
struct Limits {
    std::uint64_t partBytes = std::uint64_t(64) << 20;    // inflated size of one part
    std::uint64_t totalBytes = std::uint64_t(512) << 20;  // inflated size of all parts read
    std::uint64_t entries = 100000;                       // entries in the zip directory
    unsigned xmlDepth = 256;                              // element nesting of one part
    // Nodes of one part's tree (elements, texts, attributes), bounded from its markup before it is
    // parsed: twice its '<' plus its '=' signs. About 64 bytes each.
    std::uint64_t xmlNodes = 3000000;
    // What the presentation holds once read, whichever parts it repeats: its slides and shapes
    // (each slide counts as one), and the UTF-16 units of its texts.
    std::uint64_t shapes = 500000;
    std::uint64_t textUnits = std::uint64_t(16) << 20;
};

}  // namespace lectavo::engine::detail
