// SPDX-License-Identifier: MIT
#pragma once

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ooxml/Limits.h"

struct zip;

namespace lectavo::engine::detail {

// The zip container of an OOXML package: parts by name, inflated one at a
// time within the limits. Opening refuses a directory that names one part
// twice. Every failure throws OpenError.
class Package {
public:
    // The bytes must outlive the package.
    static Package fromBytes(std::string_view bytes, const Limits& limits);
    // Reads the open file on demand, so parts never read (media) never enter memory.
    static Package fromFile(std::ifstream file, const Limits& limits);

    Package(Package&&) noexcept;
    ~Package();

    // The entry of a part, nullopt when there is none. Part names are zip entry names (no leading
    // slash); lookup ignores ASCII case and percent-encoding.
    std::optional<std::uint64_t> find(const std::string& name) const;
    bool contains(const std::string& name) const { return find(name).has_value(); }
    // Replaces out with the inflated part of the entry find() gave; name is for messages. Throws
    // Damaged when it is corrupt or inflates to other than the size its entry declares, TooLarge
    // beyond the limits.
    void read(std::uint64_t entry, const std::string& name, std::string& out);

private:
    struct Closer {
        void operator()(zip* z) const;
    };
    Package(zip* z, const Limits& limits);

    std::unique_ptr<zip, Closer> m_zip;
    std::unordered_map<std::string, std::uint64_t> m_entries;  // by ASCII-lowercased name
    Limits m_limits;
    std::uint64_t m_inflated = 0;
};

}  // namespace lectavo::engine::detail
