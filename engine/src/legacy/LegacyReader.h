// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string_view>

#include "lectavo/engine/Document.h"

namespace lectavo::engine::detail {

// Reads a compound file: a legacy binary presentation, or an encrypted OOXML
// package (refused as password-protected). Throws OpenError.
Document readLegacy(std::string_view bytes);

// The same for a compound file read from an open stream, which it takes over:
// only the streams the presentation needs are read, never its pictures.
Document readLegacyFile(std::unique_ptr<std::istream> file);

// Reads a binary presentation from its "PowerPoint Document" and "Current User"
// streams; date-time fields show the FILETIME lastSaved gives when asked, or
// nothing. Throws OpenError.
Document readLegacyStreams(std::string_view document, std::string_view currentUser,
                           std::function<std::optional<std::uint64_t>()> lastSaved = {});

}  // namespace lectavo::engine::detail
