// SPDX-License-Identifier: MIT
// lectavo-convert's batch options through the command itself: keep going, folders and recursion,
// file lists, the report, standard output, and parallel workers.
#include <dirent.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "lectavo/cli/ConvertCommand.h"
#include "lectavo/convert/BuiltinEngine.h"
#include "lectavo/deckwriter/DeckWriter.h"
#include "support/CliHarness.h"
#include "support/Corpus.h"
#include "support/FakePresentationApp.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace lectavo::testing;
using lectavo::cli::convertCommand;
using ::testing::HasSubstr;

namespace {

// The names a folder yields, in the order the directory itself gives them.
std::vector<std::string> directoryOrder(const fs::path& folder)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(d);
    }
    return names;
}

// Every regular file under root, by relative path, with its bytes.
std::map<std::string, std::string> tree(const fs::path& root)
{
    std::map<std::string, std::string> files;
    if (!fs::exists(root))
        return files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file())
            files[fs::relative(e.path(), root).string()] = readBytes(e.path().string());
    }
    return files;
}

// Report lines with the times taken out, which differ from run to run.
std::string withoutTimes(const std::string& report)
{
    return std::regex_replace(report, std::regex("\"ms\":[0-9.]+"), "\"ms\":0");
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// Decks the fake application knows, each also a real (empty) file so that folders list it.
//   in/a.pptx, in/b.ppsx, in/notes.txt (not a presentation), in/sub/a.pptx (a namesake),
//   in/sub/deep/c.pot; bad/broken.pptx is on disk but does not open.
class CliBatchTest : public CliHarness {
protected:
    void SetUp() override
    {
        CliHarness::SetUp();
        deck("in/a.pptx", {{textShape(u"Alpha")}, {pictureShape(), textShape(u"beta")}});
        deck("in/b.ppsx", {{textShape(u"Bravo")}});
        deck("in/sub/a.pptx", {{textShape(u"Sub alpha")}});
        deck("in/sub/deep/c.pot", {{textShape(u"Charlie")}, {}});
        touch("in/notes.txt");
        touch("bad/broken.pptx");
    }

    void deck(const std::string& name, FakeDeck content)
    {
        touch(name);
        app.decks[lectavo::text::fromUtf8((dir / name).string())] = std::move(content);
    }

    void touch(const std::string& name)
    {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name).put('x');
    }

    // {D} in the arguments and the stdin text stands for the test's folder.
    int run(std::vector<std::string> args, const std::string& input = "")
    {
        for (auto& a : args)
            a = at(a);
        std::istringstream in(at(input));
        return CliHarness::run(args, &in);
    }

    std::string at(const std::string& text) const { return replaced(text, "{D}", dir.path().string()); }
};

struct BatchCase {
    std::string description;
    std::vector<std::string> args;
    std::string input;  // standard input
    int status;
    std::optional<std::string> out;            // none: folder order, checked on its own below
    std::string err;                           // a part of standard error ("" for none at all)
    std::map<std::string, std::string> files;  // everything under {D}/out afterwards
};

void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.description; }

const std::string kA = "Alpha\r\nbeta\r\n";
const std::string kB = "Bravo\r\n";
const std::string kSubA = "Sub alpha\r\n";
const std::string kC = "Charlie\r\n";
const std::string kOpenFailed =
    "Error: Failed to open the ppt file. If the powerpoint version is below 2007, please update it.\n";

std::vector<BatchCase> batchCases()
{
    // clang-format off
    return {
        {"KeepGoingPastAFileThatDoesNotOpen",
         {"-k", "-o", "{D}/out", "{D}/in/a.pptx", "{D}/missing.pptx", "{D}/in/b.ppsx"}, "", 1,
         "{D}/out/a.pptx\n{D}/out/b.ppsx\n2 converted, 1 failed\n", "{D}/missing.pptx: cannot open\n",
         {{"a.txt", kA}, {"b.txt", kB}}},
        {"KeepGoingLongOptionEveryFileConverted",
         {"--keep-going", "-o", "{D}/out", "{D}/in/a.pptx", "{D}/in/b.ppsx"}, "", 0,
         "{D}/out/a.pptx\n{D}/out/b.ppsx\nSuccessed!\n2 converted, 0 failed\n", "",
         {{"a.txt", kA}, {"b.txt", kB}}},
        {"WithoutKeepGoingAFailedOpenEndsTheRun",
         {"-o", "{D}/out", "{D}/in/a.pptx", "{D}/missing.pptx", "{D}/in/b.ppsx"}, "", 1, "{D}/out/a.pptx\n",
         "{D}/missing.pptx: cannot open\n" + kOpenFailed, {{"a.txt", kA}}},
        {"RecursionMirrorsTheTreeSoNamesakesStayApart",
         {"-r", "-o", "{D}/out", "{D}/in"}, "", 0, std::nullopt, "",
         {{"a.txt", kA}, {"b.txt", kB}, {"sub/a.txt", kSubA}, {"sub/deep/c.txt", kC}}},
        {"WithoutRecursionOnlyTheFolderItself",
         {"-o", "{D}/out", "{D}/in/"}, "", 0, std::nullopt, "", {{"a.txt", kA}, {"b.txt", kB}}},
        {"RecursionKeepsGoingPastABrokenDeck",
         {"-rk", "-o{D}/out", "{D}/bad", "{D}/in/sub"}, "", 1,
         "{D}/out/a.pptx\n{D}/out/deep/c.pot\n2 converted, 1 failed\n", "{D}/bad/broken.pptx: cannot open\n",
         {{"a.txt", kSubA}, {"deep/c.txt", kC}}},
        {"FilesFromStandardInputInOrder",
         {"--files-from", "-", "-o", "{D}/out"}, "{D}/in/b.ppsx\n\n{D}/in/sub/deep\n", 0,
         "{D}/out/b.ppsx\n{D}/out/c.pot\nSuccessed!\n", "", {{"b.txt", kB}, {"c.txt", kC}}},
        {"FilesFromBesideArguments",
         {"{D}/in/a.pptx", "--files-from=-", "-o", "{D}/out"}, "{D}/in/b.ppsx", 0,
         "{D}/out/a.pptx\n{D}/out/b.ppsx\nSuccessed!\n", "", {{"a.txt", kA}, {"b.txt", kB}}},
        {"MissingFileList", {"--files-from", "{D}/nothing.lst", "{D}/in/a.pptx"}, "", 2, "",
         "cannot read the file list '{D}/nothing.lst'", {}},
        {"TextsToStandardOutput", {"-o", "-", "{D}/in/b.ppsx", "{D}/in/a.pptx"}, "", 0, kB + kA, "", {}},
        {"TextsToStandardOutputKeepGoing",
         {"-k", "-o", "-", "{D}/in/a.pptx", "{D}/missing.pptx", "{D}/in/b.ppsx"}, "", 1, kA + kB,
         "{D}/missing.pptx: cannot open\n2 converted, 1 failed\n", {}},
        {"TextsToStandardOutputStopAtAFailedOpen", {"-o", "-", "{D}/in/a.pptx", "{D}/missing.pptx", "{D}/in/b.ppsx"},
         "", 1, kA, "{D}/missing.pptx: cannot open\n" + kOpenFailed, {}},
        {"ReportToStandardOutput", {"--report", "-", "-o", "{D}/out", "{D}/in/b.ppsx"}, "", 0,
         R"({"path":"{D}/in/b.ppsx","output":"{D}/out/b.txt","status":"converted","reason":null,"slides":1,"frames":1,"bytes":7,"ms":0})"
         "\n",
         "{D}/out/b.ppsx\nSuccessed!\n", {{"b.txt", kB}}},
        {"ReportOfTextsOnStandardOutput", {"-o", "-", "--report", "-", "{D}/in/b.ppsx"}, "", 2, "",
         "the texts and the report cannot both go to standard output", {}},
        {"NoJobs", {"-j", "0", "{D}/in/a.pptx"}, "", 2, "", "option '-j' needs a number of jobs from 1 to 256, not '0'",
         {}},
        {"JobsNotANumber", {"--jobs=many", "{D}/in/a.pptx"}, "", 2, "", "option '--jobs' needs a number of jobs", {}},
        {"FlagWithAValue", {"--keep-going=yes", "{D}/in/a.pptx"}, "", 2, "", "option '--keep-going' takes no value", {}},
    };
    // clang-format on
}

class CliBatchCaseTest : public CliBatchTest, public ::testing::WithParamInterface<BatchCase> {};

}  // namespace

TEST_P(CliBatchCaseTest, OutputsAndMessages)
{
    const auto& c = GetParam();
    EXPECT_EQ(run(c.args, c.input), c.status);
    if (c.out) {
        EXPECT_EQ(withoutTimes(out.str()), at(*c.out));
    }
    if (c.err.empty())
        EXPECT_EQ(err.str(), "");
    else
        EXPECT_THAT(err.str(), HasSubstr(at(c.err)));
    EXPECT_EQ(tree(dir / "out"), c.files);
}

INSTANTIATE_TEST_SUITE_P(Cli, CliBatchCaseTest, ::testing::ValuesIn(batchCases()),
                         [](const auto& info) { return info.param.description; });

TEST_F(CliBatchTest, AFolderListsItsPresentationsInTheDirectorysOrder)
{
    EXPECT_EQ(run({"-o", "{D}/out", "{D}/in"}), 0);
    std::string expected;
    for (const auto& name : directoryOrder(dir / "in")) {
        if (name == "a.pptx" || name == "b.ppsx")
            expected += at("{D}/out/" + name + "\n");
    }
    EXPECT_EQ(out.str(), expected + "Successed!\n");
}

TEST_F(CliBatchTest, RecursionTakesTheFolderBeforeItsSubfolders)
{
    EXPECT_EQ(run({"-r", "-o", "{D}/out", "{D}/in"}), 0);
    const std::string text = out.str();
    const auto position = [&](const std::string& line) { return text.find(at(line)); };
    ASSERT_NE(position("{D}/out/sub/deep/c.pot\n"), std::string::npos) << text;
    EXPECT_LT(position("{D}/out/a.pptx\n"), position("{D}/out/sub/a.pptx\n"));
    EXPECT_LT(position("{D}/out/b.ppsx\n"), position("{D}/out/sub/a.pptx\n"));
    EXPECT_LT(position("{D}/out/sub/a.pptx\n"), position("{D}/out/sub/deep/c.pot\n"));
}

TEST_F(CliBatchTest, KeepGoingPastAFileThatCannotBeWritten)
{
    fs::create_directories(dir / "out/a.txt/taken");  // a folder where a.txt would go
    const std::string report = (dir / "report.jsonl").string();
    EXPECT_EQ(run({"-k", "--report", report, "-o", "{D}/out", "{D}/in/a.pptx", "{D}/missing.pptx", "{D}/in/b.ppsx"}),
              1);
    EXPECT_EQ(out.str(), at("{D}/out/a.pptx\n{D}/out/b.ppsx\n1 converted, 2 failed\n"));
    EXPECT_THAT(err.str(), HasSubstr(at("Error: Failed to write the output file {D}/out/a.txt: ")));
    EXPECT_THAT(err.str(), HasSubstr(at("{D}/missing.pptx: cannot open\n")));
    EXPECT_EQ(readBytes((dir / "out/b.txt").string()), kB);

    std::vector<std::string> lines;
    std::istringstream records(withoutTimes(readBytes(report)));
    for (std::string line; std::getline(records, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0], HasSubstr(at(R"({"path":"{D}/in/a.pptx","output":"{D}/out/a.txt","status":"failed",)"
                                       R"("reason":"Failed to write the output file {D}/out/a.txt: )")));
    EXPECT_THAT(lines[0], HasSubstr(R"(,"slides":2,"frames":2,"bytes":13,"ms":0})"));
    EXPECT_EQ(lines[1], at(R"({"path":"{D}/missing.pptx","output":"{D}/out/missing.txt","status":"failed",)"
                           R"("reason":"cannot open","slides":0,"frames":0,"bytes":0,"ms":0})"));
    EXPECT_EQ(lines[2], at(R"({"path":"{D}/in/b.ppsx","output":"{D}/out/b.txt","status":"converted",)"
                           R"("reason":null,"slides":1,"frames":1,"bytes":7,"ms":0})"));
}

TEST_F(CliBatchTest, ReportMarksWhatAFailureLeftUndoneAsSkipped)
{
    EXPECT_EQ(run({"--report", "-", "-o", "{D}/out", "{D}/missing.pptx", "{D}/in/a.pptx"}), 1);
    EXPECT_EQ(withoutTimes(out.str()),
              at(R"({"path":"{D}/missing.pptx","output":"{D}/out/missing.txt","status":"failed",)"
                 R"("reason":"cannot open","slides":0,"frames":0,"bytes":0,"ms":0})"
                 "\n"
                 R"({"path":"{D}/in/a.pptx","output":"{D}/out/a.txt","status":"skipped",)"
                 R"("reason":null,"slides":0,"frames":0,"bytes":0,"ms":0})"
                 "\n"));
    EXPECT_FALSE(fs::exists(dir / "out/a.txt"));
}

// The built-in engine, on real decks, with more than one worker.
class CliParallelTest : public ::testing::Test {
protected:
    void SetUp() override { lectavo::automation::registerBuiltinEngine(registry); }

    int run(const std::vector<std::string>& args)
    {
        out.str({});
        err.str({});
        return convertCommand(args, {out, err, false}, registry);
    }

    TempDir dir;
    lectavo::automation::ClassRegistry registry;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(CliParallelTest, TwoJobsWriteWhatOneJobWritesOverTheCorpus)
{
    std::vector<std::string> files;
    for (const auto& c : corpusCases())
        files.push_back(c.path());
    ASSERT_FALSE(files.empty());
    std::map<int, std::string> outs, reports;
    for (int jobs : {1, 2}) {
        const std::string folder = (dir / ("out" + std::to_string(jobs))).string();
        std::vector<std::string> args = {"-k", "-j", std::to_string(jobs), "--report", "-", "-o", folder};
        args.insert(args.end(), files.begin(), files.end());
        run(args);
        reports[jobs] = replaced(withoutTimes(out.str()), folder, "OUT");
        outs[jobs] = replaced(err.str(), folder, "OUT");
        EXPECT_THAT(reports[jobs], HasSubstr("\"status\":\"converted\""));
    }
    EXPECT_EQ(tree(dir / "out2"), tree(dir / "out1"));
    EXPECT_EQ(reports[2], reports[1]);
    EXPECT_EQ(outs[2], outs[1]) << "messages come in input order";
}

TEST_F(CliParallelTest, NamesakesAreWrittenInInputOrder)
{
    namespace dw = lectavo::deckwriter;
    std::vector<std::string> args = {"-j", "2", "-o", (dir / "out").string()};
    for (int i = 0; i < 6; ++i) {
        const fs::path path = dir / ("in" + std::to_string(i)) / "deck.pptx";
        fs::create_directories(path.parent_path());
        dw::writeDeckFile(dw::generatedDeck(i % 2 ? 40 : 2, 4, static_cast<std::uint32_t>(i + 1)), path.string());
        args.push_back(path.string());
    }
    ASSERT_EQ(run({"-o", (dir / "last").string(), args.back()}), 0);
    ASSERT_EQ(run(args), 0) << err.str();
    EXPECT_EQ(readBytes((dir / "out/deck.txt").string()), readBytes((dir / "last/deck.txt").string()));
}
