// SPDX-License-Identifier: MIT
#include "BatchRun.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>
#include <utility>

#include "lectavo/convert/ConversionRun.h"
#include "lectavo/convert/OutputFile.h"
#include "lectavo/convert/OutputNaming.h"
#include "lectavo/convert/ReportRecord.h"
#include "lectavo/convert/TextEncoding.h"
#include "ShownNames.h"

namespace lectavo::cli {

namespace {

using Clock = std::chrono::steady_clock;
using convert::ReportStatus;

volatile std::sig_atomic_t g_stop = 0;

std::u16string pathText(const std::string& path) { return convert::nameFromBytes(path); }

std::u16string joinFolder(const std::u16string& folder, const std::string& subfolder)
{
    if (subfolder.empty())
        return folder;
    const auto rules = convert::PathRules::host();
    std::u16string joined = folder;
    if (joined.empty() || rules.folderEnds.find(joined.back()) == std::u16string_view::npos)
        joined += rules.separator;
    return joined + pathText(subfolder);
}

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
    Clock::time_point start;
    int slide = 0;
    bool runWentOn = false;  // the run that failed here still ended as done
};

// What the workers share, under one lock.
class Batch {
public:
    // With one worker and no coordinator, the worker says what is new itself after each change.
    void speakInline(std::function<void()> speak) { m_speakInline = std::move(speak); }
    // The progress line follows the done count, which every row changes.
    void wakeForEveryRow() { m_wakeForEveryRow = true; }

    Batch(const std::vector<Input>& inputs, const BatchSettings& settings) : m_settings(settings)
    {
        const std::u16string base = settings.toStandardOutput ? u"-" : settings.outputFolder;
        std::map<std::u16string, int> lastWriter;
        m_rows.resize(inputs.size());
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            Row& row = m_rows[i];
            row.source = pathText(inputs[i].path);
            row.folder = joinFolder(base, inputs[i].subfolder);
            row.record.path = inputs[i].path;
            const std::u16string output = convert::outputNames(row.folder, row.source).outputPath;
            if (settings.toStandardOutput) {
                row.record.output = "-";
            } else {
                row.record.output = nameBytes(output);
                auto [at, added] = lastWriter.try_emplace(output, static_cast<int>(i));
                if (!added)
                    row.after = std::exchange(at->second, static_cast<int>(i));
            }
        }
        // With the texts on standard output, finished texts wait for the ones before them;
        // this bounds how many can wait.
        m_window = settings.toStandardOutput ? 2 * settings.jobs : INT_MAX;
    }

    const BatchSettings& settings() const { return m_settings; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    Row& row(int i) { return m_rows[static_cast<std::size_t>(i)]; }

    bool stopping(int row) const { return g_stop != 0 || row > m_cutoff.load(std::memory_order_relaxed); }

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
        r.start = Clock::now();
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
            changed(i);
        }
        afterChange();
    }

    // The reason is kept for a failure only.
    void finish(int i, ReportStatus status, std::string reason = {}, bool runWentOn = false)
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
    bool settle(int i, ReportStatus status, std::string reason, bool runWentOn)
    {
        std::lock_guard lock(m_lock);
        Row& r = row(i);
        if (r.stage == Stage::Finished)
            return false;
        r.stage = Stage::Finished;
        r.record.status = status;
        if (status == ReportStatus::Failed)
            r.record.reason = std::move(reason);
        r.record.ms = std::chrono::duration<double, std::milli>(Clock::now() - r.start).count();
        r.runWentOn = runWentOn;
        const bool wasHead = i == m_head;
        if (status == ReportStatus::Failed && !m_settings.keepGoing && i < m_cutoff.load())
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
        if (!m_settings.keepGoing || m_connectFailed || g_stop)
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
    }

    // The coordinator's side: waits for news, lets waiting workers see a stop request.
    void waitForNews(std::unique_lock<std::mutex>& lock)
    {
        m_changedCondition.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_changed; });
        m_changed = false;
        if (g_stop)
            m_freed.notify_all();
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
                r.record.status = ReportStatus::Skipped;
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
    bool m_changed = false;
    std::atomic<int> m_cutoff{INT_MAX};  // no row after this one starts or is written
    int m_head = 0;                       // the first row not finished
    int m_window = INT_MAX;
    int m_finished = 0;
    int m_workers = 0;
    bool m_connectFailed = false;
    std::vector<std::string> m_problems;  // messages not about one row, each once
    std::function<void()> m_speakInline;
    bool m_wakeForEveryRow = false;
};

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
        m_batch.finish(m_row, ReportStatus::Failed, nameBytes(text));
    }
    void openFailed(std::u16string_view sourcePath, std::string_view reason) override
    {
        m_openFailed = true;
        m_batch.say(m_row, true, shown(sourcePath) + ": " + shown(reason));
        // The run's own message follows; going on, the line above says all there is to say.
        if (!m_keepGoing)
            m_batch.say(m_row, true, "Error: " + text::toUtf8(convert::kOpenFailedText));
        m_batch.finish(m_row, ReportStatus::Failed, std::string(reason));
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
        m_batch.finish(m_row, ReportStatus::Converted);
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
                m_batch.finish(m_row, ReportStatus::Failed, *escaped);
            } else if (end == convert::RunEnd::Stopped) {
                m_batch.finish(m_row, ReportStatus::Skipped);
            } else {
                // Marking the presentation saved or closing it failed: the run went on to its end.
                const std::string reason = "the presentation could not be closed";
                if (m_keepGoing)
                    m_batch.say(m_row, true, shown(m_batch.row(m_row).record.path) + ": " + reason);
                m_batch.finish(m_row, ReportStatus::Failed, reason, true);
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

void work(Batch& batch, const automation::ClassRegistry& classes, bool showsProgress)
{
    WorkerHost host(batch);
    host.showProgressOfRows(showsProgress);
    do {
        convert::RunEnd end = convert::RunEnd::Done;
        std::optional<std::string> escaped;
        try {
            end = convert::ConversionRun(host, classes).run().end;
        } catch (const std::exception& e) {
            escaped = e.what();
        }
        host.runEnded(end, escaped);
    } while (batch.moreWork());
    batch.workerEnded();
}

// Writes what the batch has to say, in input order, from the one thread that owns the streams.
class Speaker {
public:
    Speaker(Batch& batch, const BatchStreams& streams) : m_batch(batch), m_streams(streams) {}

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
            if (row.record.status == ReportStatus::Converted)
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

}  // namespace

void requestBatchStop() { g_stop = 1; }

BatchEnd runBatch(const std::vector<Input>& inputs, const BatchSettings& settings, const BatchStreams& streams,
                  const automation::ClassRegistry& classes)
{
    g_stop = 0;
    Batch batch(inputs, settings);
    const int jobs = std::max(1, std::min(settings.jobs, batch.rowCount()));
    Speaker speaker(batch, streams);
    auto speakTheRest = [&] {
        std::unique_lock lock(batch.lock());
        batch.skipTheRest();
        speaker.gather();
        lock.unlock();
        speaker.write(true);
    };
    if (jobs == 1) {
        // One worker needs no coordinator: it runs here and says what is new as it happens.
        batch.speakInline([&] {
            std::unique_lock lock(batch.lock());
            speaker.gather();
            lock.unlock();
            speaker.write(false);
        });
        batch.workerStarted();
        work(batch, classes, streams.progress != nullptr);
        speakTheRest();
    } else {
        for (int i = 0; i < jobs; ++i)
            batch.workerStarted();
        if (streams.progress)
            batch.wakeForEveryRow();
        std::vector<std::thread> workers;
        {
            std::unique_lock lock(batch.lock());
            for (int i = 0; i < jobs; ++i)
                workers.emplace_back(work, std::ref(batch), std::cref(classes), streams.progress != nullptr);
            for (;;) {
                batch.waitForNews(lock);
                if (batch.workers() == 0)
                    break;
                speaker.gather();
                lock.unlock();
                speaker.write(false);
                lock.lock();
            }
        }
        for (auto& worker : workers)
            worker.join();
        speakTheRest();
    }

    int converted = 0, failed = 0, skipped = 0, firstFailure = -1;
    for (int i = 0; i < batch.rowCount(); ++i) {
        switch (batch.row(i).record.status) {
        case ReportStatus::Converted: ++converted; break;
        case ReportStatus::Failed:
            ++failed;
            if (firstFailure < 0)
                firstFailure = i;
            break;
        case ReportStatus::Skipped: ++skipped; break;
        }
    }
    const bool interrupted = g_stop != 0 && skipped > 0;
    g_stop = 0;
    BatchEnd end = BatchEnd::Converted;
    std::optional<std::string> status = text::toUtf8(convert::kSucceededText);
    if (interrupted) {
        end = BatchEnd::Interrupted;
        status = text::toUtf8(convert::kStoppedText);
    } else if (batch.connectFailed()) {
        end = BatchEnd::Failed;
        status.reset();
    } else if (failed > 0) {
        end = BatchEnd::Failed;
        // As the run: only a failure that it went on from ends with the success text.
        if (settings.keepGoing || !batch.row(firstFailure).runWentOn)
            status.reset();
    }
    if (status && streams.status)
        *streams.status << *status << '\n';
    if (settings.keepGoing) {
        std::ostream* s = streams.status ? streams.status : streams.errors;
        if (s) {
            *s << converted << " converted, " << failed << " failed";
            if (skipped > 0)
                *s << ", " << skipped << " skipped";
            *s << '\n';
        }
    }
    if (streams.status)
        streams.status->flush();
    if (streams.errors)
        streams.errors->flush();
    return end;
}

}  // namespace lectavo::cli
