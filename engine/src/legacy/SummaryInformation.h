// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lectavo::engine::detail::legacy {

// The last-saved time (PIDSI_LASTSAVE_DTM) of a summary information property
// set stream ([MS-OLEPS]) as a FILETIME; nullopt when the stream keeps none,
// keeps a zero time, or is not such a stream. Metadata never stops a
// presentation from opening, so a malformed stream is one without the time.
std::optional<std::uint64_t> lastSavedTime(std::string_view stream);

}  // namespace lectavo::engine::detail::legacy
