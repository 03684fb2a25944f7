// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "Batch.h"
#include "ShownNames.h"
#include "lectavo/convert/ConversionRun.h"

namespace lectavo::cli {

// One worker's host: the rows are the batch's inputs, and a row is checked when this worker
// takes it. Everything it is told goes to the batch, row by row.
class WorkerHost : public convert::ConversionHost {
public:
    explicit WorkerHost(Batch& batch) : m_batch(batch), m_keepGoing(batch.settings().keepGoing) {}

    int rowCount() const override { return m_batch.rowCount(); }
    bool isChecked(int row) const override { return m_batch.take(row); }
    std::u16string rowPath(int row) const override
    {
        m_row = row;
        return m_batch.row(row).source;
    }
    std::u16string outputFolder() const override { return m_batch.row(m_row).folder; }

    void setStatus(std::u16string_view text) override
    {
        // The display path of the file being converted; the run's own texts are the batch's to say.
        if (m_row < 0 || text.empty() || text == convert::kConvertingText || text == convert::kSucceededText ||
            text == convert::kStoppedText)
            return;
        m_batch.say(m_row, false, shown(text));
    }
    void showProgress() override {}
    void hideProgress() override {}
    void setProgress(int maximum, int position) override
    {
        if (m_showsProgress)
            m_batch.progress(m_row, maximum, position);
        else
            m_batch.row(m_row).record.slides = maximum;  // read by others only once the row is finished
    }
    void showError(std::u16string_view text) override
    {
        if (m_openFailed)
            return;  // said with the failing open
        if (m_row < 0 || m_batch.row(m_row).stage == Stage::Finished) {
            m_batch.problem("Error: " + shown(text), text == convert::kConnectFailedText);
            return;
        }
        m_batch.say(m_row, true, "Error: " + shown(text));
        m_batch.finish(m_row, convert::ReportStatus::Failed, nameBytes(text));
    }
    void openFailed(std::u16string_view sourcePath, std::string_view reason) override
    {
        m_openFailed = true;
        m_batch.say(m_row, true, shown(sourcePath) + ": " + shown(reason));
        // The run's own message follows; going on, the line above says all there is to say.
        if (!m_keepGoing)
            m_batch.say(m_row, true, "Error: " + text::toUtf8(convert::kOpenFailedText));
        m_batch.finish(m_row, convert::ReportStatus::Failed, std::string(reason));
    }
    void writeOutput(std::u16string_view outputPath, std::u16string_view source,
                     const convert::TextBuffer& text) override
    {
        Row& row = m_batch.row(m_row);
        row.record.frames = text.lineCount();
        row.record.bytes = text.bytes().size();
        if (m_batch.settings().toStandardOutput)
            row.text = text.bytes();
        else
            text.save(outputPath, source);
        m_batch.finish(m_row, convert::ReportStatus::Converted);
    }
    void pumpEvents() override {}
    bool stopRequested() const override { return m_batch.stopping(m_row); }
    void clearStopRequest() override {}
    void openFolder(std::u16string_view) override {}

    // Settles the row the run was on when it ended, however it ended.
    void runEnded(convert::RunEnd end, const std::optional<std::string>& escaped)
    {
        if (end == convert::RunEnd::ConnectFailed)
            m_batch.problem("Error: " + text::toUtf8(convert::kConnectFailedText), true);
        if (m_row >= 0 && m_batch.row(m_row).stage != Stage::Finished) {
            if (escaped) {
                m_batch.say(m_row, true, "Error: " + shown(*escaped));
                m_batch.finish(m_row, convert::ReportStatus::Failed, *escaped);
            } else if (end == convert::RunEnd::Stopped) {
                m_batch.finish(m_row, convert::ReportStatus::Skipped);
            } else {
                // Marking the presentation saved or closing it failed: the run went on to its end.
                const std::string reason = "the presentation could not be closed";
                if (m_keepGoing)
                    m_batch.say(m_row, true, shown(m_batch.row(m_row).record.path) + ": " + reason);
                m_batch.finish(m_row, convert::ReportStatus::Failed, reason, true);
            }
        } else if (escaped) {
            m_batch.problem("Error: " + shown(*escaped), false);
        }
        m_row = -1;
        m_openFailed = false;
    }

    void showProgressOfRows(bool shown) { m_showsProgress = shown; }

private:
    Batch& m_batch;
    bool m_keepGoing;
    bool m_showsProgress = false;
    mutable int m_row = -1;
    bool m_openFailed = false;
};

}  // namespace lectavo::cli
