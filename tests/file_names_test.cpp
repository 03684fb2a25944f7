// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "lectavo/cli/ConvertCommand.h"
#include "lectavo/convert/BuiltinEngine.h"
#include "lectavo/convert/ConversionRun.h"
#include "lectavo/convert/FileName.h"
#include "lectavo/convert/TextEncoding.h"
#include "support/Corpus.h"
#include "support/RecordingHost.h"
#include "support/TempDir.h"

// File names end to end, through the run and through lectavo-convert, with the built-in
// engine reading real files: names that are not UTF-8, an output that is its own source, and
// output names at the file system's length limit.

namespace fs = std::filesystem;
using namespace lectavo::testing;
using lectavo::convert::nameFromBytes;
using lectavo::convert::readableName;
using ::testing::HasSubstr;

namespace {

// One thing in the test folder before the run. Names are bytes, relative to the folder.
struct Item {
    enum Kind { Deck, File, Folder, SymbolicLink, HardLink } kind;
    std::string name;
    std::string content;  // Deck: a corpus file; File: its bytes; links: their target
};

struct NameCase {
    std::string description;
    std::vector<Item> items;
    std::string source;   // the presentation converted, relative to the folder
    std::string folder;   // the output folder, relative to the test folder ("" for the folder itself)
    std::string written;  // the output file the run writes, relative to the folder; "" when it refuses
    std::string deck;     // the corpus file whose text `written` holds
    std::string reason;   // when it refuses: the reason in the message
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.description; }

const std::string kFirst = "basic-2007.pptx";
const std::string kSecond = "soft-breaks.pptx";
const std::string kOwnSource = "it is the presentation being converted, which is kept as it is";

// A name of `length` bytes ending in the extension, the rest made of `fill`.
std::string nameOf(std::size_t length, const std::string& fill, const std::string& extension)
{
    std::string name;
    while (name.size() + extension.size() < length)
        name += fill;
    name.resize(length - extension.size());
    return name + extension;
}

std::vector<NameCase> nameCases()
{
    const std::string ff = "wanted\xFF";
    const std::string twin = "wanted\xEF\xBF\xBD";  // what U+FFFD would have made of it
    // Base names of outputs of 233, 234 and 255 bytes with ".txt".
    const std::string n233 = nameOf(229, "n", ""), n234 = nameOf(230, "n", "");
    const std::string n255 = nameOf(251, "l\xFE", "");
    // clang-format off
    return {
        {"NotUtf8BesideItsReplacementTwin",
         {{Item::Deck, ff + ".pptx", kFirst}, {Item::Deck, twin + ".pptx", kSecond}},
         ff + ".pptx", "out", "out/" + ff + ".txt", kFirst, ""},
        {"NotUtf8Alone", {{Item::Deck, "d\xE9" "cor.pptx", kFirst}}, "d\xE9" "cor.pptx", "out",
         "out/d\xE9" "cor.txt", kFirst, ""},
        {"OutputFolderNotUtf8",
         {{Item::Deck, "plan.pptx", kFirst}, {Item::Folder, "o\xEF\xBF\xBD", ""}},
         "plan.pptx", "o\xFE", "o\xFE/plan.txt", kFirst, ""},
        {"TruncatedAndOverlongSequences", {{Item::Deck, "\xE6\x97.pptx", kSecond}}, "\xE6\x97.pptx", "\xC0\xAF",
         "\xC0\xAF/\xE6\x97.txt", kSecond, ""},
        {"OwnOutputSameSpelling", {{Item::Deck, "minutes.txt", kFirst}}, "minutes.txt", "", "", "", kOwnSource},
        {"OwnOutputThroughDotDot",
         {{Item::Deck, "minutes.txt", kFirst}, {Item::Folder, "sub", ""}},
         "minutes.txt", "sub/../.", "", "", kOwnSource},
        {"OwnOutputThroughSymlinkedFolder",
         {{Item::Deck, "decks/minutes.txt", kFirst}, {Item::SymbolicLink, "link", "decks"}},
         "decks/minutes.txt", "link", "", "", kOwnSource},
        {"OwnOutputThroughSymlinkedFile",
         {{Item::Deck, "decks/minutes.pptx", kFirst}, {Item::SymbolicLink, "out/minutes.txt", "../decks/minutes.pptx"}},
         "decks/minutes.pptx", "out", "", "", kOwnSource},
        {"OwnOutputThroughHardLink",
         {{Item::Deck, "decks/minutes.pptx", kFirst}, {Item::HardLink, "out/minutes.txt", "decks/minutes.pptx"}},
         "decks/minutes.pptx", "out", "", "", kOwnSource},
        {"OwnOutputNotUtf8", {{Item::Deck, ff + ".txt", kFirst}}, ff + ".txt", "", "", "", kOwnSource},
        {"OtherExistingOutputIsReplaced",
         {{Item::Deck, "decks/minutes.pptx", kFirst}, {Item::File, "out/minutes.txt", "an older text\r\n"}},
         "decks/minutes.pptx", "out", "out/minutes.txt", kFirst, ""},
        // The source has an extension as long as ".txt", so its name is as long as the output's.
        {"OutputName233Bytes", {{Item::Deck, n233 + ".ppt", kFirst}}, n233 + ".ppt", "out", "out/" + n233 + ".txt",
         kFirst, ""},
        {"OutputName234Bytes", {{Item::Deck, n234 + ".ppt", kFirst}}, n234 + ".ppt", "out", "out/" + n234 + ".txt",
         kFirst, ""},
        {"OutputName255BytesNotUtf8", {{Item::Deck, n255 + ".ppt", kSecond}}, n255 + ".ppt", "out",
         "out/" + n255 + ".txt", kSecond, ""},
    };
    // clang-format on
}

// Every entry below a folder, links not followed: its content, "<folder>" or "-> target".
std::map<std::string, std::string> snapshot(const fs::path& root)
{
    std::map<std::string, std::string> tree;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), root).native();
        if (it->is_symlink())
            tree[name] = "-> " + fs::read_symlink(it->path()).native();
        else if (it->is_directory())
            tree[name] = "<folder>";
        else
            tree[name] = readBytes(it->path().native());
    }
    return tree;
}

std::string corpusBytes(const std::string& name)
{
    return readBytes(std::string(LECTAVO_CORPUS_DIR) + "/files/" + name);
}
std::string expectedText(const std::string& name)
{
    return readBytes(std::string(LECTAVO_CORPUS_DIR) + "/expected/" + name + ".txt");
}

class FileNameTest : public ::testing::TestWithParam<NameCase> {
protected:
    void SetUp() override
    {
        lectavo::automation::registerBuiltinEngine(registry);
        for (const Item& item : GetParam().items) {
            const fs::path at = dir.path() / item.name;
            fs::create_directories(at.parent_path());
            switch (item.kind) {
            case Item::Deck: std::ofstream(at, std::ios::binary) << corpusBytes(item.content); break;
            case Item::File: std::ofstream(at, std::ios::binary) << item.content; break;
            case Item::Folder: fs::create_directories(at); break;
            case Item::SymbolicLink: fs::create_symlink(item.content, at); break;
            case Item::HardLink: fs::create_hard_link(dir.path() / item.content, at); break;
            }
        }
        before = snapshot(dir.path());
    }

    std::string source() const { return (dir.path() / GetParam().source).native(); }
    std::string folder() const
    {
        return GetParam().folder.empty() ? dir.path().native() : (dir.path() / GetParam().folder).native();
    }
    // The output path as the run names it, shown as people read it.
    std::string shownOutput() const
    {
        const std::string base = GetParam().source.substr(0, GetParam().source.rfind('.'));
        const std::string name = base.substr(base.rfind('/') + 1);
        return lectavo::text::toUtf8(readableName(nameFromBytes(folder() + "/" + name + ".txt")));
    }

    // The folder afterwards: as before, plus the one output file when one is written.
    void expectOnlyTheOutputChanged() const
    {
        auto expected = before;
        if (!GetParam().written.empty()) {
            for (fs::path p = fs::path(GetParam().written).parent_path(); !p.empty(); p = p.parent_path())
                expected.try_emplace(p.native(), "<folder>");
            expected[GetParam().written] = expectedText(GetParam().deck);
        }
        EXPECT_EQ(snapshot(dir.path()), expected);
    }

    TempDir dir;
    lectavo::automation::ClassRegistry registry;
    std::map<std::string, std::string> before;
};

}  // namespace

TEST_P(FileNameTest, ThroughTheRun)
{
    const auto& c = GetParam();
    CallLog log;
    RecordingHost host(log);
    host.rows.push_back({true, nameFromBytes(source())});
    host.folder = nameFromBytes(folder());

    const auto result = lectavo::convert::ConversionRun(host, registry).run();

    if (c.written.empty()) {
        EXPECT_EQ(result.end, lectavo::convert::RunEnd::WriteFailed);
        ASSERT_EQ(host.errors.size(), 1u);
        const std::string error = lectavo::text::toUtf8(readableName(host.errors[0]));
        EXPECT_THAT(error, HasSubstr("Failed to write the output file " + shownOutput() + ": " + c.reason));
    } else {
        EXPECT_EQ(result.end, lectavo::convert::RunEnd::Done);
        EXPECT_EQ(result.filesWritten, 1);
        EXPECT_TRUE(host.errors.empty()) << lectavo::text::toUtf8(readableName(host.errors.at(0)));
    }
    expectOnlyTheOutputChanged();
}

TEST_P(FileNameTest, ThroughTheCommandLine)
{
    const auto& c = GetParam();
    std::ostringstream out, err;
    const int status = lectavo::cli::convertCommand(std::vector<std::string>{"-o", folder(), source()},
                                                    {out, err, false}, registry);
    if (c.written.empty()) {
        EXPECT_EQ(status, lectavo::cli::ExitFailed);
        EXPECT_EQ(err.str(), "Error: Failed to write the output file " + shownOutput() + ": " + c.reason + "\n");
        EXPECT_THAT(out.str(), ::testing::Not(HasSubstr("Successed!")));
    } else {
        EXPECT_EQ(status, lectavo::cli::ExitConverted) << err.str();
        EXPECT_EQ(err.str(), "");
        EXPECT_THAT(out.str(), HasSubstr("Successed!"));
    }
    expectOnlyTheOutputChanged();
}

INSTANTIATE_TEST_SUITE_P(Names, FileNameTest, ::testing::ValuesIn(nameCases()),
                         [](const auto& info) { return info.param.description; });
