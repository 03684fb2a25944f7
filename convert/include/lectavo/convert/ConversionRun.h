// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lectavo/convert/Automation.h"
#include "lectavo/convert/ConversionHost.h"
#include "lectavo/convert/OutputEncoding.h"
#include "lectavo/convert/PathRules.h"
#include "lectavo/convert/PresentationApplication.h"
#include "lectavo/convert/TextBuffer.h"

namespace lectavo::convert {

inline constexpr std::u16string_view kConvertingText = u"Converting...";
inline constexpr std::u16string_view kSucceededText = u"Successed!";
inline constexpr std::u16string_view kStoppedText = u"Stopped!";
inline constexpr std::u16string_view kConnectFailedText = u"Failed to connect PowerPoint. Please install PowerPoint.";
inline constexpr std::u16string_view kOpenFailedText =
    u"Failed to open the ppt file. If the powerpoint version is below 2007, please update it.";

enum class RunEnd {
    Done,           // every row handled (or a silent failure ended the row loop); the folder was opened
    Stopped,        // the stop request was honoured after a slide
    ConnectFailed,  // the application could not be created
    OpenFailed,     // a presentation could not be opened
    WriteFailed,    // an output file could not be written
};

struct RunResult {
    RunEnd end = RunEnd::Done;
    int filesWritten = 0;
};

// One conversion of the checked rows of a host's list into text files, through the
// presentation application's automation object model.
class ConversionRun {
public:
    explicit ConversionRun(ConversionHost& host,
                           const automation::ClassRegistry& classes = automation::ClassRegistry::global(),
                           PathRules rules = PathRules::host(), OutputEncoder encoder = encodeOutput)
        : m_host(host), m_classes(classes), m_rules(rules), m_encoder(encoder)
    {}

    // Runs to the end. A failure of the application while it is set up, while a slide count is
    // read or while it quits leaves as an exception: the application is released without being
    // told to quit, and the status line and progress indicator keep what they show. So does
    // any failure that is not the application's or the output file's (naming, encoding).
    RunResult run();

private:
    struct FileOutcome;

    // The run's steps: start the application, convert each checked presentation into an
    // outcome, write its text, and finish however the run ended.
    automation::Object startApplication();
    FileOutcome convertFile(const automation::Object& app, const std::u16string& source, TextBuffer& buffer);
    bool gatherText(const automation::Object& app, std::int32_t slides, TextBuffer& buffer);
    FileOutcome write(const TextBuffer& buffer, const std::u16string& outputPath, const std::u16string& source);
    RunResult endEarly(automation::Object app, const FileOutcome& outcome, RunResult result);
    RunResult finish(automation::Object app, RunResult result, std::u16string_view status);

    ConversionHost& m_host;
    const automation::ClassRegistry& m_classes;
    PathRules m_rules;
    OutputEncoder m_encoder;
    std::u16string m_lastFolder;  // the output folder of the last file converted
};

}  // namespace lectavo::convert
