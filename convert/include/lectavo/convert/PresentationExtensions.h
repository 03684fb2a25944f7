// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

namespace lectavo::convert {

// The extensions a folder's presentations are recognised by, lower case, in the order they
// are listed to the user.
inline constexpr std::array<std::string_view, 9> kPresentationExtensions = {
    ".ppt", ".pps", ".pptx", ".ppsx", ".pptm", ".ppsm", ".pot", ".potx", ".potm",
};

// True when the file name's extension (from its last "." to the end), lower-cased (A-Z only),
// is one of the presentation extensions. The name must not include a folder.
bool hasPresentationExtension(std::string_view fileName);
bool hasPresentationExtension(std::u16string_view fileName);

}  // namespace lectavo::convert
