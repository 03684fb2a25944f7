// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "BatchRun.h"
#include "InputList.h"
#include "lectavo/convert/ReportRecord.h"

namespace lectavo::cli {

// Whether a stop was asked for (by requestBatchStop), and forgetting it.
bool batchStopRequested();
void clearBatchStop();

using BatchClock = std::chrono::steady_clock;

enum class Stage { Waiting, Taken, Finished };

struct Line {
    bool error;
    std::string text;
};

struct Row {
    std::u16string source;
    std::u16string folder;
    int after = -1;  // an earlier row with the same output file, written first
    Stage stage = Stage::Waiting;
    std::vector<Line> lines;
    std::size_t linesShown = 0;
    convert::ReportRecord record;
    std::string text;  // the output, when it goes to standard output
    BatchClock::time_point start;
    int slide = 0;
    bool runWentOn = false;  // the run that failed here still ended as done
};

// The rows of a batch and what the workers share, under one lock. A row is taken by one worker,
// in input order; the first unfinished row is the head, and what comes after it waits to be said.
class Batch {
public:
    Batch(const std::vector<Input>& inputs, const BatchSettings& settings);

    // With one worker and no coordinator, the worker says what is new itself after each change.
    void speakInline(std::function<void()> speak) { m_speakInline = std::move(speak); }
    // The progress line follows the done count, which every row changes.
    void wakeForEveryRow() { m_wakeForEveryRow = true; }

    const BatchSettings& settings() const { return m_settings; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    Row& row(int i) { return m_rows[static_cast<std::size_t>(i)]; }

    bool stopping(int row) const { return batchStopRequested() || row > m_cutoff.load(std::memory_order_relaxed); }

    // Takes the row for the calling worker; false when it is taken, or the batch ends before it.
    bool take(int i)
    {
        std::unique_lock lock(m_lock);
        Row& r = row(i);
        for (;;) {
            if (stopping(i) || r.stage != Stage::Waiting)
                return false;
            if (i - m_head < m_window && (r.after < 0 || row(r.after).stage == Stage::Finished))
                break;
            m_freed.wait(lock);
        }
        r.stage = Stage::Taken;
        r.start = BatchClock::now();
        return true;
    }

    void say(int i, bool error, std::string text)
    {
        {
            std::lock_guard lock(m_lock);
            row(i).lines.push_back({error, std::move(text)});
            changed(i);
        }
        afterChange();
    }

    void progress(int i, int slides, int slide)
    {
        {
            std::lock_guard lock(m_lock);
            row(i).record.slides = slides;
            row(i).slide = slide;
            // Only the terminal's progress line shows a slide; elsewhere the coordinator sleeps on.
            if (!m_wakeForEveryRow && !m_speakInline)
                return;
            changed(i);
        }
        afterChange();
    }

    // The reason is kept for a failure only.
    void finish(int i, convert::ReportStatus status, std::string reason = {}, bool runWentOn = false)
    {
        if (settle(i, status, std::move(reason), runWentOn))
            afterChange();
    }

    void problem(std::string text, bool connectFailed)
    {
        if (addProblem(std::move(text), connectFailed))
            afterChange();
    }

private:
    bool settle(int i, convert::ReportStatus status, std::string reason, bool runWentOn)
    {
        std::lock_guard lock(m_lock);
        Row& r = row(i);
        if (r.stage == Stage::Finished)
            return false;
        r.stage = Stage::Finished;
        r.record.status = status;
        if (status == convert::ReportStatus::Failed)
            r.record.reason = std::move(reason);
        r.record.ms = std::chrono::duration<double, std::milli>(BatchClock::now() - r.start).count();
        r.runWentOn = runWentOn;
        const bool wasHead = i == m_head;
        if (status == convert::ReportStatus::Failed && !m_settings.keepGoing && i < m_cutoff.load())
            m_cutoff.store(i);
        while (m_head < rowCount() && row(m_head).stage == Stage::Finished)
            ++m_head;
        ++m_finished;
        m_freed.notify_all();
        changed(wasHead ? -1 : i);
        return true;
    }

    bool addProblem(std::string text, bool connectFailed)
    {
        std::lock_guard lock(m_lock);
        if (connectFailed)
            m_connectFailed = true;
        for (const auto& known : m_problems) {
            if (known == text)
                return false;
        }
        m_problems.push_back(std::move(text));
        changed();
        return true;
    }

    void afterChange()
    {
        if (m_speakInline)
            m_speakInline();
    }

public:
    // After a run has ended: whether the worker starts another for the inputs no one has taken.
    bool moreWork()
    {
        std::lock_guard lock(m_lock);
        if (!m_settings.keepGoing || m_connectFailed || batchStopRequested())
            return false;
        for (int i = m_head; i < rowCount(); ++i) {
            if (row(i).stage == Stage::Waiting)
                return true;
        }
        return false;
    }

    void workerStarted()
    {
        std::lock_guard lock(m_lock);
        ++m_workers;
    }

    void workerEnded()
    {
        std::lock_guard lock(m_lock);
        --m_workers;
        changed();
        m_endedCondition.notify_one();
    }

    // The coordinator's side: waits for news, lets waiting workers see a stop request.
    void waitForNews(std::unique_lock<std::mutex>& lock)
    {
        m_changedCondition.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_changed; });
        m_changed = false;
        if (batchStopRequested())
            m_freed.notify_all();
    }

    // The coordinator's side, after it has said what was new: news that comes close together is
    // said together, so it rests a moment (unless the last worker ends) instead of waking for
    // every row. Nothing waits on the news meanwhile, so telling it costs the workers nothing.
    void pace(std::unique_lock<std::mutex>& lock)
    {
        m_endedCondition.wait_for(lock, kPace, [this] { return m_workers == 0 || batchStopRequested(); });
    }

    std::mutex& lock() { return m_lock; }
    int workers() const { return m_workers; }
    int finishedCount() const { return m_finished; }
    int head() const { return m_head; }
    bool connectFailed() const { return m_connectFailed; }
    std::vector<std::string> takeProblems() { return std::exchange(m_problems, {}); }

    // Once every worker has ended: what no one took is skipped.
    void skipTheRest()
    {
        for (int i = m_head; i < rowCount(); ++i) {
            Row& r = row(i);
            if (r.stage == Stage::Waiting) {
                r.stage = Stage::Finished;
                r.record.status = convert::ReportStatus::Skipped;
                ++m_finished;
            }
        }
        m_head = rowCount();
    }

private:
    // Only news of the first unfinished row can be said at once; the rest waits for it, so
    // the coordinator is woken for that row alone (and for everything when there is a
    // progress line to draw, or news not about a row).
    void changed(int i = -1)
    {
        m_changed = true;
        if (!m_speakInline && (i < 0 || i == m_head || m_wakeForEveryRow))
            m_changedCondition.notify_one();
    }

    const BatchSettings& m_settings;
    std::vector<Row> m_rows;
    std::mutex m_lock;
    std::condition_variable m_freed;             // a row finished, or the batch is stopping
    std::condition_variable m_changedCondition;  // news for the coordinator
    std::condition_variable m_endedCondition;    // the last worker ended
    static constexpr std::chrono::milliseconds kPace{20};
    bool m_changed = false;
    std::atomic<int> m_cutoff{INT_MAX};  // no row after this one starts or is written
    int m_head = 0;                      // the first row not finished
    int m_window = INT_MAX;
    int m_finished = 0;
    int m_workers = 0;
    bool m_connectFailed = false;
    std::vector<std::string> m_problems;  // messages not about one row, each once
    std::function<void()> m_speakInline;
    bool m_wakeForEveryRow = false;
};

}  // namespace lectavo::cli
