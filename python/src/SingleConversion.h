// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

// One presentation through the conversion run, as the command line converts it.
namespace lectavo::python {

enum class Failure {
    None,
    Open,   // the presentation could not be opened
    Write,  // the output could not be written
    Run,    // the application failed otherwise
};

struct Outcome {
    Failure failure = Failure::None;
    std::string reason;         // why it failed, as a report line gives it: bytes, names as they are
    std::string message;        // the failure as the command line prints it: UTF-8, a name's
                                // byte that is not UTF-8 shown as "\xFF"
    std::u16string outputPath;  // with a folder, the output file's name, written or not
    bool written = false;       // whether that file was written
    int slides = 0;             // the presentation's slide count
    std::size_t frames = 0;     // text frames in the output
    std::size_t bytes = 0;      // size of the output
    double ms = 0;              // wall time of the conversion
    std::string text;           // the output bytes, when no folder was given
    std::vector<std::vector<std::u16string>> frameTexts;  // per slide, when asked for
};

// Converts source with the built-in engine's conversion run. With a folder the output file is
// written there (same name rules, atomic replace, never over the source); without, its bytes
// are kept in Outcome::text. Failures are reported in the outcome, never thrown. Safe to call
// from several threads at once.
Outcome convertOne(const std::u16string& source, const std::optional<std::u16string>& folder, bool keepFrames);

}  // namespace lectavo::python
