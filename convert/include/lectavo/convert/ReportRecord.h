// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lectavo::convert {

// What became of one input of a batch.
enum class ReportStatus {
    Converted,  // its text was written
    Failed,     // it could not be opened, read or written; reason says why
    Skipped,    // the batch ended (stopped, or ended by an earlier failure) before it was written
};

// One input of a batch, as a report line tells it. Paths are the operating system's own
// bytes (UTF-8 text on Windows).
struct ReportRecord {
    std::string path;    // the input, as given or as found in a folder
    std::string output;  // the text file it was (or would have been) written to; "-" for standard output
    ReportStatus status = ReportStatus::Skipped;
    std::optional<std::string> reason;  // set on failure: the clear message, UTF-8
    std::int32_t slides = 0;            // the slide count, 0 when it was not opened
    std::int64_t frames = 0;            // text frames written, one line each
    std::uint64_t bytes = 0;            // bytes of text written
    double ms = 0;                      // wall-clock milliseconds from taking the input up to its end
};

// "converted", "failed" or "skipped".
std::string_view statusName(ReportStatus status);

// The record as one JSON object and a line feed, keys in the order of the struct; reason is
// null unless the input failed. Bytes of a path that are not UTF-8 are written as the lone
// surrogates \udc80..\udcff, as Python's os.fsdecode reads them, so every name comes back whole.
std::string toJsonLine(const ReportRecord& record);

}  // namespace lectavo::convert
