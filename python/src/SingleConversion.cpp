// SPDX-License-Identifier: MIT
#include "SingleConversion.h"

#include <chrono>
#include <exception>

#include "lectavo/convert/ConversionHost.h"
#include "lectavo/convert/ConversionRun.h"
#include "lectavo/convert/FileName.h"
#include "lectavo/convert/OutputNaming.h"
#include "lectavo/convert/TextEncoding.h"

namespace lectavo::python {

namespace {

// A text as lectavo-convert prints it: UTF-8, a name's byte that is not UTF-8 as "\xFF".
std::string shown(std::u16string_view text) { return text::toUtf8(convert::readableName(text)); }

// A message text as bytes, the names in it as they are.
std::string bytesOf(std::u16string_view text)
{
    try {
        return convert::nameToBytes(text);
    } catch (const convert::NameError&) {
        return text::toUtf8(text);
    }
}

// A list of one checked row, no window: what the run tells it goes into the outcome.
class SingleFileHost final : public convert::ConversionHost {
public:
    SingleFileHost(const std::u16string& source, const std::optional<std::u16string>& folder, bool keepFrames,
                   Outcome& outcome)
        : m_source(source), m_folder(folder), m_keepFrames(keepFrames), m_outcome(outcome)
    {}

    int rowCount() const override { return 1; }
    bool isChecked(int) const override { return true; }
    std::u16string rowPath(int) const override { return m_source; }
    // Without a folder nothing is written; any folder text lets the run name the output.
    std::u16string outputFolder() const override { return m_folder ? *m_folder : u"."; }
    void setStatus(std::u16string_view) override {}
    void showProgress() override {}
    void hideProgress() override {}
    void setProgress(int maximum, int position) override
    {
        m_outcome.record.slides = maximum;
        m_slide = position;
        if (m_keepFrames && m_outcome.frameTexts.size() < static_cast<std::size_t>(position))
            m_outcome.frameTexts.resize(position);
    }
    void frameRead(std::u16string_view text) override
    {
        if (m_keepFrames && m_slide > 0)
            m_outcome.frameTexts[m_slide - 1].emplace_back(text);
    }
    void writeOutput(std::u16string_view outputPath, std::u16string_view source,
                     const convert::TextBuffer& text) override
    {
        m_outcome.record.frames = text.lineCount();
        m_outcome.record.bytes = text.bytes().size();
        if (m_folder) {
            text.save(outputPath, source);
            m_outcome.written = true;
        } else {
            m_outcome.text = text.bytes();
        }
    }
    void showError(std::u16string_view text) override
    {
        m_error.reason = bytesOf(text);
        m_error.message = shown(text);
    }
    void openFailed(std::u16string_view sourcePath, std::string_view reason) override
    {
        m_openFailure.reason = reason;
        m_openFailure.message = shown(sourcePath) + ": " + shown(convert::nameFromBytes(reason));
    }
    void pumpEvents() override {}
    bool stopRequested() const override { return false; }
    void clearStopRequest() override {}
    void openFolder(std::u16string_view) override {}

    struct Told {
        std::string reason, message;
    };
    // The application's reason a presentation did not open (the error message that follows it
    // says nothing more).
    const Told& openFailure() const { return m_openFailure; }
    // The run's last error message.
    const Told& error() const { return m_error; }

private:
    const std::u16string& m_source;
    const std::optional<std::u16string>& m_folder;
    bool m_keepFrames;
    Outcome& m_outcome;
    int m_slide = 0;
    Told m_openFailure, m_error;
};

void fail(Outcome& outcome, Failure failure, const std::string& reason, const std::string& message)
{
    outcome.failure = failure;
    outcome.record.status = convert::ReportStatus::Failed;
    outcome.record.reason = reason;
    outcome.message = message;
    outcome.written = false;
    outcome.text.clear();
    outcome.frameTexts.clear();
}

}  // namespace

Outcome convertOne(const std::u16string& source, const std::optional<std::u16string>& folder, bool keepFrames)
{
    const auto start = std::chrono::steady_clock::now();
    Outcome outcome;
    outcome.record.path = bytesOf(source);
    if (folder)
        outcome.record.output = bytesOf(convert::outputNames(*folder, source).outputPath);
    outcome.record.status = convert::ReportStatus::Converted;
    SingleFileHost host(source, folder, keepFrames, outcome);
    try {
        const convert::RunResult result = convert::ConversionRun(host).run();
        switch (result.end) {
        case convert::RunEnd::Done:
            // The row loop also ends silently when marking the presentation saved or closing it fails.
            if (result.filesWritten != 1) {
                const std::string why = "the presentation could not be closed";
                fail(outcome, Failure::Run, why, shown(source) + ": " + why);
            }
            break;
        case convert::RunEnd::OpenFailed:
            fail(outcome, Failure::Open, host.openFailure().reason, host.openFailure().message);
            break;
        case convert::RunEnd::WriteFailed:
            fail(outcome, Failure::Write, host.error().reason, host.error().message);
            break;
        case convert::RunEnd::ConnectFailed:
            fail(outcome, Failure::Run, host.error().reason, host.error().message);
            break;
        case convert::RunEnd::Stopped:
            fail(outcome, Failure::Run, "the conversion was stopped", "the conversion was stopped");
            break;
        }
    } catch (const std::exception& e) {
        fail(outcome, Failure::Run, e.what(), shown(convert::nameFromBytes(e.what())));
    }
    // A slide the run did not reach (it skips the rest of a presentation after a failure) has no frames.
    if (keepFrames && outcome.failure == Failure::None)
        outcome.frameTexts.resize(static_cast<std::size_t>(outcome.record.slides));
    outcome.record.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return outcome;
}

}  // namespace lectavo::python
