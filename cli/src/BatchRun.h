// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "InputList.h"
#include "lectavo/convert/Automation.h"

namespace lectavo::cli {

struct BatchSettings {
    std::u16string outputFolder;  // ignored when toStandardOutput
    bool toStandardOutput = false;
    bool keepGoing = false;
    int jobs = 1;
};

// Where a batch speaks. Any stream may be null.
struct BatchStreams {
    std::ostream* status = nullptr;    // the display path of each file and the final status
    std::ostream* errors = nullptr;    // failures
    std::ostream* texts = nullptr;     // the texts themselves, when they go to standard output
    std::ostream* report = nullptr;    // JSON Lines, one record per input
    std::ostream* progress = nullptr;  // a terminal that shows a progress line
};

enum class BatchEnd {
    Converted,    // every input converted
    Failed,       // an input failed (or the application could not be started)
    Interrupted,  // stopped on request
};

// Converts the inputs with `jobs` workers, each with its own application object and each running
// the conversion run over the inputs it takes, in input order. Messages, texts and report records
// come out in input order whatever the order in which the workers finish. Without keepGoing the
// first failure ends the batch as the run does: no later input starts, and later ones in progress
// stop after their current slide without being written. Inputs that write to the same output
// file are written in input order, so the last one wins as with one worker.
BatchEnd runBatch(const std::vector<Input>& inputs, const BatchSettings& settings, const BatchStreams& streams,
                  const automation::ClassRegistry& classes);

// Asks a running batch to stop every worker after its current slide; safe in a signal handler.
void requestBatchStop();

}  // namespace lectavo::cli
