// SPDX-License-Identifier: MIT
#include "lectavo/cli/ConvertCommand.h"

#include <fstream>
#include <iostream>
#include <ostream>

#include "BatchRun.h"
#include "InputList.h"
#include "Options.h"
#include "ShownNames.h"
#include "lectavo/convert/DefaultOutputFolder.h"
#include "lectavo/convert/FileName.h"
#include "lectavo/convert/TextEncoding.h"

namespace lectavo::cli {

namespace {

constexpr const char* kProgram = "lectavo-convert";

void printUsage(std::ostream& s, const std::u16string& defaultFolder)
{
    s << "Usage: " << kProgram << " [OPTION]... [-o FOLDER] FILE|FOLDER...\n"
      << "Writes the text of every text frame of each presentation FILE, one line per frame,\n"
      << "into FOLDER/NAME.txt, where NAME is the FILE's name without its extension.\n"
      << "A FOLDER argument adds the presentations directly in it, in the folder's own order\n"
      << "(.ppt .pps .pptx .ppsx .pptm .ppsm .pot .potx .potm).\n"
      << "Without -k, a file that cannot be opened or written ends the run.\n\n"
      << "  -o, --output FOLDER    the output folder, created when missing (default "
      << text::toUtf8(convert::readableName(defaultFolder)) << ");\n"
      << "                         '-' writes the texts to standard output, one after the other\n"
      << "  -k, --keep-going       report a file that cannot be opened or written and go on;\n"
      << "                         end with a line 'N converted, N failed'\n"
      << "  -r, --recursive        walk the subfolders of FOLDER arguments too; each text goes to\n"
      << "                         the same relative place under the output folder\n"
      << "      --files-from LIST  also convert the paths in LIST, one a line ('-': standard input)\n"
      << "  -j, --jobs [N]         convert N presentations at once (default 1; no N: one per\n"
      << "                         processor); messages and the report stay in input order\n"
      << "      --report FILE      write one JSON object a line per input to FILE ('-': standard\n"
      << "                         output): path, output, status (converted, failed, skipped),\n"
      << "                         reason, slides, frames, bytes, ms\n"
      << "  -h, --help             show this help and exit\n"
      << "      --version          show the version and exit\n\n"
      << "Standard output shows the display path of each file and the final status; with\n"
      << "'-o -' it carries only the texts, and with '--report -' only the report (the rest\n"
      << "goes to standard error). Ctrl-C stops every file after its current slide.\n\n"
      << "Exit status: 0 every file converted, 1 a file could not be opened or written,\n"
      << "2 bad usage, 130 interrupted.\n";
}

int usageError(std::ostream& err, const std::string& problem)
{
    err << kProgram << ": " << problem << "\n"
        << "Try '" << kProgram << " --help' for more information.\n";
    return ExitUsage;
}

}  // namespace

void requestStop() { requestBatchStop(); }

int convertCommand(std::span<const std::string> args, Console console, const automation::ClassRegistry& classes)
{
    const auto parsed = parseOptions(args);
    if (const auto* error = std::get_if<UsageError>(&parsed))
        return usageError(console.err, error->problem);
    const Options& options = std::get<Options>(parsed);
    if (options.help) {
        printUsage(console.out, convert::defaultOutputFolder());
        return ExitConverted;
    }
    if (options.version) {
        console.out << kProgram << " " << LECTAVO_VERSION << "\n";
        return ExitConverted;
    }

    InputList inputs(options.recursive);
    for (const auto& input : options.inputs) {
        if (!input.fromList) {
            inputs.addArgument(input.path);
            continue;
        }
        bool read = false;
        if (input.path == "-") {
            read = inputs.addLines(console.in ? *console.in : std::cin);
        } else {
            std::ifstream list(input.path, std::ios::binary);
            read = list && inputs.addLines(list);
        }
        if (!read)
            return usageError(console.err, "cannot read the file list '" + shown(input.path) + "'");
    }

    std::ofstream reportFile;
    if (options.report && !options.reportToStandardOutput()) {
        reportFile.open(*options.report, std::ios::binary | std::ios::trunc);
        if (!reportFile) {
            console.err << kProgram << ": cannot write the report " << shown(*options.report) << "\n";
            return ExitFailed;
        }
    }

    for (const auto& problem : inputs.problems())
        console.err << shown(problem.path) << ": " << problem.reason << "\n";

    BatchSettings settings;
    settings.outputFolder = options.output ? convert::nameFromBytes(*options.output) : convert::defaultOutputFolder();
    settings.toStandardOutput = options.toStandardOutput();
    settings.keepGoing = options.keepGoing;
    settings.jobs = options.jobs;

    BatchStreams streams;
    const bool outTaken = options.toStandardOutput() || options.reportToStandardOutput();
    streams.status = options.toStandardOutput() ? nullptr : outTaken ? &console.err : &console.out;
    streams.errors = &console.err;
    streams.texts = options.toStandardOutput() ? &console.out : nullptr;
    streams.report = !options.report ? nullptr : options.reportToStandardOutput() ? &console.out : &reportFile;
    streams.progress = console.progressOnTerminal ? &console.err : nullptr;

    const BatchEnd end = runBatch(inputs.inputs(), settings, streams, classes);
    if (end == BatchEnd::Interrupted)
        return ExitInterrupted;
    if (reportFile.is_open()) {
        reportFile.close();
        if (!reportFile) {
            console.err << kProgram << ": cannot write the report " << shown(*options.report) << "\n";
            return ExitFailed;
        }
    }
    return end == BatchEnd::Converted && inputs.problems().empty() ? ExitConverted : ExitFailed;
}

}  // namespace lectavo::cli
