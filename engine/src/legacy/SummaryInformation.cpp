// SPDX-License-Identifier: MIT
#include "legacy/SummaryInformation.h"

#include "legacy/ByteReader.h"

namespace lectavo::engine::detail::legacy {

namespace {

// FMTID_SummaryInformation, F29F85E0-4FF9-1068-AB91-08002B27B3D9, as stored.
constexpr std::string_view kSummaryFormat("\xE0\x85\x9F\xF2\xF9\x4F\x68\x10\xAB\x91\x08\x00\x2B\x27\xB3\xD9", 16);
constexpr std::uint32_t kLastSaved = 0x0D;
constexpr std::uint16_t kFileTime = 0x0040;
constexpr std::uint32_t kMaxProperties = 4096;

}  // namespace

std::optional<std::uint64_t> lastSavedTime(std::string_view stream)
{
    ByteReader header(stream);
    const std::uint16_t byteOrder = header.u16();
    header.skip(2 + 4 + 16);  // version, system, class id
    const std::uint32_t sets = header.u32();
    const std::string_view format = header.bytes(16);
    const std::uint32_t setOffset = header.u32();
    if (!header.ok() || byteOrder != 0xFFFE || sets == 0 || format != kSummaryFormat || setOffset >= stream.size())
        return std::nullopt;

    const std::string_view set = stream.substr(setOffset);
    ByteReader r(set);
    r.skip(4);  // size
    const std::uint32_t count = r.u32();
    for (std::uint32_t i = 0; i < count && i < kMaxProperties && r.ok(); ++i) {
        const std::uint32_t id = r.u32();
        const std::uint32_t offset = r.u32();
        if (!r.ok() || id != kLastSaved)
            continue;
        ByteReader value(set, offset);
        const std::uint16_t type = value.u16();
        value.skip(2);  // padding
        const std::uint64_t time = value.u64();
        if (value.ok() && type == kFileTime && time != 0)
            return time;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace lectavo::engine::detail::legacy
