// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <thread>

#include "Options.h"

using lectavo::cli::Options;
using lectavo::cli::parseOptions;

namespace {

struct ParseCase {
    std::string description;
    std::vector<std::string> args;
    int jobs;  // 0: one per processor
    bool keepGoing;
    bool recursive;
    std::string output;  // "" for none
    std::vector<std::string> inputs;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.description; }

std::vector<ParseCase> parseCases()
{
    return {
        {"Plain", {"a.pptx", "b.ppt"}, 1, false, false, "", {"a.pptx", "b.ppt"}},
        {"BundledFlagsAndGluedFolder", {"-kr", "-oout", "a.pptx"}, 1, true, true, "out", {"a.pptx"}},
        {"JobsGlued", {"-j4", "a.pptx"}, 4, false, false, "", {"a.pptx"}},
        {"JobsAsTheNextArgument", {"--jobs", "3", "a.pptx"}, 3, false, false, "", {"a.pptx"}},
        {"JobsWithEquals", {"--jobs=2", "a.pptx"}, 2, false, false, "", {"a.pptx"}},
        {"JobsAloneBeforeAFile", {"-j", "a.pptx"}, 0, false, false, "", {"a.pptx"}},
        {"JobsAloneInABundle", {"-kj", "a.pptx"}, 0, true, false, "", {"a.pptx"}},
        {"JobsLast", {"a.pptx", "--jobs"}, 0, false, false, "", {"a.pptx"}},
        {"DashIsAFileAndDoubleDashEndsOptions", {"-", "--", "-k", "-o"}, 1, false, false, "", {"-", "-k", "-o"}},
        {"TextsToStandardOutput", {"-o", "-", "a.pptx"}, 1, false, false, "-", {"a.pptx"}},
    };
}

class OptionsTest : public ::testing::TestWithParam<ParseCase> {};

}  // namespace

TEST_P(OptionsTest, Parsed)
{
    const auto& c = GetParam();
    const auto parsed = parseOptions(c.args);
    ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << std::get<lectavo::cli::UsageError>(parsed).problem;
    const Options& o = std::get<Options>(parsed);
    const int processors = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    EXPECT_EQ(o.jobs, c.jobs ? c.jobs : processors);
    EXPECT_EQ(o.keepGoing, c.keepGoing);
    EXPECT_EQ(o.recursive, c.recursive);
    EXPECT_EQ(o.output.value_or(""), c.output);
    std::vector<std::string> inputs;
    for (const auto& i : o.inputs)
        inputs.push_back(i.path);
    EXPECT_EQ(inputs, c.inputs);
}

INSTANTIATE_TEST_SUITE_P(Cli, OptionsTest, ::testing::ValuesIn(parseCases()),
                         [](const auto& info) { return info.param.description; });
