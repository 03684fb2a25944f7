// SPDX-License-Identifier: MIT
#include "BatchRun.h"

#include <optional>
#include <ostream>
#include <thread>

#include "Batch.h"
#include "BatchSpeaker.h"
#include "WorkerHost.h"
#include "lectavo/convert/ConversionRun.h"
#include "lectavo/convert/TextEncoding.h"

namespace lectavo::cli {

namespace {

using convert::ReportStatus;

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

}  // namespace

BatchEnd runBatch(const std::vector<Input>& inputs, const BatchSettings& settings, const BatchStreams& streams,
                  const automation::ClassRegistry& classes)
{
    clearBatchStop();
    Batch batch(inputs, settings);
    const int jobs = std::max(1, std::min(settings.jobs, batch.rowCount()));
    BatchSpeaker speaker(batch, streams);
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
                batch.pace(lock);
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
    const bool interrupted = batchStopRequested() && skipped > 0;
    clearBatchStop();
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
