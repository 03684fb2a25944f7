// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "ooxml/Limits.h"

namespace lectavo::engine::detail {

// Makes one XML part's bytes ready for the parser, which neither validates
// UTF-8 nor refuses unknown entity references: the part must be UTF-8 or
// UTF-16 (by byte order mark or first character) and say no other encoding
// in its declaration; its characters must be valid in that encoding and never
// NUL; every '&' outside comments, CDATA and processing instructions must
// start one of the five predefined entity references or a character reference
// to a valid character; and its markup must promise a tree of at most
// limits.xmlNodes nodes. A UTF-16 part is replaced by its UTF-8 form (at most
// limits.partBytes). Throws OpenError: Damaged naming the fault, TooLarge.
void prepareXml(std::string& bytes, const std::string& partName, const Limits& limits);

}  // namespace lectavo::engine::detail
