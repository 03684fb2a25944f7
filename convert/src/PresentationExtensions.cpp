// SPDX-License-Identifier: MIT
#include "lectavo/convert/PresentationExtensions.h"

#include <algorithm>

namespace lectavo::convert {

namespace {

template <typename Char> bool matches(std::basic_string_view<Char> name)
{
    const std::size_t dot = name.rfind(Char('.'));
    if (dot == std::basic_string_view<Char>::npos)
        return false;
    const auto extension = name.substr(dot);
    return std::any_of(kPresentationExtensions.begin(), kPresentationExtensions.end(), [&](std::string_view known) {
        if (known.size() != extension.size())
            return false;
        for (std::size_t i = 0; i < known.size(); ++i) {
            auto c = extension[i];
            if (c >= Char('A') && c <= Char('Z'))
                c = static_cast<Char>(c + ('a' - 'A'));
            if (c != Char(static_cast<unsigned char>(known[i])))
                return false;
        }
        return true;
    });
}

}  // namespace

bool hasPresentationExtension(std::string_view fileName) { return matches(fileName); }

bool hasPresentationExtension(std::u16string_view fileName) { return matches(fileName); }

}  // namespace lectavo::convert
