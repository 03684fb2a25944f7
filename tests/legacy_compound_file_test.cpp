// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "lectavo/engine/OpenError.h"
#include "legacy/CompoundFile.h"
#include "support/CompoundFileBuilder.h"

namespace {

using lectavo::engine::OpenError;
using lectavo::engine::OpenFailure;
using lectavo::engine::detail::legacy::CompoundFile;
using lectavo::testing::CompoundFileBuilder;
using lectavo::testing::putU32;
namespace cfb = lectavo::testing::cfb;

std::string pattern(std::size_t size, char start)
{
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        s[i] = char(start + i * 7 + i / 251);
    return s;
}

// Good files: every stream reads back whole, whatever its size and place.
struct ReadCase {
    std::string name;
    unsigned sectorShift;
    std::vector<std::size_t> sizes;
    std::uint32_t minimumFatSectors = 1;
};

std::vector<ReadCase> readCases()
{
    return {
        {"SmallSectorsBigStreams", 9, {4096, 5000, 70000}},
        {"LargeSectorsBigStreams", 12, {4096, 9000, 70000}},
        {"MiniStreamOnly", 9, {1, 63, 64, 65, 4095}},
        {"MiniAndBigTogether", 12, {100, 4096, 3000, 20000}},
        {"EmptyStream", 9, {0, 10}},
        {"ExtensionListOfTheTable", 9, {5000, 300}, 240},
    };
}

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class CompoundRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CompoundRead, StreamsReadBackWhole)
{
    const ReadCase& c = GetParam();
    CompoundFileBuilder builder(c.sectorShift);
    builder.minimumFatSectors(c.minimumFatSectors);
    std::vector<std::string> data;
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
        data.push_back(pattern(c.sizes[i], char('a' + i)));
        builder.add("Stream" + std::to_string(i), data.back());
    }
    const std::string bytes = builder.build();
    if (c.minimumFatSectors > 109) {
        ASSERT_FALSE(builder.layout().difatSectors.empty());
    }
    CompoundFile file(bytes);
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::string name = "stream" + std::to_string(i);  // names match in any case
        ASSERT_TRUE(file.has(name));
        EXPECT_EQ(file.read(name), data[i]) << name;
    }
    EXPECT_FALSE(file.has("Stream"));
}

INSTANTIATE_TEST_SUITE_P(Files, CompoundRead, ::testing::ValuesIn(readCases()),
                         [](const auto& info) { return info.param.name; });

// Damaged files: each row breaks one thing in an otherwise good file.
struct DamageCase {
    std::string name;
    std::function<void(std::string& bytes, const CompoundFileBuilder& b)> damage;
    std::uint32_t minimumFatSectors = 1;  // above 109 the table needs its extension list
};

std::vector<DamageCase> damageCases()
{
    auto bigStart = [](const CompoundFileBuilder& b) { return b.layout().start.at("Big"); };
    auto smallStart = [](const CompoundFileBuilder& b) { return b.layout().start.at("Small"); };
    return {
        {"TruncatedHeader", [](std::string& s, auto&) { s.resize(300); }},
        {"TruncatedBody", [](std::string& s, auto&) { s.resize(s.size() - 600); }},
        {"WrongByteOrder", [](std::string& s, auto&) { s[cfb::header::kByteOrder] = 0; }},
        {"UnknownSectorSize", [](std::string& s, auto&) { s[cfb::header::kSectorShift] = 10; }},
        {"TableLargerThanFile", [](std::string& s, auto&) { putU32(s, cfb::header::kFatSectorCount, 100000); }},
        {"TableSectorOutsideFile", [](std::string& s, auto&) { putU32(s, cfb::header::kDifat, 100000); }},
        {"ExtensionListMissing", [](std::string& s, auto&) { putU32(s, cfb::header::kDifatSectorCount, 0); }, 240},
        {"ExtensionListCycle",
         [](std::string& s, auto& b) {
             const std::uint32_t first = b.layout().difatSectors[0];
             putU32(s, b.sectorOffset(first) + b.sectorSize() - 4, first);
         },
         240},
        {"ChainCycle", [=](std::string& s, auto& b) { putU32(s, b.fatEntryOffset(bigStart(b) + 1), bigStart(b)); }},
        {"ChainTooShort",
         [=](std::string& s, auto& b) { putU32(s, b.fatEntryOffset(bigStart(b) + 1), CompoundFileBuilder::kEnd); }},
        {"ChainLeavesTable", [=](std::string& s, auto& b) { putU32(s, b.fatEntryOffset(bigStart(b)), 0x7FFFFFF0); }},
        {"ChainIntoFreeSector",
         [=](std::string& s, auto& b) { putU32(s, b.fatEntryOffset(bigStart(b)), CompoundFileBuilder::kFree); }},
        {"DirectoryChainCycle",
         [](std::string& s, auto& b) {
             putU32(s, b.fatEntryOffset(b.layout().firstDirectory), b.layout().firstDirectory);
         }},
        {"DirectoryTreeCycle", [](std::string& s, auto& b) { putU32(s, b.entryOffset(2) + cfb::entry::kRight, 1); }},
        {"DirectoryLinkOutside",
         [](std::string& s, auto& b) { putU32(s, b.entryOffset(1) + cfb::entry::kLeft, 5000); }},
        {"NoRootEntry", [](std::string& s, auto& b) { s[b.entryOffset(0) + cfb::entry::kType] = 1; }},
        {"StreamLargerThanFile",
         [](std::string& s, auto& b) { putU32(s, b.entryOffset(1) + cfb::entry::kStreamSize, 0x7FFFFFFF); }},
        {"MiniChainCycle",
         [=](std::string& s, auto& b) { putU32(s, b.miniFatEntryOffset(smallStart(b) + 1), smallStart(b)); }},
        {"MiniChainLeavesTable",
         [=](std::string& s, auto& b) { putU32(s, b.miniFatEntryOffset(smallStart(b)), 0x100000); }},
        {"MiniStreamTooShort",
         [](std::string& s, auto& b) { putU32(s, b.entryOffset(0) + cfb::entry::kStreamSize, 64); }},
    };
}

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class CompoundDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(CompoundDamage, FailsWithItsReason)
{
    CompoundFileBuilder builder;
    builder.minimumFatSectors(GetParam().minimumFatSectors);
    std::string bytes = builder.add("Big", pattern(9000, 'b')).add("Small", pattern(300, 's')).build();
    GetParam().damage(bytes, builder);
    try {
        CompoundFile file(bytes);
        file.read("Big");
        file.read("Small");
        FAIL() << "read a damaged file";
    } catch (const OpenError& e) {
        EXPECT_EQ(e.reason(), OpenFailure::Damaged) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, CompoundDamage, ::testing::ValuesIn(damageCases()),
                         [](const auto& info) { return info.param.name; });

TEST(CompoundFile, MissingStreamIsNotAPresentation)
{
    const std::string bytes = CompoundFileBuilder().add("Other", "x").build();
    CompoundFile file(bytes);
    EXPECT_FALSE(file.has("PowerPoint Document"));
    try {
        file.read("PowerPoint Document");
        FAIL();
    } catch (const OpenError& e) {
        EXPECT_EQ(e.reason(), OpenFailure::NotAPresentation);
    }
}

}  // namespace

namespace {

using lectavo::engine::detail::legacy::ByteSource;

// Entries are found by their place in the storage tree, never by name alone.
TEST(CompoundFile, PathsFollowTheStorageTree)
{
    const std::string bytes = CompoundFileBuilder()
                                  .add("Name", "top")
                                  .add("Sub/Name", "inside")
                                  .add("Sub/Inner/Deep", pattern(5000, 'd'))
                                  .add("Other", "x")
                                  .build();
    CompoundFile file(bytes);
    EXPECT_EQ(file.read("Name"), "top");
    EXPECT_EQ(file.read("sub/name"), "inside");
    EXPECT_EQ(file.read("Sub/Inner/Deep"), pattern(5000, 'd'));
    EXPECT_TRUE(file.isStorage("Sub"));
    EXPECT_TRUE(file.isStorage("Sub/Inner"));
    EXPECT_FALSE(file.isStorage("Name"));
    EXPECT_FALSE(file.has("Deep"));        // not at the top
    EXPECT_FALSE(file.has("Inner/Deep"));  // not at the top either
    EXPECT_FALSE(file.has("Name/Deep"));   // a stream holds no entries
    EXPECT_FALSE(file.has("Sub/Other"));
    for (const char* notAStream : {"Sub", "Sub/Missing", "Missing/Name"}) {
        try {
            file.read(notAStream);
            ADD_FAILURE() << notAStream;
        } catch (const OpenError& e) {
            EXPECT_EQ(e.reason(), OpenFailure::NotAPresentation) << notAStream;
        }
    }
}

// Counts what the compound file asks of its source.
class CountingSource : public ByteSource {
public:
    CountingSource(std::string_view bytes, std::size_t& reads, std::uint64_t& bytesRead)
        : m_bytes(bytes), m_reads(reads), m_bytesRead(bytesRead)
    {}
    std::uint64_t size() const override { return m_bytes.size(); }
    void read(std::uint64_t offset, char* out, std::size_t length) const override
    {
        ++m_reads;
        m_bytesRead += length;
        m_bytes.copy(out, length, offset);
    }

private:
    std::string_view m_bytes;
    std::size_t& m_reads;
    std::uint64_t& m_bytesRead;
};

// A stream never asked for is never read, and a stream asked for is read in
// runs of neighbouring sectors, not sector by sector.
TEST(CompoundFile, ReadsOnlyTheStreamsAskedForInFewReads)
{
    for (unsigned shift : {9u, 12u}) {
        const std::string small = pattern(3000, 's');
        const std::string big = pattern(200000, 'b');
        const std::string bytes =
            CompoundFileBuilder(shift).add("Small", small).add("Big", big).addGenerated("Pictures", 8 << 20).build();
        std::size_t reads = 0;
        std::uint64_t bytesRead = 0;
        CompoundFile file(std::make_unique<CountingSource>(bytes, reads, bytesRead));
        EXPECT_EQ(file.read("Small"), small);
        EXPECT_EQ(file.read("Big"), big);
        // the header, the table, the directory, the mini table and the two streams
        EXPECT_LE(reads, 12u) << shift;
        // the table of an 8 MB file is 64 KB (16 KB with large sectors); the streams 203 KB
        EXPECT_LT(bytesRead, std::uint64_t(300000)) << shift;
    }
}

// A file read from a stream gives the same streams as one in memory.
TEST(CompoundFile, StreamSourceReadsLikeMemory)
{
    const std::string bytes = CompoundFileBuilder().add("A", pattern(100, 'a')).add("B/C", pattern(9000, 'c')).build();
    CompoundFile file(lectavo::engine::detail::legacy::streamSource(std::make_unique<std::istringstream>(bytes)));
    EXPECT_EQ(file.read("A"), pattern(100, 'a'));
    EXPECT_EQ(file.read("B/C"), pattern(9000, 'c'));
    // a file cut short is damaged where it ends, never read past its end
    CompoundFile cut(lectavo::engine::detail::legacy::streamSource(
        std::make_unique<std::istringstream>(bytes.substr(0, bytes.size() - 2000))));
    try {
        cut.read("B/C");
        FAIL();
    } catch (const OpenError& e) {
        EXPECT_EQ(e.reason(), OpenFailure::Damaged) << e.what();
    }
}

}  // namespace
