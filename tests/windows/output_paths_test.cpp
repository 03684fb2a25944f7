// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "lectavo/convert/DefaultOutputFolder.h"
#include "lectavo/convert/OutputFile.h"
#include "lectavo/convert/OutputNaming.h"
#include "lectavo/convert/TextEncoding.h"
#include "WindowsTempDir.h"

using namespace lectavo::convert;

namespace {

struct PathCase {
    std::string name;
    std::u16string folder;
    std::u16string source;
    std::u16string displayPath;
    std::u16string outputPath;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

std::vector<PathCase> pathCases()
{
    return {
        {"DefaultFolder", defaultOutputFolder(), u"D:\\Decks\\Plan.pptx", u"C:\\Output\\Plan.pptx",
         u"C:\\Output\\Plan.txt"},
        {"FolderEndingInBackslash", u"C:\\Output\\", u"D:\\Decks\\Plan.pptx", u"C:\\Output\\Plan.pptx",
         u"C:\\Output\\Plan.txt"},
        {"FolderEndingInSlash", u"C:/Output/", u"D:\\Decks\\Plan.pptx", u"C:/Output/Plan.pptx", u"C:/Output/Plan.txt"},
        {"SourceWithMixedSeparators", u"C:\\Output", u"D:\\Decks/Q1\\Q1.review.ppt", u"C:\\Output\\Q1.review.ppt",
         u"C:\\Output\\Q1.review.txt"},
        {"DriveRelativeSource", u"C:\\Output", u"D:Plan.pptx", u"C:\\Output\\Plan.pptx", u"C:\\Output\\Plan.txt"},
        {"DotOnlyInTheFolder", u"C:\\v1.2", u"D:\\v2.0\\Notes", u"C:\\v1.2\\Notes", u"C:\\v1.2\\Notes.txt"},
        {"UncFolderAndSource", u"\\\\server\\out", u"\\\\host\\decks\\Plan.pps", u"\\\\server\\out\\Plan.pps",
         u"\\\\server\\out\\Plan.txt"},
    };
}

class WindowsOutputPaths : public ::testing::TestWithParam<PathCase> {};

}  // namespace

TEST(WindowsOutputFolder, DefaultsToCOutput) { EXPECT_EQ(defaultOutputFolder(), u"C:\\Output"); }

// The rules the program was built with: "\", "/" and the drive colon.
TEST_P(WindowsOutputPaths, JoinTheFolderWithTheSourcesName)
{
    const auto& c = GetParam();
    const OutputNames names = outputNames(c.folder, c.source);
    EXPECT_EQ(lectavo::text::toUtf8(names.displayPath), lectavo::text::toUtf8(c.displayPath));
    EXPECT_EQ(lectavo::text::toUtf8(names.outputPath), lectavo::text::toUtf8(c.outputPath));
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowsOutputPaths, ::testing::ValuesIn(pathCases()),
                         [](const auto& info) { return info.param.name; });

// The output never replaces the presentation it comes from, however the paths spell it: the
// volume and file index decide, as device and inode do elsewhere.
TEST(WindowsOutputFile, NeverReplacesItsOwnSource)
{
    WindowsTempDir dir;
    const std::u16string source = dir.text() + u"\\minutes.txt";
    const std::u16string other = dir.text() + u"\\other.txt";
    const std::u16string hardLink = dir.text() + u"\\linked.txt";
    writeWholeFile(source, "deck");
    writeWholeFile(other, "old");
    ASSERT_TRUE(CreateHardLinkW(reinterpret_cast<const wchar_t*>(hardLink.c_str()),
                                reinterpret_cast<const wchar_t*>(source.c_str()), nullptr));

    std::u16string slashes = source;
    std::replace(slashes.begin(), slashes.end(), u'\\', u'/');
    for (const std::u16string& target : {source, slashes, dir.text() + u"\\.\\MINUTES.TXT", hardLink}) {
        SCOPED_TRACE(lectavo::text::toUtf8(target));
        EXPECT_THROW(writeWholeFile(target, "text", source), OutputError);
    }
    writeWholeFile(other, "new", source);

    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read(dir.path() / "minutes.txt"), "deck");
    EXPECT_EQ(read(dir.path() / "other.txt"), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 3)
        << "no temporary file is left";
}
