// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "Batch.h"

namespace lectavo::cli {

// Writes what the batch has to say, in input order, from the one thread that owns the streams.
class BatchSpeaker {
public:
    BatchSpeaker(Batch& batch, const BatchStreams& streams) : m_batch(batch), m_streams(streams) {}

    // Gathers what is new (under the batch's lock).
    void gather()
    {
        for (auto& text : m_batch.takeProblems())
            m_pending.push_back({true, std::move(text)});
        while (m_next < m_batch.rowCount()) {
            Row& row = m_batch.row(m_next);
            for (; row.linesShown < row.lines.size(); ++row.linesShown)
                m_pending.push_back(std::move(row.lines[row.linesShown]));
            if (row.stage != Stage::Finished)
                break;
            if (row.record.status == convert::ReportStatus::Converted)
                m_texts.push_back(std::move(row.text));
            if (m_streams.report)
                m_records += convert::toJsonLine(row.record);
            ++m_next;
        }
        if (m_streams.progress) {
            m_progress = std::to_string(m_batch.finishedCount()) + "/" + std::to_string(m_batch.rowCount()) +
                         " files done";
            if (m_next < m_batch.rowCount()) {
                const Row& row = m_batch.row(m_next);
                if (row.stage == Stage::Taken && row.record.slides > 0)
                    m_progress += ", slide " + std::to_string(row.slide) + "/" + std::to_string(row.record.slides);
            }
        }
    }

    // Writes what was gathered (without the lock).
    void write(bool last)
    {
        const bool news = !m_pending.empty() || !m_texts.empty() || !m_records.empty();
        if (news || last || m_progress != m_progressShown)
            clearProgress();
        for (auto& line : m_pending) {
            if (std::ostream* s = line.error ? m_streams.errors : m_streams.status)
                *s << line.text << '\n' << std::flush;
        }
        m_pending.clear();
        if (m_streams.texts) {
            for (const auto& text : m_texts)
                m_streams.texts->write(text.data(), static_cast<std::streamsize>(text.size()));
            if (!m_texts.empty())
                m_streams.texts->flush();
        }
        m_texts.clear();
        if (m_streams.report && !m_records.empty())
            *m_streams.report << m_records << std::flush;
        m_records.clear();
        if (!last)
            drawProgress();
    }

private:
    void clearProgress()
    {
        if (m_streams.progress && !m_progressShown.empty())
            *m_streams.progress << "\r\033[K" << std::flush;
        m_progressShown.clear();
    }

    void drawProgress()
    {
        if (!m_streams.progress || m_progress == m_progressShown)
            return;
        *m_streams.progress << "\r\033[K" << m_progress << std::flush;
        m_progressShown = m_progress;
    }

    Batch& m_batch;
    const BatchStreams& m_streams;
    int m_next = 0;
    std::vector<Line> m_pending;
    std::vector<std::string> m_texts;
    std::string m_records;
    std::string m_progress;
    std::string m_progressShown;
};

}  // namespace lectavo::cli
