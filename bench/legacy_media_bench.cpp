// SPDX-License-Identifier: MIT
// Opens a generated binary presentation whose slides are small but whose
// picture stream is large (300 MB unless given) from its file, in a process of
// its own, and checks that the picture stream costs nothing: the open must
// take well under a second of processor time and at most 32 MB of memory,
// whatever the size of the media.
//
// usage: legacy_media_bench [PICTURE_MB] [--keep PATH]  (--keep leaves the file at PATH)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "lectavo/engine/OpenError.h"
#include "lectavo/engine/Reader.h"
#include "support/LegacyDeckBuilder.h"

namespace {

namespace fs = std::filesystem;
namespace ppt = lectavo::testing::ppt;

constexpr int kSlides = 40;
constexpr int kShapesPerSlide = 6;
constexpr int kRounds = 3;
constexpr double kSecondsLimit = 0.5;
constexpr double kMegabytesLimit = 32;

void writeDeck(const fs::path& path, std::uint64_t pictureBytes)
{
    ppt::Deck deck;
    for (int n = 1; n <= kSlides; ++n) {
        ppt::Slide slide;
        for (int k = 1; k <= kShapesPerSlide; ++k) {
            const std::string text = "Slide " + std::to_string(n) + ", shape " + std::to_string(k) +
                                     "\rsecond paragraph";
            slide.shapes.push_back(
                ppt::shape(ppt::kTextBox, ppt::kHaveAnchor | ppt::kHaveSpt,
                           ppt::textHeader() + ppt::textChars(std::u16string(text.begin(), text.end()))));
        }
        slide.shapes.push_back(ppt::shape(ppt::kPictureFrame));
        deck.slides.push_back(std::move(slide));
    }
    auto [document, currentUser] = ppt::streams(deck);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    lectavo::testing::CompoundFileBuilder()
        .add("PowerPoint Document", document)
        .add("Current User", currentUser)
        .addGenerated("Pictures", pictureBytes)
        .write([&](std::string_view part) { out.write(part.data(), static_cast<std::streamsize>(part.size())); });
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

struct Measure {
    double wallSeconds;
    double cpuSeconds;
    double peakMegabytes;
    bool ok;
};

// Opens the file in a child process: its peak memory is then its own.
Measure openInChild(const fs::path& path)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        try {
            const auto doc = lectavo::engine::readPresentationFile(path.string());
            _exit(doc.slides.size() == std::size_t(kSlides) ? 0 : 2);
        } catch (const lectavo::engine::OpenError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            _exit(1);
        }
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return {wall, seconds(usage.ru_utime) + seconds(usage.ru_stime), double(usage.ru_maxrss) / 1024.0,
            WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

}  // namespace

int main(int argc, char** argv)
{
    std::uint64_t megabytes = 300;
    fs::path keep;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--keep" && i + 1 < argc)
            keep = argv[++i];
        else
            megabytes = std::strtoull(argv[i], nullptr, 10);
    }
    const fs::path folder = keep.empty()
                                ? fs::temp_directory_path() / ("lectavo-media-bench-" + std::to_string(getpid()))
                                : fs::path();
    const fs::path file = keep.empty() ? folder / "large-media.ppt" : keep;
    if (!folder.empty())
        fs::create_directories(folder);
    writeDeck(file, megabytes << 20);

    Measure best{1e300, 1e300, 1e300, true};
    for (int i = 0; i < kRounds; ++i) {
        const Measure m = openInChild(file);
        best = {std::min(best.wallSeconds, m.wallSeconds), std::min(best.cpuSeconds, m.cpuSeconds),
                std::min(best.peakMegabytes, m.peakMegabytes), best.ok && m.ok};
    }
    const double fileMegabytes = double(fs::file_size(file)) / (1 << 20);
    if (!folder.empty())
        fs::remove_all(folder);

    std::printf("legacy .ppt with a %.0f MB picture stream (%d slides): opened in %.3f s processor time (%.3f s wall), "
                "peak memory %.1f MB\n",
                fileMegabytes, kSlides, best.cpuSeconds, best.wallSeconds, best.peakMegabytes);
    const bool ok = best.ok && best.cpuSeconds < kSecondsLimit && best.peakMegabytes <= kMegabytesLimit;
    std::printf("%s: limits %.1f s and %.0f MB%s\n", ok ? "PASS" : "FAIL", kSecondsLimit, kMegabytesLimit,
                best.ok ? "" : " (the file did not open)");
    return ok ? 0 : 1;
}
