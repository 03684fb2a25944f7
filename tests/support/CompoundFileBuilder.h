// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Writes compound files ([MS-CFB]) for tests and benchmarks: streams at the
// root or in storages, small ones in the mini stream, large generated ones
// written piece by piece, and the layout kept so that a test can damage a
// chosen table entry afterwards.
namespace lectavo::testing {

inline void putU16(std::string& s, std::size_t at, std::uint16_t v)
{
    s[at] = char(v & 0xFF), s[at + 1] = char(v >> 8);
}

inline void putU32(std::string& s, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = char((v >> (8 * i)) & 0xFF);
}

inline std::uint32_t u32At(std::string_view s, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= std::uint32_t(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return v;
}

inline void appendU16(std::string& s, std::uint16_t v)
{
    s.append(2, '\0');
    putU16(s, s.size() - 2, v);
}

inline void appendU32(std::string& s, std::uint32_t v)
{
    s.append(4, '\0');
    putU32(s, s.size() - 4, v);
}

// Where the header and a directory entry keep their fields.
namespace cfb {
namespace header {
constexpr std::size_t kMinorVersion = 0x18, kMajorVersion = 0x1A, kByteOrder = 0x1C, kSectorShift = 0x1E,
                      kMiniSectorShift = 0x20, kDirectorySectorCount = 0x28, kFatSectorCount = 0x2C,
                      kFirstDirectorySector = 0x30, kMiniStreamCutoff = 0x38, kFirstMiniFatSector = 0x3C,
                      kMiniFatSectorCount = 0x40, kFirstDifatSector = 0x44, kDifatSectorCount = 0x48,
                      kDifat = 0x4C;  // the first sectors of the allocation table
constexpr std::size_t kDifatEntries = 109;
}  // namespace header
namespace entry {
constexpr std::size_t kSize = 128, kNameLength = 0x40, kType = 0x42, kColour = 0x43, kLeft = 0x44, kRight = 0x48,
                      kChild = 0x4C, kStart = 0x74, kStreamSize = 0x78;
}  // namespace entry
}  // namespace cfb

class CompoundFileBuilder {
public:
    static constexpr std::uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSect = 0xFFFFFFFD, kDifSect = 0xFFFFFFFC,
                                   kNone = 0xFFFFFFFF;

    // Where build() put things, for tests that damage the file.
    struct Layout {
        std::vector<std::uint32_t> fatSectors;
        std::vector<std::uint32_t> difatSectors;
        std::uint32_t firstDirectory = 0;
        std::uint32_t firstMiniFat = kEnd;
        std::uint32_t miniStreamStart = kEnd;
        std::map<std::string, std::uint32_t> start;  // each stream's first (mini) sector
        std::map<std::string, bool> inMiniStream;
        std::map<std::string, std::uint32_t> entry;  // each stream's and storage's directory entry
    };

    // sectorShift 9 writes version 3 (512-byte sectors), 12 version 4.
    explicit CompoundFileBuilder(unsigned sectorShift = 9) : m_shift(sectorShift) {}

    // Adds a stream; names are ASCII, and a path "Storage/Name" puts it in that storage, made when missing.
    CompoundFileBuilder& add(std::string name, std::string data)
    {
        const std::uint64_t size = data.size();
        m_streams.push_back({std::move(name), std::move(data), size});
        return *this;
    }
    // Adds a stream of size bytes of a fixed pattern that is only produced while the file is written, so
    // that write() can make files far larger than memory.
    CompoundFileBuilder& addGenerated(std::string name, std::uint64_t size)
    {
        if (size < 4096)
            return add(std::move(name), pattern(0, std::size_t(size)));
        m_streams.push_back({std::move(name), {}, size, true});
        return *this;
    }
    // Writes at least this many allocation table sectors (unused ones stay free), to reach the extension list.
    CompoundFileBuilder& minimumFatSectors(std::uint32_t n)
    {
        m_minFat = n;
        return *this;
    }

    std::string build()
    {
        std::string out;
        write([&](std::string_view part) { out += part; });
        return out;
    }

    // Hands the file to sink(std::string_view) part by part.
    template <class Sink> void write(Sink sink)
    {
        const std::size_t ss = sectorSize();
        m_layout = {};
        std::vector<std::uint32_t> fat;
        std::vector<std::string> sectors;  // contents of every sector before the large streams
        std::uint32_t sectorTotal = 0;
        auto allocate = [&](std::uint64_t count, bool keep) {
            const std::uint32_t first = sectorTotal;
            for (std::uint64_t i = 0; i < count; ++i) {
                if (keep)
                    sectors.emplace_back(ss, '\0');
                fat.push_back(i + 1 < count ? first + std::uint32_t(i) + 1 : kEnd);
            }
            sectorTotal += std::uint32_t(count);
            return count ? first : kEnd;
        };
        auto fill = [&](std::uint32_t first, std::string_view data) {
            for (std::size_t i = 0; i * ss < data.size(); ++i)
                sectors[first + i].replace(0, std::min(ss, data.size() - i * ss), data.substr(i * ss, ss));
        };

        // the directory's entries: the root, then every storage and stream in the order first named
        std::vector<Node> nodes{{"Root Entry", 5, {}}};
        auto nodeFor = [&](const std::string& path, std::uint8_t type) {
            std::size_t parent = 0;
            for (std::size_t i = 1; i < nodes.size(); ++i) {
                if (nodes[i].path == path)
                    return;
                if (path.rfind('/') != std::string::npos && nodes[i].path == path.substr(0, path.rfind('/')))
                    parent = i;
            }
            nodes.push_back({path, type, {}});
            nodes[parent].children.push_back(nodes.size() - 1);
        };
        for (const auto& s : m_streams) {
            // the storages on the way first, so that each finds its parent
            for (std::size_t slash = s.name.find('/'); slash != std::string::npos; slash = s.name.find('/', slash + 1))
                nodeFor(s.name.substr(0, slash), 1);
            nodeFor(s.name, 2);
        }

        // the mini stream and its table
        std::string mini;
        std::vector<std::uint32_t> miniFat;
        for (const auto& s : m_streams) {
            const bool small = s.size < 4096;
            m_layout.inMiniStream[s.name] = small;
            if (!small || s.size == 0)
                continue;
            const auto first = static_cast<std::uint32_t>(mini.size() / 64);
            const std::size_t count = (s.data.size() + 63) / 64;
            for (std::size_t i = 0; i < count; ++i)
                miniFat.push_back(i + 1 < count ? first + std::uint32_t(i) + 1 : kEnd);
            m_layout.start[s.name] = first;
            mini += s.data;
            mini.append((64 - mini.size() % 64) % 64, '\0');
        }

        // count the table sectors first: they cover themselves too
        const std::size_t perFat = ss / 4;
        auto sectorsFor = [&](std::uint64_t bytes) { return std::size_t((bytes + ss - 1) / ss); };
        std::size_t dataSectors = sectorsFor(nodes.size() * 128) + sectorsFor(miniFat.size() * 4) +
                                  sectorsFor(mini.size());
        for (const auto& s : m_streams)
            if (s.size >= 4096)
                dataSectors += sectorsFor(s.size);
        std::size_t fatCount = std::max<std::size_t>(m_minFat, 1), difatCount = 0;
        while (true) {
            difatCount = fatCount > 109 ? (fatCount - 109 + perFat - 2) / (perFat - 1) : 0;
            if (fatCount * perFat >= dataSectors + fatCount + difatCount)
                break;
            ++fatCount;
        }
        for (std::size_t i = 0; i < fatCount; ++i) {
            m_layout.fatSectors.push_back(sectorTotal++);
            sectors.emplace_back(ss, '\0');
            fat.push_back(kFatSect);
        }
        for (std::size_t i = 0; i < difatCount; ++i) {
            m_layout.difatSectors.push_back(sectorTotal++);
            sectors.emplace_back(ss, '\0');
            fat.push_back(kDifSect);
        }

        std::string directory(nodes.size() * 128, '\0');
        m_layout.firstDirectory = allocate(sectorsFor(directory.size()), true);
        std::string miniFatBytes;
        for (std::uint32_t v : miniFat)
            appendU32(miniFatBytes, v);
        m_layout.firstMiniFat = allocate(sectorsFor(miniFatBytes.size()), true);
        fill(m_layout.firstMiniFat, miniFatBytes);
        if (!miniFatBytes.empty())
            sectors[m_layout.firstMiniFat + sectorsFor(miniFatBytes.size()) - 1].replace(
                miniFatBytes.size() % ss ? miniFatBytes.size() % ss : ss, std::string::npos,
                std::string((ss - miniFatBytes.size() % ss) % ss, '\xFF'));
        m_layout.miniStreamStart = allocate(sectorsFor(mini.size()), true);
        fill(m_layout.miniStreamStart, mini);
        for (const auto& s : m_streams)
            if (s.size >= 4096)
                m_layout.start[s.name] = allocate(sectorsFor(s.size), false);

        // directory: the root, then in each storage its entries as a chain of right siblings
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const Node& n = nodes[i];
            std::uint32_t right = kNone;
            for (std::size_t j = 0; j < nodes.size(); ++j)
                for (std::size_t k = 0; k + 1 < nodes[j].children.size(); ++k)
                    if (nodes[j].children[k] == i)
                        right = std::uint32_t(nodes[j].children[k + 1]);
            const std::uint32_t child = n.children.empty() ? kNone : std::uint32_t(n.children[0]);
            if (i == 0) {
                writeEntry(directory, 0, n.path, 5, child, kNone, m_layout.miniStreamStart, mini.size());
                continue;
            }
            m_layout.entry[n.path] = std::uint32_t(i);
            const std::string name = n.path.substr(n.path.rfind('/') + 1);
            if (n.type == 1) {
                writeEntry(directory, std::uint32_t(i), name, 1, child, right, 0, 0);
                continue;
            }
            std::uint64_t size = 0;
            for (const auto& s : m_streams)
                if (s.name == n.path)
                    size = s.size;
            writeEntry(directory, std::uint32_t(i), name, 2, kNone, right, size == 0 ? kEnd : m_layout.start[n.path],
                       size);
        }
        fill(m_layout.firstDirectory, directory);

        fat.resize(fatCount * perFat, kFree);
        for (std::size_t i = 0; i < fatCount; ++i)
            for (std::size_t j = 0; j < perFat; ++j)
                putU32(sectors[m_layout.fatSectors[i]], j * 4, fat[i * perFat + j]);
        for (std::size_t d = 0; d < difatCount; ++d) {
            std::string& sec = sectors[m_layout.difatSectors[d]];
            for (std::size_t j = 0; j + 1 < perFat; ++j) {
                const std::size_t k = cfb::header::kDifatEntries + d * (perFat - 1) + j;
                putU32(sec, j * 4, k < fatCount ? m_layout.fatSectors[k] : kFree);
            }
            putU32(sec, ss - 4, d + 1 < difatCount ? m_layout.difatSectors[d + 1] : kEnd);
        }

        std::string header(ss, '\0');
        header.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
        putU16(header, cfb::header::kMinorVersion, 0x3E);
        putU16(header, cfb::header::kMajorVersion, m_shift == 9 ? 3 : 4);
        putU16(header, cfb::header::kByteOrder, 0xFFFE);
        putU16(header, cfb::header::kSectorShift, std::uint16_t(m_shift));
        putU16(header, cfb::header::kMiniSectorShift, 6);
        putU32(header, cfb::header::kDirectorySectorCount,
               m_shift == 9 ? 0 : std::uint32_t(sectorsFor(directory.size())));
        putU32(header, cfb::header::kFatSectorCount, std::uint32_t(fatCount));
        putU32(header, cfb::header::kFirstDirectorySector, m_layout.firstDirectory);
        putU32(header, cfb::header::kMiniStreamCutoff, 4096);
        putU32(header, cfb::header::kFirstMiniFatSector, m_layout.firstMiniFat);
        putU32(header, cfb::header::kMiniFatSectorCount, std::uint32_t(sectorsFor(miniFatBytes.size())));
        putU32(header, cfb::header::kFirstDifatSector, difatCount ? m_layout.difatSectors[0] : kEnd);
        putU32(header, cfb::header::kDifatSectorCount, std::uint32_t(difatCount));
        for (std::size_t i = 0; i < cfb::header::kDifatEntries; ++i)
            putU32(header, cfb::header::kDifat + 4 * i, i < fatCount ? m_layout.fatSectors[i] : kFree);

        sink(std::string_view(header));
        for (const std::string& sec : sectors)
            sink(std::string_view(sec));
        std::string chunk;
        for (const auto& s : m_streams) {
            if (s.size < 4096)
                continue;
            for (std::uint64_t at = 0; at < s.size; at += chunk.size()) {
                const std::size_t n = std::size_t(std::min<std::uint64_t>(1 << 20, s.size - at));
                chunk = s.generated ? pattern(at, n) : s.data.substr(std::size_t(at), n);
                sink(std::string_view(chunk));
            }
            const std::size_t tail = std::size_t((ss - s.size % ss) % ss);
            sink(std::string_view(std::string(tail, '\0')));
        }
    }

    const Layout& layout() const { return m_layout; }
    std::size_t sectorSize() const { return std::size_t(1) << m_shift; }
    // The file offset of a sector, and of the allocation table entry that follows it.
    std::size_t sectorOffset(std::uint32_t sector) const { return (std::size_t(sector) + 1) * sectorSize(); }
    std::size_t fatEntryOffset(std::uint32_t sector) const
    {
        const std::size_t per = sectorSize() / 4;
        return sectorOffset(m_layout.fatSectors[sector / per]) + (sector % per) * 4;
    }
    // The file offset of a mini allocation table entry (the table fits one sector in these tests).
    std::size_t miniFatEntryOffset(std::uint32_t miniSector) const
    {
        return sectorOffset(m_layout.firstMiniFat) + miniSector * 4;
    }
    // The file offset of a directory entry (the directory fits one sector in these tests).
    std::size_t entryOffset(std::uint32_t id) const
    {
        return sectorOffset(m_layout.firstDirectory) + id * cfb::entry::kSize;
    }

private:
    struct Stream {
        std::string name;
        std::string data;
        std::uint64_t size = 0;
        bool generated = false;
    };
    struct Node {
        std::string path;
        std::uint8_t type;
        std::vector<std::size_t> children;
    };

    // The bytes [at, at + n) of a generated stream.
    static std::string pattern(std::uint64_t at, std::size_t n)
    {
        std::string out(n, '\0');
        for (std::size_t i = 0; i < n; ++i)
            out[i] = char((at + i) * 2654435761u >> 13);
        return out;
    }

    static void writeEntry(std::string& dir, std::uint32_t id, std::string_view name, std::uint8_t type,
                           std::uint32_t child, std::uint32_t right, std::uint32_t start, std::uint64_t size)
    {
        const std::size_t at = id * cfb::entry::kSize;
        for (std::size_t i = 0; i < name.size() && i < 31; ++i)
            putU16(dir, at + 2 * i, static_cast<unsigned char>(name[i]));
        putU16(dir, at + cfb::entry::kNameLength, std::uint16_t((std::min<std::size_t>(name.size(), 31) + 1) * 2));
        dir[at + cfb::entry::kType] = char(type);
        dir[at + cfb::entry::kColour] = 1;  // black
        putU32(dir, at + cfb::entry::kLeft, kNone);
        putU32(dir, at + cfb::entry::kRight, right);
        putU32(dir, at + cfb::entry::kChild, child);
        putU32(dir, at + cfb::entry::kStart, start);
        putU32(dir, at + cfb::entry::kStreamSize, std::uint32_t(size));
        putU32(dir, at + cfb::entry::kStreamSize + 4, std::uint32_t(size >> 32));
    }

    unsigned m_shift;
    std::uint32_t m_minFat = 1;
    std::vector<Stream> m_streams;
    Layout m_layout;
};

}  // namespace lectavo::testing
