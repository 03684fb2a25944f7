// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lectavo/convert/ReportRecord.h"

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
    std::string message;   // the failure as the command line prints it: UTF-8, a name's byte
                           // that is not UTF-8 shown as "\xFF"; empty on success
    bool written = false;  // whether the output file was written
    std::string text;      // the output bytes, when no folder was given
    std::vector<std::vector<std::u16string>> frameTexts;  // per slide, when asked for
    // The conversion as a line of lectavo-convert --report tells it (its output only with a folder).
    convert::ReportRecord record;
};

// Converts source with the built-in engine's conversion run. With a folder the output file is
// written there (same name rules, atomic replace, never over the source); without, its bytes
// are kept in Outcome::text. Failures are reported in the outcome, never thrown. Safe to call
// from several threads at once.
Outcome convertOne(const std::u16string& source, const std::optional<std::u16string>& folder, bool keepFrames);

}  // namespace lectavo::python
