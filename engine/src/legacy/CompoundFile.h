// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "legacy/ByteSource.h"

namespace lectavo::engine::detail::legacy {

// A read-only view of a compound file ([MS-CFB], versions 3 and 4): the
// header, the allocation table with its extension list, the mini stream's
// table and the directory tree. Streams are read from the source only when
// asked for, in as few reads as their sectors allow, so streams never asked
// for (pictures, embedded objects) cost nothing. Every sector index and chain
// is checked against the file; a malformed file throws OpenError(Damaged) with
// the reason, at construction or when a stream is read.
//
// A path names an entry by its place in the storage tree: the names of the
// storages that hold it and its own, joined by '/' ("PP97_DUALSTORAGE/Current
// User"); names compare in ASCII without regard to case.
class CompoundFile {
public:
    // The bytes must outlive the object. Throws OpenError.
    explicit CompoundFile(std::string_view bytes);
    // Reads through the source as needed. Throws OpenError.
    explicit CompoundFile(std::unique_ptr<ByteSource> source);

    // Whether the path names a stream or a storage.
    bool has(std::string_view path) const;
    // Whether the path names a storage.
    bool isStorage(std::string_view path) const;
    // The whole stream; throws OpenError(Damaged) when its chain is broken, NotAPresentation when it is missing.
    std::string read(std::string_view path) const;

private:
    struct Entry {
        std::u16string name;
        std::uint8_t type = 0;
        std::uint32_t left = 0, right = 0, child = 0;
        std::uint32_t start = 0;
        std::uint64_t size = 0;
    };
    // A byte range of the file that holds part of a stream.
    struct Extent {
        std::uint64_t offset;
        std::size_t length;
    };

    void open();
    void readHeader();
    void readAllocationTable();
    void readDirectory();
    void readMiniStream();
    std::optional<std::uint32_t> find(std::string_view path) const;
    // The ids of a storage's entries, walked on first use.
    const std::vector<std::uint32_t>& children(std::uint32_t storage) const;
    // The sectors of a chain in table; throws when it leaves the table or runs past limit sectors.
    std::vector<std::uint32_t> chain(const std::vector<std::uint32_t>& table, std::uint32_t start, std::size_t limit,
                                     const std::string& what) const;
    // The first size bytes of the chain's sectors.
    std::string readChain(std::uint32_t start, std::uint64_t size, const std::string& what) const;
    // The first size bytes of whole sectors, read in runs of neighbouring sectors.
    std::string readSectors(const std::vector<std::uint32_t>& sectors, std::uint64_t size,
                            const std::string& what) const;
    std::string readExtents(const std::vector<Extent>& extents, std::uint64_t size, const std::string& what) const;
    std::uint64_t sectorOffset(std::uint32_t index) const;

    std::unique_ptr<ByteSource> m_source;
    std::uint64_t m_fileSize = 0;
    unsigned m_sectorShift = 9;
    unsigned m_miniShift = 6;
    std::uint32_t m_sectorCount = 0;
    std::uint32_t m_fatSectors = 0;
    std::uint32_t m_firstDirectory = 0;
    std::uint32_t m_miniCutoff = 4096;
    std::uint32_t m_firstMiniFat = 0;
    std::uint32_t m_miniFatSectors = 0;
    std::uint32_t m_firstDifat = 0;
    std::uint32_t m_difatSectors = 0;
    std::vector<std::uint32_t> m_fat;
    std::vector<std::uint32_t> m_miniFat;
    std::vector<std::uint32_t> m_miniStreamSectors;  // the mini stream's chain of sectors
    std::uint64_t m_miniStreamSize = 0;
    std::vector<Entry> m_entries;  // the directory, by stream id
    mutable std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> m_children;
};

}  // namespace lectavo::engine::detail::legacy
