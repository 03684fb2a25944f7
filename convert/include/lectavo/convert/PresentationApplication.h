// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace lectavo::convert {

// The class name the presentation application is created from, and the built-in engine registered as.
inline constexpr std::string_view kApplicationClass = "PowerPoint.Application";

}  // namespace lectavo::convert
