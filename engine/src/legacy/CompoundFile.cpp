// SPDX-License-Identifier: MIT
#include "legacy/CompoundFile.h"

#include <algorithm>

#include "lectavo/engine/OpenError.h"
#include "legacy/ByteReader.h"

namespace lectavo::engine::detail::legacy {

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::uint8_t kStorage = 1, kStream = 2, kRoot = 5;

// Where the header keeps its fields.
namespace header {
constexpr std::size_t kSize = 512;
constexpr std::size_t kSignature = 0x00;        // 8 bytes
constexpr std::size_t kMajorVersion = 0x1A;     // 16 bits
constexpr std::size_t kByteOrder = 0x1C;        // 16 bits
constexpr std::size_t kSectorShift = 0x1E;      // 16 bits
constexpr std::size_t kMiniSectorShift = 0x20;  // 16 bits
constexpr std::size_t kFatSectorCount = 0x2C;   // 32 bits each from here
constexpr std::size_t kFirstDirectorySector = 0x30;
constexpr std::size_t kMiniStreamCutoff = 0x38;
constexpr std::size_t kFirstMiniFatSector = 0x3C;
constexpr std::size_t kMiniFatSectorCount = 0x40;
constexpr std::size_t kFirstDifatSector = 0x44;
constexpr std::size_t kDifatSectorCount = 0x48;
constexpr std::size_t kDifat = 0x4C;  // the first sectors of the allocation table
constexpr std::size_t kDifatEntries = 109;
}  // namespace header

// Where a directory entry keeps its fields.
namespace entry {
constexpr std::size_t kSize = 128;
constexpr std::size_t kName = 0x00;        // 32 UTF-16 units
constexpr std::size_t kNameLength = 0x40;  // 16 bits, in bytes with the terminating NUL
constexpr std::size_t kType = 0x42;        // 8 bits
constexpr std::size_t kLeft = 0x44;        // 32 bits each from here
constexpr std::size_t kRight = 0x48;
constexpr std::size_t kChild = 0x4C;
constexpr std::size_t kStart = 0x74;
constexpr std::size_t kStreamSize = 0x78;  // 64 bits
}  // namespace entry

[[noreturn]] void damaged(const std::string& why) { throw OpenError(OpenFailure::Damaged, why); }

template <typename Value> Value readAt(std::string_view s, std::size_t at)
{
    ByteReader r(s, at);
    if constexpr (sizeof(Value) == 1)
        return r.u8();
    else if constexpr (sizeof(Value) == 2)
        return r.u16();
    else if constexpr (sizeof(Value) == 4)
        return r.u32();
    else
        return r.u64();
}

// Appends the first count sector numbers that bytes hold.
void appendSectorNumbers(std::vector<std::uint32_t>& out, std::string_view bytes, std::size_t count)
{
    ByteReader r(bytes);
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(r.u32());
}

// Every sector number that bytes hold.
std::vector<std::uint32_t> sectorNumbers(std::string_view bytes)
{
    std::vector<std::uint32_t> out;
    out.reserve(bytes.size() / 4);
    appendSectorNumbers(out, bytes, bytes.size() / 4);
    return out;
}

bool sameName(const std::u16string& stored, std::string_view wanted)
{
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    return stored.size() == wanted.size() &&
           std::equal(stored.begin(), stored.end(), wanted.begin(),
                      [&](char16_t a, char b) { return lower(a) == lower(static_cast<unsigned char>(b)); });
}

// Appends a range to the list, joined to the last one when they touch.
template <class Extent> void extend(std::vector<Extent>& extents, std::uint64_t offset, std::size_t length)
{
    if (!extents.empty() && extents.back().offset + extents.back().length == offset)
        extents.back().length += length;
    else
        extents.push_back({offset, length});
}

}  // namespace

CompoundFile::CompoundFile(std::string_view bytes) : m_source(memorySource(bytes)) { open(); }

CompoundFile::CompoundFile(std::unique_ptr<ByteSource> source) : m_source(std::move(source)) { open(); }

void CompoundFile::open()
{
    m_fileSize = m_source->size();
    readHeader();
    readAllocationTable();
    readDirectory();
    readMiniStream();
}

void CompoundFile::readHeader()
{
    if (m_fileSize < header::kSize)
        damaged("the compound file is shorter than its header");
    std::string bytes(header::kSize, '\0');
    m_source->read(0, bytes.data(), bytes.size());
    if (readAt<std::uint64_t>(bytes, header::kSignature) != 0xE11AB1A1E011CFD0ull)
        damaged("no compound file signature");
    const auto major = readAt<std::uint16_t>(bytes, header::kMajorVersion);
    const auto byteOrder = readAt<std::uint16_t>(bytes, header::kByteOrder);
    m_sectorShift = readAt<std::uint16_t>(bytes, header::kSectorShift);
    m_miniShift = readAt<std::uint16_t>(bytes, header::kMiniSectorShift);
    m_fatSectors = readAt<std::uint32_t>(bytes, header::kFatSectorCount);
    m_firstDirectory = readAt<std::uint32_t>(bytes, header::kFirstDirectorySector);
    m_miniCutoff = readAt<std::uint32_t>(bytes, header::kMiniStreamCutoff);
    m_firstMiniFat = readAt<std::uint32_t>(bytes, header::kFirstMiniFatSector);
    m_miniFatSectors = readAt<std::uint32_t>(bytes, header::kMiniFatSectorCount);
    m_firstDifat = readAt<std::uint32_t>(bytes, header::kFirstDifatSector);
    m_difatSectors = readAt<std::uint32_t>(bytes, header::kDifatSectorCount);
    if (byteOrder != 0xFFFE)
        damaged("the compound file's byte order mark is wrong");
    if ((major != 3 && major != 4) || (m_sectorShift != 9 && m_sectorShift != 12))
        damaged("unknown compound file version or sector size");
    if (m_miniShift != 6 || m_miniCutoff != 4096)
        damaged("unknown compound file mini sector size");
    const std::uint64_t sectorSize = std::uint64_t(1) << m_sectorShift;
    if (m_fileSize <= sectorSize)
        damaged("the compound file holds no sectors");
    // a short last sector is tolerated: some writers drop its unused tail
    m_sectorCount = static_cast<std::uint32_t>(
        std::min<std::uint64_t>((m_fileSize - sectorSize + sectorSize - 1) >> m_sectorShift, kEndOfChain - 1));
    if (m_fatSectors == 0 || m_fatSectors > m_sectorCount)
        damaged("the allocation table size does not fit the file");
    if (m_difatSectors > m_sectorCount)
        damaged("the allocation table's extension list does not fit the file");
}

std::uint64_t CompoundFile::sectorOffset(std::uint32_t index) const
{
    if (index >= m_sectorCount)
        damaged("a sector index lies outside the file");
    return (std::uint64_t(index) + 1) << m_sectorShift;
}

std::string CompoundFile::readExtents(const std::vector<Extent>& extents, std::uint64_t size,
                                      const std::string& what) const
{
    std::string out(size, '\0');
    std::size_t done = 0;
    for (const Extent& e : extents) {
        if (e.offset > m_fileSize || e.length > m_fileSize - e.offset)
            damaged(what + " runs past the end of the file");
        m_source->read(e.offset, out.data() + done, e.length);
        done += e.length;
    }
    return out;
}

std::string CompoundFile::readSectors(const std::vector<std::uint32_t>& sectors, std::uint64_t size,
                                      const std::string& what) const
{
    const std::uint64_t sectorSize = std::uint64_t(1) << m_sectorShift;
    std::vector<Extent> extents;
    std::uint64_t left = size;
    for (std::size_t i = 0; i < sectors.size() && left > 0; ++i) {
        const auto length = static_cast<std::size_t>(std::min(sectorSize, left));
        extend(extents, sectorOffset(sectors[i]), length);
        left -= length;
    }
    if (left > 0)
        damaged("the sector chain of " + what + " ends before its data");
    return readExtents(extents, size, what);
}

void CompoundFile::readAllocationTable()
{
    // the header lists the first sectors of the table, its extension list the rest
    std::string difat(header::kDifatEntries * 4, '\0');
    m_source->read(header::kDifat, difat.data(), difat.size());
    std::vector<std::uint32_t> fatSectors;
    appendSectorNumbers(fatSectors, difat, std::min<std::size_t>(header::kDifatEntries, m_fatSectors));
    const std::size_t perSector = (std::size_t(1) << m_sectorShift) / 4;
    std::uint32_t next = m_firstDifat;
    std::vector<bool> visited;
    for (std::uint32_t n = 0; fatSectors.size() < m_fatSectors; ++n) {
        if (n == m_difatSectors || next >= m_sectorCount)
            damaged("the allocation table's extension list ends early");
        visited.resize(m_sectorCount);
        if (visited[next])
            damaged("the allocation table's extension list is cyclic");
        visited[next] = true;
        const std::string s = readSectors({next}, perSector * 4, "an extension list sector");
        // the last entry of each sector is the next sector of the list
        appendSectorNumbers(fatSectors, s, std::min<std::size_t>(perSector - 1, m_fatSectors - fatSectors.size()));
        next = readAt<std::uint32_t>(s, (perSector - 1) * 4);
    }

    m_fat = sectorNumbers(
        readSectors(fatSectors, std::uint64_t(fatSectors.size()) * perSector * 4, "the allocation table"));
}

std::vector<std::uint32_t> CompoundFile::chain(const std::vector<std::uint32_t>& table, std::uint32_t start,
                                               std::size_t limit, const std::string& what) const
{
    std::vector<std::uint32_t> out;
    for (std::uint32_t cur = start; cur != kEndOfChain; cur = table[cur]) {
        if (out.size() == limit)
            damaged("the sector chain of " + what + " is cyclic or too long");
        if (cur >= table.size())
            damaged("the sector chain of " + what + " leaves its table");
        out.push_back(cur);
    }
    return out;
}

std::string CompoundFile::readChain(std::uint32_t start, std::uint64_t size, const std::string& what) const
{
    const std::uint64_t sectorSize = std::uint64_t(1) << m_sectorShift;
    if (size > m_fileSize)
        damaged(what + " is larger than the file");
    if (size == 0)
        return {};
    const auto needed = static_cast<std::size_t>((size + sectorSize - 1) / sectorSize);
    return readSectors(chain(m_fat, start, needed, what), size, what);
}

void CompoundFile::readDirectory()
{
    const std::vector<std::uint32_t> sectors = chain(m_fat, m_firstDirectory, m_sectorCount, "the directory");
    if (sectors.empty())
        damaged("the directory is empty");
    const std::size_t sectorSize = std::size_t(1) << m_sectorShift;
    const std::string directory = readSectors(sectors, std::uint64_t(sectors.size()) * sectorSize, "the directory");
    const std::size_t count = directory.size() / entry::kSize;
    m_entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view raw = std::string_view(directory).substr(i * entry::kSize, entry::kSize);
        const std::string_view rawName = raw.substr(entry::kName, entry::kNameLength - entry::kName);
        const auto nameBytes = readAt<std::uint16_t>(raw, entry::kNameLength);
        Entry e;
        e.type = readAt<std::uint8_t>(raw, entry::kType);
        e.left = readAt<std::uint32_t>(raw, entry::kLeft);
        e.right = readAt<std::uint32_t>(raw, entry::kRight);
        e.child = readAt<std::uint32_t>(raw, entry::kChild);
        e.start = readAt<std::uint32_t>(raw, entry::kStart);
        e.size = readAt<std::uint64_t>(raw, entry::kStreamSize);
        if (m_sectorShift == 9)
            e.size &= 0xFFFFFFFFu;  // version 3 writers may leave garbage in the high half
        const std::size_t chars = std::min<std::size_t>(nameBytes / 2, 32);
        for (std::size_t c = 0; c + 1 < chars; ++c)
            e.name += char16_t(static_cast<unsigned char>(rawName[2 * c]) |
                               static_cast<unsigned char>(rawName[2 * c + 1]) << 8);
        m_entries.push_back(std::move(e));
    }
    if (m_entries[0].type != kRoot)
        damaged("the directory has no root entry");
    children(0);
}

const std::vector<std::uint32_t>& CompoundFile::children(std::uint32_t storage) const
{
    auto [it, added] = m_children.try_emplace(storage);
    if (!added)
        return it->second;
    // a storage's entries form a tree of siblings; walk it with an explicit stack
    std::vector<std::uint32_t>& out = it->second;
    std::vector<bool> seen(m_entries.size());
    std::vector<std::uint32_t> stack{m_entries[storage].child};
    try {
        while (!stack.empty()) {
            const std::uint32_t id = stack.back();
            stack.pop_back();
            if (id == kNoStream)
                continue;
            if (id >= m_entries.size() || id == 0)
                damaged("a directory link points outside the directory");
            if (seen[id])
                damaged("the directory tree is cyclic");
            seen[id] = true;
            if (m_entries[id].type == kStorage || m_entries[id].type == kStream)
                out.push_back(id);
            stack.push_back(m_entries[id].left);
            stack.push_back(m_entries[id].right);
        }
    } catch (...) {
        m_children.erase(storage);
        throw;
    }
    return out;
}

void CompoundFile::readMiniStream()
{
    const Entry& root = m_entries[0];
    if (root.size == 0)
        return;
    const std::uint64_t sectorSize = std::uint64_t(1) << m_sectorShift;
    if (root.size > m_fileSize)
        damaged("the mini stream is larger than the file");
    const auto needed = static_cast<std::size_t>((root.size + sectorSize - 1) / sectorSize);
    m_miniStreamSectors = chain(m_fat, root.start, needed, "the mini stream");
    if (m_miniStreamSectors.size() < needed)
        damaged("the sector chain of the mini stream ends before its data");
    m_miniStreamSize = root.size;

    const std::vector<std::uint32_t> sectors = chain(m_fat, m_firstMiniFat, m_sectorCount, "the mini allocation table");
    m_miniFat = sectorNumbers(readSectors(sectors, sectors.size() * sectorSize, "the mini allocation table"));
}

std::optional<std::uint32_t> CompoundFile::find(std::string_view path) const
{
    std::uint32_t current = 0;
    while (true) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const std::vector<std::uint32_t>& inside = children(current);
        auto it = std::find_if(inside.begin(), inside.end(),
                               [&](std::uint32_t id) { return sameName(m_entries[id].name, name); });
        if (it == inside.end())
            return std::nullopt;
        if (slash == std::string_view::npos)
            return *it;
        if (m_entries[*it].type != kStorage)
            return std::nullopt;
        current = *it;
        path.remove_prefix(slash + 1);
    }
}

bool CompoundFile::has(std::string_view path) const { return find(path).has_value(); }

bool CompoundFile::isStorage(std::string_view path) const
{
    const auto id = find(path);
    return id && m_entries[*id].type == kStorage;
}

std::string CompoundFile::read(std::string_view path) const
{
    const auto id = find(path);
    if (!id || m_entries[*id].type != kStream)
        throw OpenError(OpenFailure::NotAPresentation, "the compound file has no stream \"" + std::string(path) + "\"");
    const Entry& e = m_entries[*id];
    const std::string what = "the stream \"" + std::string(path) + "\"";
    if (e.size >= m_miniCutoff)
        return readChain(e.start, e.size, what);
    if (e.size == 0)
        return {};
    if (e.size > m_miniStreamSize)
        damaged(what + " is larger than the mini stream");
    const std::size_t miniSize = std::size_t(1) << m_miniShift;
    const std::size_t needed = (e.size + miniSize - 1) / miniSize;
    const std::vector<std::uint32_t> sectors = chain(m_miniFat, e.start, needed, what);
    if (sectors.size() < needed)
        damaged("the sector chain of " + what + " ends before its data");
    std::vector<Extent> extents;
    std::uint64_t left = e.size;
    for (std::uint32_t index : sectors) {
        const std::uint64_t at = std::uint64_t(index) << m_miniShift;
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(miniSize, left));
        if (at >= m_miniStreamSize || m_miniStreamSize - at < want)
            damaged(what + " runs past the end of the mini stream");
        // mini sectors never straddle a sector: they are a power of two smaller
        const std::uint32_t sector = m_miniStreamSectors[at >> m_sectorShift];
        extend(extents, sectorOffset(sector) + (at & ((std::uint64_t(1) << m_sectorShift) - 1)), want);
        left -= want;
    }
    return readExtents(extents, e.size, what);
}

}  // namespace lectavo::engine::detail::legacy
