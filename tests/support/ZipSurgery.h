// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// Edits of zipped package bytes that no zip writer would make: an entry
// renamed to collide with another, a size the data does not have. Both the
// local header and the central directory are changed, so only the lie remains.
namespace lectavo::testing {

namespace zipsurgery {

inline std::uint32_t get(const std::string& zip, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(zip.at(at + static_cast<std::size_t>(i)));
    return v;
}

inline void put(std::string& zip, std::size_t at, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i, v >>= 8)
        zip.at(at + static_cast<std::size_t>(i)) = static_cast<char>(v & 0xFF);
}

// Calls edit(centralEntryOffset, localHeaderOffset) for the entry named name.
template <class Edit> void withEntry(std::string& zip, std::string_view name, Edit edit)
{
    const std::size_t end = zip.rfind(std::string_view("PK\x05\x06", 4));
    if (end == std::string::npos)
        throw std::logic_error("no end of central directory");
    const std::uint32_t count = get(zip, end + 10, 2);
    std::size_t at = get(zip, end + 16, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t nameLength = get(zip, at + 28, 2);
        const std::size_t next = at + 46 + nameLength + get(zip, at + 30, 2) + get(zip, at + 32, 2);
        if (std::string_view(zip).substr(at + 46, nameLength) == name) {
            edit(at, static_cast<std::size_t>(get(zip, at + 42, 4)));
            return;
        }
        at = next;
    }
    throw std::logic_error("no entry " + std::string(name));
}

}  // namespace zipsurgery

// Renames an entry in place; the new name must be as long as the old.
inline void renameEntry(std::string& zip, std::string_view from, std::string_view to)
{
    if (from.size() != to.size())
        throw std::logic_error("names of different lengths");
    zipsurgery::withEntry(zip, from, [&](std::size_t central, std::size_t local) {
        zip.replace(central + 46, to.size(), to);
        zip.replace(local + 30, to.size(), to);
    });
}

// Makes an entry declare an uncompressed size its data does not have.
inline void declareSize(std::string& zip, std::string_view name, std::uint32_t size)
{
    zipsurgery::withEntry(zip, name, [&](std::size_t central, std::size_t local) {
        zipsurgery::put(zip, central + 24, size, 4);
        zipsurgery::put(zip, local + 22, size, 4);
    });
}

// Makes an entry declare a checksum its data does not have.
inline void declareChecksum(std::string& zip, std::string_view name, std::uint32_t crc)
{
    zipsurgery::withEntry(zip, name, [&](std::size_t central, std::size_t local) {
        zipsurgery::put(zip, central + 16, crc, 4);
        zipsurgery::put(zip, local + 14, crc, 4);
    });
}

// Overwrites the middle of an entry's stored (compressed) data with bytes that hold no valid deflate
// block, leaving its directory as it was.
inline void damageData(std::string& zip, std::string_view name)
{
    zipsurgery::withEntry(zip, name, [&](std::size_t, std::size_t local) {
        const std::size_t data = local + 30 + zipsurgery::get(zip, local + 26, 2) + zipsurgery::get(zip, local + 28, 2);
        const std::uint32_t size = zipsurgery::get(zip, local + 18, 4);
        if (size < 16)
            throw std::logic_error("too little data to damage");
        for (std::size_t i = data + size / 4; i < data + size / 4 + 8; ++i)
            zip.at(i) = '\xFF';
    });
}

}  // namespace lectavo::testing
