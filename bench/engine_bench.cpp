// SPDX-License-Identifier: MIT
// The built-in engine against a floor of the same work done by hand, its
// peak memory on a picture-heavy deck against a text-only twin, and its peak
// memory and time on shape-heavy decks, a real one and a hostile one.
#include <pugixml.hpp>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "lectavo/convert/BuiltinEngine.h"
#include "lectavo/convert/TextEncoding.h"
#include "lectavo/deckwriter/DeckWriter.h"
#include "support/AutomationWalk.h"
#include "support/SlideParts.h"

namespace fs = std::filesystem;
using namespace lectavo;

namespace {

constexpr int kRefused = 3;  // the walk's exit status when the file does not open
constexpr double kBigDeckRatio = 1.3;
constexpr double kSmallDecksRatio = 1.5;
constexpr long kPeakTargetKiB = 512 * 1024;
constexpr double kWallTargetSeconds = 20;

using bench::cpuSeconds;

double seconds(const std::function<void()>& work)
{
    const double start = cpuSeconds();
    work();
    return cpuSeconds() - start;
}

// The floor: inflate the slide parts with libzip and parse them with pugixml, nothing else.
std::size_t floorWalk(const std::string& path)
{
    std::size_t nodes = 0;
    bench::forEachSlidePart(path, [&](const pugi::xml_document& doc) { nodes += doc.first_child() ? 1 : 0; });
    return nodes;
}

// How many targets this run missed; any makes the program's status 1.
int missedTargets = 0;

// The verdict printed beside a figure; a miss is counted.
const char* verdict(bool met)
{
    if (!met)
        ++missedTargets;
    return met ? "ok" : "OVER";
}

std::size_t engineWalk(const std::string& path)
{
    return bench::automationWalk(automation::createObject("PowerPoint.Application"), {path}) + 1;
}

void compare(const char* title, const std::vector<std::string>& files, int repetitions, double target)
{
    std::size_t sink = 0;
    double floor = 1e300, engine = 1e300;
    // Interleaved, best of each: both sides see the same machine.
    for (int i = 0; i < repetitions; ++i) {
        floor = std::min(floor, seconds([&] {
                             for (const auto& f : files)
                                 sink += floorWalk(f);
                         }));
        engine = std::min(engine, seconds([&] {
                              for (const auto& f : files)
                                  sink += engineWalk(f);
                          }));
    }
    const double ratio = engine / floor;
    std::printf("%-34s floor %8.1f ms   engine %8.1f ms   ratio %.2f (target <= %.1f) %s\n", title, floor * 1e3,
                engine * 1e3, ratio, target, verdict(ratio <= target));
    if (sink == 0)
        std::printf("(nothing read)\n");
}

struct Walk {
    long peakKiB = 0;
    double wallSeconds = 0;
    bool refused = false;  // the file did not open
};

// A fresh process that runs the full walk on one file: its peak resident memory and wall time.
Walk walkInChild(const char* self, const std::string& path)
{
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child == 0) {
        execl(self, self, "--walk", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != kRefused))
        throw std::runtime_error("the walk of " + path + " failed");
    return {usage.ru_maxrss, static_cast<double>(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) * 1e-9,
            WEXITSTATUS(status) == kRefused};
}

long peakKiB(const char* self, const std::string& path)
{
    const Walk walk = walkInChild(self, path);
    if (walk.refused)
        throw std::runtime_error(path + " did not open");
    return walk.peakKiB;
}

void reportShapeHeavy(const char* title, const char* self, const std::string& path)
{
    const Walk walk = walkInChild(self, path);
    const bool ok = walk.peakKiB <= kPeakTargetKiB && walk.wallSeconds <= kWallTargetSeconds;
    std::printf("%-34s %s: peak memory %.1f MiB, %.2f s wall (file %.2f MiB; target <= %ld MiB, %.0f s) %s\n", title,
                walk.refused ? "refused" : "converted", walk.peakKiB / 1024.0, walk.wallSeconds,
                fs::file_size(path) / 1048576.0, kPeakTargetKiB / 1024, kWallTargetSeconds, verdict(ok));
}

// The hostile package of many slides naming one part of endless empty shapes:
// small zipped, within the inflation bounds, huge once built.
void writeRepeatedEmptyShapes(const std::string& path, int slides, std::size_t partBytes)
{
    std::vector<deckwriter::Part> parts = deckwriter::deckParts(deckwriter::generatedDeck(slides, 1));
    for (deckwriter::Part& part : parts) {
        if (part.name == "ppt/_rels/presentation.xml.rels")
            for (int i = 2; i <= slides; ++i)
                for (std::size_t at;
                     (at = part.data.find("slides/slide" + std::to_string(i) + ".xml\"")) != std::string::npos;)
                    part.data.replace(at, 12 + std::to_string(i).size(), "slides/slide1");
        if (part.name == "ppt/slides/slide1.xml") {
            std::string shapes;
            shapes.reserve(partBytes);
            while (shapes.size() + 7 <= partBytes)
                shapes += "<p:sp/>";
            const std::size_t tree = part.data.find("</p:spTree>");
            part.data.insert(tree, shapes);
        }
    }
    std::ofstream(path, std::ios::binary) << deckwriter::zipParts(parts);
}

}  // namespace

int main(int argc, char** argv)
{
    automation::registerBuiltinEngine();
    if (argc == 3 && std::strcmp(argv[1], "--walk") == 0) {
        try {
            return engineWalk(argv[2]) > 0 ? 0 : 1;
        } catch (const automation::Error&) {
            return kRefused;
        }
    }

    const fs::path dir = fs::temp_directory_path() / ("lectavo-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    try {
        const std::string big = (dir / "deck-1000.pptx").string();
        deckwriter::writeDeckFile(deckwriter::generatedDeck(1000, 12), big);
        std::vector<std::string> small;
        for (int i = 0; i < 200; ++i) {
            small.push_back((dir / ("small-" + std::to_string(i) + ".pptx")).string());
            deckwriter::writeDeckFile(deckwriter::generatedDeck(5 + i % 11, 12, static_cast<std::uint32_t>(i + 2)),
                                      small.back());
        }
        std::printf(
            "full walk through the automation layer vs libzip inflate + pugixml parse (processor time, best of 5):\n");
        compare("1000 slides x 12 text shapes", {big}, 5, kBigDeckRatio);
        compare("200 small decks (5-15 slides)", small, 5, kSmallDecksRatio);

        // Twins with the same text; one carries 50 MB of pictures.
        deckwriter::DeckContent text = deckwriter::generatedDeck(20, 12, 7);
        deckwriter::DeckContent pictures = text;
        for (int i = 0; i < 10; ++i)
            pictures.slides[static_cast<std::size_t>(i * 2)].pictures.push_back({2048, 853});  // about 5 MiB each
        const std::string textPath = (dir / "text-only.pptx").string();
        const std::string picturePath = (dir / "pictures.pptx").string();
        deckwriter::writeDeckFile(text, textPath);
        deckwriter::writeDeckFile(pictures, picturePath);
        const long textPeak = peakKiB(argv[0], textPath);
        const long picturePeak = peakKiB(argv[0], picturePath);
        std::printf("peak memory of the full walk: text-only %.1f MiB (file %.2f MiB), with pictures %.1f MiB "
                    "(file %.1f MiB): %+.1f MiB %s\n",
                    textPeak / 1024.0, fs::file_size(textPath) / 1048576.0, picturePeak / 1024.0,
                    fs::file_size(picturePath) / 1048576.0, (picturePeak - textPeak) / 1024.0,
                    verdict(picturePeak <= textPeak + 1024));

        std::printf("shape-heavy decks, full walk in a fresh process:\n");
        const std::string shapeHeavy = (dir / "shape-heavy.pptx").string();
        deckwriter::writeDeckFile(deckwriter::generatedDeck(40, 1000, 11), shapeHeavy);
        reportShapeHeavy("40 slides x 1000 text shapes", argv[0], shapeHeavy);
        const std::string hostile = (dir / "repeated-empty-shapes.pptx").string();
        writeRepeatedEmptyShapes(hostile, 8, std::size_t(60) << 20);
        reportShapeHeavy("8 slides naming 60 MiB of <p:sp/>", argv[0], hostile);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "engine_bench: %s\n", e.what());
        fs::remove_all(dir);
        return 1;
    }
    fs::remove_all(dir);
    return missedTargets == 0 ? 0 : 1;
}
