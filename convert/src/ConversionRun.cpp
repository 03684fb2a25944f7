// SPDX-License-Identifier: MIT
#include "lectavo/convert/ConversionRun.h"

#include "lectavo/convert/FileName.h"
#include "lectavo/convert/OutputFile.h"
#include "lectavo/convert/OutputNaming.h"

namespace lectavo::convert {

using automation::Object;
using automation::Value;

namespace {

// The application's window state for a minimised window.
constexpr std::int32_t kWindowStateMinimised = 2;

constexpr std::string_view kNoOutputFolderReason = "no output folder is set";

struct RunBracket {
    ConversionHost& host;
    explicit RunBracket(ConversionHost& h) : host(h) { host.runStarted(); }
    ~RunBracket() { host.runEnded(); }
};

// Every access to the content starts again from the application object.
Object slideShapes(const Object& app, std::int32_t slide)
{
    return app.object("ActiveWindow")
        .object("Presentation")
        .object("Slides")
        .object("item", {Value(slide)})
        .object("Shapes");
}

// The reason may name a folder in the file system's bytes; they travel on as name text.
std::u16string writeFailedText(std::u16string_view outputPath, std::string_view reason)
{
    return u"Failed to write the output file " + std::u16string(outputPath) + u": " + nameFromBytes(reason);
}

}  // namespace

// How the conversion of one presentation ended.
struct ConversionRun::FileOutcome {
    enum Kind {
        Written,            // its text file was written
        Stopped,            // the stop request was honoured after a slide
        OpenFailed,         // the application could not open it; path is the source
        WriteFailed,        // its text file could not be written; path is the output
        ApplicationFailed,  // marking it saved or closing its window failed
    };
    Kind kind;
    std::u16string path;
    std::string reason;
};

RunResult ConversionRun::run()
{
    RunBracket bracket(m_host);
    RunResult result;
    m_host.repaint();

    Object app = startApplication();
    if (!app) {
        m_host.showError(kConnectFailedText);
        result.end = RunEnd::ConnectFailed;
        return result;
    }

    m_lastFolder.clear();
    TextBuffer buffer(m_encoder);
    const int rows = m_host.rowCount();
    for (int row = 0; row < rows; ++row) {
        m_host.pumpEvents();
        if (!m_host.isChecked(row))
            continue;
        const FileOutcome outcome = convertFile(app, m_host.rowPath(row), buffer);
        if (outcome.kind == FileOutcome::ApplicationFailed)
            break;  // the row loop ends and the run finishes as done
        if (outcome.kind != FileOutcome::Written)
            return endEarly(std::move(app), outcome, result);
        ++result.filesWritten;
    }

    result.end = RunEnd::Done;
    return finish(std::move(app), result, kSucceededText);
}

// The application, shown minimised; an empty object when it cannot be created.
Object ConversionRun::startApplication()
{
    Object app;
    try {
        app = m_classes.create(kApplicationClass);
    } catch (const automation::Error&) {
        return {};
    }
    m_host.showProgress();
    m_host.setStatus(kConvertingText);
    app.put("Visible", Value(true));
    app.put("WindowState", Value(kWindowStateMinimised));
    return app;
}

ConversionRun::FileOutcome ConversionRun::convertFile(const Object& app, const std::u16string& source,
                                                      TextBuffer& buffer)
{
    try {
        app.object("Presentations").call("Open", {Value(source)});
    } catch (const automation::Error& e) {
        return {FileOutcome::OpenFailed, source, e.what()};
    }

    const std::int32_t slides = app.object("ActivePresentation").object("Slides").get("Count").toInt();

    m_lastFolder = m_host.outputFolder();
    const OutputNames names = outputNames(m_lastFolder, source, m_rules);
    m_host.setStatus(names.displayPath);
    buffer.clear();
    if (gatherText(app, slides, buffer))
        return {FileOutcome::Stopped, {}, {}};

    try {
        app.object("ActiveWindow").object("Presentation").put("Saved", Value(true));
        app.object("ActiveWindow").call("Close");
    } catch (const automation::Error&) {
        return {FileOutcome::ApplicationFailed, {}, {}};
    }
    return write(buffer, names.outputPath, source);
}

// Appends the text of every shape with a text frame, slide by slide, until the stop request
// is seen after a slide (true) or the presentation ends. A failure of the application skips
// the rest of the presentation; what was gathered is still written.
bool ConversionRun::gatherText(const Object& app, std::int32_t slides, TextBuffer& buffer)
{
    try {
        for (std::int32_t slide = 1; slide <= slides; ++slide) {
            m_host.updateProgress(slides, slide);
            const std::int32_t shapes = slideShapes(app, slide).get("Count").toInt();
            for (std::int32_t shape = 1; shape <= shapes; ++shape) {
                if (!slideShapes(app, slide).object("item", {Value(shape)}).get("HasTextFrame").toBool())
                    continue;
                const Value text = slideShapes(app, slide)
                                       .object("item", {Value(shape)})
                                       .object("TextFrame")
                                       .object("TextRange")
                                       .get("Text");
                m_host.frameRead(text.toText());
                buffer.appendLine(text.toText());
            }
            if (m_host.stopRequested())
                return true;
        }
    } catch (const automation::Error&) {}
    return false;
}

ConversionRun::FileOutcome ConversionRun::write(const TextBuffer& buffer, const std::u16string& outputPath,
                                                const std::u16string& source)
{
    if (m_lastFolder.empty())
        return {FileOutcome::WriteFailed, outputPath, std::string(kNoOutputFolderReason)};
    try {
        m_host.writeOutput(outputPath, source, buffer);
    } catch (const OutputError& e) {
        return {FileOutcome::WriteFailed, outputPath, e.what()};
    }
    return {FileOutcome::Written, {}, {}};
}

// Tells the host why the run ends before its rows are done, then finishes.
RunResult ConversionRun::endEarly(Object app, const FileOutcome& outcome, RunResult result)
{
    switch (outcome.kind) {
    case FileOutcome::Stopped:
        m_host.clearStopRequest();
        result.end = RunEnd::Stopped;
        return finish(std::move(app), result, kStoppedText);
    case FileOutcome::OpenFailed:
        m_host.openFailed(outcome.path, outcome.reason);
        m_host.showError(kOpenFailedText);
        result.end = RunEnd::OpenFailed;
        break;
    case FileOutcome::WriteFailed:
        m_host.writeFailed(outcome.path, outcome.reason);
        m_host.showError(writeFailedText(outcome.path, outcome.reason));
        result.end = RunEnd::WriteFailed;
        break;
    case FileOutcome::Written:
    case FileOutcome::ApplicationFailed: result.end = RunEnd::Done; break;
    }
    return finish(std::move(app), result, result.end == RunEnd::Done ? kSucceededText : u"");
}

// Quits the application and lets it go (a failing Quit still releases it on the way out), then
// shows how the run ended; a run that is done opens the folder of its last file.
RunResult ConversionRun::finish(Object app, RunResult result, std::u16string_view status)
{
    app.call("Quit");
    app = Object();
    m_host.hideProgress();
    m_host.setStatus(status);
    if (result.end == RunEnd::Done)
        m_host.openFolder(m_lastFolder);
    return result;
}

}  // namespace lectavo::convert
