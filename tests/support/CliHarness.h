// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <istream>
#include <sstream>
#include <string>
#include <vector>

#include "lectavo/cli/ConvertCommand.h"
#include "support/FakePresentationApp.h"
#include "support/TempDir.h"

namespace lectavo::testing {

// lectavo-convert's command run in-process against the fake application, with
// its standard output and error captured and a scratch folder for its files.
class CliHarness : public ::testing::Test {
protected:
    void SetUp() override { app.registerIn(registry); }

    // Runs the command; in stands for its standard input (for '--files-from -').
    int run(const std::vector<std::string>& args, std::istream* in = nullptr)
    {
        out.str({});
        err.str({});
        return cli::convertCommand(args, {out, err, false, in}, registry);
    }

    TempDir dir;
    CallLog log;
    FakePresentationApp app{log};
    automation::ClassRegistry registry;
    std::ostringstream out;
    std::ostringstream err;
};

}  // namespace lectavo::testing
