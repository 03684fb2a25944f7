// SPDX-License-Identifier: MIT
// lectavo-convert against the native floor of the same work: libzip and pugixml walking the
// slide parts of each deck, gathering the text of every text body and writing the same text
// files, single-threaded, in a process of its own (this program with --floor). Single-threaded
// runs are compared by processor time (user + system), the parallel run by wall-clock time
// against the floor's wall-clock time, best of several runs each.
#include <pugixml.hpp>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "lectavo/deckwriter/DeckWriter.h"
#include "support/ChildProcess.h"
#include "support/CliWorkloads.h"
#include "support/SlideParts.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr double kSingleLimit = 1.3;     // lectavo-convert -j 1 against the floor, processor time
constexpr double kParallelLimit = 0.75;  // lectavo-convert -j 2 against the floor, wall-clock time

// The text of one text body: paragraphs joined by CR, line breaks as VT.
void bodyText(pugi::xml_node body, std::string& out)
{
    bool firstParagraph = true;
    for (pugi::xml_node p = body.child("a:p"); p; p = p.next_sibling("a:p")) {
        if (!firstParagraph)
            out += '\r';
        firstParagraph = false;
        for (pugi::xml_node run = p.first_child(); run; run = run.next_sibling()) {
            const char* name = run.name();
            if (std::strcmp(name, "a:r") == 0 || std::strcmp(name, "a:fld") == 0)
                out += run.child("a:t").text().get();
            else if (std::strcmp(name, "a:br") == 0)
                out += '\v';
        }
    }
}

// The floor for one deck: every slide part in the package's order, each shape's text body
// as a line, written to the output file.
void floorConvert(const std::string& path, const fs::path& folder)
{
    std::string text;
    lectavo::bench::forEachSlidePart(path, [&](const pugi::xml_document& doc) {
        for (pugi::xml_node sp : doc.child("p:sld").child("p:cSld").child("p:spTree").children("p:sp")) {
            if (pugi::xml_node body = sp.child("p:txBody")) {
                bodyText(body, text);
                text += "\r\n";
            }
        }
    });
    const fs::path output = folder / fs::path(path).filename().replace_extension(".txt");
    std::FILE* out = std::fopen(output.c_str(), "wb");
    if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0)
        throw std::runtime_error("cannot write " + output.string());
}

using lectavo::bench::ProcessCost;

// Keeps the best processor and wall-clock times of the program's runs.
void runProcess(std::vector<std::string> args, ProcessCost& best)
{
    const ProcessCost cost = lectavo::bench::runProcess(std::move(args));
    best.cpu = std::min(best.cpu, cost.cpu);
    best.wall = std::min(best.wall, cost.wall);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::string(argv[1]) == "--floor") {
        try {
            for (int i = 3; i < argc; ++i)
                floorConvert(argv[i], argv[2]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "floor: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    const auto setup = lectavo::bench::CliWorkloads::make(argc, argv,
                                                          "usage: batch_bench LECTAVO_CONVERT [REPETITIONS]\n");
    if (!setup)
        return 2;
    const auto& [self, exe, repetitions, dir, small, big] = *setup;
    const fs::path out = dir / "out";

    auto fresh = [&] {
        std::error_code ignored;
        fs::remove_all(out, ignored);
        fs::create_directories(out);
        sync();
    };
    bool met = true;
    std::printf("%-38s %-34s %10s %10s %7s %s\n", "workload", "run", "cpu ms", "wall ms", "ratio", "limit");
    for (const auto& w : {big, small}) {
        // The best of the repetitions, starting from "never measured".
        const ProcessCost none{1e9, 1e9};
        ProcessCost floor = none, single = none, parallel = none;
        std::vector<std::string> floorArgs = {self, "--floor", out.string()};
        floorArgs.insert(floorArgs.end(), w.files.begin(), w.files.end());
        std::vector<std::string> singleArgs = {exe, "-o", out.string()};
        singleArgs.insert(singleArgs.end(), w.files.begin(), w.files.end());
        std::vector<std::string> parallelArgs = {exe, "-j", "2", "-o", out.string()};
        parallelArgs.insert(parallelArgs.end(), w.files.begin(), w.files.end());
        // Interleaved, so that every side sees the same machine.
        for (int r = 0; r < repetitions; ++r) {
            fresh();
            runProcess(floorArgs, floor);
            fresh();
            runProcess(singleArgs, single);
            fresh();
            runProcess(parallelArgs, parallel);
        }
        const bool checkParallel = w.files.size() > 1;
        const double singleRatio = single.cpu / floor.cpu;
        const double parallelRatio = parallel.wall / floor.wall;
        met = met && singleRatio <= kSingleLimit && (!checkParallel || parallelRatio <= kParallelLimit);
        std::printf("%-38s %-34s %10.1f %10.1f\n", w.name.c_str(), "native floor (libzip + pugixml)", floor.cpu * 1e3,
                    floor.wall * 1e3);
        std::printf("%-38s %-34s %10.1f %10.1f %6.2fx <= %.2fx by processor time\n", "", "lectavo-convert",
                    single.cpu * 1e3, single.wall * 1e3, singleRatio, kSingleLimit);
        std::printf("%-38s %-34s %10.1f %10.1f %6.2fx %s\n", "", "lectavo-convert -j 2", parallel.cpu * 1e3,
                    parallel.wall * 1e3, parallelRatio,
                    checkParallel ? "<= 0.75x of the floor's wall-clock time" : "(one deck: not checked)");
    }
    std::printf("targets: %s\n", met ? "met" : "NOT MET");
    return met ? 0 : 1;
}
