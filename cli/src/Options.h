// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace lectavo::cli {

// One input source on the command line, in the order given.
struct InputArgument {
    std::string path;       // a file or a folder; with fromList, the file list ("-" for standard input)
    bool fromList = false;  // --files-from
};

struct Options {
    std::vector<InputArgument> inputs;
    std::optional<std::string> output;  // -o; "-" sends the texts to standard output
    std::optional<std::string> report;  // --report; "-" is standard output
    bool keepGoing = false;
    bool recursive = false;
    int jobs = 1;
    bool help = false;
    bool version = false;

    bool toStandardOutput() const { return output && *output == "-"; }
    bool reportToStandardOutput() const { return report && *report == "-"; }
};

// What is wrong with a command line, as said to its user.
struct UsageError {
    std::string problem;
};

// Reads the arguments after the program name. Short options can be bundled (-kr, -j4,
// -oFOLDER); -j and --jobs without a number mean one job per processor.
std::variant<Options, UsageError> parseOptions(std::span<const std::string> args);

}  // namespace lectavo::cli
